// The main window's texts in the chosen language, read by section and item number; the
// dialog forms follow with their own re-localisation.

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

#include "app/align_form.h"
#include "app/app_helper_vcl.h"
#include "app/library_panel.h"
#include "app/main_window.h"
#include "core/command_ids.h"
#include "drawing/qt_text.h"
#include "core/application_core.h"
#include "foundation/localize.h"
#include "foundation/options.h"

namespace {

using A = EPlAction;
using M = EPlMenu;

// A caption (or hint) from an item of a section: the menu item, tool button or menu.
struct SPlCaptionItem {
    int item;
    SPlControlRef control;
};

const SPlCaptionItem kMainMenuCaptions[] = {{1, M::Project1},
                                            {2, A::ProjectProperties1},
                                            {2, A::ProjectProperties2},
                                            {3, A::ProjectNew1},
                                            {4, A::ProjectOpen1},
                                            {5, A::ProjectSave1},
                                            {6, A::ProjectSaveAs1},
                                            {7, A::SaveAsImage1},
                                            {8, A::Exit1},
                                            {9, M::Objects1},
                                            {10, M::AddObject1},
                                            {11, A::RemoveAllObjects1},
                                            {12, A::ObjectListing1},
                                            {13, A::BrowseUserLibrary1},
                                            {13, A::BrowseUserLibrary2},
                                            {14, A::Zoom1001},
                                            {15, A::ZoomIn1},
                                            {16, A::ZoomOut1},
                                            {17, M::Help1},
                                            {18, A::HelpAbout1},
                                            {19, M::Configure1},
                                            {20, A::Language1},
                                            {22, A::ViewHelpFile1},
                                            {24, M::Export1},
                                            {25, A::CopytoClipboard1},
                                            {26, M::View1},
                                            {27, A::ShowGrid1},
                                            {28, A::ShowCollisions1},
                                            {29, A::ShowCaptions1},
                                            {30, A::CopyObjectListingtoClipboard1},
                                            {31, A::Print1}};

const SPlCaptionItem kMainMenuCaptionsAfterBestFit[] = {{33, A::Undo1},
                                                        {34, A::AddLabel1},
                                                        {35, A::Options1},
                                                        {36, A::ExploreIn3DDirect},
                                                        {37, A::Redo1},
                                                        {38, A::LocalCoordinates1},
                                                        {39, A::LayersWindow1},
                                                        {40, A::VisitWebSite1},
                                                        {41, A::Whatsnew1},
                                                        {42, M::Edit1},
                                                        {43, A::Cut1},
                                                        {44, A::Copy1},
                                                        {45, A::Paste1},
                                                        {46, A::SelectAll1},
                                                        {47, A::Deselect1},
                                                        {48, M::Align1},
                                                        {49, A::AlignLeft1},
                                                        {50, A::AlignHorzCenters1},
                                                        {51, A::AlignRight1},
                                                        {52, A::AlignTop1},
                                                        {53, A::AlignVertCenters1},
                                                        {54, A::AlignBottom1},
                                                        {55, A::SpaceEquallyHoriz1},
                                                        {56, A::SpaceEquallyVert1},
                                                        {57, A::AlignRespecttoRoom1},
                                                        {58, A::MergeRooms1},
                                                        {59, A::Transformations1},
                                                        {61, A::NewWindow1},
                                                        {62, A::ShowAlignment1},
                                                        {62, A::ShowAlignmentPalette1},
                                                        {63, A::ShowObjectListing1},
                                                        {64, A::ShowGridLabels1},
                                                        {65, A::SendasMail1},
                                                        {66, A::MoveCaptionstoNewLayer1},
                                                        {67, A::HTMLPagewith3D1},
                                                        {68, A::AddDimensionLine1},
                                                        {69, A::DimensionAllWalls1},
                                                        {70, A::RemoveAllLabels1},
                                                        {71, A::RemoveAllDimensionLines1},
                                                        {72, A::ShowLibraryWindow1},
                                                        {73, A::EditSelectionfromSide1},
                                                        {74, A::LibSortbyName1},
                                                        {75, A::LibSortbyType1},
                                                        {76, A::LibSortbyID1},
                                                        {77, A::AdditionalLibraries1},
                                                        {78, A::AddLine1},
                                                        {79, A::SnapHorizontally1},
                                                        {80, A::SnapVertically1},
                                                        {81, A::CheckforNewVersion1},
                                                        {82, M::Floor1},
                                                        {83, A::AddNewFloor1},
                                                        {83, A::AddNewFloor2},
                                                        {84, A::RemoveFloor1},
                                                        {85, A::GoUpOneFloor1},
                                                        {86, A::GoDownOneFloor1},
                                                        {87, A::SwapwithHigherFloor1},
                                                        {88, A::SwapwithLowerFloor1},
                                                        {89, M::Import1},
                                                        {90, A::BkgScanShow1},
                                                        {93, A::ViewLogFile1},
                                                        {95, A::DrawFloorTextures1}};

// A text with an English default and a suffix.
struct SPlDefaultText {
    int CPlLocalize::*section;
    int item;
    SPlControlRef control;
    const char16_t* def;
    const char16_t* suffix;
};

const SPlDefaultText kMainMenuDefaults[] = {
    {&CPlLocalize::MainMenuSection, 91, A::BkgScanCalibrate1, u"Set Image Size and Position", u"..."},
    {&CPlLocalize::MainMenuSection, 92, A::PrepareProjectForTransport1, u"Collect for Output", u"..."},
    {&CPlLocalize::MainMenuSection, 94, A::Attachments1, u"Attachments", u"..."},
    {&CPlLocalize::RoomMngDlgSection, 1, A::RoomsintheProject1, u"Rooms in the Project", u"..."},
    {&CPlLocalize::PartsListDlgSection, 1, A::ImportObjectListing1, u"Object Listing", u"..."},
    {&CPlLocalize::ObjectAdvancedPropertiesDlgSection, 8, A::BkgScanLoadImage1, u"Select Image", u"..."},
    {&CPlLocalize::Explore3DDlgSection, 1, A::Explorein3D1, u"Explore in 3D - Setup", u"..."},
};

const SPlCaptionItem kObjectMenuCaptions[] = {{2, A::RemoveObject1},
                                              {3, A::BringToFront1},
                                              {4, A::SendToBack1},
                                              {5, A::Duplicate1},
                                              {6, A::Rotate90degright1},
                                              {6, A::Rotate90degright1Popup},
                                              {7, A::Rotate90DegreesLeft1},
                                              {7, A::Rotate90DegreesLeft1Popup},
                                              {8, M::PlacetoLayer1},
                                              {9, A::Rotate180Degrees1},
                                              {9, A::Rotate180Degrees1Popup},
                                              {10, A::Lock1},
                                              {11, A::Unlock1},
                                              {12, A::Group1},
                                              {12, A::Group1Popup},
                                              {13, A::Ungroup1},
                                              {13, A::Ungroup1Popup},
                                              {14, A::OrderbyZposition1},
                                              {15, A::Selectobjectswithsamecolor1},
                                              {16, A::BringForward1},
                                              {17, A::SendBackward1},
                                              {18, A::EditPolygon1},
                                              {19, A::DimensionObject1},
                                              {20, A::LockSize1}};
const SPlCaptionItem kNewObjectMenuCaptions[] = {
    {2, A::AddLabelHere1}, {3, A::DimensionthisWall1}, {3, A::WallEditDimWall1}};
const SPlCaptionItem kWallMenuCaptions[] = {{1, A::WallEditProperties1},
                                            {2, A::WallEditRemove1},
                                            {3, A::PolyEditRemovePoint1},
                                            {9, A::PolyEditStraight1},
                                            {10, A::PolyEditCurved1}};
const SPlCaptionItem kLibraryMenuCaptions[] = {
    {21, A::LibRemoveObject1}, {25, A::LibRenameObject1}, {36, M::LibTransfertoPage1}};
const SPlDefaultText kLibraryMenuDefaults[] = {
    {&CPlLocalize::ObjectPropertiesDlgSection, 1, A::LibObjProperties1, u"Object Properties", u"..."},
    {&CPlLocalize::ObjectPropertiesDlgSection, 30, A::LibImportObject1, u"Import Objects", u"..."},
    {&CPlLocalize::ObjectPropertiesDlgSection, 32, A::LibExportObject1, u"Export Object", u"..."},
};

}  // namespace

std::vector<SPlControlRef> TForm1::LocalizedControls()
{
    std::vector<SPlControlRef> controls;
    const auto take = [&](const auto& table) {
        for (const auto& row : table)
            controls.push_back(row.control);
    };
    take(kMainMenuCaptions);
    take(kMainMenuCaptionsAfterBestFit);
    take(kMainMenuDefaults);
    take(kObjectMenuCaptions);
    take(kNewObjectMenuCaptions);
    take(kWallMenuCaptions);
    take(kLibraryMenuCaptions);
    take(kLibraryMenuDefaults);
    for (EPlAction named : {A::Recent1, A::BestFit1, A::EditWalls1, A::EditWalls2, A::FloorColor1, A::BkgScanRemove1,
                            A::Properties1, A::FollowtheLink1, A::PolyEditPointProp1})
        controls.push_back(named);
    return controls;
}

void TForm1::LocalizeApplication(int languageId, bool mainWindowOnly)
{
    CPlLocalize& texts = *CPlLocalize::GetInstance();
    if (texts.FindLanguageById(languageId) == nullptr || !texts.SetLanguageById(languageId))
        return;
    UpdateWindowTitle();
    RepaintStatusBar();
    Relocalize();
    if (mainWindowOnly)
        return;
    // Every form made so far, from the one list of the window's forms.
    for (const SPlWindowForm& form : Forms())
        if (form.localize != nullptr)
            form.localize(*this);
    // An unnamed layer is called by the language's name for it.
    RefreshLayersMenu(true);
}

void TForm1::Relocalize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const auto setText = [this](SPlControlRef control, const CPlStringW& text) {
        m_controls.Get(control)->setText(QtText(text));
    };
    // Kind M: a text found replaces the caption; otherwise the caption stays.
    auto caption = [&](int section, int item, SPlControlRef control) {
        CPlStringW text;
        if (texts.LookupText(section, item, text) && !text.IsEmpty())
            setText(control, text);
    };
    auto captions = [&](int section, const auto& table) {
        for (const SPlCaptionItem& row : table)
            caption(section, row.item, row.control);
    };
    // Kind D: the item's text or the English default, with the suffix, always.
    auto defaults = [&](const auto& table) {
        for (const SPlDefaultText& row : table)
            setText(row.control, texts.GetText(texts.*row.section, row.item, row.def) + row.suffix);
    };
    auto label = [&](int item, QLabel* control) {
        CPlStringW text;
        if (texts.LookupText(texts.MessagesSection, item, text) && !text.IsEmpty())
            control->setText(QtText(text));
    };

    // Block 1: the main menu. The alignment palette's hints are its own (TFormAlign::Relocalize).
    const int mainMenu = texts.MainMenuSection;
    if (mainMenu >= 0) {
        captions(mainMenu, kMainMenuCaptions);
        if (CPlOptions::GetInstance()->Recent[0].IsEmpty())
            caption(mainMenu, 21, A::Recent1);
        setText(A::BestFit1, m_core->GetCommandText(kPlCmdBestFit, true));
        captions(mainMenu, kMainMenuCaptionsAfterBestFit);
        defaults(kMainMenuDefaults);
        caption(texts.RoomPropertiesDlgSection, 11, A::EditWalls1);
        caption(texts.RoomPropertiesDlgSection, 11, A::EditWalls2);
        setText(A::FloorColor1,
                texts.GetText(texts.RoomPropertiesDlgSection, 4, u"Floor Color").ReplaceAll(u":", u"") + u"...");
        caption(texts.EditWallsDlgSection, 10, A::BkgScanRemove1);
    }

    // Block 2: the object menu (the drawing-order buttons are the alignment palette's).
    const int objectMenu = texts.ObjectPopupMenuSection;
    if (objectMenu >= 0) {
        caption(texts.PartsListDlgSection, 5, A::Properties1);
        captions(objectMenu, kObjectMenuCaptions);
        caption(texts.MessagesSection, 76, A::FollowtheLink1);
    }

    // Block 3: the menu of the empty place.
    if (texts.NewObjectPopupMenuSection >= 0)
        captions(texts.NewObjectPopupMenuSection, kNewObjectMenuCaptions);

    // Block 4: the wall and polygon editor menus.
    if (texts.WallPropertiesDlgSection >= 0) {
        captions(texts.WallPropertiesDlgSection, kWallMenuCaptions);
        setText(A::PolyEditPointProp1,
                texts.GetText(texts.WallPropertiesDlgSection, 4, u"Control Point Properties") + u"...");
    }

    // Block 5: every tool button's hint is its command's text with the shortcut.
    if (texts.ToolbarSection >= 0) {
        for (EPlToolBar bar : AllToolBars()) {
            for (QAction* button : ToolBar(bar)->actions()) {
                bool isCommand = false;
                const int command = button->data().toInt(&isCommand);
                if (isCommand && !button->isSeparator())
                    button->setToolTip(QtText(m_core->GetCommandText(command, true)));
            }
        }
    }

    // Block 6: the library panel's menu.
    if (texts.ObjectPropertiesDlgSection >= 0) {
        captions(texts.ObjectPropertiesDlgSection, kLibraryMenuCaptions);
        defaults(kLibraryMenuDefaults);
    }

    // Block 7: the home view and the file dialogs.
    label(115, m_libPanel->LbHomeFloor);
    label(133, m_libPanel->LbHomeBuild);
    const struct {
        int item;
        const char16_t* prefix;
        const char16_t* english;
    } links[] = {
        {134, u"    1. ", u"Start New Project"}, {135, u"    2. ", u"Edit Walls"}, {136, u"    3. ", u"Rooms Tuning"}};
    for (std::size_t i = 0; i < std::size(links) && i < m_libPanel->BuildLinks.size(); ++i)
        m_libPanel->BuildLinks[i]->setText(
            QtText(CPlStringW(links[i].prefix) + texts.GetMessageText(links[i].item, links[i].english)));
    label(137, m_libPanel->LbHomeLibSelect);
    m_libPanel->EdLibSearch->setPlaceholderText(QtText(texts.GetMessageText(138, u"Search")));
    m_libPanel->LbHomeEdit->setText(QtText(StripAmpersands(PlText(Menu(M::Edit1)->title()))));

    // Block 8: texts built from other data.
    m_core->RelocalizeLibraryNames();
    UpdateFloorControls();
    m_libPanel->FillLibraryPageList();
    // During start-up the page on show was filled moments ago in this language: renewing
    // its captions would give every item its size, so that a page restored at start would
    // read otherwise than the same page chosen later, from one run to the next.
    if (StartUpFinished())
        RefreshLibraryMenus(true);
    else
        BuildAddObjectMenu();
}

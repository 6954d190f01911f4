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
#include "core/command_table.h"
#include "drawing/qt_text.h"
#include "core/application_core.h"
#include "foundation/localize.h"
#include "foundation/options.h"

namespace {

using A = EPlAction;
using M = EPlMenu;

// The item of a command's text in the command table, where that text is a menu item's
// caption too, so that the number is written once: of "MainMenu" and of "ObjectPopupMenu".
int CommandTextItem(EPlCommand command, int CPlLocalize::*section)
{
    const SPlCommandEntry* entry = FindCommandEntry(command);
    return entry != nullptr && entry->section == section ? entry->item : -1;
}
int MainMenuItem(EPlCommand command)
{
    return CommandTextItem(command, &CPlLocalize::MainMenuSection);
}
int ObjectMenuItem(EPlCommand command)
{
    return CommandTextItem(command, &CPlLocalize::ObjectPopupMenuSection);
}

// A caption (or hint) from an item of a section: the menu item, tool button or menu.
struct SPlCaptionItem {
    int item;
    SPlControlRef control;
};

const SPlCaptionItem kMainMenuCaptions[] = {
    {1, M::Project1},
    {2, A::ProjectProperties1},
    {2, A::ProjectProperties2},
    {3, A::ProjectNew1},
    {4, A::ProjectOpen1},
    {5, A::ProjectSave1},
    {MainMenuItem(kPlCmdSaveAs), A::ProjectSaveAs1},
    {MainMenuItem(kPlCmdSaveAsImage), A::SaveAsImage1},
    {MainMenuItem(kPlCmdExit), A::Exit1},
    {9, M::Objects1},
    {MainMenuItem(kPlCmdAddObject), M::AddObject1},
    {MainMenuItem(kPlCmdRemoveAllObjects), A::RemoveAllObjects1},
    {12, A::ObjectListing1},
    {MainMenuItem(kPlCmdBrowseUserLibrary), A::BrowseUserLibrary1},
    {MainMenuItem(kPlCmdBrowseUserLibrary), A::BrowseUserLibrary2},
    {14, A::Zoom1001},
    {15, A::ZoomIn1},
    {16, A::ZoomOut1},
    {17, M::Help1},
    {MainMenuItem(kPlCmdAbout), A::HelpAbout1},
    {19, M::Configure1},
    {MainMenuItem(kPlCmdLanguage), A::Language1},
    {MainMenuItem(kPlCmdViewHelpFile), A::ViewHelpFile1},
    {MainMenuItem(kPlCmdExport), M::Export1},
    {MainMenuItem(kPlCmdCopyToClipboard), A::CopytoClipboard1},
    {26, M::View1},
    {MainMenuItem(kPlCmdShowGrid), A::ShowGrid1},
    {28, A::ShowCollisions1},
    {MainMenuItem(kPlCmdShowCaptions), A::ShowCaptions1},
    {MainMenuItem(kPlCmdCopyObjectListingToClipboard), A::CopyObjectListingtoClipboard1},
    {31, A::Print1}};

const SPlCaptionItem kMainMenuCaptionsAfterBestFit[] = {
    {33, A::Undo1},
    {MainMenuItem(kPlCmdAddLabel), A::AddLabel1},
    {35, A::Options1},
    {36, A::ExploreIn3DDirect},
    {37, A::Redo1},
    {MainMenuItem(kPlCmdLocalCoordinatesMenu), A::LocalCoordinates1},
    {MainMenuItem(kPlCmdShowLayersWindow), A::LayersWindow1},
    {MainMenuItem(kPlCmdVisitWebSite), A::VisitWebSite1},
    {MainMenuItem(kPlCmdWhatsNew), A::Whatsnew1},
    {42, M::Edit1},
    {MainMenuItem(kPlCmdCut), A::Cut1},
    {MainMenuItem(kPlCmdCopy), A::Copy1},
    {MainMenuItem(kPlCmdPaste), A::Paste1},
    {MainMenuItem(kPlCmdSelectAll), A::SelectAll1},
    {MainMenuItem(kPlCmdDeselect), A::Deselect1},
    {MainMenuItem(kPlCmdAlignOrDistribute), M::Align1},
    {MainMenuItem(kPlCmdAlignLeft), A::AlignLeft1},
    {MainMenuItem(kPlCmdAlignHorizontalCenter), A::AlignHorzCenters1},
    {MainMenuItem(kPlCmdAlignRight), A::AlignRight1},
    {MainMenuItem(kPlCmdAlignTop), A::AlignTop1},
    {MainMenuItem(kPlCmdAlignVerticalCenter), A::AlignVertCenters1},
    {MainMenuItem(kPlCmdAlignBottom), A::AlignBottom1},
    {MainMenuItem(kPlCmdDistributeHorizontally), A::SpaceEquallyHoriz1},
    {MainMenuItem(kPlCmdDistributeVertically), A::SpaceEquallyVert1},
    {MainMenuItem(kPlCmdAlignOrDistributeRelativeToRoom), A::AlignRespecttoRoom1},
    {MainMenuItem(kPlCmdMergeProjects), A::MergeRooms1},
    {59, A::Transformations1},
    {MainMenuItem(kPlCmdNewWindow), A::NewWindow1},
    {MainMenuItem(kPlCmdShowAlignmentPalette), A::ShowAlignment1},
    {MainMenuItem(kPlCmdShowAlignmentPalette), A::ShowAlignmentPalette1},
    {MainMenuItem(kPlCmdShowObjectListing), A::ShowObjectListing1},
    {MainMenuItem(kPlCmdShowGridLabels), A::ShowGridLabels1},
    {MainMenuItem(kPlCmdSendAsEMail), A::SendasMail1},
    {MainMenuItem(kPlCmdMoveLabelsToNewLayer), A::MoveCaptionstoNewLayer1},
    {MainMenuItem(kPlCmdWebPageWith3D), A::HTMLPagewith3D1},
    {MainMenuItem(kPlCmdAddDimensionLine), A::AddDimensionLine1},
    {MainMenuItem(kPlCmdDimensionAllWalls), A::DimensionAllWalls1},
    {MainMenuItem(kPlCmdRemoveAllLabels), A::RemoveAllLabels1},
    {MainMenuItem(kPlCmdRemoveAllDimensionLines), A::RemoveAllDimensionLines1},
    {MainMenuItem(kPlCmdShowLibraryWindow), A::ShowLibraryWindow1},
    {73, A::EditSelectionfromSide1},
    {74, A::LibSortbyName1},
    {75, A::LibSortbyType1},
    {76, A::LibSortbyID1},
    {MainMenuItem(kPlCmdAdditionalLibraries), A::AdditionalLibraries1},
    {MainMenuItem(kPlCmdAddLine), A::AddLine1},
    {MainMenuItem(kPlCmdSnapHorizontally), A::SnapHorizontally1},
    {MainMenuItem(kPlCmdSnapVertically), A::SnapVertically1},
    {MainMenuItem(kPlCmdCheckForNewVersion), A::CheckforNewVersion1},
    {82, M::Floor1},
    {MainMenuItem(kPlCmdAddNewFloor), A::AddNewFloor1},
    {MainMenuItem(kPlCmdAddNewFloor), A::AddNewFloor2},
    {MainMenuItem(kPlCmdRemoveFloor), A::RemoveFloor1},
    {MainMenuItem(kPlCmdGoUpOneFloor), A::GoUpOneFloor1},
    {MainMenuItem(kPlCmdGoDownOneFloor), A::GoDownOneFloor1},
    {MainMenuItem(kPlCmdSwapWithHigherFloor), A::SwapwithHigherFloor1},
    {MainMenuItem(kPlCmdSwapWithLowerFloor), A::SwapwithLowerFloor1},
    {89, M::Import1},
    {90, A::BkgScanShow1},
    {93, A::ViewLogFile1},
    {MainMenuItem(kPlCmdDrawFloorTextures), A::DrawFloorTextures1}};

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

const SPlCaptionItem kObjectMenuCaptions[] = {
    {2, A::RemoveObject1},
    {ObjectMenuItem(kPlCmdBringToFront), A::BringToFront1},
    {ObjectMenuItem(kPlCmdSendToBack), A::SendToBack1},
    {ObjectMenuItem(kPlCmdDuplicateObject), A::Duplicate1},
    {ObjectMenuItem(kPlCmdRotate90DegreesRight), A::Rotate90degright1},
    {ObjectMenuItem(kPlCmdRotate90DegreesRight), A::Rotate90degright1Popup},
    {ObjectMenuItem(kPlCmdRotate90DegreesLeft), A::Rotate90DegreesLeft1},
    {ObjectMenuItem(kPlCmdRotate90DegreesLeft), A::Rotate90DegreesLeft1Popup},
    {ObjectMenuItem(kPlCmdPlaceToLayer), M::PlacetoLayer1},
    {ObjectMenuItem(kPlCmdRotate180Degrees), A::Rotate180Degrees1},
    {ObjectMenuItem(kPlCmdRotate180Degrees), A::Rotate180Degrees1Popup},
    {ObjectMenuItem(kPlCmdLock), A::Lock1},
    {ObjectMenuItem(kPlCmdUnlock), A::Unlock1},
    {12, A::Group1},
    {12, A::Group1Popup},
    {ObjectMenuItem(kPlCmdUngroup), A::Ungroup1},
    {ObjectMenuItem(kPlCmdUngroup), A::Ungroup1Popup},
    {ObjectMenuItem(kPlCmdOrderByZPosition), A::OrderbyZposition1},
    {ObjectMenuItem(kPlCmdObjectsWithSameColor), A::Selectobjectswithsamecolor1},
    {ObjectMenuItem(kPlCmdBringForward), A::BringForward1},
    {ObjectMenuItem(kPlCmdSendBackward), A::SendBackward1},
    {ObjectMenuItem(kPlCmdEditPolygonPoints), A::EditPolygon1},
    {ObjectMenuItem(kPlCmdDimensionObject), A::DimensionObject1},
    {ObjectMenuItem(kPlCmdLockSize), A::LockSize1}};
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
    if (StartUpFinished()) {
        RefreshLibraryMenus(true);
    } else {
        // The page restored at start was listed before the library's names took the
        // language; it is listed again as choosing it lists it, so that it reads the same
        // from one run to the next (renewed captions would carry every item's size).
        BuildAddObjectMenu();
        m_libPanel->RelistShownPage();
    }
}

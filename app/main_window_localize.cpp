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
#include "output/parts_list_form.h"
#include "dialogs/layers_form.h"
#include "drawing/qt_text.h"
#include "app/wall_hole_form.h"
#include "app/wall_scan_calibrate_form.h"
#include "app/wall_vertex_form.h"
#include "dialogs/lang_form.h"
#include "dialogs/options_form.h"
#include "core/application_core.h"
#include "dialogs/shopping_cart_form.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "libraries/texture_library_form.h"

namespace {

// A menu caption from an item: the controls of the names that the window has.
struct SPlCaptionItem {
    int item;
    const char* names[2];
};

const SPlCaptionItem kMainMenuCaptions[] = {
    {1, {"Project1"}}, {2, {"ProjectProperties1", "ProjectProperties2"}}, {3, {"ProjectNew1"}},
    {4, {"ProjectOpen1"}}, {5, {"ProjectSave1"}}, {6, {"ProjectSaveAs1"}}, {7, {"SaveAsImage1"}}, {8, {"Exit1"}},
    {9, {"Objects1"}}, {10, {"AddObject1"}}, {11, {"RemoveAllObjects1"}}, {12, {"ObjectListing1"}},
    {13, {"BrowseUserLibrary1", "BrowseUserLibrary2"}}, {14, {"Zoom1001"}}, {15, {"ZoomIn1"}}, {16, {"ZoomOut1"}},
    {17, {"Help1"}}, {18, {"HelpAbout1"}}, {19, {"Configure1"}}, {20, {"Language1"}}, {22, {"ViewHelpFile1"}},
    {24, {"Export1"}}, {25, {"CopytoClipboard1"}}, {26, {"View1"}}, {27, {"ShowGrid1"}}, {28, {"ShowCollisions1"}},
    {29, {"ShowCaptions1"}}, {30, {"CopyObjectListingtoClipboard1"}}, {31, {"Print1"}}};

const SPlCaptionItem kMainMenuCaptionsAfterBestFit[] = {{33, {"Undo1"}}, {34, {"AddLabel1"}}, {35, {"Options1"}},
    {36, {"ExploreIn3DDirect"}}, {37, {"Redo1"}}, {38, {"LocalCoordinates1"}}, {39, {"LayersWindow1"}},
    {40, {"VisitWebSite1"}}, {41, {"Whatsnew1"}}, {42, {"Edit1"}}, {43, {"Cut1"}}, {44, {"Copy1"}},
    {45, {"Paste1"}}, {46, {"SelectAll1"}}, {47, {"Deselect1"}}, {48, {"Align1"}}, {49, {"AlignLeft1"}},
    {50, {"AlignHorzCenters1"}}, {51, {"AlignRight1"}}, {52, {"AlignTop1"}}, {53, {"AlignVertCenters1"}},
    {54, {"AlignBottom1"}}, {55, {"SpaceEquallyHoriz1"}}, {56, {"SpaceEquallyVert1"}}, {57, {"AlignRespecttoRoom1"}},
    {58, {"MergeRooms1"}}, {59, {"Transformations1"}}, {61, {"NewWindow1"}},
    {62, {"ShowAlignment1", "ShowAlignmentPalette1"}}, {63, {"ShowObjectListing1"}}, {64, {"ShowGridLabels1"}},
    {65, {"SendasMail1"}}, {66, {"MoveCaptionstoNewLayer1"}}, {67, {"HTMLPagewith3D1"}}, {68, {"AddDimensionLine1"}},
    {69, {"DimensionAllWalls1"}}, {70, {"RemoveAllLabels1"}}, {71, {"RemoveAllDimensionLines1"}},
    {72, {"ShowLibraryWindow1"}}, {73, {"EditSelectionfromSide1"}}, {74, {"LibSortbyName1"}},
    {75, {"LibSortbyType1"}}, {76, {"LibSortbyID1"}}, {77, {"AdditionalLibraries1"}}, {78, {"AddLine1"}},
    {79, {"SnapHorizontally1"}}, {80, {"SnapVertically1"}}, {81, {"CheckforNewVersion1"}}, {82, {"Floor1"}},
    {83, {"AddNewFloor1", "AddNewFloor2"}}, {84, {"RemoveFloor1"}}, {85, {"GoUpOneFloor1"}},
    {86, {"GoDownOneFloor1"}}, {87, {"SwapwithHigherFloor1"}}, {88, {"SwapwithLowerFloor1"}}, {89, {"Import1"}},
    {90, {"BkgScanShow1"}}, {93, {"ViewLogFile1"}}, {95, {"DrawFloorTextures1"}}};

// Hints of the alignment tool bars: the item text without "&" marks.
const SPlCaptionItem kAlignmentHints[] = {{50, {"TBAlignHCenter"}}, {53, {"TBAlignVCenter"}},
    {55, {"TBDistrHoriz"}}, {56, {"TBDistrVert"}}, {57, {"TBAlignRespectRoom"}}, {79, {"TBSnapHoriz"}},
    {80, {"TBSnapVert"}}};

// A text with an English default and a suffix.
struct SPlDefaultText {
    int CPlLocalize::*section;
    int item;
    const char* name;
    const char16_t* def;
    const char16_t* suffix;
};

const SPlDefaultText kMainMenuDefaults[] = {
    {&CPlLocalize::MainMenuSection, 91, "BkgScanCalibrate1", u"Set Image Size and Position", u"..."},
    {&CPlLocalize::MainMenuSection, 92, "PrepareProjectForTransport1", u"Collect for Output", u"..."},
    {&CPlLocalize::MainMenuSection, 94, "Attachments1", u"Attachments", u"..."},
    {&CPlLocalize::RoomMngDlgSection, 1, "RoomsintheProject1", u"Rooms in the Project", u"..."},
    {&CPlLocalize::PartsListDlgSection, 1, "ImportObjectListing1", u"Object Listing", u"..."},
    {&CPlLocalize::ObjectAdvancedPropertiesDlgSection, 8, "BkgScanLoadImage1", u"Select Image", u"..."},
    {&CPlLocalize::Explore3DDlgSection, 1, "Explorein3D1", u"Explore in 3D - Setup", u"..."},
};

// The hints with an Alt shortcut keep the item text as it is.
const SPlDefaultText kAltHints[] = {
    {&CPlLocalize::MainMenuSection, 49, "TBAlignLeft", u"Align Left", u" (Alt+left)"},
    {&CPlLocalize::MainMenuSection, 51, "TBAlignRight", u"Align Right", u" (Alt+right)"},
    {&CPlLocalize::MainMenuSection, 52, "TBAlignTop", u"Align Top", u" (Alt+up)"},
    {&CPlLocalize::MainMenuSection, 54, "TBAlignBottom", u"Align Bottom", u" (Alt+down)"},
};

const SPlCaptionItem kObjectMenuCaptions[] = {{2, {"RemoveObject1"}}, {3, {"BringToFront1"}},
    {4, {"SendToBack1"}}, {5, {"Duplicate1"}}, {6, {"Rotate90degright1", "Rotate90degright1Popup"}},
    {7, {"Rotate90DegreesLeft1", "Rotate90DegreesLeft1Popup"}}, {8, {"PlacetoLayer1"}},
    {9, {"Rotate180Degrees1", "Rotate180Degrees1Popup"}}, {10, {"Lock1"}}, {11, {"Unlock1"}},
    {12, {"Group1", "Group1Popup"}}, {13, {"Ungroup1", "Ungroup1Popup"}}, {14, {"OrderbyZposition1"}},
    {15, {"Selectobjectswithsamecolor1"}}, {16, {"BringForward1"}}, {17, {"SendBackward1"}},
    {18, {"EditPolygon1"}}, {19, {"DimensionObject1"}}, {20, {"LockSize1"}}};
const SPlCaptionItem kObjectMenuHints[] = {
    {3, {"TBBringFront"}}, {4, {"TBSendBack"}}, {16, {"TBBringForward"}}, {17, {"TBSendBackward"}}};
const SPlCaptionItem kNewObjectMenuCaptions[] = {{2, {"AddLabelHere1"}}, {3, {"DimensionthisWall1", "WallEditDimWall1"}}};
const SPlCaptionItem kWallMenuCaptions[] = {{1, {"WallEditProperties1"}}, {2, {"WallEditRemove1"}},
    {3, {"PolyEditRemovePoint1"}}, {9, {"PolyEditStraight1"}}, {10, {"PolyEditCurved1"}}};
const SPlCaptionItem kLibraryMenuCaptions[] = {
    {21, {"LibRemoveObject1"}}, {25, {"LibRenameObject1"}}, {36, {"LibTransfertoPage1"}}};
const SPlDefaultText kLibraryMenuDefaults[] = {
    {&CPlLocalize::ObjectPropertiesDlgSection, 1, "LibObjProperties1", u"Object Properties", u"..."},
    {&CPlLocalize::ObjectPropertiesDlgSection, 30, "LibImportObject1", u"Import Objects", u"..."},
    {&CPlLocalize::ObjectPropertiesDlgSection, 32, "LibExportObject1", u"Export Object", u"..."},
};

const char* const kCommandToolBars[] = {"ToolBar1", "ToolBarWallEdit", "ToolBarSideEdit", "ToolBarPageLayout"};

// Whether the object belongs to the main window itself rather than to one of the forms
// it owns (their controls share names with the window's, and relocalise themselves).
bool OfMainWindow(const QObject* object, const QWidget* window)
{
    for (const QObject* o = object; o != nullptr && o != window; o = o->parent()) {
        const QWidget* widget = qobject_cast<const QWidget*>(o);
        if (widget != nullptr && widget->isWindow() && qobject_cast<const QMenu*>(widget) == nullptr)
            return false;
    }
    return true;
}

template <class T>
T* FindOwn(const QWidget* window, const char* name)
{
    for (T* found : window->findChildren<T*>(QString::fromLatin1(name))) {
        if (OfMainWindow(found, window))
            return found;
    }
    return nullptr;
}

}  // namespace

QAction* TForm1::NamedCommand(const char* name) const
{
    if (QMenu* menu = FindOwn<QMenu>(this, name))
        return menu->menuAction();
    return FindOwn<QAction>(this, name);
}

void TForm1::SetNamedCaption(const char* name, const CPlStringW& text)
{
    if (QMenu* menu = FindOwn<QMenu>(this, name)) {
        menu->setTitle(QtText(text));
    } else if (QAction* action = FindOwn<QAction>(this, name)) {
        action->setText(QtText(text));
    } else if (QLabel* label = FindOwn<QLabel>(this, name)) {
        label->setText(QtText(text));
    }
}

void TForm1::SetNamedHint(const char* name, const CPlStringW& text)
{
    if (QAction* action = FindOwn<QAction>(this, name))
        action->setToolTip(QtText(text));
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
    // The forms that exist, in the program's order.
    if (m_wallVertexForm != nullptr)
        m_wallVertexForm->Relocalize();
    if (m_wallHoleForm != nullptr)
        m_wallHoleForm->Relocalize();
    if (m_scanCalibrateForm != nullptr)
        m_scanCalibrateForm->Relocalize();
    if (m_layersForm != nullptr)
        m_layersForm->Relocalize();
    if (m_alignForm != nullptr)
        m_alignForm->Relocalize();
    if (m_partsList != nullptr)
        m_partsList->Localize();
    if (m_textureLibraryForm != nullptr)
        m_textureLibraryForm->Localize();
    if (m_shoppingCartForm != nullptr)
        m_shoppingCartForm->Localize();
    LocalizeNewProjectForms();
    LocalizeExportForms();
    LocalizeProjectDialogs();
    if (m_helper)
        m_helper->LocalizeDialogs();
    if (m_optionsForm != nullptr)
        m_optionsForm->Localize();
    if (m_langForm != nullptr)
        m_langForm->Localize();
}

void TForm1::Relocalize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    // Kind M: a text found replaces the caption; otherwise the caption stays.
    auto captions = [&](int section, const auto& table) {
        for (const SPlCaptionItem& row : table) {
            CPlStringW text;
            if (!texts.LookupText(section, row.item, text) || text.IsEmpty())
                continue;
            for (const char* name : row.names) {
                if (name != nullptr)
                    SetNamedCaption(name, text);
            }
        }
    };
    auto hints = [&](int section, const auto& table) {
        for (const SPlCaptionItem& row : table) {
            CPlStringW text;
            if (texts.LookupText(section, row.item, text) && !text.IsEmpty())
                SetNamedHint(row.names[0], StripAmpersands(text));
        }
    };
    auto caption = [&](int section, int item, const char* name) {
        CPlStringW text;
        if (texts.LookupText(section, item, text) && !text.IsEmpty())
            SetNamedCaption(name, text);
    };
    // Kind D: the item's text or the English default, with the suffix, always.
    auto defaults = [&](const auto& table, bool hint) {
        for (const SPlDefaultText& row : table) {
            const CPlStringW text = texts.GetText(texts.*row.section, row.item, row.def) + row.suffix;
            if (hint)
                SetNamedHint(row.name, text);
            else
                SetNamedCaption(row.name, text);
        }
    };

    // Block 1: the main menu.
    const int mainMenu = texts.MainMenuSection;
    if (mainMenu >= 0) {
        captions(mainMenu, kMainMenuCaptions);
        if (CPlOptions::GetInstance()->Recent[0].IsEmpty())
            caption(mainMenu, 21, "Recent1");
        if (NamedCommand("BestFit1") != nullptr)
            SetNamedCaption("BestFit1", m_core->GetCommandText(kPlCmdBestFit, true));
        captions(mainMenu, kMainMenuCaptionsAfterBestFit);
        defaults(kMainMenuDefaults, false);
        hints(mainMenu, kAlignmentHints);
        defaults(kAltHints, true);
        caption(texts.RoomPropertiesDlgSection, 11, "EditWalls1");
        caption(texts.RoomPropertiesDlgSection, 11, "EditWalls2");
        SetNamedCaption("FloorColor1",
            texts.GetText(texts.RoomPropertiesDlgSection, 4, u"Floor Color").ReplaceAll(u":", u"") + u"...");
        caption(texts.EditWallsDlgSection, 10, "BkgScanRemove1");
    }

    // Block 2: the object menu and the drawing-order buttons.
    const int objectMenu = texts.ObjectPopupMenuSection;
    if (objectMenu >= 0) {
        caption(texts.PartsListDlgSection, 5, "Properties1");
        captions(objectMenu, kObjectMenuCaptions);
        hints(objectMenu, kObjectMenuHints);
        caption(texts.MessagesSection, 76, "FollowtheLink1");
    }

    // Block 3: the menu of the empty place.
    if (texts.NewObjectPopupMenuSection >= 0)
        captions(texts.NewObjectPopupMenuSection, kNewObjectMenuCaptions);

    // Block 4: the wall and polygon editor menus.
    if (texts.WallPropertiesDlgSection >= 0) {
        captions(texts.WallPropertiesDlgSection, kWallMenuCaptions);
        SetNamedCaption("PolyEditPointProp1",
            texts.GetText(texts.WallPropertiesDlgSection, 4, u"Control Point Properties") + u"...");
    }

    // Block 5: every tool button's hint is its command's text with the shortcut.
    if (texts.ToolbarSection >= 0) {
        for (const char* barName : kCommandToolBars) {
            QToolBar* bar = findChild<QToolBar*>(QString::fromLatin1(barName));
            if (bar == nullptr)
                continue;
            for (QAction* button : bar->actions()) {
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
        defaults(kLibraryMenuDefaults, false);
    }

    // Block 7: the home view and the file dialogs.
    const int messages = texts.MessagesSection;
    caption(messages, 115, "LbHomeFloor");
    caption(messages, 133, "LbHomeBuild");
    SetNamedCaption("LbHomeNewProject", CPlStringW(u"    1. ") + texts.GetMessageText(134, u"Start New Project"));
    SetNamedCaption("LbHomeEditWalls", CPlStringW(u"    2. ") + texts.GetMessageText(135, u"Edit Walls"));
    SetNamedCaption("LbHomeEditRooms", CPlStringW(u"    3. ") + texts.GetMessageText(136, u"Rooms Tuning"));
    caption(messages, 137, "LbHomeLibSelect");
    m_libPanel->EdLibSearch->setPlaceholderText(QtText(texts.GetMessageText(138, u"Search")));
    if (QAction* edit = NamedCommand("Edit1"))
        SetNamedCaption("LbHomeEdit", StripAmpersands(PlText(edit->text())));

    // Block 8: texts built from other data.
    m_core->RelocalizeLibraryNames();
    UpdateFloorControls();
    m_libPanel->FillLibraryPageList();
    RefreshLibraryMenus(true);
}

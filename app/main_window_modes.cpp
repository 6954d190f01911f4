// The main window around the special editing modes: their tool bars, the menus and
// panels each mode switches off, the wall and polygon editors' popup menus and tools,
// Show Objects, the saved view, the follow-up of a placed object, the plan commands of
// dimension lines and labels, and the recoloured backdrop.

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <iterator>
#include <tuple>
#include <vector>

#include "app/align_dock.h"
#include "app/align_form.h"
#include "app/app_helper_vcl.h"
#include "app/library_panel.h"
#include "app/main_window.h"
#include "app/wall_scan_calibrate_form.h"
#include "app/wall_hole_form.h"
#include "app/wall_properties_form.h"
#include "app/walls_form.h"
#include "app/wall_vertex_form.h"
#include "app/plan_view.h"
#include "core/application_core.h"
#include "core/command_ids.h"
#include "core/editing_modes.h"
#include "core/wall_editor_mode.h"
#include "dialogs/side_edit_form.h"
#include "drawing/qt_text.h"
#include "project/floor.h"
#include "editors/polygon_editor.h"
#include "editors/wall_editor.h"
#include "libraries/texture_library_form.h"
#include "foundation/app_helper.h"
#include "foundation/enum_members.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "objects/part_types.h"
#include "walls/wall.h"
#include "foundation/file_helpers.h"

namespace {

// The wall editor's tool buttons and the states they show.
struct SWallTool {
    EPlAction action;
    int state;
};
constexpr SWallTool kWallTools[] = {
    {EPlAction::ToolButtonWallArrow, 0},        {EPlAction::ToolButtonWallNewWall, 5},
    {EPlAction::ToolButtonWallNewPolyWall, 7},  {EPlAction::ToolButtonWallNewHole, 9},
    {EPlAction::ToolButtonWallNewHoleCirc, 11}, {EPlAction::ToolButtonWallNewHolePoly, 13},
};

// What each mode switches off while it runs, and its tool bar.
struct SModeControls {
    std::vector<SPlControlRef> menus;
    bool alignToolBars;
    EPlToolBar toolBar;
};

const SModeControls& ModeControls(EPlEditorKind mode)
{
    using A = EPlAction;
    using M = EPlMenu;
    // One row per mode, in the order of EPlEditorKind.
    static const SModeControls modes[] = {
        {{M::Floor1,
          M::Objects1,
          M::Plugins1,
          A::Explorein3D1,
          A::ExploreIn3DDirect,
          A::LocalCoordinates1,
          A::ShowGridLabels1,
          A::ProjectProperties1,
          A::Transformations1,
          A::EditWalls1,
          A::AddNewFloor1,
          A::NewWindow1,
          A::ProjectNew1,
          A::ProjectOpen1,
          A::ProjectSaveAs1,
          M::Import1,
          A::HTMLPagewith3D1,
          A::MergeRooms1,
          A::Recent1,
          A::Recent2,
          A::Recent3,
          A::Recent4},
         false,
         EPlToolBar::ToolBarSideEdit},
        {{M::Project1, M::Objects1, M::Plugins1, A::Explorein3D1, A::ExploreIn3DDirect},
         true,
         EPlToolBar::ToolBarWallEdit},
        {{M::Project1, M::Floor1, M::Edit1, M::Objects1, M::Plugins1, A::Explorein3D1, A::ExploreIn3DDirect},
         true,
         EPlToolBar::ToolBarPageLayout},
        {{M::Project1, M::Floor1, M::Plugins1, A::Explorein3D1, A::ExploreIn3DDirect},
         false,
         EPlToolBar::ToolBarPageLayout},
        {{M::Project1, M::Edit1, M::Objects1, M::Plugins1, A::Explorein3D1, A::ExploreIn3DDirect},
         true,
         EPlToolBar::ToolBarPageLayout},
        // The set-up takes the right dock, where the objects list would cover it.
        {{M::Project1, M::Edit1, M::Objects1, M::Plugins1, A::Explorein3D1, A::ExploreIn3DDirect,
          A::ShowObjectListing1},
         true,
         EPlToolBar::ToolBarPageLayout},
    };
    static_assert(std::size(modes) == EnumCount<EPlEditorKind>());
    return modes[EnumIndex(mode)];
}

// The library panel's sections each mode switches off (EnableHomePanelParts bits).
int PanelSectionsOff(EPlEditorKind mode)
{
    constexpr int kBuild = 0x1, k3D = 0x2, kView = 0x4, kPages = 0x8, kChooser = 0x10, kChangeWhat = 0x20;
    constexpr int kFloors = 0x40, kPanel = 0x1000;
    constexpr int kAll = kBuild | k3D | kView | kPages | kChooser | kChangeWhat | kFloors | kPanel;
    // One entry per mode, in the order of EPlEditorKind.
    constexpr int sections[] = {kAll & ~(kChangeWhat | kPanel), kAll, kAll, kBuild | k3D, kAll & ~(kFloors | kPanel),
                                kAll & ~(kFloors | kPanel)};
    static_assert(std::size(sections) == EnumCount<EPlEditorKind>());
    return sections[EnumIndex(mode)];
}

// Object types and library numbers that show a picture.
constexpr int kPictureLibraryNumbers[] = {93, 171, 172, 267};

}  // namespace

std::vector<SPlControlRef> TForm1::ModeSwitchedControls(EPlEditorKind mode)
{
    return ModeControls(mode).menus;
}

void TForm1::CreateEditingModeControls()
{
    auto* imageMenu = new QMenu(this);
    Register(EPlMenu::WallEditBkgScanPopup, imageMenu);
    QAction* showImage = imageMenu->addAction(QStringLiteral("Show"), this, [this] { BkgScanShow1Click(); });
    Register(EPlAction::BkgScanShow1, showImage);
    showImage->setCheckable(true);
    Register(EPlAction::BkgScanLoadImage1,
             imageMenu->addAction(QStringLiteral("Select Image..."), this, [this] { BkgScanSelectImage1Click(); }));
    Register(EPlAction::BkgScanCalibrate1,
             imageMenu->addAction(QStringLiteral("Set Image Size and Position..."), this,
                                  [this] { BkgScanSetSize1Click(); }));
    Register(EPlAction::BkgScanRemove1,
             imageMenu->addAction(QStringLiteral("Remove"), this, [this] { BkgScanRemove1Click(); }));
    Action(EPlAction::ToolButtonWallBkgScan)->setMenu(imageMenu);
    m_scanCalibrateForm = new TFormWallScanCalibrate(*this);
    m_wallVertexForm = new TFormWallVertex(*this);
    m_wallHoleForm = new TFormWallHoleProp(this);
    m_wallPropForm = new TFormWallProp(*this);
    m_wallsForm = new TFormWalls(*this);
    if (QMenu* floors = Menu(EPlMenu::Floor1)) {
        AddGenericCommand(floors, EPlAction::EditWalls1, QStringLiteral("Edit Walls..."), kPlCmdEditWalls);
    }
    if (QMenu* edit = Menu(EPlMenu::Edit1)) {
        edit->addSeparator();
        QAction* fromSide =
            AddCommand(edit, EPlAction::EditSelectionfromSide1, QStringLiteral("Edit Selection from Side..."),
                       [this] { EditSelectionfromSide1Click(); });
        fromSide->setData(kPlCmdEditFromSideMenu);
    }
    if (QMenu* objects = Menu(EPlMenu::Objects1)) {
        objects->addSeparator();
        AddCommand(objects, EPlAction::DimensionAllWalls1, QStringLiteral("Dimension All Walls"),
                   [this] { DimensionAllWalls1Click(); });
        AddCommand(objects, EPlAction::RemoveAllDimensionLines1, QStringLiteral("Remove All Dimension Lines"),
                   [this] { RemoveAllDimensionLines1Click(); });
        AddCommand(objects, EPlAction::RemoveAllLabels1, QStringLiteral("Remove All Labels"),
                   [this] { RemoveAllLabels1Click(); });
        AddCommand(objects, EPlAction::AddLine1, QStringLiteral("Add Line..."), [this] { AddLine1Click(); });
    }

    m_wallEditorPopup = new QMenu(this);
    Register(EPlMenu::WallEditorPopup, m_wallEditorPopup);
    const struct {
        EPlAction name;
        int command;
    } wallItems[] = {{EPlAction::WallEditProperties1, kPlCmdProperties},
                     {EPlAction::WallEditRemove1, kPlCmdRemove},
                     {EPlAction::WallEditAddControlPoint1, kPlCmdAddControlPoint},
                     {EPlAction::WallEditDimWall1, kPlCmdDimensionThisWall}};
    for (const auto& item : wallItems)
        AddGenericCommand(m_wallEditorPopup, item.name, QString(), item.command);

    m_polygonEditorPopup = new QMenu(this);
    Register(EPlMenu::PolygonEditorPopup, m_polygonEditorPopup);
    AddGenericCommand(m_polygonEditorPopup, EPlAction::PolyEditPointProp1,
                      QStringLiteral("Control Point Properties..."), kPlCmdProperties);
    AddGenericCommand(m_polygonEditorPopup, EPlAction::PolyEditRemovePoint1, QStringLiteral("Remove Control Point"),
                      kPlCmdRemove);
    auto* segments = new QActionGroup(m_polygonEditorPopup);
    for (const auto& [name, text, command] :
         {std::tuple{EPlAction::PolyEditStraight1, "Straight Segment", kPlCmdStraightSegment},
          std::tuple{EPlAction::PolyEditCurved1, "Curved Segment", kPlCmdCurvedSegment}}) {
        QAction* item = AddGenericCommand(m_polygonEditorPopup, name, QString::fromLatin1(text), command);
        item->setCheckable(true);
        segments->addAction(item);
    }

    m_genericPopup = new QMenu(this);
    Register(EPlMenu::PopupMenuGeneric1, m_genericPopup);
    AddCommand(m_genericPopup, EPlAction::GenericMenuItem1, QString(), [this] { GenericMenuItem1Click(); });
    CreateAttachmentView();
}

void TForm1::ShowPopupAtCursor(QMenu* menu)
{
    if (showPopup)
        showPopup(menu);
    else
        menu->exec(QCursor::pos());
}

void TForm1::SwitchEditorMode(EPlEditorKind mode, bool entering, bool discarded)
{
    const CPlOptions& options = *CPlOptions::GetInstance();
    setUpdatesEnabled(false);
    if (mode == EPlEditorKind::Walls) {
        // The wall editor's local coordinates button shows the main bar's state, and the main
        // bar's the project's once the editor is left.
        if (entering)
            Action(EPlAction::ToolButtonWallCoord)->setChecked(Action(EPlAction::ToolButtonCoord)->isChecked());
        else
            Action(EPlAction::ToolButtonCoord)->setChecked(m_core->m_project.UserCoord);
    }
    if (mode == EPlEditorKind::Walls && entering) {
        ToolButtonGenericClick(Action(EPlAction::ToolButtonWallArrow));
        Action(EPlAction::ToolButtonWallViewParts)->setChecked(options.WallEditShowObjects);
    }
    if (mode == EPlEditorKind::Polygon && entering)
        Action(EPlAction::ToolButtonPolyViewParts)->setChecked(options.PolyEditShowObjects);

    const SModeControls& controls = ModeControls(mode);
    for (SPlControlRef control : controls.menus)
        m_controls.Get(control)->setEnabled(!entering);
    if (mode == EPlEditorKind::Side) {
        const bool save = !entering && (m_core->m_project.IsModified() || m_core->m_projectFileName.IsEmpty());
        m_saveAction->setEnabled(save);
        Action(EPlAction::ToolButtonSave)->setEnabled(save);
    }
    if (controls.alignToolBars && m_alignForm != nullptr)
        m_alignForm->setEnabled(!entering);
    if (controls.alignToolBars)
        HideAlignBarsForMode(entering);
    if (mode == EPlEditorKind::PageLayout && entering) {
        m_libPanel->CbLibName->setCurrentIndex(static_cast<int>(m_core->m_userLibrary.Pages.size()) + 1);
        m_libPanel->CbLibNameChange();
    }
    m_libPanel->EnableHomePanelParts(PanelSectionsOff(mode), !entering);

    ToolBar(controls.toolBar)->setVisible(entering);
    m_toolBar->setVisible(!entering);
    if (mode == EPlEditorKind::Polygon) {
        const bool outline = entering && m_core->m_polygonEditor->EditedObject() == nullptr;
        Action(EPlAction::ToolButtonPolyMirror)->setVisible(outline);
        Action(EPlAction::ToolButtonPolyFlip)->setVisible(outline);
        Action(EPlAction::ToolButtonPolySep2)->setVisible(outline);
        Action(EPlAction::ToolButtonPolyViewParts)->setVisible(entering);
        Action(EPlAction::ToolButtonPolySep1)->setVisible(entering);
    }
    if (mode == EPlEditorKind::Attachment) {
        Action(EPlAction::ToolButtonPageLayoutUndo)->setVisible(!entering);
        Action(EPlAction::ToolButtonPageLayoutRedo)->setVisible(!entering);
        Action(EPlAction::ToolButtonAttachRemove)->setVisible(entering);
        m_attachmentDock->setVisible(entering);
    }
    if (mode == EPlEditorKind::Attachment || mode == EPlEditorKind::Viewpoints) {
        QAction* add = Action(EPlAction::ToolButtonAttachAdd);
        add->setVisible(entering);
        if (mode == EPlEditorKind::Viewpoints)
            add->setToolTip(QtText(m_core->GetCommandText(kPlCmdAddAttachment, true)));
    }
    // Every mode disables a docked objects list and hides a floating one.
    ShowPartsListForMode(!entering);
    if (mode == EPlEditorKind::Polygon || mode == EPlEditorKind::Attachment || mode == EPlEditorKind::Viewpoints)
        ShowFloatingToolWindows(!entering);
    if (mode == EPlEditorKind::Viewpoints)
        Show3DSetup(entering);
    // The given object of a stay (the print area frame) ends with the stay.
    std::unique_ptr<CPlPart> given;
    if (mode == EPlEditorKind::Polygon && !entering)
        given = m_core->m_polygonEditor->TakeFinishedObject();
    setUpdatesEnabled(true);
    if (mode == EPlEditorKind::Walls || mode == EPlEditorKind::Attachment || mode == EPlEditorKind::Viewpoints)
        UpdateFloorControls();

    if (mode == EPlEditorKind::Walls) {
        UpdateUndoCommands();
        RepaintPlan();
        UpdateWindowTitle();
        if (!entering)
            WallEditorLeftForProjectDialog(discarded);
        return;
    }
    UpdateUndoCommands();
    m_core->SelectionChanged();
    if (entering) {
        UpdatePlanView(false, false);
        UpdateWindowTitle();
    } else {
        if (mode == EPlEditorKind::Side || mode == EPlEditorKind::PageLayout) {
            m_core->RebuildFloorPlan();
            RestoreViewState(m_sideViewState);
        }
        UpdatePlanView(false, false);
    }
    ClearActiveControl();
    if (given && given->Type == EPlPartType::PageArea && printAreaEdited) {
        const CPlDRect area{given->PosX, given->PosY, given->PosX + given->Width, given->PosY + given->Height};
        printAreaEdited(discarded ? nullptr : &area);
    }
    // The layout was edited from the print dialog, which comes back.
    if (mode == EPlEditorKind::PageLayout && !entering)
        QTimer::singleShot(0, this, [this] { Print1Click(); });
}

void TForm1::SetWallEditorTool(int tool)
{
    for (const SWallTool& button : kWallTools)
        Action(button.action)->setChecked(button.state == tool);
    RefreshCursor();
}

int TForm1::PopupWallEditorMenu()
{
    for (QAction* item : m_wallEditorPopup->actions()) {
        const int command = item->data().toInt();
        const bool shown = m_core->IsCommandEnabled(command);
        item->setVisible(shown);
        if (shown)
            item->setText(QtText(m_core->GetCommandText(command, false)));
    }
    ShowPopupAtCursor(m_wallEditorPopup);
    RefreshCursor();
    return 0;
}

int TForm1::PopupPolygonEditorMenu(bool noSegmentChoice, bool curved)
{
    for (EPlAction point : {EPlAction::PolyEditPointProp1, EPlAction::PolyEditRemovePoint1}) {
        QAction* item = Action(point);
        const int command = item->data().toInt();
        const bool shown = m_core->IsCommandEnabled(command);
        item->setVisible(shown);
        if (shown)
            item->setText(QtText(m_core->GetCommandText(command, false)));
    }
    QAction* straight = Action(EPlAction::PolyEditStraight1);
    QAction* curvedItem = Action(EPlAction::PolyEditCurved1);
    straight->setVisible(!noSegmentChoice);
    curvedItem->setVisible(!noSegmentChoice);
    if (!noSegmentChoice)
        (curved ? curvedItem : straight)->setChecked(true);
    ShowPopupAtCursor(m_polygonEditorPopup);
    return 0;
}

void TForm1::ToolButtonWallViewPartsClick()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    IPlSpecialEditor* editor = m_core->ActiveEditor();
    if (editor != nullptr && editor == m_core->m_wallEditor.get()) {
        options.WallEditShowObjects = !options.WallEditShowObjects;
        Action(EPlAction::ToolButtonWallViewParts)->setChecked(options.WallEditShowObjects);
    } else if (editor != nullptr && editor == m_core->m_polygonEditor.get()) {
        options.PolyEditShowObjects = !options.PolyEditShowObjects;
        Action(EPlAction::ToolButtonPolyViewParts)->setChecked(options.PolyEditShowObjects);
    }
    RepaintPlan();
}

void TForm1::HideAlignBarsForMode(bool hide)
{
    CPlAlignDock& dock = *m_libPanel->AlignDock;
    if (hide && dock.IsShown()) {
        dock.SetShown(false);
        dock.setProperty("hiddenForMode", true);
    } else if (!hide && dock.property("hiddenForMode").toBool()) {
        dock.SetShown(true);
        dock.setProperty("hiddenForMode", false);
    }
    m_libPanel->UpdateLeftDockHeight();
}

void TForm1::ShowFloatingToolWindows(bool show)
{
    ShowLayersWindowForMode(show);
    // The alignment palette is the floating tool window this window has.
    if (m_alignForm == nullptr)
        return;
    if (!show && m_alignForm->isVisible()) {
        m_alignForm->hide();
        m_alignForm->setProperty("hiddenForMode", true);
    } else if (show && m_alignForm->property("hiddenForMode").toBool()) {
        m_alignForm->show();
        m_alignForm->setProperty("hiddenForMode", false);
        ClearActiveControl();
    }
}

void TForm1::SaveViewState(SPlViewState& state) const
{
    state.windowWidth = width();
    state.windowHeight = height();
    state.windowLeft = x();
    state.windowTop = y();
    state.zoom = m_core->m_zoom;
    state.scrollX = static_cast<int32_t>(m_planView->ScrollX());
    state.scrollY = static_cast<int32_t>(m_planView->ScrollY());
    state.centringX = m_planView->PlanOffsetX();
    state.centringY = m_planView->PlanOffsetY();
    state.paintBoxLeft = -state.scrollX + state.centringX;
    state.paintBoxTop = -state.scrollY + state.centringY;
    state.windowState = isMaximized() ? 2 : (isMinimized() ? 1 : 0);
}

void TForm1::RestoreViewState(const SPlViewState& state)
{
    m_core->m_zoom = state.zoom;
    const uint8_t current = isMaximized() ? 2 : (isMinimized() ? 1 : 0);
    if (state.windowState != current) {
        // The window changed its state meanwhile: its size is not the saved one.
        m_helper->UpdatePlanView(false, true);
        return;
    }
    m_planView->setUpdatesEnabled(false);
    setGeometry(state.windowLeft, state.windowTop, state.windowWidth, state.windowHeight);
    m_core->UpdateZoom();
    m_planView->CenterPlanInView();
    m_planView->SetScroll(state.scrollX, state.scrollY);
    RepaintStatusBar();
    m_planView->setUpdatesEnabled(true);
    RepaintPlan();
    RefreshCursor();
}

int TForm1::CompleteNewObject(int index)
{
    CPlFloor& floor = m_core->CurrentFloor();
    if (index < 0 || index >= static_cast<int>(floor.Parts.size()))
        return 0;
    CPlPart& part = floor.Parts[index];
    bool picture = part.Type == EPlPartType::Logo;
    for (int number : kPictureLibraryNumbers)
        picture = picture || part.LibObjID == number;
    if (picture && part.AppearFill.texture.IsEmpty()) {
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        const int section = texts.FindSection("ObjectAdvancedPropertiesDlg");
        QAction* item = m_genericPopup->actions().front();
        item->setText(QtText(texts.GetText(section, 8, u"Select Image") + u"..."));
        item->setData(index);
        ShowPopupAtCursor(m_genericPopup);
        return 0;
    }
    if (part.Type == EPlPartType::Polygon && part.Polygon.Count() == 0)
        return m_core->SetPolygonEditorMode(true, false, index, nullptr);
    if (part.Type == EPlPartType::Label && part.Caption.IsEmpty())
        return m_core->ExecuteCommand(kPlCmdProperties) ? 1 : 0;
    return 0;
}

void TForm1::GenericMenuItem1Click()
{
    // The object the item was offered for; the floor may have changed since it opened.
    bool isIndex = false;
    const int index = Action(EPlAction::GenericMenuItem1)->data().toInt(&isIndex);
    if (!isIndex || index < 0 || index >= static_cast<int>(m_core->CurrentFloor().Parts.size()))
        return;
    TFormTextureLibrary& library = TextureLibraryForm();
    library.SetCurrentTexture(CPlStringW(), 0, 0.0, CPlStringW());
    library.SelectPageByName(u"Decorations");
    if (RunModal(&library) != QDialog::Accepted)
        return;
    m_core->RecordUndo(true);
    CPlPart& part = m_core->CurrentFloor().Parts[index];
    double tileWidth = 0.0;
    library.GetCurrentTexture(part.AppearFill.texture, tileWidth, part.AppearFill.textureOptions,
                              part.AppearFill.textureKey);
    m_core->ApplyObjectPicture(part, tileWidth);
}

void TForm1::BkgScanShow1Click()
{
    if (m_core->m_wallEditor)
        m_core->m_wallEditor->ToggleBackgroundImage();
}

namespace {

// The wall editor while it is the active mode, else null.
CPlWallEditor* ActiveWallEditor(CPlAppCore& core)
{
    if (!core.m_wallEditor || !core.m_wallEditor->IsActive())
        return nullptr;
    return dynamic_cast<CPlWallEditor*>(core.m_wallEditor.get());
}

}  // namespace

void TForm1::BkgScanSelectImage1Click()
{
    if (CPlWallEditor* editor = ActiveWallEditor(*m_core))
        editor->LoadBackgroundImage(CPlStringW());
}

void TForm1::BkgScanSetSize1Click()
{
    if (CPlWallEditor* editor = ActiveWallEditor(*m_core))
        editor->BeginImageCalibration();
}

void TForm1::BkgScanRemove1Click()
{
    if (CPlWallEditor* editor = ActiveWallEditor(*m_core))
        editor->RemoveBackgroundImage();
}

void TForm1::ShowScanCalibration()
{
    const CPlStringA& unit = m_core->m_project.UnitName;
    m_scanCalibrateForm->ShowFor(QString::fromLatin1(unit.CStr(), unit.Length()));
}

int TForm1::EditWallVertex(CPlPlanVertex& vertex, double height, const CPlStringA& unit)
{
    m_wallVertexForm->LoadVertex(vertex, unit, height);
    const int result = runDialog ? runDialog(m_wallVertexForm) : m_wallVertexForm->exec();
    if (result != QDialog::Accepted)
        return result == QDialog::Rejected ? 1 : result - 1;
    // A position that does not parse keeps the point where it was.
    CPlPlanVertex typed(vertex.x, vertex.y);
    double typedHeight = height;
    m_wallVertexForm->SaveVertex(typed, typedHeight);
    if (CPlWallEditor* editor = ActiveWallEditor(*m_core))
        editor->ApplyVertexProperties(typed, typedHeight);
    else if (auto* polygon = dynamic_cast<CPlPolygonEditor*>(m_core->ActiveEditor()))
        polygon->SetSelectedPoint(typed);
    return 0;
}

int TForm1::EditFloorHole(CPlHoleInFloor& hole, const CPlStringA& unit)
{
    m_wallHoleForm->LoadHole(hole, unit);
    const int result = runDialog ? runDialog(m_wallHoleForm) : m_wallHoleForm->exec();
    if (result != QDialog::Accepted)
        return result == QDialog::Rejected ? 1 : result - 1;
    CPlHoleInFloor typed;
    m_wallHoleForm->SaveHole(typed);
    if (CPlWallEditor* editor = ActiveWallEditor(*m_core))
        editor->ApplyHoleProperties(typed);
    return 0;
}

void TForm1::EditWallProperties(CPlWall& wall, const CPlStringA& unit, uint32_t sampleColour)
{
    m_wallPropForm->LoadWall(wall, unit);
    m_wallPropForm->SampleColour = sampleColour;
    const int result = runDialog ? runDialog(m_wallPropForm) : m_wallPropForm->exec();
    if (result != QDialog::Accepted)
        return;
    CPlWall typed;
    typed.Init();
    if (!m_wallPropForm->SaveWall(typed))
        return;
    if (CPlWallEditor* editor = ActiveWallEditor(*m_core))
        editor->ApplyWallProperties(typed);
}

int TForm1::EditWallsNumerically(CPlProject& project)
{
    project.CopyTo(m_wallsForm->WorkProject);
    m_wallsForm->FormShow();
    const int result = runDialog ? runDialog(m_wallsForm) : m_wallsForm->exec();
    if (result != QDialog::Accepted)
        return 1;
    m_wallsForm->WorkProject.CopyTo(project);
    return 0;
}

void TForm1::UpdateBackgroundImageCommands()
{
    const CPlPart& background = m_core->m_backgroundPicture;
    const bool loaded = background.Picture != nullptr;
    const bool shown = loaded && background.Present;
    QAction* show = Action(EPlAction::BkgScanShow1);
    show->setEnabled(loaded);
    show->setChecked(shown);
    Action(EPlAction::BkgScanCalibrate1)->setEnabled(loaded);
    Action(EPlAction::BkgScanRemove1)->setEnabled(loaded);
    QAction* mainButton = Action(EPlAction::ToolButtonBkgScan);
    mainButton->setVisible(loaded);
    mainButton->setChecked(shown);
    QAction* wallButton = Action(EPlAction::ToolButtonWallBkgScan);
    wallButton->setCheckable(true);
    wallButton->setChecked(shown);
}

void TForm1::RemoveAllLabels1Click()
{
    m_core->RemoveAllLabels();
}

void TForm1::RemoveAllDimensionLines1Click()
{
    m_core->RemoveAllDimensionLines();
}

void TForm1::DimensionAllWalls1Click()
{
    m_core->DimensionAllWalls();
}

void TForm1::DimensionthisWall1Click()
{
    // A special editor dimensions the wall of its own context menu, and only that one.
    if (IPlSpecialEditor* editor = m_core->ActiveEditor())
        editor->ExecuteCommand(kPlCmdDimensionThisWall);
    else
        m_core->ExecuteCommand(kPlCmdDimensionThisWall);
}

void TForm1::AddLine1Click()
{
    m_core->ExecuteCommand(kPlCmdAddLine);
}

TFormSideEdit& TForm1::SideEditForm()
{
    if (m_sideEditForm == nullptr) {
        m_sideEditForm = new TFormSideEdit(this);
        m_sideEditForm->HelpRequested = [this](int context) { RequestHelp(context); };
        m_sideEditForm->Localize();
    }
    return *m_sideEditForm;
}

void TForm1::EditSelectionfromSide1Click()
{
    IPlSpecialEditor* editor = m_core->ActiveEditor();
    if (editor != nullptr && editor == m_core->m_sideEditor.get())
        return;
    if (m_core->SelectionCount() < 1) {
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        CurrentAppHelper()->ShowMessageBox(texts.GetMessageText(101, u"Select the objects you want to edit first."),
                                           texts.GetMessageText(99, u"Side Editor"), kPlMsgIconError | kPlMsgOk,
                                           nullptr);
        return;
    }
    TFormSideEdit& form = SideEditForm();
    form.CurrentSide = -1;
    const int result = runDialog ? runDialog(&form) : form.ShowModal();
    if (result == kPlSideEditOk)
        EditFromSide(form.ChosenSide);
}

void TForm1::ToolButtonSideSelectClick()
{
    IPlSpecialEditor* editor = m_core->ActiveEditor();
    if (editor == nullptr || editor != m_core->m_sideEditor.get())
        return;
    TFormSideEdit& form = SideEditForm();
    form.CurrentSide = m_core->m_sideEditor->Side();
    const int result = runDialog ? runDialog(&form) : form.ShowModal();
    if (result == kPlSideEditOk)
        EditFromSide(form.ChosenSide);
}

void TForm1::EditFromSide(int side)
{
    if (m_core->ActiveEditor() != nullptr && m_core->ActiveEditor() == m_core->m_sideEditor.get()) {
        m_core->SwitchSideEditorSide(side);
    } else {
        SaveViewState(m_sideViewState);
        m_core->SetSideEditorMode(true, false, side);
    }
    m_planView->viewport()->update();
}

// ---- The backdrop round a plan smaller than the window

uint32_t BackTileColour(int grey)
{
    // Grey 179 gives the dark blue, grey 229 the light one.
    const int dark[3] = {30, 55, 100};
    const int light[3] = {78, 120, 180};
    uint32_t colour = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const int value = ((229 - grey) * dark[channel] + (grey - 179) * light[channel]) / 50;
        colour |= static_cast<uint32_t>(value & 0xFF) << (8 * channel);
    }
    return colour;
}

void TForm1::CreateBackTileBitmap()
{
    m_planView->SetBackdrop(nullptr);
    m_backTile = QImage();
    QImage tile(QtText(FileInAnyCase(m_core->m_programFolder, u"BackTile.png")));
    if (tile.isNull())
        return;
    tile = tile.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y) {
        for (int x = 0; x < tile.width(); ++x) {
            const QRgb pixel = tile.pixel(x, y);
            const int grey = (qBlue(pixel) + qGreen(pixel) + qRed(pixel) + 2) / 3;
            const uint32_t colour = BackTileColour(grey);
            tile.setPixel(x, y, qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
        }
    }
    QSize size(tile.width(), tile.height());
    if (const QScreen* screen = QApplication::primaryScreen())
        size = screen->size().expandedTo(size);
    m_backTile = QImage(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            m_backTile.setPixel(x, y, tile.pixel(x % tile.width(), y % tile.height()));
    m_planView->SetBackdrop(&m_backTile);
}

// The main window's whole-project dialogs: Project Properties (Ctrl+Q, with its detour
// into the wall editor and back), Transformations and Merge Projects. Each form is made
// on first use and lives with the window; each OK is one undo step.

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "app/app_helper_vcl.h"
#include "app/main_window.h"
#include "drawing/qt_text.h"
#include "core/application_core.h"
#include "core/wall_editor_mode.h"
#include "dialogs/layers_form.h"
#include "dialogs/merge_form.h"
#include "dialogs/room_form.h"
#include "dialogs/room_mng_form.h"
#include "dialogs/transform_form.h"
#include "project/floor.h"
#include "project/wall_normalization.h"
#include "project/wall_side_appearances.h"
#include "walls/floor_plan.h"
#include "foundation/localize.h"
#include "foundation/options.h"

namespace {

bool SameBits(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Field for field, bit for bit: whichever of two such appearances a room shows, it shows
// the same.
bool SameAppearance(const CPlAppearance& a, const CPlAppearance& b)
{
    // A field added to the appearance must be compared here.
    static_assert(sizeof(CPlAppearance) == 240);
    return a.reserved0 == b.reserved0 && a.color == b.color && a.texture == b.texture && a.tiles == b.tiles
        && a.tilePattern == b.tilePattern && SameBits(a.tileWidth, b.tileWidth) && SameBits(a.tileHeight, b.tileHeight)
        && a.tileAngle == b.tileAngle && SameBits(a.tilePoint.x, b.tilePoint.x)
        && SameBits(a.tilePoint.y, b.tilePoint.y) && SameBits(a.tileLengthX, b.tileLengthX) && a.tileCode == b.tileCode
        && a.tileColorA == b.tileColorA && SameBits(a.tileLengthZ, b.tileLengthZ) && a.tileColorB == b.tileColorB
        && a.color2 == b.color2 && a.texture2 == b.texture2 && a.transparency == b.transparency
        && a.transparency2 == b.transparency2 && a.jointColor == b.jointColor && a.textureOptions == b.textureOptions
        && a.textureKey == b.textureKey && a.generatedFile == b.generatedFile;
}

// Whether the dialog shows the same floor and wall appearances from the rooms of the
// plan as from those rooms in any other order: it shows the first room's where every
// room's counts as equal to it.
bool RoomOrderShowsNoDifference(const CPlFloorPlan& plan)
{
    const auto orderFree = [&plan](bool shared, const CPlAppearance& common, CPlAppearance CPlFloorRegion::*member) {
        return !shared || std::all_of(plan.rooms.begin(), plan.rooms.end(), [&](const CPlFloorRegion& room) {
            return SameAppearance(room.*member, common);
        });
    };
    CPlAppearance floor;
    CPlAppearance walls;
    return orderFree(plan.GetCommonFloorAppearance(floor), floor, &CPlFloorRegion::floorAppearance)
        && orderFree(plan.GetCommonWallAppearance(walls), walls, &CPlFloorRegion::wallsAppearance);
}

}  // namespace

void TForm1::CreateProjectDialogCommands()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int mainMenu = texts.FindSection("MainMenu");
    QMenu* project = Menu(EPlMenu::Project1);
    if (project == nullptr)
        return;
    QAction* before = m_recent[0];
    const auto add = [&](EPlAction name, int item, const char16_t* text, std::function<void()> handler) {
        QAction* action = AddCommand(project, name, QtText(texts.GetText(mainMenu, item, text)), std::move(handler));
        project->removeAction(action);
        project->insertAction(before, action);
        return action;
    };
    add(EPlAction::ProjectProperties1, 2, u"Project P&roperties...", [this] { ProjectProperties1Click(); });
    add(EPlAction::MergeRooms1, 58, u"&Merge Projects...", [this] { MergeRooms1Click(); });
    add(EPlAction::Transformations1, 59, u"&Transformations...", [this] { Transformations1Click(); });
    project->insertSeparator(before);
}

TFormRoom& TForm1::RoomForm()
{
    if (m_roomForm == nullptr) {
        m_roomForm = new TFormRoom(*m_core, this);
        m_roomForm->showHelp = [this](int context) { RequestHelp(context); };
        m_roomForm->roomManager = [this] { return RoomManagerForm(); };
        m_roomForm->runModal = [this](QDialog* dialog) { return RunModal(dialog); };
        m_roomForm->messageBox = [this](const CPlStringW& text, const CPlStringW& caption, int flags) {
            return m_helper->ShowMessageBox(text, caption, flags, m_roomForm);
        };
        m_roomForm->Localize();
    }
    return *m_roomForm;
}

TFormTransform& TForm1::TransformForm()
{
    if (m_transformForm == nullptr) {
        m_transformForm = new TFormTransform(*m_core, this);
        m_transformForm->showHelp = [this](int context) { RequestHelp(context); };
        m_transformForm->Localize();
    }
    return *m_transformForm;
}

TFormMerge& TForm1::MergeForm()
{
    if (m_mergeForm == nullptr) {
        m_mergeForm = new TFormMerge(*m_core, this);
        m_mergeForm->showHelp = [this](int context) { RequestHelp(context); };
        m_mergeForm->chooseFile = [this](const CPlStringW& folder) { return ChooseFile(false, folder, CPlStringW()); };
        m_mergeForm->messageBox = [this](const CPlStringW& text, const CPlStringW& caption, int flags) {
            return m_helper->ShowMessageBox(text, caption, flags, m_mergeForm);
        };
        m_mergeForm->Localize();
    }
    return *m_mergeForm;
}

EPlRoomFormResult TForm1::ProjectProperties1Click()
{
    CPlProject& live = m_core->m_project;
    TFormRoom& form = RoomForm();
    live.CopyTo(form.WorkProject);
    // The wall sides get their appearances on the copy, so that Cancel leaves the project
    // exactly as it was. The copy's walls are the live ones index for index, so the plan
    // the window shows is the copy's as well: on a floor of 100,000 walls each plan built
    // costs a good part of a second.
    CPlFloor& floor = *form.WorkProject.GetCurrentFloor();
    CPlFloorPlan own;
    CPlFloorPlan* plan = m_core->m_floorPlan.get();
    if (plan == nullptr) {
        floor.RebuildPlan(own);
        plan = &own;
    }
    form.SortWallsOnApply = false;
    if (floor.RoomWalls.appearances.empty()) {
        // The first assignment cuts and sorts the copy's walls: the plan of cut walls goes
        // into the dialog's own, and the window goes on painting the plan of the live walls.
        plan = &AssignInitialWallSideAppearancesUnsorted(floor, *plan, own);
        if (RoomOrderShowsNoDifference(*plan)) {
            // The sort and the plan built for it wait for the dialog's OK, which builds a
            // plan in any case: the dialog shows the rooms of the walls as they are.
            form.SortWallsOnApply = true;
        } else {
            SortWalls(floor, own, true);
            plan = &own;
            floor.RelinkWalls(plan);
        }
    } else if (AssignWallSideAppearances(floor, *plan)) {
        floor.RelinkWalls(plan);
    }
    form.WorkPlan = plan;
    // OK copies this plan rather than building one while the dialog's walls stay so.
    form.AppliedPlan.Offer(floor, *plan);
    const auto result = static_cast<EPlRoomFormResult>(RunModal(&form));
    form.WorkPlan = nullptr;
    const bool cancelled = result != kPlRoomFormOK && result != kPlRoomFormEditWalls;
    bool fromDialog = false;
    if (m_core->m_wallEditor) {
        fromDialog = m_core->m_wallEditor->m_returnToProjectDialog;
        m_core->m_wallEditor->m_returnToProjectDialog = false;
    }
    if (cancelled) {
        // Everything since the dialog first opened goes, the wall editing included.
        if (fromDialog)
            form.BackupProject.CopyTo(live);
        form.WallsModified = false;
    } else if (result == kPlRoomFormOK) {
        if (fromDialog)
            form.BackupProject.CopyTo(live);
        // One step covers the dialog and the walls edited from it.
        m_core->RecordUndo(true);
        CPlOptions& options = *CPlOptions::GetInstance();
        const CPlProject& edited = form.WorkProject;
        if (edited.SubUnitMoves != live.SubUnitMoves)
            options.SubUnitMoves = edited.SubUnitMoves;
        if (edited.DecimalPrecision != live.DecimalPrecision)
            options.DecimalPrecision = edited.DecimalPrecision;
        if (edited.InchesPrecision != live.InchesPrecision)
            options.InchesPrecision = edited.InchesPrecision;
        form.WallsModified = false;
    } else if (!fromDialog) {
        live.CopyTo(form.BackupProject);
    }
    if (!cancelled) {
        form.WorkProject.CopyTo(live);
        if (result == kPlRoomFormOK)
            live.Modified = true;
    }
    // The dialog holds the plan of the walls it applied, joined just before: while the
    // project holds those walls still, the window takes that plan over and the joins stay.
    const bool handedOver =
        !cancelled && m_core->m_floorPlan && form.AppliedPlan.HandOver(m_core->CurrentFloor(), *m_core->m_floorPlan);
    if (!handedOver)
        m_core->RebuildFloorPlan();
    if (!cancelled) {
        // The current floor's plan, just built, links that floor's walls as well: on a
        // floor of 100,000 walls each plan built costs a good part of a second.
        for (const std::unique_ptr<CPlFloor>& floor : live.Floors)
            floor->RelinkWalls(floor.get() == &m_core->CurrentFloor() ? m_core->m_floorPlan.get() : nullptr);
    }
    if (handedOver)
        m_core->UpdateZoomOfJoinedWalls();
    else
        m_core->UpdateZoom();
    // The plan was built just above; the view only shows it, in a window that takes the
    // plan's size when the settings say so.
    RepaintStatusBar();
    RepaintPlan();
    if (CPlOptions::GetInstance()->Autosize)
        AutoSizeWindow();
    // The plan replaced goes once the new one is shown.
    form.AppliedPlan.Release();
    UpdateWindowTitle();
    UpdateUndoCommands();
    m_helper->RefreshPartsList();
    if (result == kPlRoomFormEditWalls)
        m_core->SetWallEditorMode(true, false, true);
    return result;
}

void TForm1::WallEditorLeftForProjectDialog(bool discarded)
{
    if (!m_core->m_wallEditor || !m_core->m_wallEditor->m_returnToProjectDialog)
        return;
    if (!discarded)
        RoomForm().WallsModified = true;
    ProjectProperties1Click();
}

int TForm1::Transformations1Click()
{
    const int result = RunModal(&TransformForm());
    if (result == QDialog::Accepted)
        UpdateWindowTitle();
    return result;
}

int TForm1::MergeRooms1Click()
{
    CPlProject& live = m_core->m_project;
    TFormMerge& form = MergeForm();
    live.CopyTo(form.WorkProject);
    const int result = RunModal(&form);
    // Without a loaded project OK merged nothing: the document stays as it was.
    if (result != QDialog::Accepted || !form.Loaded)
        return result;
    m_core->RecordUndo(true);
    form.WorkProject.CopyTo(live);
    form.WorkProject.Reset();
    live.Modified = true;
    live.RelinkWalls();
    m_core->RebuildFloorPlan();
    m_core->UpdateZoom();
    UpdatePlanView(false, false);
    UpdateWindowTitle();
    UpdateFloorControls();
    m_helper->RefreshPartsList();
    if (m_core->CurrentFloor().ViewLayers.GetCount() > 1 && (LayersForm() == nullptr || !LayersForm()->isVisible()))
        ShowLayersWindow(true);
    RefreshLayersMenu(true);
    return result;
}

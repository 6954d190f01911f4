// The edit, arrange, floor and room commands of the main window, their menus and tool
// buttons, and the states that follow the selection.

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QToolBar>
#include <QToolButton>

#include "app/align_dock.h"
#include "app/library_panel.h"
#include "app/align_form.h"
#include "app/app_helper_vcl.h"
#include "app/main_window.h"
#include "app/plan_view.h"
#include "core/application_core.h"
#include "core/command_ids.h"
#include "core/editing_modes.h"
#include "core/special_editor.h"
#include "core/wall_editor_mode.h"
#include "drawing/qt_text.h"
#include "project/floor.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "objects/part_types.h"

namespace {

constexpr EPlAction kAlignItems[] = {EPlAction::AlignLeft1, EPlAction::AlignHorzCenters1, EPlAction::AlignRight1,
                                     EPlAction::AlignTop1,  EPlAction::AlignVertCenters1, EPlAction::AlignBottom1};
constexpr EPlAction kDistributeItems[] = {EPlAction::SpaceEquallyHoriz1, EPlAction::SpaceEquallyVert1};
constexpr EPlAction kSnapItems[] = {EPlAction::SnapHorizontally1, EPlAction::SnapVertically1};

// The line edit that has the keyboard focus, or null.
QLineEdit* FocusedLineEdit()
{
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

}  // namespace

QAction* TForm1::AddCommand(QMenu* menu, EPlAction name, const QString& text, std::function<void()> handler)
{
    return Register(name, menu->addAction(text, this, std::move(handler)));
}

QAction* TForm1::AddGenericCommand(QWidget* owner, EPlAction name, const QString& text, int command)
{
    QAction* action = Register(name, new QAction(text, owner));
    action->setData(command);
    owner->addAction(action);
    QObject::connect(action, &QAction::triggered, this, [this, action] { ToolButtonGenericClick(action); });
    return action;
}

void TForm1::CreateEditMenus()
{
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    Register(EPlMenu::Edit1, edit);
    AddGenericCommand(edit, EPlAction::Undo1, QStringLiteral("&Undo"), kPlCmdUndo);
    AddGenericCommand(edit, EPlAction::Redo1, QStringLiteral("&Redo"), kPlCmdRedo);
    edit->addSeparator();
    AddCommand(edit, EPlAction::Cut1, QStringLiteral("Cu&t"), [this] { Cut1Click(); });
    AddCommand(edit, EPlAction::Copy1, QStringLiteral("&Copy"), [this] { Copy1Click(); });
    AddCommand(edit, EPlAction::Paste1, QStringLiteral("&Paste"), [this] { Paste1Click(); });
    edit->addSeparator();
    AddCommand(edit, EPlAction::SelectAll1, QStringLiteral("&Select All"), [this] { SelectAll1Click(); });
    AddCommand(edit, EPlAction::Deselect1, QStringLiteral("&Deselect"), [this] { m_core->DeselectAll(true); });

    QMenu* objects = menuBar()->addMenu(QStringLiteral("&Objects"));
    Register(EPlMenu::Objects1, objects);
    AddCommand(objects, EPlAction::Group1, QStringLiteral("&Group"), [this] { Group1Click(); });
    AddCommand(objects, EPlAction::Ungroup1, QStringLiteral("&Ungroup"), [this] { Ungroup1Click(); });
    objects->addSeparator();
    AddCommand(objects, EPlAction::Rotate90degright1, QStringLiteral("Rotate 90 Degrees &Right"),
               [this] { Rotate90Click(1); });
    AddCommand(objects, EPlAction::Rotate90DegreesLeft1, QStringLiteral("Rotate 90 Degrees &Left"),
               [this] { Rotate90Click(3); });
    AddCommand(objects, EPlAction::Rotate180Degrees1, QStringLiteral("Rotate &180 Degrees"),
               [this] { Rotate90Click(2); });
    QMenu* align = Register(EPlMenu::Align1, objects->addMenu(QStringLiteral("Ali&gn or Distribute")));
    static const char* const alignTexts[] = {"Align &Left", "Align &Horizontal Centers", "Align &Right",
                                             "Align &Top",  "Align &Vertical Centers",   "Align &Bottom"};
    for (int tag = 1; tag <= 6; ++tag)
        AddCommand(align, kAlignItems[tag - 1], QString::fromLatin1(alignTexts[tag - 1]),
                   [this, tag] { AlignLeft1Click(tag); });
    align->addSeparator();
    AddCommand(align, EPlAction::SpaceEquallyHoriz1, QStringLiteral("Distribute H&orizontally"),
               [this] { SpaceEquallyVert1Click(7); });
    AddCommand(align, EPlAction::SpaceEquallyVert1, QStringLiteral("Distribute V&ertically"),
               [this] { SpaceEquallyVert1Click(8); });
    AddCommand(align, EPlAction::SnapHorizontally1, QStringLiteral("Snap Horizontally"),
               [this] { SpaceEquallyVert1Click(9); });
    AddCommand(align, EPlAction::SnapVertically1, QStringLiteral("Snap Vertically"),
               [this] { SpaceEquallyVert1Click(10); });
    align->addSeparator();
    QAction* respect = AddCommand(align, EPlAction::AlignRespecttoRoom1, QStringLiteral("&With Respect to Room"),
                                  [this] { AlignRespecttoRoom1Click(); });
    respect->setCheckable(true);
    respect->setChecked(CPlOptions::GetInstance()->AlignWithRespectToRoom);
    QAction* show = AddCommand(objects, EPlAction::ShowAlignment1, QStringLiteral("Show &Alignment Palette"),
                               [this] { ShowAlignment1Click(); });
    show->setCheckable(true);

    QMenu* floors = menuBar()->addMenu(QStringLiteral("F&loor"));
    Register(EPlMenu::Floor1, floors);
    AddCommand(floors, EPlAction::GoUpOneFloor1, QStringLiteral("Go Up One Floor"), [this] { GoUpOneFloor1Click(); });
    AddCommand(floors, EPlAction::GoDownOneFloor1, QStringLiteral("Go Down One Floor"),
               [this] { GoDownOneFloor1Click(); });
    QMenu* window = Register(EPlMenu::Window1, menuBar()->addMenu(QStringLiteral("&Window")));
    AddCommand(window, EPlAction::NewWindow1, QStringLiteral("New &Window"), [this] { NewWindow1Click(); });

    // The plan's context menus open only through PopupContextMenu.
    m_emptyPlaceMenu = new QMenu(this);
    Register(EPlMenu::NewObjectMenu1, m_emptyPlaceMenu);
    AddCommand(m_emptyPlaceMenu, EPlAction::AddLabelHere1, QStringLiteral("Add Label Here..."),
               [this] { m_core->AddLabel(true); });
    AddCommand(m_emptyPlaceMenu, EPlAction::DimensionthisWall1, QStringLiteral("Dimension This Wall"),
               [this] { DimensionthisWall1Click(); });
    m_emptyPlaceMenu->addSeparator();
    AddCommand(m_emptyPlaceMenu, EPlAction::FloorColor1, QStringLiteral("Floor Color..."),
               [this] { m_core->ExecuteCommand(kPlCmdFloorColor); });
    AddCommand(m_emptyPlaceMenu, EPlAction::RoomsintheProject1, QStringLiteral("Rooms in the Project..."),
               [this] { RoomsintheProject1Click(true); });
    AddCommand(m_emptyPlaceMenu, EPlAction::EditWalls2, QStringLiteral("Edit Walls..."),
               [this] { m_core->ExecuteCommand(kPlCmdEditWalls); });
    AddCommand(m_emptyPlaceMenu, EPlAction::ProjectProperties2, QStringLiteral("Project Properties..."),
               [this] { ProjectProperties1Click(); });
    // A hidden item takes no key: the one the page layout hides shows again once the menu
    // closes, so that its key still works.
    connect(m_emptyPlaceMenu, &QMenu::aboutToHide, this, [this] { Action(EPlAction::EditWalls2)->setVisible(true); });
    CreateObjectMenu();

    m_alignForm = new TFormAlign(*this);
}

void TForm1::ToolButtonGenericClick(QAction* sender)
{
    const int command = sender->data().toInt();
    if (command == kPlCmdAddAttachment) {
        ToolButtonAttachAddClick();
        return;
    }
    // Undo and Redo from a tool button leave the pointer where it was on the button,
    // also when the button moves.
    QWidget* button = nullptr;
    QPoint onButton;
    auto* bar = qobject_cast<QToolBar*>(sender->parent());
    if ((command == kPlCmdUndo || command == kPlCmdRedo) && bar != nullptr) {
        button = bar->widgetForAction(sender);
        if (button != nullptr)
            onButton = button->mapFromGlobal(QCursor::pos());
    }
    m_core->ExecuteCommand(command);
    if (button != nullptr)
        QCursor::setPos(button->mapToGlobal(onButton));
}

void TForm1::UpdateSelectionCommands()
{
    IPlSpecialEditor* editor = m_core->ActiveEditor();
    const bool wallMode = editor != nullptr && editor == m_core->m_wallEditor.get();
    const bool sideMode = editor != nullptr && editor == m_core->m_sideEditor.get();
    const int n = wallMode ? 0 : m_core->SelectionCount();
    const CPlFloor& floor = m_core->CurrentFloor();
    bool anyObject = false;
    for (const CPlPart& part : floor.Parts)
        anyObject = anyObject || part.Present;

    for (EPlAction clipboard : {EPlAction::Copy1, EPlAction::Cut1, EPlAction::Paste1})
        Action(clipboard)->setEnabled(!wallMode && !sideMode);
    Action(EPlAction::Deselect1)->setEnabled(n >= 1);
    Action(EPlAction::SelectAll1)->setEnabled(anyObject && !wallMode);
    Action(EPlAction::EditSelectionfromSide1)->setEnabled(n >= 1 && !sideMode);

    QAction* group = Action(EPlAction::ToolButtonGroup);
    const int current = m_core->m_currentPart;
    const bool oneComplex = n == 1 && current >= 0 && current < static_cast<int>(floor.Parts.size())
        && floor.Parts[current].Type == EPlPartType::Complex;
    SetGroupButtonRole(oneComplex);
    if (oneComplex) {
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        group->setText(QtText(texts.GetText(texts.FindSection("ObjectPopupMenu"), 13, u"Ungroup")));
        group->setEnabled(true);
    } else {
        group->setText(QtText(m_core->GetCommandText(kPlCmdGroupCreateComplexObject, true)));
        group->setEnabled(n >= 2);
    }
    group->setToolTip(group->text());

    for (EPlAction snap : kSnapItems)
        Action(snap)->setEnabled(n >= 2);
    const int c = CPlOptions::GetInstance()->AlignWithRespectToRoom ? n + 1 : n;
    for (EPlAction align : kAlignItems)
        Action(align)->setEnabled(c >= 2);
    for (EPlAction distribute : kDistributeItems)
        Action(distribute)->setEnabled(c >= 3);
    Action(EPlAction::AlignRespecttoRoom1)->setChecked(CPlOptions::GetInstance()->AlignWithRespectToRoom);
    m_alignForm->UpdateButtons();
    m_libPanel->AlignDock->UpdateButtons();
}

int TForm1::PopupContextMenu(int objectIndex)
{
    IPlSpecialEditor* editor = m_core->ActiveEditor();
    const bool pageMode = editor != nullptr && editor == m_core->m_pageLayoutEditor.get();
    CPlFloor& floor = m_core->CurrentFloor();
    if (objectIndex < 0 || objectIndex >= static_cast<int>(floor.Parts.size())) {
        const CPlDPoint at = m_core->m_mousePos;
        const int wall = floor.RoomWalls.FindWallAt(at.x, at.y, m_core->m_zoom);
        QAction* dimension = Action(EPlAction::DimensionthisWall1);
        dimension->setVisible(wall >= 0 && !pageMode);
        dimension->setData(wall);
        const int room = m_core->RoomAtMousePos();
        QAction* colour = Action(EPlAction::FloorColor1);
        colour->setVisible(room >= 0 && !pageMode);
        colour->setData(room);
        Action(EPlAction::EditWalls2)->setVisible(!pageMode);
        Action(EPlAction::ProjectProperties2)->setVisible(!pageMode);
        Action(EPlAction::RoomsintheProject1)->setVisible(!pageMode);
        m_emptyPlaceMenu->popup(QCursor::pos());
        return 0;
    }
    PrepareObjectMenu(objectIndex);
    if (showPopup)
        showPopup(m_objectMenu);
    else
        m_objectMenu->popup(QCursor::pos());
    return 0;
}

// ---- Clipboard

void TForm1::Copy1Click()
{
    if (QLineEdit* edit = FocusedLineEdit()) {
        edit->copy();
        return;
    }
    const CPlStringW text = m_core->CopySelection();
    if (!text.IsEmpty())
        QApplication::clipboard()->setText(QtText(text));
}

void TForm1::Cut1Click()
{
    if (QLineEdit* edit = FocusedLineEdit()) {
        edit->cut();
        return;
    }
    // Nothing selected: the clipboard keeps what it had.
    const CPlStringW text = m_core->CutSelection();
    if (!text.IsEmpty())
        QApplication::clipboard()->setText(QtText(text));
}

void TForm1::Paste1Click()
{
    if (QLineEdit* edit = FocusedLineEdit()) {
        edit->paste();
        return;
    }
    m_core->PasteText(CPlStringW(QApplication::clipboard()->text().toStdU16String()));
}

// ---- Arrange

void TForm1::Group1Click()
{
    m_core->ExecuteCommand(kPlCmdGroupCreateComplexObject);
}

void TForm1::Ungroup1Click()
{
    m_core->ExecuteCommand(kPlCmdUngroup);
}

void TForm1::Rotate90Click(int quarterTurns)
{
    m_core->RotateSelection(quarterTurns * 90.0);
}

void TForm1::AlignLeft1Click(int tag)
{
    m_core->AlignSelection(tag);
    ClearActiveControl();
}

void TForm1::SpaceEquallyVert1Click(int tag)
{
    m_core->DistributeSelection(tag);
    ClearActiveControl();
}

void TForm1::AlignRespecttoRoom1Click()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    options.AlignWithRespectToRoom = !options.AlignWithRespectToRoom;
    Action(EPlAction::AlignRespecttoRoom1)->setChecked(options.AlignWithRespectToRoom);
    UpdateSelectionCommands();
    ClearActiveControl();
}

void TForm1::ShowAlignment1Click()
{
    // The docked bars while AlignPaletteDock is set, else the floating palette.
    bool show = false;
    if (CPlOptions::GetInstance()->AlignPaletteDock) {
        CPlAlignDock& dock = *m_libPanel->AlignDock;
        show = !dock.IsShown();
        dock.SetShown(show);
        m_libPanel->UpdateLeftDockHeight();
        if (show && !CPlOptions::GetInstance()->ShowLibTab)
            ShowLibraryPanel(true);
    } else {
        show = !m_alignForm->isVisible();
        m_alignForm->setVisible(show);
    }
    for (EPlAction item : {EPlAction::ShowAlignment1, EPlAction::ShowAlignmentPalette1})
        Action(item)->setChecked(show);
    ClearActiveControl();
}

void TForm1::BtnAlignToolbarDockClick()
{
    CPlOptions::GetInstance()->AlignPaletteDock = false;
    m_libPanel->AlignDock->SetShown(false);
    m_libPanel->UpdateLeftDockHeight();
    ShowAlignment1Click();
}

void TForm1::SelectAll1Click()
{
    ClearActiveControl();
    m_core->SelectAll();
}

// ---- Floors, rooms, links, windows

void TForm1::GoUpOneFloor1Click()
{
    m_core->GoToFloor(m_core->m_project.CurrentFloor + 1);
}

void TForm1::GoDownOneFloor1Click()
{
    m_core->GoToFloor(m_core->m_project.CurrentFloor - 1);
}

void TForm1::RoomsintheProject1Click(bool fromContextMenu)
{
    // The menu's point is the right click that opened it, wherever the mouse is now.
    double x = m_core->m_mousePos.x;
    double y = m_core->m_mousePos.y;
    if (!fromContextMenu)
        m_planView->CursorPlanPos(x, y);
    int room = -1;
    if (m_core->m_floorPlan && m_core->m_zoom > 0.0)
        room = m_core->m_floorPlan->FindRoomAt(CPlDPoint(x / m_core->m_zoom, y / m_core->m_zoom));
    if (showRoomManagerAt)
        showRoomManagerAt(room);
    else
        m_core->ShowRoomsInProject(room);
}

void TForm1::FollowtheLink1Click()
{
    m_core->ExecuteCommand(kPlCmdFollowTheLink);
}

void TForm1::NewWindow1Click()
{
    // This instance's autosave file stays: it is this instance's recovery, not the new
    // one's. The program is started by its argument vector, without a shell.
    const std::vector<CPlStringW> arguments{CPlStringW(QCoreApplication::applicationFilePath().toStdU16String())};
    if (startProcess) {
        startProcess(arguments);
        return;
    }
    QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
}

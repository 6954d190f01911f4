// The plan view's mouse and the window's keys, passed to the core in the program's codes.

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>

#include "app/app_helper_vcl.h"
#include "app/library_panel.h"
#include "app/main_window.h"
#include "core/command_ids.h"
#include "core/command_table.h"
#include "output/parts_list_form.h"
#include "app/plan_input.h"
#include "app/plan_view.h"
#include "core/application_core.h"
#include "core/editing_modes.h"
#include "core/special_editor.h"
#include "core/wall_editor_mode.h"
#include "project/floor.h"
#include "foundation/options.h"
#include "objects/part_types.h"

namespace {

constexpr int kVirtualKeyF1 = 112;
constexpr int kVirtualKeyF2 = 113;
constexpr int kVirtualKeyF3 = 114;

// The key as the command table writes it: the function keys as the program's own codes.
int TableKey(int virtualKey)
{
    if (virtualKey >= kVirtualKeyF1 && virtualKey < kVirtualKeyF1 + 12)
        return kPlKeyF1 + (virtualKey - kVirtualKeyF1);
    return VirtualKeyToProgramKey(virtualKey);
}

// The next (step 1) or previous (step -1) present object after the current one in the
// floor's order, wrapping round; -1 when the floor has none.
int SteppedObject(const CPlFloor& floor, int current, int step)
{
    const int count = static_cast<int>(floor.Parts.size());
    for (int n = 1; n <= count; ++n) {
        const int start = current < 0 ? (step > 0 ? -1 : count) : current;
        const int index = ((start + step * n) % count + count) % count;
        if (floor.Parts[index].Present)
            return index;
    }
    return -1;
}

}  // namespace

void TForm1::ClearActiveControl()
{
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && focused->window() == this)
        focused->clearFocus();
}

void TForm1::PlanMouseInput(int kind, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y,
                            bool doubleClick)
{
    const int bits = ShiftStateToModifiers(modifiers);
    switch (static_cast<CPlPlanView::EMouseKind>(kind)) {
    case CPlPlanView::EMouseKind::Press: ObrMouseDown(QtButtonToProgramButton(button), bits, x, y, doubleClick); break;
    case CPlPlanView::EMouseKind::Move: ObrMouseMove(bits, x, y); break;
    case CPlPlanView::EMouseKind::Release: ObrMouseUp(QtButtonToProgramButton(button), bits, x, y, doubleClick); break;
    case CPlPlanView::EMouseKind::DoubleClick: ObrDblClick(x, y); break;
    }
}

void TForm1::ObrMouseDown(int button, int modifiers, double x, double y, bool doubleClick)
{
    ClearActiveControl();
    m_helper->CloseStartupSplash();
    if (doubleClick)
        return;
    m_core->OnMouseDown(button, modifiers, x, y);
    if (m_core->m_mouseMode == kPlMouseModePanning) {
        const QPoint anchor = QCursor::pos();
        m_planView->StartPanning(anchor.x(), anchor.y());
        RepaintPlan();
        RefreshCursor();
    }
}

void TForm1::ObrMouseMove(int modifiers, double x, double y)
{
    m_core->OnMouseMove(modifiers, x, y);
}

void TForm1::ObrMouseUp(int button, int modifiers, double x, double y, bool doubleClick)
{
    if (doubleClick)
        return;
    m_core->OnMouseUp(button, modifiers, x, y);
}

void TForm1::ObrDblClick(double x, double y)
{
    if (m_core->m_mouseMode != kPlMouseModeNormal)
        return;
    IPlSpecialEditor* editor = m_core->ActiveEditor();
    if (editor != nullptr && editor->OnDoubleClick(x, y))
        return;
    const int index =
        m_core->FindPartAt(static_cast<int>(x) - m_core->m_originPx[0], static_cast<int>(y) - m_core->m_originPx[1]);
    if (index < 0)
        return;
    // The object under the pointer was made current by the press of the double click.
    m_core->ExecuteCommand(kPlCmdProperties);
}

void TForm1::RefreshCursor()
{
    const QPointF at = m_planView->PaintBoxPos(m_planView->viewport()->mapFromGlobal(QCursor::pos()));
    const Qt::KeyboardModifiers held = QApplication::queryKeyboardModifiers();
    int bits = 0;
    if (held & Qt::ShiftModifier)
        bits |= kPlShiftBit;
    if (held & Qt::ControlModifier)
        bits |= kPlCtrlBit;
    m_core->GetCursorKind(bits, static_cast<int>(at.x()), static_cast<int>(at.y()));
    // Moving the pointer onto itself shows the new cursor at once.
    QCursor::setPos(QCursor::pos());
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Keys reach the plan only while no control of the window has the focus.
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && focused != this) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    const int virtualKey = QtKeyToVirtualKey(event->key());
    if (virtualKey != 0)
        FormKeyDown(virtualKey, ShiftStateToModifiers(event->modifiers()),
                    QApplication::mouseButtons() != Qt::NoButton);
    const QString text = event->text();
    if (text.size() == 1 && (text[0].unicode() >= 32 || text[0].unicode() == 27))
        FormKeyPress(text[0].unicode());
    else if (event->key() == Qt::Key_Escape)
        FormKeyPress(27);
    event->accept();
}

void TForm1::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat())
        return;
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && focused != this) {
        QMainWindow::keyReleaseEvent(event);
        return;
    }
    const int virtualKey = QtKeyToVirtualKey(event->key());
    if (virtualKey != 0)
        FormKeyUp(virtualKey, ShiftStateToModifiers(event->modifiers()));
    event->accept();
}

void TForm1::FormKeyDown(int virtualKey, int modifiers, bool mouseHeld)
{
    const int key = VirtualKeyToProgramKey(virtualKey);
    const bool arrow = key >= kPlKeyLeft && key <= kPlKeyDown;
    IPlSpecialEditor* editor = m_core->ActiveEditor();
    if (editor != nullptr) {
        if (arrow && editor->OnKeyDown(key, modifiers))
            return;
        if (editor->OnCommandKey(key, modifiers))
            return;
    }
    CPlFloor& floor = m_core->CurrentFloor();
    if ((key == kPlKeyPgDn || key == kPlKeyPgUp) && modifiers == 0) {
        // A shown objects list steps through its rows in their displayed order.
        const bool listed = m_partsList != nullptr && m_partsList->isVisible();
        const int index = !listed ? SteppedObject(floor, m_core->m_currentPart, key == kPlKeyPgDn ? 1 : -1)
            : key == kPlKeyPgDn   ? m_partsList->NextObjectIndex(m_core->m_currentPart)
                                  : m_partsList->PreviousObjectIndex(m_core->m_currentPart);
        if (index >= 0)
            m_core->SelectOnly(index, true);
        return;
    }
    if (key == kPlKeyShift) {
        if (!ShiftKeyDown) {
            ShiftKeyDown = true;
            RefreshCursor();
            return;
        }
    }
    if (virtualKey == 'F' && (modifiers & kPlShiftBit)) {
        CPlOptions& options = *CPlOptions::GetInstance();
        options.ConvertFeetInEdit = !options.ConvertFeetInEdit;
        RefreshPartsList();
        RepaintPlan();
        RepaintStatusBar();
    } else if (virtualKey == '0' && modifiers == kPlCtrlBit) {
        m_planView->ZoomToSelection();
        RefreshCursor();
        return;
    }
    if (modifiers == 0 && !mouseHeld) {
        const bool wallMode = editor != nullptr && editor == m_core->m_wallEditor.get();
        const bool polygonMode = editor != nullptr && editor == m_core->m_polygonEditor.get();
        const bool sideOrPageMode =
            editor != nullptr && (editor == m_core->m_sideEditor.get() || editor == m_core->m_pageLayoutEditor.get());
        if (IsCommandKey(kPlCmdRoomsInTheProject, TableKey(virtualKey), modifiers)) {
            if (!wallMode && !polygonMode && !sideOrPageMode)
                RoomsintheProject1Click(false);
            return;
        }
        if (virtualKey == kVirtualKeyF2 && !wallMode && !polygonMode) {
            BtnLibHomeClick();
            return;
        }
        if (virtualKey == kVirtualKeyF3 && !wallMode && !polygonMode) {
            m_libPanel->StartSearch();
            return;
        }
    }
    if (m_core->m_currentPart < 0)
        return;
    if (IsCommandKey(kPlCmdProperties, TableKey(virtualKey), modifiers)) {
        m_core->ExecuteCommand(kPlCmdProperties);
        return;
    }
    if (key == kPlKeyEnter) {
        if (m_core->m_mouseMode == kPlMouseModePlacing) {
            m_core->OnMouseUp(kPlButtonLeft, 0, 0.0, 0.0);
            RefreshCursor();
        }
        return;
    }
    if (IsCommandKey(kPlCmdRemove, key, modifiers))
        m_core->RemoveSelected();
    else if (IsCommandKey(kPlCmdDuplicateObject, key, modifiers))
        m_core->ExecuteCommand(kPlCmdDuplicateObject);
    else if (IsCommandKey(kPlCmdRotate90DegreesLeft, key, modifiers))
        m_core->RotateSelection(-90.0);
    else if (IsCommandKey(kPlCmdRotate90DegreesRight, key, modifiers))
        m_core->RotateSelection(90.0);
    else if (IsCommandKey(kPlCmdGroupCreateComplexObjectMenu, key, modifiers) && m_core->SelectionCount() > 1)
        Group1Click();
    else if (arrow)
        m_core->NudgeSelection(key, modifiers);
}

void TForm1::FormKeyPress(char16_t character)
{
    IPlSpecialEditor* editor = m_core->ActiveEditor();
    if (m_core->m_mouseMode == kPlMouseModeNormal && editor != nullptr && editor->OnKeyPress(character))
        return;
    // The characters of the commands' keys in the table, typed without Ctrl or Alt.
    const auto typed = [character](EPlCommand command) { return character == CommandCharacter(command); };
    if (typed(kPlCmdZoomIn))
        m_planView->ZoomIn();
    else if (typed(kPlCmdZoomOut))
        m_planView->ZoomOut();
    else if (typed(kPlCmdZoom100))
        m_planView->Zoom100();
    else if (typed(kPlCmdBestFit))
        m_planView->BestFit();
    else if (typed(kPlCmdAddDimensionLine))
        m_core->ExecuteCommand(kPlCmdAddDimensionLine);
    else if (typed(kPlCmdAddLine))
        m_core->ExecuteCommand(kPlCmdAddLine);
    else if (typed(kPlCmdLocalCoordinates))
        ToolButtonCoordClick();
    else if (character == 27)
        m_core->OnEscape();
}

void TForm1::FormKeyUp(int virtualKey, int modifiers)
{
    const int key = VirtualKeyToProgramKey(virtualKey);
    IPlSpecialEditor* editor = m_core->ActiveEditor();
    if (editor != nullptr && editor->OnKeyUp(key, modifiers))
        return;
    if (key == kPlKeyShift) {
        ShiftKeyDown = false;
        RefreshCursor();
    } else if (key == kPlKeyCtrl) {
        RefreshCursor();
    }
}

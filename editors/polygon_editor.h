#pragma once
// The polygon editing mode: the outline of one Polygon object drawn or edited point by
// point on the plan, with curved segments and undo of its own, or a given object (the
// print area frame) moved and sized alone with the plan's ordinary handles. While the
// mode runs the working copy holds the untouched project and the core's project is a
// scratch document whose current floor holds only the edited object; leaving restores
// the project and, on accept, writes the result into it.

#include <cstdint>
#include <memory>

#include "core/polygon_editor_mode.h"
#include "foundation/d_point.h"
#include "foundation/d_rect.h"
#include "foundation/polygon.h"
#include "objects/selection_handles.h"

class CPlPlanVertex;
class CPlPart;

// What the mode does with the mouse.
constexpr int kPlPolyStateEditing = 0;
constexpr int kPlPolyStateWaiting = 1;
constexpr int kPlPolyStateDrawing = 2;
constexpr int kPlPolyStateDragging = 3;

// What the mode was started on.
constexpr int kPlPolyStartOutline = 0;
constexpr int kPlPolyStartGivenObject = 1;

// What the context menu acts on.
constexpr int kPlPolySelectNone = 0;
constexpr int kPlPolySelectPoint = 1;
constexpr int kPlPolySelectSegment = 2;

// One handle per outline point, in point order; a dragged point moves its handle.
class CPlPointHandles : public CPlSelectionHolder {
public:
    void MoveHandle(int index, const SPlWindowPoint& at)
    {
        if (index >= 0 && index < GetHandleCount())
            m_handles[index].SetPos(at);
    }
};

class CPlPolygonEditor : public IPlPolygonEditorMode {
public:
    explicit CPlPolygonEditor(CPlAppCore& core);
    ~CPlPolygonEditor() override;

    bool Start(int index, std::unique_ptr<CPlPart> object) override;
    bool EndEditing(bool discard) override;
    // Also true when a new outline was drawn, which records no snapshot.
    bool IsModified(bool* modified = nullptr) override;
    CPlStringW GetName() override;
    int EditedIndex() const override { return m_partIndex; }
    CPlPart* EditedObject() const override { return m_givenPart.get(); }
    std::unique_ptr<CPlPart> TakeFinishedObject() override { return std::move(m_finishedPart); }

    // ---- Undo (polygon_editor.cpp)
    void RecordUndo(bool arm) override;
    int Undo() override;
    int Redo() override;

    // ---- Input (polygon_editor_input.cpp); positions in plan-image pixels.
    bool OnMouseDown(int button, int shift, double x, double y) override;
    bool OnMouseMove(int shift, double x, double y) override;
    bool OnMouseUp(int button, int shift, double x, double y) override;
    bool OnDoubleClick(double x, double y) override;
    int GetCursorKind(int shift, double x, double y) override;
    bool OnCommandKey(int key, int shift) override;
    bool OnKeyDown(int key, int shift) override;
    int CancelAction(int flag) override;
    // The segment nearest to the plan point within 4 pixels, -1 for none.
    int FindSegmentAt(const CPlDPoint& p) const;

    // ---- Painting and commands (polygon_editor_painting.cpp, polygon_editor_commands.cpp)
    void PaintAfterObjects(CPlDC& dc, double zoom, int originX, int originY) override;
    void PaintBeforeObjects(CPlDC& dc, double zoom, int originX, int originY, const CPlIntRect& area, int paintFlags,
                            int phase) override;
    void OnViewChanged() override;
    bool ExecuteCommand(int command) override;
    bool IsCommandAllowed(int command) override;
    bool IsCommandEnabled(int command, bool& useDefault) override;
    bool GetCommandText(int command, CPlStringW& text, bool withShortcut) override;

    void MirrorOutline(bool horizontal);
    void RemoveSelectedPoint();
    void EditSelectedPoint();
    // The control point dialog's values for the selected point (the height is not used).
    void SetSelectedPoint(const CPlPlanVertex& vertex);
    void SetSelectedSegmentCurved(bool curved);
    void AddControlPoint();

    // For the window and the tests.
    const CPlDPolygon& Outline() const { return m_polygon; }
    CPlDPolygon& Outline() { return m_polygon; }
    int State() const { return m_state; }
    int StartMode() const { return m_startMode; }
    int SelectionKind() const { return m_selectionKind; }
    int SelectedIndex() const { return m_selectedIndex; }
    void Select(int kind, int index)
    {
        m_selectionKind = kind;
        m_selectedIndex = index;
    }
    const CPlDRect& StartBounds() const { return m_startBounds; }
    CPlPointHandles& Handles() { return m_handles; }

private:
    // The plan point of a plan-image pixel position.
    CPlDPoint PlanPoint(double x, double y) const;
    // Each coordinate of p within 3 pixels of that of s takes it.
    void SnapTo(CPlDPoint& p, const CPlDPoint& s) const;
    void PressWhileWaiting(const CPlDPoint& p);
    void PressWhileEditing(const CPlDPoint& p, double px, double py);
    void RightPress(const CPlDPoint& p, double px, double py);
    void MoveRubberPoint(int shift, CPlDPoint p);
    void DragPoint(CPlDPoint p);
    void EndDrag();
    // Ends the drawing of a new outline (double click, Esc, cancel).
    void FinishDrawing();
    // The scratch object's outline becomes the edited one (the form kept by snapshots).
    void StoreOutline();
    // The outline and state (or, for a given object, the whole scratch document) from a
    // snapshot of the undo manager.
    void TakeSnapshot(const IPlUndoDocument* snapshot);
    // Writes the outline into the object in its own frame; false when it is flat.
    [[nodiscard]] bool WriteOutlineBack(CPlPart& part) const;
    // A point or segment command has an outline being edited and a selection in it.
    bool CanChangeSelected() const;
    bool ValidPoint(int index) const { return index >= 0 && index < m_polygon.Count(); }
    bool GivenStart() const { return m_startMode == kPlPolyStartGivenObject; }

    int32_t m_partIndex = -1;
    CPlDPolygon m_polygon;
    CPlDPolygon m_startPolygon;  // the outline when the mode started
    CPlDRect m_startBounds;
    uint32_t m_lineColor = 0;
    uint32_t m_fillColor = 0;
    int32_t m_fillStyle = 0;
    CPlPointHandles m_handles;
    int32_t m_state = kPlPolyStateEditing;
    int32_t m_startMode = kPlPolyStartOutline;
    int32_t m_selectionKind = kPlPolySelectNone;
    int32_t m_selectedIndex = -1;
    std::unique_ptr<CPlPart> m_givenPart;
    std::unique_ptr<CPlPart> m_finishedPart;
};

// Makes cores created afterwards use this mode.
void InstallPolygonEditor();

#pragma once
// The 3D tour on the plan: the project's viewpoints drawn as camera pictures turned to
// their headings and joined by the tour path, which the user adds, selects, drags, turns,
// nudges, reorders, edits and removes, with undo of its own. The mode edits the core's
// project directly; the project as it was at the start is kept for discarding, and
// accepting makes all of it one step of the main undo history.

#include <cstdint>
#include <memory>

#include "core/viewpoints_editor_mode.h"
#include "foundation/d_point.h"
#include "foundation/string_w.h"

class CPlPicBuf;

// Drag modes of the mode.
constexpr int kPlViewpointDragNone = 0;
constexpr int kPlViewpointDragMove = 1;
constexpr int kPlViewpointDragTurn = 2;

class CPlViewpointsEditor : public IPlViewpointsEditorMode {
public:
    explicit CPlViewpointsEditor(CPlAppCore& core);
    ~CPlViewpointsEditor() override;

    bool ExecuteCommand(int command) override;
    bool IsCommandAllowed(int command) override;
    bool IsCommandEnabled(int command, bool& useDefault) override;
    bool GetCommandText(int command, CPlStringW& text, bool withShortcut) override;
    bool OnMouseMove(int shift, double x, double y) override;
    bool OnMouseDown(int button, int shift, double x, double y) override;
    bool OnMouseUp(int button, int shift, double x, double y) override;
    bool OnDoubleClick(double x, double y) override;
    int GetCursorKind(int shift, double x, double y) override;
    bool OnCommandKey(int key, int shift) override;
    bool OnKeyDown(int key, int shift) override;
    void PaintAfterObjects(CPlDC& dc, double zoom, int originX, int originY) override;
    int Undo() override;
    int Redo() override;
    void RecordUndo(bool arm) override;
    bool EndEditing(bool discard) override;
    CPlStringW GetName() override;

    bool Start() override;
    void AddViewpoint(const CPlViewpoint& viewpoint) override;
    // False for an index outside the list.
    bool RemoveViewpoint(int index);
    // Exchanges the viewpoint with its neighbour before (earlier) or after it.
    void MoveViewpoint(int index, bool earlier);
    // -1 clears the selection; a viewpoint of another floor makes that floor current.
    void SelectViewpoint(int index);
    // The selected viewpoint takes all values of the given one (one undo step).
    void SetSelectedViewpoint(const CPlViewpoint& viewpoint);
    int SelectedViewpoint() const { return m_selected; }
    // The name, or "Viewpoint n" ("(Start)" added for the first); with several floors
    // "floor - " in front. The 3D setup list shows these.
    CPlStringW GetViewpointDisplayName(int index) const;
    // The viewpoint of the current floor at the point (pixels from the plan origin): kind
    // kPlViewpointDragMove at its centre, kPlViewpointDragTurn at the selected one's
    // direction handle; -1 for none.
    int HitTest(double x, double y, int& kind) const;

private:
    // Centre and direction handle in pixels from the plan origin.
    CPlDPoint CentreOf(const CPlViewpoint& viewpoint) const;
    CPlDPoint HandleOf(const CPlViewpoint& viewpoint) const;
    bool OnCurrentFloor(const CPlViewpoint& viewpoint) const;
    void RestoreSnapshot(bool redo);
    // Selects, switches to the viewpoint's floor, repaints the plan and the 3D set-up list.
    void ShowSelection(int index);

    int32_t m_dragged = -1;
    int32_t m_selected = -1;
    bool m_dragStarted = false;
    CPlDPoint m_pressPoint;
    CPlPicBuf* m_picture = nullptr;
    bool m_pictureTried = false;
    int32_t m_lastNudged = -1;
    int32_t m_dragMode = kPlViewpointDragNone;
};

// Makes cores created afterwards use this mode.
void InstallViewpointsEditor();

#pragma once
// The tool states of the wall editor, one object per value of its m_state: each takes the
// input of its state, so that the rules of one tool live in one place and a tool change
// is one assignment of the state number. Points are pixel points (paint-box pixels minus
// the plan origin).

#include "foundation/d_point.h"

class CPlWallEditor;

// State numbers; the window's tool buttons and the stored tool show them.
constexpr int kPlWallStateSelect = 0;
constexpr int kPlWallStateDragVertex = 1;
constexpr int kPlWallStateDragWall = 2;
constexpr int kPlWallStateDragOpening = 3;
constexpr int kPlWallStateDragOpeningVertex = 4;
constexpr int kPlWallStateNewWall = 5;
constexpr int kPlWallStateNewWallDrawing = 6;
constexpr int kPlWallStateNewWallPolygon = 7;
constexpr int kPlWallStateNewWallPolygonDrawing = 8;
constexpr int kPlWallStateNewOpening = 9;
constexpr int kPlWallStateNewOpeningDrawing = 10;
constexpr int kPlWallStateNewEllipticalOpening = 11;
constexpr int kPlWallStateNewEllipticalOpeningDrawing = 12;
constexpr int kPlWallStateNewPolygonalOpening = 13;
constexpr int kPlWallStateNewPolygonalOpeningDrawing = 14;
constexpr int kPlWallStateImagePlacement = 15;

// The drawing cross of the drawing tools.
constexpr int kPlWallCursorDrawing = 9;

class CPlWallToolState {
public:
    explicit CPlWallToolState(CPlWallEditor& editor) : m_editor(editor) { }
    virtual ~CPlWallToolState() = default;
    CPlWallToolState(const CPlWallToolState&) = delete;
    CPlWallToolState& operator=(const CPlWallToolState&) = delete;

    // True when handled; false leaves the event to the core.
    virtual bool MouseDown(int, int, const CPlDPoint&) { return false; }
    virtual bool MouseMove(int, const CPlDPoint&) { return false; }
    // After the common first step of a release.
    virtual bool MouseUp(int, int, const CPlDPoint&) { return false; }
    virtual bool DoubleClick(const CPlDPoint&) { return false; }
    // 1: the core decides.
    virtual int CursorKind() { return 1; }
    // Esc; true when consumed.
    virtual bool Escape() { return true; }
    // The core cancels its current tool.
    virtual bool Cancel() { return false; }
    // No element is being drawn or dragged: the mode may end.
    virtual bool IsIdle() const { return false; }

protected:
    CPlWallEditor& m_editor;
};

// A state in which nothing is in progress (the selection tool and the waiting tools):
// Esc ends the mode after the discard question.
class CPlWallIdleState : public CPlWallToolState {
public:
    using CPlWallToolState::CPlWallToolState;
    bool Escape() override;
    bool IsIdle() const override { return true; }
};

// States 5, 7, 9, 11, 13: a drawing tool waits for its first point.
class CPlWallWaitingToolState : public CPlWallIdleState {
public:
    CPlWallWaitingToolState(CPlWallEditor& editor, int drawingState)
        : CPlWallIdleState(editor), m_drawingState(drawingState)
    {
    }
    bool MouseDown(int button, int shift, const CPlDPoint& p) override;
    bool MouseMove(int shift, const CPlDPoint& p) override;
    int CursorKind() override { return kPlWallCursorDrawing; }

private:
    int m_drawingState;
};

// States 6, 10, 12: a wall or an opening follows the mouse while the left button is held.
class CPlWallHeldDrawingState : public CPlWallToolState {
public:
    CPlWallHeldDrawingState(CPlWallEditor& editor, int waitingState)
        : CPlWallToolState(editor), m_waitingState(waitingState)
    {
    }
    bool MouseMove(int shift, const CPlDPoint& p) override;
    bool MouseUp(int button, int shift, const CPlDPoint& p) override;
    int CursorKind() override { return kPlWallCursorDrawing; }
    bool Escape() override;

private:
    int m_waitingState;
};

// State 8: walls are added click by click, the button up in between.
class CPlWallPolygonDrawingState : public CPlWallToolState {
public:
    using CPlWallToolState::CPlWallToolState;
    bool MouseDown(int button, int shift, const CPlDPoint& p) override;
    bool MouseMove(int shift, const CPlDPoint& p) override;
    bool MouseUp(int button, int shift, const CPlDPoint& p) override;
    bool DoubleClick(const CPlDPoint& p) override;
    int CursorKind() override { return kPlWallCursorDrawing; }
    bool Escape() override;
    bool Cancel() override;
};

// State 14: the polygon of a polygonal opening, point by point.
class CPlPolygonalOpeningDrawingState : public CPlWallToolState {
public:
    using CPlWallToolState::CPlWallToolState;
    bool MouseDown(int button, int shift, const CPlDPoint& p) override;
    bool MouseMove(int shift, const CPlDPoint& p) override;
    bool DoubleClick(const CPlDPoint& p) override;
    int CursorKind() override { return kPlWallCursorDrawing; }
    bool Escape() override;
    bool Cancel() override;
};

// States 1 and 2: a control point or a wall being dragged; Esc takes the drag back.
class CPlWallDragState : public CPlWallToolState {
public:
    using CPlWallToolState::CPlWallToolState;
    bool Escape() override;
};

// ---- The selection tool and its drags (wall_selection_states.cpp)

// State 0: picks control points, walls and openings; a right press or a double click
// makes the element under the mouse the context element.
class CPlWallSelectState : public CPlWallIdleState {
public:
    using CPlWallIdleState::CPlWallIdleState;
    bool MouseDown(int button, int shift, const CPlDPoint& p) override;
    bool DoubleClick(const CPlDPoint& p) override;
    int CursorKind() override;
};

// States 1 and 2: nothing moves until the mouse is 3 pixels from the press; the first
// move past that records the drag's one snapshot. A release that never arrived (the
// button found up) cancels the drag.
class CPlWallElementDragState : public CPlWallDragState {
public:
    using CPlWallDragState::CPlWallDragState;
    bool MouseMove(int shift, const CPlDPoint& p) override;
    bool MouseUp(int button, int shift, const CPlDPoint& p) override;
    int CursorKind() override;

protected:
    // The first move past the threshold, after the snapshot.
    virtual void BeginMoving() = 0;
    virtual void Follow(const CPlDPoint& p) = 0;
    // A control point dropped onto a wall splits it.
    virtual void Drop(bool) { }
    void Release(bool cancelled);
};

class CPlWallVertexDragState : public CPlWallElementDragState {
public:
    using CPlWallElementDragState::CPlWallElementDragState;

protected:
    void BeginMoving() override;
    void Follow(const CPlDPoint& p) override;
    void Drop(bool cancelled) override;
};

class CPlWallRunDragState : public CPlWallElementDragState {
public:
    using CPlWallElementDragState::CPlWallElementDragState;

protected:
    void BeginMoving() override;
    void Follow(const CPlDPoint& p) override;
};

// States 3 and 4: a floor opening or one point of a polygonal opening follows the mouse.
class CPlOpeningDragState : public CPlWallToolState {
public:
    CPlOpeningDragState(CPlWallEditor& editor, bool vertex) : CPlWallToolState(editor), m_vertex(vertex) { }
    bool MouseMove(int shift, const CPlDPoint& p) override;
    bool MouseUp(int button, int shift, const CPlDPoint& p) override;
    int CursorKind() override;

private:
    bool FollowVertex(int shift, const CPlDPoint& p);
    bool FollowOpening(int shift, const CPlDPoint& p);
    bool m_vertex;
};

// State 15: the background image is dragged into place while the core stretches the
// scale object by its own handles (background_image.cpp).
class CPlImagePlacementState : public CPlWallToolState {
public:
    using CPlWallToolState::CPlWallToolState;
    bool MouseDown(int button, int shift, const CPlDPoint& p) override;
    bool MouseMove(int shift, const CPlDPoint& p) override;
    bool MouseUp(int button, int shift, const CPlDPoint& p) override;
    int CursorKind() override;
};

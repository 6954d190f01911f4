#pragma once
// The wall editing mode. It edits the core's project in place: on entry it keeps a full
// copy as the restore point and takes every object but the movable measurement lines
// out of the floors; discarding copies the restore point back, accepting puts the
// objects back beside the edited walls and lines. It keeps its own undo of at most 40
// snapshots. Without a view (the new-room wizard) it edits the wizard's project and
// leaves the floors alone.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/part_selection.h"
#include "core/wall_editor_mode.h"
#include "core/wall_selection.h"
#include "foundation/d_point.h"
#include "foundation/polygon.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"

class CPlFloor;
class CPlFloorPlan;
class CPlHoleInFloor;
class CPlPlanEdge;
class CPlPlanVertex;
class CPlProject;
class CPlWall;
class CPlWallToolState;

// What the context element (m_contextKind) of the wall editor is.
constexpr int kContextControlPoint = 1;
constexpr int kContextWall = 2;
constexpr int kContextOpening = 3;
constexpr int kContextOpeningPoint = 4;

class CPlWallEditor : public IPlWallEditorMode {
public:
    explicit CPlWallEditor(CPlAppCore& core);
    ~CPlWallEditor() override;

    void SetTarget(CPlProject* project, CPlFloorPlan* plan) override;
    void Start(bool copyProject, bool hidden) override;
    // Always true.
    bool EndEditing(bool discard) override;
    void CommitToCore() override;
    void ToggleBackgroundImage() override;

    // The walls changed; outAny also counts a removed or calibrated background image.
    bool IsModified(bool* outAny = nullptr) override;
    bool ConfirmDiscard() override;
    // Nothing while the background image is placed.
    void RecordUndo(bool rearm) override;
    // 1 when the project's drawing extents changed.
    int Undo() override;
    int Redo() override;
    CPlStringW GetName() override;

    // ---- Input (positions in paint-box pixels); each goes to the state of m_state.
    bool OnMouseDown(int button, int shift, double x, double y) override;
    bool OnMouseMove(int shift, double x, double y) override;
    bool OnMouseUp(int button, int shift, double x, double y) override;
    bool OnDoubleClick(double x, double y) override;
    int GetCursorKind(int shift, double x, double y) override;

    // ---- Commands and keys (wall_editor_commands.cpp)
    bool ExecuteCommand(int command) override;
    bool IsCommandAllowed(int command) override;
    bool IsCommandEnabled(int command, bool& useDefault) override;
    bool GetCommandText(int command, CPlStringW& text, bool withShortcut) override;
    bool OnCommandKey(int key, int shift) override;
    bool OnKeyPress(char16_t character) override;
    bool OnKeyUp(int key, int shift) override;
    bool OnKeyDown(int key, int shift) override;
    bool OnSelectRect(const CPlIntRect& rect) override;
    int CancelAction(int flag) override;
    void OnViewChanged() override;
    // Chooses the tool state; an element in progress is abandoned.
    void SetTool(int state);
    // The opening or handle index of the context element, -1 for none.
    int GetContextIndex();

    // ---- Element operations (wall_element_operations.cpp); each is one undo step and
    // does nothing without a context element of its kind.

    // The dialog of the context element; -1 when there is none.
    int ShowProperties();
    // From the control point dialog: the typed position; a height of -1 keeps the walls'.
    void ApplyVertexProperties(const CPlPlanVertex& typed, double height);
    // From the wall dialog: its ends, alignment, thickness, heights and styles.
    void ApplyWallProperties(const CPlWall& record);
    // From the floor opening dialog: its position, size and rotation.
    void ApplyHoleProperties(const CPlHoleInFloor& record);
    // False for a context the command does not serve.
    bool RemoveContextElement();
    // Splits the wall nearest to the context point there.
    void AddControlPoint();
    void EditNumerically();
    // The plan vertex of a control-point context, else null.
    CPlPlanVertex* ContextVertex();

    // ---- Background plan image (background_image.cpp)

    // An empty name asks for the file; the picture goes under the floor and calibration
    // starts. A picture that does not load changes nothing.
    void LoadBackgroundImage(const CPlStringW& fileName);
    // Only a scale object stays on the floor until EndImageCalibration.
    void BeginImageCalibration();
    // The picture grows so that the scale object measures length.
    void SetImageScaleLength(double length);
    // The floor's objects come back; the picture keeps its place and size.
    void EndImageCalibration();
    void RemoveBackgroundImage();

    // ---- Painting (wall_editor_painting.cpp)
    void PaintAfterObjects(CPlDC& dc, double zoom, int originX, int originY) override;
    void PaintBeforeObjects(CPlDC& dc, double zoom, int originX, int originY, const CPlIntRect& area, int paintFlags,
                            int phase) override;

    void RefreshView();
    // The temporary dimension lines of a running action go.
    void RemoveTempDimensions(CPlFloor& floor, bool refresh);

    // ---- Geometry of the tools (wall_editor_geometry.cpp); points are pixel points
    // (paint-box pixels minus the plan origin).

    // The rubber band of a new wall from m_anchorPoint: Shift steps of 45 degrees, else
    // 3-pixel magnets to the start's axes; the end it keeps goes to m_mousePoint.
    void TrackNewWall(int shift, double x, double y, bool showStartMarker);
    void TrackOpeningRectangle(double x, double y, bool showStartMarker);
    // Two temporary lines splitting wall a's length at the point nearest to pixelPoint.
    void ShowWallSplitDimensions(CPlFloor& floor, CPlFloorPlan& plan, int a, double scale, const CPlDPoint& pixelPoint);
    // The maximal chain of collinear, equally directed plan edges through the edge.
    void CollectStraightRun(CPlPlanEdge* edge);
    // Moves the run sideways by b plan units; the part of b not applied (applied - b).
    double MoveStraightRun(CPlPlanEdge* edge, double b, bool createTempDims);
    void MoveVertex(CPlPlanVertex* vertex, double dx, double dy, bool snap, bool createTempDims);
    bool RunContainsEdge(const CPlPlanEdge* edge, int* index) const;
    // A wall continuing wall i in a straight line at either end gives it its alignment
    // and thickness; false when there is none.
    bool InheritCollinearWallProperties(CPlFloor& floor, int i);

    // The snapped point of a drawing tool: a control-point handle, else the foot on the
    // nearest wall within 15 pixels, else the point. onWall: the wall snapped to, or -1.
    CPlDPoint SnapDrawnPoint(const CPlDPoint& p, bool& snapped, int& onWall);
    // The release that completes an element of a drawing state (6, 8, 10, 12).
    bool CompleteDrawnElement(int button);
    // The first release step of every left release (and a right one in state 8).
    bool BeginRelease(int button);
    // Ends the running tool: empty status text, state 0, the selection tool chosen.
    void EndTool();
    // The polygonal opening being drawn becomes an opening.
    void CompletePolygonalOpening();
    // Esc during a drag: the drag's undo step is taken back and its redo dropped.
    void TakeBackDrag();
    // A drag whose release never arrived: its snapshot comes back, the redo stays.
    void UndoLostDrag();
    CPlFloor& Floor();
    CPlDPoint PixelPoint(double x, double y) const;
    double Zoom() const;
    CPlAppCore& Core() { return m_core; }

    CPlProject* TargetProject() const { return m_targetProject; }
    CPlFloorPlan* FloorPlan() const { return m_plan; }
    bool IsHidden() const { return m_hidden; }

    // Idle tool and action states (the others in wall_tool_states.h).
    static constexpr int kStateSelect = 0;
    static constexpr int kStateImagePlacement = 15;

    int m_state = kStateSelect;
    bool m_imageChanged = false;
    int m_newWallAlignment = 1;
    bool m_actionUndoRecorded = false;
    int m_dragEdge = -1;
    bool m_hasTempDimensions = false;
    std::vector<int> m_tempDimensionParts;
    int m_nudgeKind = 0;
    int m_nudgeIndex = -1;
    int m_selKind = 0;
    int m_contextKind = 0;
    int m_contextIndex = -1;
    CPlDPoint m_contextPoint;
    CPlDPoint m_anchorPoint;
    CPlDPoint m_dragEdgeEnd;
    CPlDPoint m_mousePoint;
    bool m_polygonFirstSegment = false;
    CPlDPolygon m_polygon;
    int m_dragOpening = -1;
    // Carry of a wall drag: how far the last applied move overshot the requested one.
    double m_wallOffset = 0.0;
    // The content bounds when a control-point or wall drag passed its threshold.
    CPlDRect m_boundsBefore;
    std::vector<CPlPlanEdge*> m_runEdges;
    CPlWallSelection m_selection;
    // The floor's state while calibration runs, and the scale object's slot then.
    std::unique_ptr<CPlProject> m_calibrationBackup;
    int m_scaleObject = -1;
    // Only its drag start serves, while a rectangular or elliptical opening is resized.
    CPlPartSelection m_openingSelection;
    // The pixel point of the last cursor question.
    CPlDPoint m_lastCursorPoint;
    // The content bounds when the running release began.
    CPlDRect m_releaseBounds;

private:
    CPlWallToolState& State();
    // The project area, room definitions, plan, view and handles after an element changed.
    void FinishElementChange(const CPlDRect& before, bool fitArea, bool exportDefinitions);

    int Restore(bool redo);
    void ShuffleOutObjects();
    void MergeMeasurementLines();
    // The walls of a floor that the mode only cut at the start go back as they were.
    void RestoreUneditedWalls();

    CPlFloorPlan* m_plan = nullptr;
    bool m_hidden = false;
    // Per floor, the restore-point slots of the measurement lines brought into the mode;
    // a working copy carries kLineTagBase + its slot while the mode runs.
    std::vector<std::vector<int>> m_broughtIn;
    // Per floor, the walls as the start cut them at the points where others meet them, as
    // the file would store them: walls still the same at the end were not edited.
    std::vector<CPlStringA> m_wallsAsCut;
    // One object per m_state value; the numbers are what the window shows and stores.
    std::array<std::unique_ptr<CPlWallToolState>, 16> m_states;
};

// The length of the scale object for a project of that width: the power of ten below it.
double ScaleObjectLength(double projectWidth);

// Cores made from now on get this wall editor.
void InstallWallEditor();

#pragma once
// The one controller of the plan editor: it owns the current project with its undo, the
// floor plan of the current floor, the selection handles, the background picture, the
// view state, the state of the mouse tools and the six special editing modes. The main
// window reaches the project only through it; it reaches the window, the dialogs, files
// and the shell only through the platform services (IPlAppHelperCallback).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/core_services.h"
#include "core/part_selection.h"
#include "document/appearance.h"
#include "project/project.h"
#include "project/user_library.h"
#include "document/undo_manager.h"
#include "foundation/app_helper.h"
#include "drawing/library_pages.h"
#include "foundation/d_point.h"
#include "foundation/d_rect.h"
#include "foundation/file_change_monitor.h"
#include "foundation/string_w.h"
#include "objects/part.h"
#include "walls/floor_plan.h"

class CPlColorDialogParams;
class CPlFloor;
class CPlPrintSizeCalculator;
class IPlSpecialEditor;
class IPlWallEditorMode;
class IPlSideEditorMode;
class IPlPageLayoutEditorMode;
class IPlPolygonEditorMode;
struct SPlPageMetrics;
class IPlAttachmentEditorMode;
class IPlViewpointsEditorMode;

// Modifier bits of shortcuts and input events.
// The product's web site: the Help menu opens it, exported scenes name it.
constexpr const char* kPlProductWebSite = "https://www.korwen.com/mirvale/";

constexpr int kPlShiftBit = 1;
constexpr int kPlCtrlBit = 2;
constexpr int kPlAltBit = 4;

// Program key codes; every other key is its character code.
constexpr int kPlKeyLeft = 4096;
constexpr int kPlKeyRight = 4097;
constexpr int kPlKeyUp = 4098;
constexpr int kPlKeyDown = 4099;
constexpr int kPlKeyEsc = 4100;
constexpr int kPlKeyEnter = 4101;
constexpr int kPlKeyDel = 4102;
constexpr int kPlKeyShift = 4103;
constexpr int kPlKeyCtrl = 4104;
constexpr int kPlKeyPgUp = 4105;
constexpr int kPlKeyPgDn = 4106;
constexpr int kPlKeyF1 = 4109;
constexpr int kPlKeyF12 = 4120;

// Mouse modes of the plan tools (the measuring states are the platform's).
constexpr int kPlMouseModeNormal = 0;
constexpr int kPlMouseModePlacing = 1;
constexpr int kPlMouseModeMeasureArmed = 2;
constexpr int kPlMouseModeMeasuring = 3;
constexpr int kPlMouseModeSelectRect = 4;
constexpr int kPlMouseModeSelectRectAdd = 5;
constexpr int kPlMouseModeHandleDrag = 6;
constexpr int kPlMouseModePanning = 7;
constexpr int kPlMouseModeAfterInsert = 8;

// Mouse buttons of the plan input events.
constexpr int kPlButtonLeft = 1;
constexpr int kPlButtonRight = 2;
constexpr int kPlButtonMiddle = 4;

// Paint flags of the plan view.
constexpr int kPlPaintCaptions = 1;
constexpr int kPlPaintCollisions = 2;
constexpr int kPlPaintViewpoints = 4;

// Rubber-band shapes the plan painter draws over the objects.
constexpr int kPlToolLineNone = 0;
constexpr int kPlToolLineLine = 1;
constexpr int kPlToolLineRect = 2;
constexpr int kPlToolLineEllipse = 3;

// The undo limit of the main document.
constexpr uint32_t kPlCoreUndoLimit = 40;

class CPlAppCore {
public:
    // The process-wide core, made and given the services on the first call; it lives
    // until the process ends.
    static CPlAppCore* Instance();

    // A core of its own (tests and tools); the services are installed only by Instance
    // or InstallServices.
    CPlAppCore();
    ~CPlAppCore();
    CPlAppCore(const CPlAppCore&) = delete;
    CPlAppCore& operator=(const CPlAppCore&) = delete;

    // Makes this core the one the lower layers ask (unit, rounding, library, mouse
    // state); the destructor takes it back.
    void InstallServices();

    // ---- Life cycle, caption, files (application_core.cpp, project_files.cpp)

    // A new empty project from the settings, in its own unit, at 100 %.
    void ResetProject();
    // First step of closing: deletes the working folder, the floor plan, the modes and
    // the undo manager.
    void Shutdown();
    // The main window's caption; shortTitle receives the application title.
    CPlStringW GetWindowCaption(CPlStringW& shortTitle);
    void RebuildFloorPlan();
    void RebuildSelectionHandles();
    // The topmost object at the point (pixels from the plan origin), -1 for none.
    int FindPartAt(int x, int y);
    void ReloadPartPictures();
    // Loads the file into the current project. A file that cannot be loaded is reported
    // and changes nothing; the result says whether it was loaded.
    [[nodiscard]] bool OpenProject(const CPlStringW& path, bool quiet);
    // Tells the user why the file was not opened, naming it.
    void ReportLoadFailure(const SPlLoadFailure& failure, const CPlStringW& path);
    // Writes the project, always as a package; false after a reported failure.
    [[nodiscard]] bool SaveProject();
    void AddToRecentFiles();

    // ---- View (view_transform.cpp)

    // The view's margins in pixels, the current floor's wall joins, the objects' drawing
    // caches and the selection handles after a change of zoom, margins or walls.
    void UpdateZoom();
    // As UpdateZoom, for walls joined since they last changed: on a floor of 100,000 walls
    // joining them again costs a tenth of a second and gives the same joins.
    void UpdateZoomOfJoinedWalls();
    void ToDisplayCoords(double& x, double& y) const;
    void FromDisplayCoords(double& x, double& y) const;

    // ---- Plan painting (plan_painting.cpp). The area is width × height pixels with its
    // top-left corner at (left, top) of the context; the plan origin lies at (originX,
    // originY) of the context.

    // Everything of the plan view but the pan marker, in painting order. With changed (a
    // clipped repaint of that area), objects away from it are skipped as well.
    void PaintPlan(CPlDC& dc, int width, int height, double zoom, int originX, int originY, int left, int top,
                   int flags, const CPlIntRect* changed = nullptr);
    // The objects of the visible layers, lower layers first; objects outside the area (and
    // away from changed, when given) are skipped unless all is set (the printed page).
    void PaintObjects(CPlDC& dc, int width, int height, double zoom, int originX, int originY, int left, int top,
                      int flags, bool all, const CPlIntRect* changed = nullptr);
    void PaintPlanBackground(CPlDC& dc, int width, int height, double zoom, int originX, int originY, int left, int top,
                             int flags);
    void PaintGrid(CPlDC& dc, int width, int height, double zoom, int originX, int originY, int left, int top);
    void PaintGridLabels(CPlDC& dc, double zoom, int originX, int originY);
    void PaintWalls(CPlDC& dc, int width, int height, double zoom, int originX, int originY, int left, int top,
                    bool pictureDrawn);
    void PaintSelectionHandles(CPlDC& dc, int originX, int originY);
    void PaintOverlay(CPlDC& dc, double zoom, int originX, int originY);
    // The object's screen rectangle with door swing replaces or widens the dirty one.
    void AddPartScreenRect(CPlIntRect* dirty, CPlPart& part, bool replace);
    // Widens the dirty rectangle (an empty one is replaced) by the selection handles as
    // they are now drawn.
    void AddSelectionHandlesRect(CPlIntRect& dirty) const;
    // Whether a drag of the selection changes the plan only round the moved objects, so
    // that the area they and their handles left and reached is all that needs painting.
    bool DragChangesOnlyItsArea();
    void PaintPanMarker(CPlDC& dc, int x, int y);

    // ---- Printed page (printed_page.cpp)

    // One sheet of a printout of the current floor (sheets counted row by row from 0):
    // the plan's part on it, title, scale bar, notes and crop marks.
    void PaintPrintedPage(CPlDC& dc, int sheet, const CPlPrintSizeCalculator& page);

    // ---- Plan mouse tools (plan_mouse_tools.cpp). Positions are paint-box pixels unless
    // said otherwise; buttons kPlButton..., modifiers kPl...Bit.

    // True when the press was consumed; false after a right or middle click on empty plan.
    bool OnMouseDown(int button, int modifiers, double x, double y);
    // True when a tool used the move; false before start-up finished.
    bool OnMouseMove(int modifiers, double x, double y);
    // The active mode's answer when it handled the release, else true.
    bool OnMouseUp(int button, int modifiers, double x, double y);
    // Takes the part as held at offset (pixels from its first corner, on the plan's axes).
    // The offset is kept in the part's own frame, so that the pointer keeps its point of
    // the part when a wall turns the part on the way.
    void GrabPart(const CPlPart& part, CPlDPoint offset);
    // Where the held part's first corner goes for the pointer at point (pixels from the
    // plan origin): the grab offset turned as the part is now.
    CPlDPoint HeldPartCorner(const CPlPart& part, const CPlDPoint& point) const;
    // Sets the plan cursor for the pointer; the object under it, or -1.
    int GetCursorKind(int modifiers, int x, int y);
    // Esc in the plan: ends measuring, removes placed objects, takes back a drag, or
    // clears the selection.
    void OnEscape();
    // Ends what the pointer was doing in the plan (an object held under it after a paste,
    // a drag, a measurement, a run of nudges): it belongs to the project it began on, and
    // the project that replaces it starts with none.
    void EndPointerGesture();
    void TrackMeasureLine(int modifiers, int x, int y);
    // The point is in plan pixels.
    void TrackSelectionRect(int x, int y);
    // Leaves the measured line on the plan as a measurement line or a plain line.
    void AddMeasuredLine();

    // ---- Distance lines along the wall while dragging (wall_distance_lines.cpp)

    // Shows the distances of the single dragged wall object to the ends of its straight
    // run; the dirty rectangle, when given, takes the lines' old and new screen rectangles.
    void UpdateWallDistanceLines(CPlIntRect* dirty);
    void RemoveWallDistanceLines();
    bool HasWallDistanceLines() const { return m_wallDistanceLines[0] >= 0 || m_wallDistanceLines[1] >= 0; }

    // ---- Commands (command_dispatch.cpp, project_commands.cpp, command_texts.cpp)

    bool ExecuteCommand(int command);
    // Asks the active editor first, then the rules of CommandRule; a command without a
    // rule is not enabled (it is not offered on the plan's menus).
    bool IsCommandEnabled(int command, bool* mark = nullptr);
    // The core's own rule for the command in the present state; none for a command the
    // core always carries out when asked.
    std::optional<bool> CommandRule(int command, bool* mark = nullptr);
    void RemoveAllObjects();
    void RemoveSelected();
    void RemoveAllLabels();
    void RemoveAllDimensionLines();
    void SetLock(int lock);
    CPlDRect GetSelectionBounds();
    void AlignSelection(int kind);
    void DistributeSelection(int kind);
    void PlaceToLayer(int layer);
    int AddLabel(bool here);

    // Dimension lines attached to one wall of the current floor (an index out of range
    // does nothing), or to all of them after asking about those already there.
    void DimensionWall(int wallIndex);
    void DimensionAllWalls();

    // ---- Floors and rooms (floor_operations.cpp)

    // A copy of the current floor with its wall-mounted objects only, above the highest
    // floor; offers to drop the inner walls.
    void AddNewFloor();
    // After asking; the floor's viewpoints go with it.
    void RemoveFloor();
    // Exchanges the current floor with the one above (up) or below; nothing at either end.
    void SwapFloor(bool up);
    void EditRoomFloorColor(int room);
    // The room of the floor plan under m_mousePos, or -1 (no plan, no zoom, no room there).
    int RoomAtMousePos() const;
    // The floors and rooms manager on the room (-1 or out of range: none).
    void ShowRoomsInProject(int room);
    // The manager's confirmed copy becomes the project; the copy is emptied.
    void ApplyRoomManagerProject(CPlProject& project, int room);

    // ---- Room pictures of the floors and rooms manager (room_previews.cpp)

    // The floor's plan with every room labelled by name and area in the display unit; the
    // room (-1 none) and its run (-1 none) are marked in red.
    void DrawRoomsPreview(CPlDC& dc, CPlProject& project, CPlFloorPlan& plan, int room, int run, int unitIndex,
                          int offsetX, int offsetY, double zoom);
    // The room's wall sides unrolled side by side in a width × height picture; hits
    // receives each side's pixel corners in edge order. plain draws windows without shading.
    void DrawRoomWallsElevation(CPlDC& dc, CPlProject& project, CPlFloorPlan& plan, int room, int run, int width,
                                int height, std::vector<CPlDPolygon>& hits, bool plain);

    // ---- Whole-project transformations (plan_transformations.cpp); each is one undo step

    void ConvertUnits(int fromUnit, int toUnit);
    // An axis whose shift would push the whole area out on the negative side is not moved.
    void ShiftProject(double dx, double dy);
    // A factor that is not finite or not above 1e-7 is refused.
    void ScaleProject(double factor);
    void RotateProject(int degrees);
    void FlipProject(bool vertical);

    CPlStringW GetCommandText(int command, bool withShortcut);
    bool GetCommandShortcut(int command, int& modifiers, int& key);
    static CPlStringW ShortcutText(int modifiers, int key);

    // ---- Undo (core_undo.cpp)

    void RecordUndo(bool arm);
    // For a change the file stores that takes no undo step: the project is modified,
    // and the window's title and commands say so.
    void MarkModified();
    // True when the project area changed its size.
    bool Undo();
    bool Redo();
    static void CopyNonUndoableState(CPlProject& target, const CPlProject& source);

    // ---- The 3D scene (vrml_scene_export.cpp, scene_viewpoints.cpp)

    // Writes the project as a VRML 97 scene: the current floor, or all floors stacked
    // when the viewpoints ask for them. baseUrl names the prototype library file;
    // viewerMode 0 is the program's own viewer; texturesFolder receives the texture files
    // of a web page (empty otherwise). False when the file could not be written; the
    // target then keeps what it held.
    [[nodiscard]] bool ExportVrmlScene(const CPlStringW& path, CPlStringW baseUrl, int viewerMode,
                                       bool includeUserViewpoints, CPlStringW texturesFolder);
    // A set without viewpoints (null: the project's) gets the walking "Start" viewpoint
    // in the middle of the project area.
    void EnsureStartViewpoint(CPlViewpointSet* set);

    // ---- Editing modes (mode_switching.cpp)

    int SetWallEditorMode(bool enter, bool discard, bool forProjectProperties);
    int SetSideEditorMode(bool enter, bool discard, int side);
    int SwitchSideEditorSide(int side);
    int SetPageLayoutEditorMode(bool enter, bool discard, const CPlStringW& layoutFile, const SPlPageMetrics& metrics);
    // The object, when given, goes to the polygon mode, which owns it from then on.
    int SetPolygonEditorMode(bool enter, bool discard, int index, std::unique_ptr<CPlPart> object);
    int EditPrintArea(const CPlDRect& area);
    int SetAttachmentEditorMode(bool enter, bool discard);
    int SetViewpointsEditorMode(bool enter, bool discard);
    int LeaveSpecialEditor(bool discard);

    // ---- The object library (object_library.cpp, library_objects.cpp)

    // Loads every library file, the user library, the name table and the thumbnail strips.
    void LoadObjectLibrary();
    // The names and captions of the library objects in the current language.
    void RelocalizeLibraryNames();
    // The strip of that file (case ignored), the first strip for an empty name; null when
    // there is none.
    const CPlLibrary3DImage* FindLibrary3DImage(const CPlStringW& fileName) const;
    // Of the first library object with the number: its ZHeight (-1.0 for none) and its
    // WrlProto (empty for none).
    double GetLibraryObjectZHeight(int32_t libObjId) const;
    CPlStringW GetLibraryObjectWrlProto(int32_t libObjId) const;
    // The type of the page whose key is the name (exact), a new user-named page when there
    // is none; index receives its place in the page list.
    int32_t FindOrAddLibraryPage(const CPlStringW& name, int* index = nullptr);
    // Empty for a number without a name.
    CPlStringW GetLibraryObjectName(int32_t libObjId) const;
    // The panel's and the menu's text: the name, with the size in the project's unit
    // rounded up (whole units, or hundredths with fractional).
    CPlStringW GetLibraryObjectCaption(const CPlPart& part, bool withSize, bool fractional) const;
    // The object in a panel cell: its thumbnail cell when pictures are used and it has
    // one, else the object itself fitted into the cell.
    void DrawLibraryObjectPreview(CPlDC& dc, const CPlPart& part, bool usePictures, int x, int y, int width,
                                  int height);

    // Fills the slot with a copy of the library object sized for the project.
    void PrepareLibraryObject(CPlPart& slot, int index);
    // The Add Object menu: a copy of the library object (or a new object of the type when
    // there is none) follows the mouse until it is fixed.
    void InsertObject(const CPlPart* libraryObject, EPlPartType type);
    // A library item dropped on the plan at (x, y) paint-box pixels.
    void DropLibraryObject(int index, int x, int y);
    // The user's own library objects; each change is saved to the user library at once.
    // False when nothing changed or the library could not be saved.
    bool RemoveLibraryObject(int index);
    bool RenameLibraryObject(int index, const CPlStringW& name);
    bool MoveLibraryObject(int from, int to, bool after);
    // Writes the object as an object file (a project holding one room and the object);
    // false after a failure, which the user was told of here.
    [[nodiscard]] bool ExportLibraryObject(int index, const CPlStringW& path);

    // ---- Selection and tools used across the core (selection.cpp)

    int SelectionCount();
    int FirstSelectedIndex();
    void SelectionChanged();
    void DeselectAll(bool repaint);
    void SelectOnly(int index, bool repaint);
    void SelectAll();
    void AddToSelection(int index, bool repaint);
    void RemoveFromSelection(int index, bool repaint);
    // The rectangle is in plan pixels; with touching, objects it touches are taken, else
    // only those wholly inside. A rectangle of at most 1 × 1 pixel is a click.
    void SelectInRect(const CPlIntRect& rect, bool touching, bool repaint);
    void AddRectToSelection(const CPlIntRect& rect, bool touching, bool repaint);
    void SelectSameColor();
    // Moves the selected unlocked objects; the dirty rectangle, when given, takes their
    // old and new screen rectangles.
    void MoveSelection(double dx, double dy, CPlIntRect* dirty);
    bool SetBackgroundPicture(CPlPicBuf* picture, bool show);
    void RemoveBackgroundPicture();
    void ShowSelectionInfo(int kind, int index);
    // The arrow keys: move the selection by 1 unit (Shift 5, Ctrl in pixels) or, with
    // Alt, align it; a run of presses on one object is one undo step.
    void NudgeSelection(int key, int modifiers);
    // Turns each selected object but windows about its own bounding-box centre.
    void RotateSelection(double angle);
    // Makes the floor current; false, changing nothing, for an index out of range.
    bool GoToFloor(int index);
    // The clipboard text of the selected objects, empty without a current object; cut
    // also removes them (one undo step).
    CPlStringW CopySelection();
    CPlStringW CutSelection();
    // Reads a clipboard text into the current floor: the objects copied from this floor
    // index follow the pointer until placed, others stay where the text puts them. False,
    // changing nothing, for a text that is no clipboard text or brings no object.
    bool PasteText(const CPlStringW& text);

    // ---- Drawing order and properties (selection_order.cpp)

    void BringToFront();
    void SendToBack();
    // Just above the first object above the selection that overlaps it; nothing when
    // none does.
    void BringForward();
    // Just below the nearest object below the selection that overlaps it.
    void SendBackward();
    // Sorts the selected objects among their own slots by their top, lowest first (highest
    // first while the depth axis code is negative).
    void OrderByZPosition(bool repaint);
    // The object that stands for a selection of two or more: the first that is not a
    // label, else the last label; null otherwise.
    CPlPart* GetMultiSelectionPart();
    // The properties dialog of the object (null: the current one, else the one at the
    // last press); true when confirmed.
    bool ShowProperties(CPlPart* object);

    // ---- Copies and dimensions of the selection (selection_copies.cpp)

    // Copies of the selected objects that follow the pointer until placed (one undo step
    // with the placing).
    void DuplicateSelection();
    void MoveLabelsToNewLayer();
    // Four measurement lines around each selected object.
    void DimensionSelectedObjects();

    // ---- Complex objects (grouping.cpp)

    void GroupSelection();
    void Ungroup();
    // After the complex-object colours dialog: a cancelled grouping is taken back for good.
    void FinishGroupColors(bool accepted);

    // ---- Colour dialog, pictures and the home panel's Edit section (color_dialog.cpp)

    // The colour chooser on the given variables (the colour is required; the others,
    // when given, are offered and written back on OK); true when confirmed.
    bool RunColorDialog(const CPlStringW& title, uint32_t* colour, int* fillStyle, int styleMode, int* transparency,
                        CPlStringW* textureFile, uint32_t lineColor, CPlAppearance* appearance, int options);
    bool ShowColorDialog(CPlColorDialogParams& params);
    // The chosen textures become the project's copies; the choice joins the used colours.
    void RecordColorChoice(CPlColorDialogParams& params);
    // Adapts the object to the picture of its fill texture; a width above 0 becomes its width.
    void ApplyObjectPicture(CPlPart& part, double width);
    // The swatch of the Edit section was clicked: the colour dialog for the described item.
    void ChangeHomeEditColor(const CPlStringW& caption);
    void OpenHomeEditProperties();

    // The grid reference ("B3") of a plan point; empty outside the grid or without one.
    CPlStringW GetGridCellName(double x, double y);
    void CancelCurrentTool(int flag);

    // The mode in force, or null.
    IPlSpecialEditor* ActiveEditor() const { return m_activeEditor; }
    // For the modes: the one that begins or ends editing.
    void SetActiveEditor(IPlSpecialEditor* editor) { m_activeEditor = editor; }
    CPlFloor& CurrentFloor() { return *m_project.GetCurrentFloor(); }

    // ---- Members (their meanings with the operations that use them)

    int32_t m_heldPart = -1;
    CPlDPoint m_grabOffset;
    bool m_dragStarted = false;
    bool m_savedRawCoords = false;
    bool m_started = false;
    bool m_closing = false;
    CPlProject m_project;
    std::unique_ptr<CPlFloorPlan> m_floorPlan;
    CPlStringW m_projectFileName;
    CPlStringW m_programFolder;
    CPlFileChangeMonitor m_fileMonitor;
    std::unique_ptr<CPlUndoManager> m_undoManager;
    bool m_undoArmed = true;
    int32_t m_lastNudgedPart = -1;
    int32_t m_axisX = 1;
    int32_t m_axisY = 2;
    int32_t m_axisZ = 3;
    CPlDPoint m_displayOrigin;
    bool m_rawCoords = false;
    int32_t m_mouseMode = kPlMouseModeNormal;
    bool m_multiSelect = false;
    bool m_tempDimensions = false;
    bool m_lineTool = false;
    double m_measuredLength = -1.0;
    CPlDPoint m_mousePos;
    CPlUserLibrary m_userLibrary;
    std::vector<CPlLibraryPage> m_libraryPages;
    std::vector<CPlStringW> m_libraryObjectNames;
    // The strips hold one picture reference each, released with the strip list.
    std::vector<CPlLibrary3DImage> m_library3DImages;
    bool m_libraryPicturesAvailable = false;
    int32_t m_currentPart = -1;
    CPlPartSelection m_selection;
    bool m_printing = false;
    // The floor being painted when it is not the current one (printing, previews).
    const CPlFloor* m_paintedFloor = nullptr;
    CPlPart m_backgroundPicture;
    CPlAppearance m_editInfoAppearance;
    int32_t m_editInfoFillStyle = 0;
    uint32_t m_editInfoLineColor = 0;
    int32_t m_editInfoIndex = -1;
    int32_t m_editInfoKind = 0;
    IPlSpecialEditor* m_activeEditor = nullptr;
    std::unique_ptr<IPlWallEditorMode> m_wallEditor;
    std::unique_ptr<IPlSideEditorMode> m_sideEditor;
    std::unique_ptr<IPlPageLayoutEditorMode> m_pageLayoutEditor;
    std::unique_ptr<IPlPolygonEditorMode> m_polygonEditor;
    std::unique_ptr<IPlAttachmentEditorMode> m_attachmentEditor;
    std::unique_ptr<IPlViewpointsEditorMode> m_viewpointsEditor;
    double m_zoom = 1.0;
    double m_snapStep = 0.0;
    int32_t m_originPx[2] = {0, 0};
    int32_t m_extentPx[2] = {0, 0};
    // The rubber band (plan units) and its shape, kPlToolLine...
    CPlDPoint m_toolLine[2];
    int32_t m_toolLineKind = kPlToolLineNone;
    // The plan tools: the current point (the grab offset during an object drag) and where
    // the measurement (paint-box pixels) or the rubber band (plan pixels) started.
    CPlDPoint m_toolPoint;
    CPlDPoint m_anchorPoint;
    // Indices of the two distance lines on the current floor, -1 when absent.
    int32_t m_wallDistanceLines[2] = {-1, -1};

private:
    bool IsModeActive(const IPlSpecialEditor* mode) const;
    // The steps shared by leaving the polygon, viewpoints, attachments and page modes.
    void FinishLeavingMode(EPlEditorKind kind, bool discard, bool clearStatus);
    // The undo step of an accepted stay in a mode; true when one was recorded.
    bool RecordModeStay(IPlSpecialEditor& mode, bool discard);
    void ToggleLock(int lock);
    // The common end of the whole-project transformations.
    void FinishProjectTransformation();
    // Wall sides up to date, then one undo step.
    void PrepareWallDimensioning();
    bool RestoreUndoState(bool undo);
    bool IsSideViewActive() const;
    void PaintWallsInSideView(CPlDC& dc, int width, int left, double zoom, int originX, int originY);
    void RefreshAfterRestore();
    // Folders, old user libraries moved in, and the library files.
    void InitObjectLibrary();
    void ReleaseLibrary3DImages();
    // The new object of an insertion on the current layer, selected, its layer shown.
    void ShowInsertedObject(int index);
    // The floor's objects in this order; the last selected one becomes current.
    void ReplaceFloorOrder(std::vector<CPlPart>&& order);
    // Centres the selection (of these bounds) under the pointer and lets it follow the
    // pointer from the current object until a click fixes it.
    void StartPlacingSelection(const CPlDRect& bounds);

    CPlCoreServices m_services;
    bool m_servicesInstalled = false;
};

#pragma once
// The platform-services interface: the one way the portable code reaches the
// shell, the file system, message boxes and the main window. Every operation
// has a default body (portable file bodies, otherwise nothing or a constant);
// the desktop and user-interface implementations override what they provide.
// Paths are UTF-8 on disk and CPlStringW with "/" here; folder texts end with "/".

#include <cstdint>
#include <cstdio>

#include "foundation/d_rect.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"

// Types of the higher layers that the interface only passes through.
class CPlColorDialogParams;
class CPlFloor;
class CPlGroupColorMerger;
class CPlHoleInFloor;
class CPlPart;
class CPlPicBuf;
class CPlPlanVertex;
class CPlProject;
class CPlViewpoint;
class CPlWall;

// Message-box flag bits: one icon bit and at most one button bit.
constexpr int kPlMsgIconInformation = 0x01;
constexpr int kPlMsgIconQuestion = 0x02;
constexpr int kPlMsgIconWarning = 0x04;
constexpr int kPlMsgIconError = 0x08;
constexpr int kPlMsgYesNo = 0x10;
constexpr int kPlMsgYesNoCancel = 0x20;
constexpr int kPlMsgOk = 0x40;  // also when no button bit is set
constexpr int kPlMsgOkCancel = 0x80;

// Message-box results.
constexpr int kPlMsgResultOk = 0;  // also any answer not listed here
constexpr int kPlMsgResultCancel = 1;  // also closing the box
constexpr int kPlMsgResultYes = 2;
constexpr int kPlMsgResultNo = 3;
constexpr int kPlMsgResultAbort = 4;
constexpr int kPlMsgResultNoBox = 5;  // the default body: no box was shown

// Mouse buttons asked by IsMouseButtonDown.
constexpr int kPlMouseButtonLeft = 4107;
constexpr int kPlMouseButtonRight = 4108;

// Results of the dialog operations.
constexpr int kPlDialogOk = 0;
constexpr int kPlDialogCancel = 1;
constexpr int kPlDialogNoDialog = 5;  // the default bodies: no dialog was shown

// The special editing modes that SwitchEditorMode reports.
enum class EPlEditorKind { Side, Walls, Polygon, PageLayout, Attachment, Viewpoints, Count };

// The state of one folder search, owned by the caller.
struct SPlSearchRec {
    CPlStringW Name;  // the current hit, without the folder
    bool IsFolder = false;  // the current hit is a folder
    CPlStringW Pattern;  // folder, "/" and name pattern (the portable search's)
    void* Handle = nullptr;  // the implementation's search state; null when no search is open
};

class IPlAppHelperCallback {
public:
    // Host flag, message box, shell, clock, mouse.

    // A mode flag of the user interface; false is the desktop behaviour.
    virtual bool Hook0();
    // A modal box with the flag bits' icon and buttons, owned by the window (null: the main
    // window); the kPlMsgResult code of the answer.
    virtual int ShowMessageBox(const CPlStringW& text, const CPlStringW& caption, int flags, void* owner);
    // Opens the file with its program or the URL in the browser; failures are not reported.
    virtual void ShellOpen(const char16_t* target);
    virtual void Hook3();
    // Milliseconds since the system started, wrapping around.
    virtual uint32_t GetTickCount();
    // The mouse position in plan-view pixels.
    virtual void GetCursorPlanPos(double& x, double& y);
    // Whether kPlMouseButtonLeft or kPlMouseButtonRight is held down; false for other codes.
    virtual bool IsMouseButtonDown(int button);
    // True would make mouse-up reuse the hit found at mouse-down.
    virtual bool Hook7();
    // A colour hook over picture colours: may change the bytes and says whether it did.
    virtual bool Hook8(uint8_t& red, uint8_t& green, uint8_t& blue);

    // Text conversion through the ANSI code page (not for paths: paths are UTF-8).
    virtual CPlStringA WideToNarrow(const CPlStringW& text);
    virtual CPlStringW NarrowToWide(const CPlStringA& text);

    // Files and folders; failures only by the result.

    // A byte stream, or a text stream (LF written as CR LF, CR LF read as LF) when the
    // extension is exactly ".txt". Writing creates or empties the file. Null on failure;
    // the caller closes the stream.
    virtual std::FILE* OpenFile(const CPlStringW& path, bool write);
    // A file or a folder exists at the path.
    virtual bool FileExists(const CPlStringW& path);
    // A folder exists at the path.
    virtual bool DirectoryExists(const CPlStringW& path);
    // Creates the folder and every missing folder above it. The default does nothing.
    virtual void CreateFolderPath(const CPlStringW& path);
    // Removes the folder when it is empty.
    virtual void RemoveFolder(const CPlStringW& path);
    // Copies the file, replacing the target. The default copies nothing and answers false.
    [[nodiscard]] virtual bool CopyFile(const CPlStringW& source, const CPlStringW& target);
    // Renames the file, replacing the target (the default within one file system only).
    [[nodiscard]] virtual bool MoveFile(const CPlStringW& source, const CPlStringW& target);
    virtual bool DeleteFile(const CPlStringW& path);
    // Last-write time in seconds since 1970; 0 when the file cannot be examined. Only
    // compared for equality and with 0. Called from the file-change worker too: keeps no state.
    virtual int GetFileTime(const CPlStringW& path);
    // Last-write time in nanoseconds since 1970 and the size in bytes, for callers that
    // must notice a rewrite within the same second; false when the file cannot be examined.
    virtual bool GetFileStamp(const CPlStringW& path, int64_t& nanoseconds, int64_t& size);
    // A search of the folder part of the path for names matching its pattern ("*" is the only
    // wildcard, case ignored). Without includeFolders only files are hits; with it folders too,
    // told by IsFolder. False, with the handle null, when nothing matches.
    virtual bool FindFirst(const CPlStringW& path, bool includeFolders, SPlSearchRec& record);
    virtual bool FindNext(bool includeFolders, SPlSearchRec& record);
    // Frees the search state; after a FindFirst that answered true.
    virtual void FindClose(SPlSearchRec& record);

    // Data folders: "/" separators and a trailing "/". The defaults name none (empty
    // text; the common folder is the local one).
    virtual CPlStringW GetLocalAppDataFolder();
    virtual CPlStringW GetCommonAppDataFolder();
    virtual CPlStringW GetDocumentsFolder();

    // The main-window, overlay, dialog and picture operations follow these.
    // All of them are called on the user-interface thread. Unless said otherwise the
    // defaults do nothing; the dialog defaults that answer an int answer kPlDialogNoDialog.

    // Main-window callbacks.

    // A library object was just placed (the object's index on the current floor): it gets
    // what it cannot do without (a picture object without a picture a "Select Image..."
    // popup at the mouse, a polygon without points the polygon editor, a label without
    // text its properties dialog). The popup's or the called operation's result.
    virtual int CompleteNewObject(int objectIndex);
    // Repaints the plan at once from the core's drawing (overlays are wiped).
    virtual void RedrawPlan();
    // Repaints only that area of the plan (paint-box pixels), where nothing outside it
    // changed since the last repaint; the default repaints the whole plan.
    virtual void RedrawPlanArea(const CPlIntRect& area);
    // Recomputes the plan extent; bestFit zooms to the whole plan, otherwise the zoom
    // stays and, with windowFit and the setting, the window is fitted to the plan.
    virtual void UpdatePlanView(bool bestFit, bool windowFit);
    // Refreshes the objects list window when it is open.
    virtual void RefreshPartsList();
    // UpdateSelectionCommands, then RefreshPartsList (the default calls both).
    virtual void RefreshPartsListAndCommands();
    // The background-plan commands, after whether the core holds and shows a picture.
    virtual void UpdateBackgroundImageCommands();
    // Undo, Redo and Save, after the active undo manager and the project's state.
    virtual void UpdateUndoCommands();
    // The floor commands and the floor tabs of the side panel.
    virtual void RefreshFloorControls();
    // The commands and object-menu items that depend on the selection.
    virtual void UpdateSelectionCommands();
    // After the core toggled a drawing option, before it repaints.
    virtual void Hook35();
    // After certain changes of the drawing.
    virtual void Hook36();
    // Shows which wall-editor tool is active (0 selection, 5 wall, 7 wall polygon,
    // 9 opening, 11 elliptical opening, 13 polygonal opening), then RefreshCursor's work;
    // its result. The default answers 0.
    virtual int SetToolMode(int tool);
    // The "Place to Layer" submenu from the project's view layers (with alsoWindow the
    // layers window first), then the status bar.
    virtual void RefreshLayersMenu(bool alsoWindow);
    // Called once by the core's mouse-move handling.
    virtual void Hook39();
    // The four recent-file menu items from the settings.
    virtual void RefreshRecentFilesMenu();
    // Refills the layers tool window.
    virtual void RefreshLayersWindow();
    // Switches measuring on or off. The default sets the core's plan mouse state
    // (CurrentPlanMouseState of plan_mouse_state.h) - on: measured length 0 and the
    // measuring state, with the status text of "Messages" item 95 ("Click to start
    // measurement."); off: the idle state, RedrawPlan and an empty status text - and
    // finishes with RefreshCursor, all through this object's own operations. An
    // implementation sets its measuring buttons and then runs the default.
    virtual void SetMeasureMode(bool on);
    // Re-evaluates the plan cursor for the mouse position; the default answers 0.
    virtual int RefreshCursor();
    // Sets the plan paint box's cursor of that kind (PlanCursorForKind of plan_cursor.h),
    // only when it differs from the current one (CPlPlanCursor).
    virtual void SetPlanCursor(int kind);
    // Whether the plan scroll box shows its horizontal (true) or vertical scroll bar.
    virtual bool IsScrollBarVisible(bool horizontal);
    // The plan paint box's hint; empty switches it off.
    virtual void SetPlanHint(const CPlStringW& text);
    // The status-bar message; the status bar is repainted.
    virtual void SetStatusText(const CPlStringW& text);
    // Repaints the status bar.
    virtual void RepaintStatusBar();
    // The main window's caption and the application title from the core.
    virtual void UpdateWindowTitle();
    // The side panel's editing area for the selection, with its caption and properties
    // texts (an empty caption keeps both texts).
    virtual void UpdateHomeEditPicker(const CPlStringW& caption, const CPlStringW& properties);
    // The plan's context menu at the mouse: for the object of that index, or for the
    // empty plan with -1; the popup's result (the default answers 0).
    virtual int PopupContextMenu(int objectIndex);
    // Rebuilds the "Add Object" menu; then only the library panel's captions
    // (captionsOnly) or its whole chosen page.
    virtual void RefreshLibraryView(bool captionsOnly);
    // Closes the start-up splash window if it is still shown (before a warning box).
    virtual void CloseStartupSplash();

    // Plan-view overlays, in pixels of the plan paint box. An implementation records or
    // toggles the item in the plan view's overlay list (CPlPlanOverlays of plan_overlays.h,
    // which also names the marker kinds and text flags) and asks for a
    // repaint; the plan view paints the plan, then the overlays. An inverting (XOR) item
    // drawn twice leaves the plan as it was. Line, rectangle and ellipse answer true when
    // drawn; the defaults draw nothing and answer false (the marker 0).

    // Inverting, or a black line (anti-aliased when the settings ask for it).
    virtual bool DrawOverlayLine(const CPlDPoint& from, const CPlDPoint& to, bool invert);
    // The outline, inverting or in the current pen.
    virtual bool DrawOverlayRect(const CPlDRect& rect, bool invert);
    // Inverting: the outline; otherwise filled in black.
    virtual bool DrawOverlayEllipse(const CPlDRect& rect, bool invert);
    // A handle marker at the pixel (kPlMarkerSquare ... kPlMarkerLineAndCircle).
    virtual int DrawOverlayMarker(int x, int y, uint32_t fill, int kind);
    // One line of black text on a transparent background in the project's label font,
    // placed by the flags (kPlOverlayTextLeft, kPlOverlayTextAbove).
    virtual void DrawOverlayText(int x, int y, const char16_t* text, int flags);

    // Mode switches and editor popups.

    // The core entered (entering) or left (with discarded when the changes were thrown
    // away) a special editing mode of that kind; the main window switches
    // its menus, tool bars and panels.
    virtual void SwitchEditorMode(EPlEditorKind editorKind, bool entering, bool discarded);
    // The polygon editor's popup menu at the mouse: the straight and curved segment items
    // hidden with hideSegmentItems, else the item of the segment's kind checked. The
    // default answers 0.
    virtual int PopupPolygonEditorMenu(bool hideSegmentItems, bool curved);
    // The special editors' popup menu (commands 103, 98, 114, 115 as the core offers
    // them), then RefreshCursor's work; its result (the default answers 0).
    virtual int PopupWallEditorMenu();
    // A tool starts (flag 1, its command text) or ends (flag 0, empty text).
    virtual void Hook62(int flag, const CPlStringW& text);
    // Refills the 3D setup dialog's viewpoint list and selects that row (-1 none).
    virtual void RefreshViewpointList(int selected);

    // Property dialogs. Results: kPlDialogOk when confirmed and applied, kPlDialogCancel
    // when cancelled or closed (nothing changed); "modal result minus one" gives 0 for OK,
    // 1 for Cancel and small numbers for other results.

    // Fills the object properties dialog, or with textLabel the text-label dialog.
    virtual void FillPropertiesDialog(bool textLabel, CPlPart* object);
    // Copies the confirmed dialog back into one object, with the editing case the core
    // passes (0).
    virtual void ReadPropertiesIntoObject(bool textLabel, CPlPart* object, int value);
    // Fills the dialog for the floor's selected objects, the representative one first.
    virtual void FillPropertiesFromSelection(bool textLabel, CPlFloor* floor, CPlPart* object);
    // Copies the confirmed dialog into every selected object of the floor; what the
    // dialog returns (the default answers 0).
    virtual int ReadPropertiesIntoSelection(bool textLabel, CPlFloor* floor);
    // The object dialog's mode: 1 with the flag, 2 without.
    virtual void SetPropertiesDialogMode(bool flag);
    // Shows the chosen dialog modally: kPlDialogCancel when cancelled, else kPlDialogOk;
    // for the object dialog with recreate given, stores whether the object must be made anew.
    virtual int ShowPropertiesDialog(bool textLabel, uint8_t* recreate);
    virtual int Hook70();
    // The wall control-point dialog with the vertex, the value (-1 from the polygon
    // editor) and the unit text; modal result minus one.
    virtual int EditWallVertex(CPlPlanVertex& vertex, double value, const CPlStringA& unit);
    // The wall properties dialog; on OK the edited wall goes to the wall editor.
    virtual void EditWallProperties(CPlWall& wall, const CPlStringA& unit, int value);
    // The floor-opening dialog; modal result minus one.
    virtual int EditFloorHole(CPlHoleInFloor& hole, const CPlStringA& unit);
    // Shows, not modally, the background-plan calibration window.
    virtual void ShowScanCalibration();
    // The floors and rooms manager on a copy of the project, opened at the floor (-1).
    virtual int ShowRoomManager(int floorIndex);
    // The colour and material dialog; on OK the record receives the choice.
    virtual int ChooseColor(CPlColorDialogParams& params);
    // The complex-object colours dialog; the core then finishes with whether OK was pressed.
    virtual void EditGroupColors(CPlGroupColorMerger& merger);
    // The viewpoint properties dialog on a copy of the viewpoint.
    virtual void EditViewpoint(CPlViewpoint& viewpoint);
    // The image open dialog of the advanced object properties; on OK the path (with "/").
    virtual int ChooseAdvancedFile(CPlStringW& path);
    // The numerical walls dialog on a copy of the project, copied back on OK.
    virtual int EditWallsNumerically(CPlProject& project);

    // Long work on the user-interface thread (opening a project, for one): BeginProgress
    // with what it does, ShowProgress with the share done (0 to 1) as it goes, EndProgress
    // when it ends. An implementation shows the progress once the work has run about a
    // second and keeps its windows painted meanwhile, taking no input. The defaults show
    // nothing. CPlProgressScope (progress_scope.h) makes these calls.
    virtual void BeginProgress(const CPlStringW& text);
    virtual void ShowProgress(double done);
    virtual void EndProgress();

    // Small services.

    // The name of the logged-on user.
    virtual CPlStringW GetUserName();
    // The current local date and time in the user's locale, by the date pattern.
    virtual CPlStringW FormatCurrentDateTime(const CPlStringW& pattern);
    // A new picture (one reference, the caller's) of the QR code of the text, or null
    // when none can be made (no QR library).
    virtual CPlPicBuf* MakeQrCodePicture(const CPlStringW& text);

protected:
    IPlAppHelperCallback() = default;
    IPlAppHelperCallback(const IPlAppHelperCallback&) = default;
    IPlAppHelperCallback& operator=(const IPlAppHelperCallback&) = default;
    // The installed object lives to the end of the process and is never deleted through
    // the interface.
    virtual ~IPlAppHelperCallback() = default;
};

// Installs the process-wide implementation (the main window does, first thing). The object
// must outlive every use; null goes back to the defaults (for tests and tools).
void SetAppHelperCallback(IPlAppHelperCallback* helper);

// The installed implementation, or a process-wide one with the default bodies before
// anything is installed; never null. Read it at each call rather than keeping it.
IPlAppHelperCallback* CurrentAppHelper();

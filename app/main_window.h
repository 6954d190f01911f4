#pragma once
// The plan editor's main window. Its constructor is the program's real start-up (the
// platform services, the command line, the core, the language files, the settings, the
// drawing benchmark and the first project); the show event paints the plan and arms the
// one-shot start timer, which finishes start-up once the window is on the screen. It
// also carries the project file commands and the recent-file menu.

#include <QAction>
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_actions.h"
#include "app/main_window_forms.h"
#include "app/start_up.h"
#include "app/view_state.h"
#include "output/plugin.h"
#include "foundation/app_helper.h"
#include "foundation/file_change_monitor.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"

class CPlAppCore;
class CPlAppHelperVCL;
MIRVALE_WINDOW_FORMS(MIRVALE_WINDOW_FORM_CLASS)
class QDockWidget;
class QDate;
class QPrinter;
class CPlPrintSizeCalculator;
struct CPlDRect;
class CPlPlanView;
class CPlStatusPanel;
class QMenu;
class QToolBar;
class CPlViewpoint;
enum EPlRoomFormResult : int;
class CPlWall;
class CPlHoleInFloor;
class CPlProject;
class CPlPlanVertex;
class QDialog;
class TPlViewerLink;
namespace platform {
struct SEndpointMessage;
}

// What start-up lets a test or a benchmark replace.
struct SPlStartHooks {
    // Ellipses per second of the drawing back end (the benchmark); the real measurement
    // when empty.
    std::function<int()> measureDrawingSpeed;
    // The file a file dialog chose ("/" separators), empty when cancelled; the real dialog
    // when empty. save: the Save As dialog; folder and name preset it.
    std::function<CPlStringW(bool save, const CPlStringW& folder, const CPlStringW& name)> chooseFile;
    // Answers message boxes in place of the user (text, caption, flags); the real box
    // when empty.
    std::function<int(const CPlStringW&, const CPlStringW&, int)> answerMessageBox;
    // The window's clock: the millisecond tick count and today's day number (days since
    // 30 December 1899); the system's when empty.
    std::function<uint32_t()> tickCount;
    std::function<int()> dayNumber;
    // The local date and time of the texts that show them; the system's when empty.
    std::function<QDateTime()> currentDateTime;
};

// The backdrop's colour (red in the low byte) for a grey level of its picture, between
// the dark blue of grey 179 and the light blue of grey 229.
uint32_t BackTileColour(int grey);

// Whether the path names an object file (".mvo", compared in capitals).
bool IsObjectFileName(const CPlStringW& path);
// Whether the path names a file the editor opens as a project: ".mvp", ".kdt" or ".mvo",
// compared in capitals.
bool IsProjectExtension(const CPlStringW& path);

// The argument vector of UTF-8 texts as the window's wide texts.
std::vector<CPlStringW> Utf8Arguments(const std::vector<std::string>& arguments);

// The language identifier of the language files for a locale name such as "de_DE"; 0
// for a locale without one.
int UserDefaultLanguageId(const QString& localeName);

class TForm1 : public QMainWindow {
public:
    // arguments: the command line after the program name.
    explicit TForm1(const QStringList& arguments, SPlStartHooks hooks = {});
    ~TForm1() override;

    // ---- Project files
    // Opens a project (.mvp, .kdt or .mvo, compared in capitals; an empty path asks for
    // one). atStart: the quiet form of start-up. True when the core took the file.
    [[nodiscard]] bool OpenProjectFile(const CPlStringW& path, bool atStart);
    // How an open ended: the user stopped it (the save question or the file dialog)
    // before any file was tried, or the file could not be opened.
    enum class EOpenOutcome { Opened, Stopped, Unreadable };
    EOpenOutcome OpenProjectFileFor(const CPlStringW& path, bool atStart);
    // Tells why the file is not opened: it cannot be read, or it holds no project.
    EOpenOutcome RefuseUnopenedFile(const CPlStringW& path);
    // After an open and at start (opened_project.cpp): the layers window when the current
    // floor has more than one layer.
    void ShowOpenedLayers();
    // Asks whether the objects of the object file go into the user library; on Yes adds
    // them to its first page and saves it.
    void OfferObjectFileToUserLibrary(const CPlStringW& path);
    [[nodiscard]] bool SaveProject();
    [[nodiscard]] bool SaveProjectAs();
    bool CreateNewProject();
    void ProjectNew1Click();
    // ---- New projects and the rooms manager (new_project_commands.cpp); each form is
    // made on first use and lives with the window.
    // The wizard, and on OK the new project from it: its result kind, -1 when cancelled.
    int RunNewProjectWizard();
    // The wizard's "Open wall editor": the wall editor drawing a new wall.
    void StartWallsOfNewProject();
    // 0 after OK (the working copy became the project), 1 otherwise.
    int ShowRoomManager(int room);
    // Every form, dialog and panel the window makes, by its object name, each with the
    // call that makes it (or gives the one made already) and the call that gives it the
    // current language's texts when it was made (none for a form whose owner's texts take
    // it along): the rows of MIRVALE_WINDOW_FORMS, then the forms the window reaches
    // through its helpers.
    struct SPlWindowForm {
        const char* name;
        QWidget* (*make)(TForm1& window);
        void (*localize)(TForm1& window);
    };
    static const std::vector<SPlWindowForm>& Forms();
    // The accessors of the listed forms (main_window_forms.h).
    MIRVALE_WINDOW_FORMS(MIRVALE_WINDOW_FORM_ACCESSOR)
    void ProjectOpen1Click();
    void Recent1Click(int tag);
    void RefreshRecentFilesMenu();

    // ---- Window refreshes the platform services forward
    // The caption, and Save with it: the caption's "*" and an enabled Save go together.
    void UpdateWindowTitle();
    void RepaintPlan();
    void RepaintStatusBar();
    void SetStatusText(const CPlStringW& text);
    void UpdatePlanView(bool bestFit, bool windowFit);
    void UpdateUndoCommands();
    void UpdateSelectionCommands();
    void RefreshCursor();
    // The plan's context menu for the object (index in the current floor) or, for -1,
    // for the empty place under the mouse.
    int PopupContextMenu(int objectIndex);

    // ---- Plan input: positions in paint-box pixels, buttons and modifiers as the core's.
    void ObrMouseDown(int button, int modifiers, double x, double y, bool doubleClick);
    void ObrMouseMove(int modifiers, double x, double y);
    void ObrMouseUp(int button, int modifiers, double x, double y, bool doubleClick);
    void ObrDblClick(double x, double y);
    // virtualKey: the virtual key code; mouseHeld: a mouse button is down.
    void FormKeyDown(int virtualKey, int modifiers, bool mouseHeld);
    void FormKeyPress(char16_t character);
    void FormKeyUp(int virtualKey, int modifiers);

    // ---- Status bar
    // The two texts of the bar as it would paint now; false after the core's end.
    bool ComposeStatusTexts(CPlStringW& left, CPlStringW& right);

    // ---- Edit and arrange commands
    // Runs the command id the sender carries in its data.
    void ToolButtonGenericClick(QAction* sender);
    void Copy1Click();
    void Cut1Click();
    void Paste1Click();
    void Group1Click();
    void Ungroup1Click();
    void Rotate90Click(int quarterTurns);
    // The object context menu (object_menu.cpp): made once, then each time before it
    // opens fitted to the object and the selection.
    void CreateObjectMenu();
    void PrepareObjectMenu(int objectIndex);
    void FillPlaceToLayerMenu();
    void AlignLeft1Click(int tag);
    void SpaceEquallyVert1Click(int tag);
    void AlignRespecttoRoom1Click();
    void ShowAlignment1Click();
    // The docked bars' own button: the floating palette takes their place.
    void BtnAlignToolbarDockClick();
    void SelectAll1Click();
    // The View menu's display switches and the Objects menu's items (view_object_commands.cpp).
    void ToolButtonGridClick();
    void ShowGridLabels1Click();
    void ToolButtonCaptClick();
    void ToolButtonCollClick();
    void DrawFloorTextures1Click();
    void MoveCaptionstoNewLayer1Click();
    // The folder of the log file, opened by the desktop.
    void ViewLogFile1Click();

    // ---- Library commands (library_commands.cpp)
    // The Add Object menu over the core's library: basic types, the user's pages, then
    // the built-in and named pages; empty pages are left out.
    void BuildAddObjectMenu();
    // The present objects of the page (for page type 0 those of the user page); false
    // when none was added.
    bool FillAddObjectSubmenu(QMenu& menu, int pageType, int userPage);
    // group 1: a copy of library object number tag; else a new object of type tag.
    void OnCreateObjectPopupClick(int group, int tag);
    void AdditionalLibraries1Click();
    void ImportObjectListing1Click();
    // The name prompt with the caption for one showing (its own when empty); true on OK
    // with the name typed.
    bool AskName(const QString& caption, QString& name);
    // Command 52: the catalogue textures of the project.
    void ShoppingCart1Click();
    // The cart button is shown only when some catalogue page has sub-pages.
    void UpdateCartButton();
    // The texture update asks for the country through this when no country is set;
    // unset, the language dialog is shown (tests replace it).
    std::function<void()> askCountry;
    QMenu* AddObjectMenu() const { return m_addObjectMenu; }

    // ---- Library panel (library_commands.cpp) and floor controls (floor_controls.cpp)
    void ShowLibraryPanel(bool show);
    // At start-up: the library panel's stored width, or the width of its widest item.
    void ApplyLibraryPanelWidth();
    // At close: the width of the visible library panel into the settings.
    void StoreLibraryPanelWidth();
    // Fits the window to the plan (window_autosize.cpp); a maximized or snapped window
    // only centres the plan.
    void AutoSizeWindow();
    // The Add Object menu, then the panel's captions only or its whole page list.
    void RefreshLibraryMenus(bool captionsOnly);
    // The library panel's home view (F2).
    void BtnLibHomeClick();
    // The Floor menu's states and the home view's floor strip after the floors.
    void UpdateFloorControls();

    // ---- Layers window (layers_window.cpp)
    void ShowLayersWindow(bool show);
    // The layers window's list first when asked, then the Place to Layer menu.
    void RefreshLayersMenu(bool refreshWindow);
    void RefreshLayersWindow();

    // ---- Objects list (parts_list_window.cpp)
    // F9: shows or hides the list (and the right dock panel with a docked one).
    void ShowObjectListing1Click();
    // Rebuilds the list's rows when it is shown.
    void RefreshPartsList();
    // Shows the right dock panel while a docked window in it is visible.
    void UpdateRightDockPanel();
    // "RightDockWidth" from the panel while it is shown (at close).
    void StoreRightDockWidth();
    // The main window's object commands the list's row menu runs, by their names.
    void RunPartsListCommand(const char* name);
    QDockWidget* RightDockPanel = nullptr;
    // The right dock panel, hidden and without a title bar, docked on the right.
    QDockWidget* MakeRightDockPanel();
    // ---- Settings, language and About (settings_commands.cpp); each form is made on
    // first use and lives with the window.
    // The options dialog, then its changes in the open windows; the dialog's result.
    int Options1Click();
    int Language1Click();
    void HelpAbout1Click();
    // The start timer's language question: first start, or no country chosen yet.
    void AskLanguageAtStart();
    // The dialog through runDialog, else modally.
    int RunModal(QDialog* dialog);

    // ---- Plan pictures and printing (main_window_export.cpp)
    // The zoom a rendered plan gets: at most 3000 pixels a side when large, else 2000.
    double GetExportZoom(bool large) const;
    // The plan of the region (plan units; the whole drawing when null) at the zoom (-1:
    // GetExportZoom); null for a region without pixels.
    std::unique_ptr<QImage> RenderPlanImage(bool large, const CPlDRect* region, double zoom);
    // "Project: <title> (<width>x<height> <unit>), created: D.M.YYYY".
    CPlStringW ImageCaptionText(const QDate& today) const;
    // The caption line along the bottom edge, when ExpAddText is on.
    void StampImageCaption(QImage& image) const;
    // False when cancelled, without picture, or after a reported failure to write.
    [[nodiscard]] bool SaveAsImage1Click();
    void CopytoClipboard1Click();

    // ---- Language (main_window_localize.cpp)
    // Switches to the language file of the identifier (nothing changes for an unknown
    // one), then re-reads the window's texts and, unless mainWindowOnly, the forms'.
    void LocalizeApplication(int languageId, bool mainWindowOnly);
    void Relocalize();
    // Every control the texts of Relocalize name (its tables and its single rows).
    static std::vector<SPlControlRef> LocalizedControls();
    // The selected pages (numbered from 1) of the job, each on a printer page of its own;
    // false after a reported failure, which leaves no output file.
    [[nodiscard]] bool PrintVector(QPrinter& printer, const CPlPrintSizeCalculator& page,
                                   const std::function<bool(int)>& isPageSelected);
    // The bitmap method: the plan rendered as one picture, stretched onto one page at the
    // dialog calculator's origin and scale under the title, with the scale bar and the
    // notes below; false without a picture or after a reported failure.
    [[nodiscard]] bool PrintBitmap(TFormPrint& form);

    // ---- Print, e-mail and plug-ins (main_window_print.cpp)
    // The Print command: the dialog, then what its result asks for; the dialog's result.
    int Print1Click();
    // The print job of the dialog's choices after OK; false after a reported failure.
    [[nodiscard]] bool PrintFromDialog(TFormPrint& form);
    void SendasMail1Click();
    // The Plugins menu from the key store, hidden while it has no items.
    void BuildPluginMenu();
    void PluginMenuClick(int id);
    const std::vector<CPlPlugin>& Plugins() const { return m_plugins; }

    // ---- Web page, transport copy and the 3D setup (web_export_commands.cpp); each form
    // is made on first use and lives with the window.
    // "Web Page with 3D...": the dialog, and after OK the page, opened once written.
    void HTMLPagewith3D1Click();
    // "Collect for Output...": the dialog, which does the work.
    void PrepareProjectForTransport1Click();
    // The 3D setup beside the viewpoints editing mode, in the right dock.
    void Show3DSetup(bool show);
    // The folder picker of the export dialogs; empty when cancelled.
    CPlStringW ChooseOutputFolder(const CPlStringW& title, const CPlStringW& start);
    // The 3D setup's viewpoint list, when the window exists (-2 keeps its selection).
    void RefreshViewpointList(int selection);

    // ---- The viewer's messages (viewer_link_handlers.cpp)
    // Starts the endpoint the viewer talks to (from the start timer).
    void StartViewerLink();
    TPlViewerLink* ViewerLink() const { return m_viewerLink; }
    // 3 stores the viewer's token, 4 writes the scene again, 6 adds the viewpoint;
    // kPlViewerMessageTaken when taken, else 0.
    uint32_t HandleViewerMessage(const platform::SEndpointMessage& message);
    // The token of the running viewer, 0 for none.
    uint32_t ViewerWindow = 0;
    // The folder of the project last shown in the viewer.
    CPlStringW LastViewerProjectFolder;

    // ---- Explore in 3D (explore_3d_commands.cpp)
    void CreateExploreCommands();
    // Writes the scene of variant 0 (the own viewer) or of the other targets into the
    // private temporary folder; scenePath gets its path. False when the export failed.
    [[nodiscard]] bool WriteExploreScene(CPlStringW& scenePath, int variant);
    // F5: the scene to the target "Open3DViewMode" names: the own viewer reloads (8 for
    // the project of the last showing's folder, else 5) or is started; the in-window
    // view, an outside VRML program, the web browser and the desktop's opening follow
    // when it cannot be.
    void ToolButton3DDirectClick();
    // Ctrl+W: the viewpoints editing mode with the 3D setup.
    void Explorein3D1Click();
    // The editor closes: command 7 to a running viewer, which is forgotten; the link stops
    // listening and the editor waits a little for the viewers it started to end.
    void CloseViewer();
    // What Explore in 3D and help reach outside the window: a test replaces them. The
    // desktop's opening of a file or address (xdg-open when empty), and the argument
    // vector of the program the desktop opens the file's type with, given the address
    // (url) and the local path it is to open (the desktop entries when empty).
    std::function<void(const CPlStringW& target)> shellOpen;
    std::function<std::vector<std::string>(const CPlStringW& file, const std::string& url,
                                           const std::string& localPath)>
        associatedProgram;
    // startProcess, or the program started by its argument vector; true when it started.
    bool StartProgram(const std::vector<CPlStringW>& arguments);
    // StartProgram for the own viewer, which the editor's end waits for.
    bool StartViewer(const std::vector<CPlStringW>& arguments);
    void ShellOpenTarget(const CPlStringW& target);
    std::vector<std::string> AssociatedProgram(const CPlStringW& file, const std::string& url,
                                               const std::string& localPath);

    // ---- Help (help_commands.cpp)
    void CreateHelpCommands();
    // F1 in the main window: the help contents.
    void ViewHelpFile1Click();
    // Every help request of the program: command 1 (context in data), 2 (quit) or 3
    // (contents) opens the help page at the context's anchor; callHelp is always
    // cleared. True (handled).
    bool ApplicationEvents1Help(uint16_t command, int data, bool& callHelp);
    // A dialog's Help button: the page at the dialog's help context.
    void RequestHelp(int context);
    // The help context of one of the window's forms; -1 for another window.
    int HelpContextOf(const QWidget* form) const;
    // The open project's file was rewritten by another program: reload it, or watch on.
    void FileChangedOnDisk();
    // A horizontal wheel distance (positive: to the right) with the held keys and
    // buttons (0: none): the plan scrolls by a third of it unless the library list or
    // page chooser has the focus. False when the event is left to the widget.
    bool HorizontalWheel(int distance, int keyState);

    // ---- Autosave (autosave.cpp) and the update check (update_check.cpp)
    // Every 20 s: a modified project goes into the autosave file once "AutoSaveInterval"
    // minutes have passed since the last file action; it stays modified.
    void AutoSaveTimerTimer();
    // Once at start: offers a leftover autosave file; true when it was loaded.
    bool RecoverAutosave();
    // manual: the Help menu's command; else the start timer's check every few days. True
    // when the server answered with a version number.
    bool CheckForNewVersion(bool manual);
    void CheckforNewVersion1Click();
    QTimer& AutoSaveTimer() { return m_autoSaveTimer; }
    uint32_t TickCount() const;
    int DayNumber() const;
    // Opens a web address in the user's browser; a test replaces it.
    std::function<void(const CPlStringW&)> openWebAddress;

    // ---- Floor and room commands
    void GoUpOneFloor1Click();
    void GoDownOneFloor1Click();
    // fromContextMenu: the point is the right click that opened the menu.
    void RoomsintheProject1Click(bool fromContextMenu);
    void FollowtheLink1Click();
    void NewWindow1Click();

    // ---- Editing modes (main_window_modes.cpp)
    // The core entered or left a special editing mode: tool bars, menus and panels follow.
    void SwitchEditorMode(EPlEditorKind mode, bool entering, bool discarded);
    // The menus and items the mode switches off while it runs.
    static std::vector<SPlControlRef> ModeSwitchedControls(EPlEditorKind mode);
    // The wall editor's tool button of the state down, the others up.
    void SetWallEditorTool(int tool);
    int PopupWallEditorMenu();
    int PopupPolygonEditorMenu(bool noSegmentChoice, bool curved);
    // Set by the print dialog: after a stay on its print area frame, the frame's new area
    // (null when discarded), so that it takes the area and opens again.
    std::function<void(const CPlDRect* area)> printAreaEdited;
    void ToolButtonWallViewPartsClick();
    void ShowFloatingToolWindows(bool show);
    // Hides the docked alignment bars while the wall editor runs, and brings them back.
    void HideAlignBarsForMode(bool hide);
    void SaveViewState(SPlViewState& state) const;
    void RestoreViewState(const SPlViewState& state);
    // What a freshly placed object cannot do without.
    int CompleteNewObject(int index);
    // The one-item menu's "Select Image...": a picture from the texture library's
    // decorations for the object the item was offered for.
    void GenericMenuItem1Click();
    void BkgScanShow1Click();
    // The background image menu of the wall editor's tool bar; only while it is active.
    void BkgScanSelectImage1Click();
    void BkgScanSetSize1Click();
    void BkgScanRemove1Click();
    // The calibration window, not modal.
    void ShowScanCalibration();
    // The control point dialog, modal; after OK its values go to the wall editor. 0 after
    // OK, else the modal result minus one.
    int EditWallVertex(CPlPlanVertex& vertex, double height, const CPlStringA& unit);
    // The floor opening dialog, the same way.
    int EditFloorHole(CPlHoleInFloor& hole, const CPlStringA& unit);
    // The wall properties dialog; samples drawn in the colour.
    void EditWallProperties(CPlWall& wall, const CPlStringA& unit, uint32_t sampleColour);
    // The numerical wall editor on a copy of the project, copied back after OK; 0 after
    // OK, 1 otherwise.
    int EditWallsNumerically(CPlProject& project);
    // Replaces the modal showing of a dialog (a test fills it instead); exec when empty.
    std::function<int(QDialog*)> runDialog;
    // ---- Attachments and viewpoints (main_window_attachments.cpp)
    // "Add Attachment": in the attachments mode the chosen pictures are added in the
    // dialog's order; otherwise command 43.
    void ToolButtonAttachAddClick();
    // Replaces the picture open dialog (paths with "/"); the real dialog when empty.
    std::function<QStringList(const QString& title, const QString& folder)> chooseAttachmentFiles;
    // The viewpoint properties dialog; after OK the viewpoints mode takes the result.
    void EditViewpoint(CPlViewpoint& viewpoint);
    // The dock with the attachment list and the Remove button of the attachments mode.
    void CreateAttachmentView();
    void UpdateBackgroundImageCommands();
    void RemoveAllLabels1Click();
    void RemoveAllDimensionLines1Click();
    void DimensionAllWalls1Click();
    // The wall under the pointer where the plan's menu opened.
    void DimensionthisWall1Click();
    void AddLine1Click();
    void EditFromSide(int side);
    // "Edit Selection from Side..." (Ctrl+K): the side chooser, then the side view on the
    // chosen side; without a selection an error box instead.
    void EditSelectionfromSide1Click();
    // "Select the side" of the side view's tool bar: the chooser, then the other side.
    void ToolButtonSideSelectClick();
    // The recoloured backdrop pattern as large as the screen; none without its picture.
    void CreateBackTileBitmap();
    // The visual style's tool-bar colours (home_panel_look.cpp).
    void ApplyHomePanelLook();
    const QImage* BackTileBitmap() const { return m_backTile.isNull() ? nullptr : &m_backTile; }
    // The popup menus, for a test to look at before they show.
    QMenu* WallEditorPopup() const { return m_wallEditorPopup; }
    QMenu* GenericPopup() const { return m_genericPopup; }
    // Replaces showing a popup menu (a test looks at it instead); the real popup when empty.
    std::function<void(QMenu*)> showPopup;

    // ---- Local coordinates (local_coords_commands.cpp)
    // The menu item in the View menu and the tool button.
    void CreateLocalCoordsCommands();
    void CreateSettingsCommands();
    void CreateAutoSaveAndUpdateCommands();
    // Shows the local coordinates dialog; the buttons and the objects list follow.
    void LocalCoordinates1Click();
    // Local coordinates off, or on with the dialog (anything but OK turns them off again).
    void ToolButtonCoordClick();

    // ---- Whole-project dialogs (project_dialogs_commands.cpp)
    void CreateProjectDialogCommands();
    // Ctrl+Q: the project properties dialog and what its result asks for (the wall editor,
    // from which the dialog opens again, after kPlRoomFormEditWalls); the dialog's result.
    EPlRoomFormResult ProjectProperties1Click();
    // The wall editor entered from the project properties dialog was left.
    void WallEditorLeftForProjectDialog(bool discarded);
    int Transformations1Click();
    int MergeRooms1Click();

    // The window's controls of the lists (every one exists once the window is built:
    // start-up stops otherwise); null only while the window is being built.
    QAction* Action(EPlAction action) const { return m_controls.Get(action); }
    QMenu* Menu(EPlMenu menu) const { return m_controls.Get(menu); }
    QToolBar* ToolBar(EPlToolBar bar) const { return m_controls.Get(bar); }
    const CPlWindowControls& Controls() const { return m_controls; }
    // The menu items' keys from the core's command table (app/command_shortcuts.h), once
    // every control is made.
    void ApplyCommandShortcuts();
    // Enters a control made for the window into its table, under its enumerator's name.
    template <class E, class T> T* Register(E which, T* made)
    {
        m_controls.Add(which, made);
        return made;
    }
    bool ShiftKeyDown = false;
    // What the commands reach outside the window: a test replaces them.
    std::function<bool(const std::vector<CPlStringW>& arguments)> startProcess;
    std::function<void(int roomIndex)> showRoomManagerAt;

    CPlPlanView* PlanView() const { return m_planView; }
    CPlAppCore& Core() const { return *m_core; }
    const SPlCommandLine& CommandLine() const { return m_commandLine; }
    const SPlStartHooks& Hooks() const { return m_hooks; }
    QAction* RecentItem(int index) const { return m_recent[index]; }
    bool FirstRun() const { return FirstRunFlag; }
    // Set by the start timer once start-up is complete.
    bool StartUpFinished() const { return m_startUpFinished; }
    // The right dock's width chosen from the settings at start.
    int RightDockWidth() const { return m_rightDockWidth; }
    bool BenchmarkRan() const { return m_benchmarkRan; }

    CPlStringW FileArgument;
    bool FirstRunFlag = false;
    uint32_t LastFileActionTick = 0;
    bool ShowCaptions = true;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Files dropped from a file manager (main_window_messages.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

public:
    // ---- Shutdown
    // False when the window must stay open.
    bool FormCloseQuery();
    void FormClose();
    // The desktop session ends (SIGTERM): the program ends as Exit does but asks nothing;
    // a special mode is left without its changes, and the work not saved yet stays in the
    // autosave file, which the next start offers.
    void EndSession();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // No control had the keys when the window was last deactivated (or first shown).
    bool m_keysToPlanOnActivation = true;
    bool TellViewer(uint32_t command);
    void CreateMenus();
    void CreateEditMenus();
    void CreateEditingModeControls();
    void CreateLibraryCommands();
    void CreateLibraryPanel();
    void CreateFloorCommands();
    CPlStringW ChooseImageFile();
    void CreateExportCommands();
    void CreatePrintCommands();
    void CreateLayersWindow();
    void CreatePartsListWindow();
    void DockPartsListAtShow();
    void StorePartsListSettings();
    // Around special editing modes: docked it is disabled, floating hidden.
    void ShowPartsListForMode(bool show);
    // Moves the layers window into the library panel's dock or out to float.
    void DockLayersWindow(bool dock);
    void DockLayersWindowAtShow();
    void StoreLayersWindowSettings();
    // Around special editing modes: docked it is disabled, floating hidden.
    void ShowLayersWindowForMode(bool show);
    void ReportOutputFailure(const CPlStringW& target);
    void ShowPopupAtCursor(QMenu* menu);
    QAction* AddCommand(QMenu* menu, EPlAction name, const QString& text, std::function<void()> handler);
    QAction* AddGenericCommand(QWidget* owner, EPlAction name, const QString& text, int command);
    // The four tool bars, whole (tool_bars.cpp).
    void CreateToolBars();
    // A button carrying the command (0: a separator) with the command's text, hint and
    // picture; no handler: ToolButtonGenericClick.
    QAction* AddToolButton(QToolBar* bar, EPlAction name, int command, std::function<void()> handler);
    // The Group button's role and picture: ungrouping the one selected group, or grouping.
    void SetGroupButtonRole(bool ungroups);
    // The tool bars sized for the screen, and the greyed pictures of their disabled buttons.
    void ScaleToolBarsForDpi();
    bool MakeDisabledToolImages();
    QIcon ShownToolIcon(QToolBar* bar, const QIcon& icon) const;
    // The View, Objects, Project and Help menus' items of the plan's display and objects.
    void CreateViewAndObjectCommands();
    void PlanMouseInput(int kind, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y,
                        bool doubleClick);
    // Hands the keys to the plan: no control of the window keeps the focus (a focused
    // scroll box would take them and pass them on to nobody).
    void ClearActiveControl();
    void RunDrawingBenchmark();
    void OpenFirstFile();
    void FormShow();
    void StartTimerTimer();
    // The save question of New and Open: false when the command must stop.
    bool AskToSaveChanges();
    // title: the save dialog's for this showing (its usual one when empty).
    CPlStringW ChooseFile(bool save, const CPlStringW& folder, const CPlStringW& name,
                          const CPlStringW& title = CPlStringW());
    // The autosave file goes when its project is saved or replaced.
    void DeleteAutoSaveFile();

    SPlStartHooks m_hooks;
    CPlWindowControls m_controls;
    SPlCommandLine m_commandLine;
    std::unique_ptr<CPlAppHelperVCL> m_helper;
    CPlAppCore* m_core = nullptr;
    CPlPlanView* m_planView = nullptr;
    CPlStringW m_statusText;
    QAction* m_recent[4] = {};
    QAction* m_saveAction = nullptr;
    CPlStatusPanel* m_statusPanel = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_emptyPlaceMenu = nullptr;
    QMenu* m_objectMenu = nullptr;
    MIRVALE_WINDOW_FORMS(MIRVALE_WINDOW_FORM_MEMBER)
    // What the right dock held before the 3D set-up took it, given back afterwards.
    QPointer<QWidget> m_rightDockHeld;
    bool m_rightDockHeldVisible = false;
    std::vector<CPlPlugin> m_plugins;
    bool m_partsListHiddenForMode = false;
    bool m_layersHiddenForMode = false;
    QMenu* m_addObjectMenu = nullptr;
    QDockWidget* m_libDock = nullptr;
    QDockWidget* m_attachmentDock = nullptr;
    bool m_groupButtonUngroups = false;
    QTimer m_startTimer;
    // The close keeps the autosave file (the session ended with the work unsaved).
    bool m_keepAutoSave = false;
    QTimer m_autoSaveTimer;
    bool m_shown = false;
    bool m_startUpFinished = false;
    bool m_benchmarkRan = false;
    bool m_disabledToolImages = false;
    int m_rightDockWidth = 0;
    QMenu* m_wallEditorPopup = nullptr;
    QMenu* m_polygonEditorPopup = nullptr;
    QMenu* m_genericPopup = nullptr;
    QImage m_backTile;
    SPlViewState m_sideViewState;
    TPlViewerLink* m_viewerLink = nullptr;
    // The core's file-change monitor reports here from its worker thread.
    struct SPlFileChangeReceiver final : IPlFileChangeTarget {
        TForm1* window = nullptr;
        void PostFileChange(unsigned message) override;
    };
    SPlFileChangeReceiver m_fileChangeReceiver;
    void WatchProjectFile();
    void StopWatchingProjectFile();
};

#include "app/main_window.h"
#include "core/command_ids.h"
#include "drawing/qt_text.h"
#include "output/parts_list_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenuBar>
#include <QShowEvent>
#include <QStatusBar>
#include <unistd.h>

#include "app/align_dock.h"
#include "app/align_form.h"
#include "app/app_helper_vcl.h"
#include "app/view_3d_form.h"
#include "app/library_panel.h"
#include "app/new_project_wizard.h"
#include "app/plan_view.h"
#include "app/program_version.h"
#include "app/status_bar.h"
#include "app/window_helpers.h"
#include "core/application_core.h"
#include "dialogs/length_entry.h"
#include "drawing/drawing_speed.h"
#include "drawing/side_symbols.h"
#include "editors/attachment_editor.h"
#include "editors/editor_installation.h"
#include "editors/polygon_editor.h"
#include "editors/side_editor.h"
#include "editors/viewpoints_editor.h"
#include "editors/page_layout_editor.h"
#include "editors/wall_editor.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"
#include "foundation/program_folders.h"

bool IsProjectExtension(const CPlStringW& path)
{
    const CPlStringW extension = path.ExtractExtension().Upper();
    return extension == u".KDT" || extension == u".MVP" || extension == u".MVO";
}

namespace {

bool IsReadable(const CPlStringW& path)
{
    return ::access(QFile::encodeName(QtText(path)).constData(), R_OK) == 0;
}

CPlStringW SlashesToBackslashes(CPlStringW path)
{
    for (char16_t& c : path) {
        if (c == u'/')
            c = u'\\';
    }
    return path;
}

// The size of the window as designed, before the settings or the screen change it.
constexpr int kDesignClientWidth = 770;
constexpr int kDesignClientHeight = 831;

}  // namespace

TForm1::TForm1(const QStringList& arguments, SPlStartHooks hooks) : m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("Form1"));
    m_helper = std::make_unique<CPlAppHelperVCL>(*this);
    SetAppHelperCallback(m_helper.get());

    std::vector<CPlStringW> args;
    for (const QString& argument : arguments)
        args.push_back(PlText(argument));
    m_commandLine = ParseCommandLine(args, GetProgramFolder(), PlText(QDir::currentPath()));
    FileArgument = m_commandLine.fileArgument;
    if (m_commandLine.programFolder != GetProgramFolder())
        SetProgramFolder(m_commandLine.programFolder);
    if (m_commandLine.log)
        OpenLogFile(GetUserDataFolder() + kPlLogFileName);
    LogProgramVersion();
    LogWindowsVersion();
    LogPrintf("Init - after GDI+ init\n");
    // Before anything can draw an object from a side.
    BuildSideSymbolIndex();

    InstallEditors();
    m_core = CPlAppCore::Instance();
    m_core->m_programFolder = GetProgramFolder();
    LogPrintf("Init - after AppCore create\n");
    LogPrintf("Init - after SideEdit create\n");

    CPlLocalize::GetInstance()->Init(GetProgramFolder() + u"Language");
    LogPrintf("Init - after CPlLocalize init\n");
    CPlOptions& options = *CPlOptions::GetInstance();
    options.Load();
    LogPrintf("Init - after loading options\n");
    FirstRunFlag = options.Language == 1;
    if (!FirstRunFlag)
        CPlLocalize::GetInstance()->SetLanguageById(options.Language);
    LogPrintf("Init - after selecting language 0x%x\n", options.Language);

    m_planView = new CPlPlanView(*m_core, this);
    setCentralWidget(m_planView);
    m_planView->zoomChanged = [this] { RepaintStatusBar(); };
    m_planView->fitWindow = [this] {
        if (CPlOptions::GetInstance()->Autosize)
            AutoSizeWindow();
    };
    m_planView->mouseInput = [this](CPlPlanView::EMouseKind kind, Qt::MouseButton button,
                                    Qt::KeyboardModifiers modifiers, double x, double y, bool doubleClick) {
        PlanMouseInput(static_cast<int>(kind), button, modifiers, x, y, doubleClick);
    };
    m_statusPanel = new CPlStatusPanel(this);
    m_statusPanel->composeTexts = [this](CPlStringW& left, CPlStringW& right) {
        return ComposeStatusTexts(left, right);
    };
    m_statusPanel->windowMaximized = [this] { return isMaximized(); };
    statusBar()->addWidget(m_statusPanel, 1);
    CreateMenus();
    CreateToolBars();
    CreateEditMenus();
    CreateLibraryCommands();
    CreateLibraryPanel();
    CreateFloorCommands();
    CreateExportCommands();
    CreateLayersWindow();
    CreatePartsListWindow();
    CreateEditingModeControls();
    CreateLocalCoordsCommands();
    CreateProjectDialogCommands();
    CreateSettingsCommands();
    CreateAutoSaveAndUpdateCommands();
    CreateHelpCommands();
    CreateExploreCommands();
    CreateViewAndObjectCommands();
    // Every control of the lists exists now; a missing one is a fault of the program, not
    // of the user's files, in every build.
    if (const std::vector<std::string> missing = m_controls.Missing(); !missing.empty())
        qFatal("The main window has no control named %s", missing.front().c_str());
    ApplyCommandShortcuts();
    RefreshRecentFilesMenu();
    CleanUpTempFolders();
    ApplyHomePanelLook();

    resize(kDesignClientWidth, kDesignClientHeight);
    if (options.MainWndWidth > 0 && options.MainWndHeight > 0)
        setGeometry(options.MainWndLeft, options.MainWndTop, options.MainWndWidth, options.MainWndHeight);
    FitFormToWorkArea(this);
    if (options.MainWndMax)
        setWindowState(windowState() | Qt::WindowMaximized);
    m_rightDockWidth = RightDockWidthFor(options.RightDockWidth);
    // Also for a shown panel: its tool button and menu item start down.
    ShowLibraryPanel(options.ShowLibTab);
    LogPrintf("Init - after showing library tab\n");
    SetDpiScaleFactor(FormScaleFactor());
    ScaleToolBarsForDpi();
    if (!MakeDisabledToolImages())
        LogPrintf("Init - failed to create disabled images\n");

    RunDrawingBenchmark();
    CreateBackTileBitmap();
    m_core->LoadObjectLibrary();
    m_libPanel->InitObjectLibrary();
    LogPrintf("Init - after init object library\n");
    ApplyLibraryPanelWidth();
    m_core->ResetProject();
    LogPrintf("Init - after creating temp default plan\n");
    WatchProjectFile();
    setAcceptDrops(true);
    qApp->installEventFilter(this);
    if (!RecoverAutosave())
        OpenFirstFile();
    Action(EPlAction::ToolButtonCoord)->setChecked(m_core->m_project.UserCoord);
    m_core->UpdateZoom();
    LogPrintf("Init - after rebuilding room\n");
    UpdateWindowTitle();
    RepaintStatusBar();
    LastFileActionTick = m_helper->GetTickCount();
    m_core->m_started = true;
    RefreshLayersMenu(false);
    UpdateFloorControls();
    // The undo and selection commands follow their states from the start: nothing to undo
    // yet, nothing selected.
    UpdateUndoCommands();
    UpdateSelectionCommands();

    m_startTimer.setSingleShot(true);
    m_startTimer.setInterval(100);
    QObject::connect(&m_startTimer, &QTimer::timeout, this, [this] { StartTimerTimer(); });
}

TForm1::~TForm1()
{
    m_core->m_started = false;
    if (m_partsList != nullptr) {
        m_partsList->shownChanged = nullptr;
        m_partsList->updateRightDockPanel = nullptr;
        m_partsList.reset();
    }
    StopWatchingProjectFile();
    SetAppHelperCallback(nullptr);
}

void TForm1::CreateMenus()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int mainMenu = texts.FindSection("MainMenu");
    QMenu* project = menuBar()->addMenu(QtText(texts.GetText(mainMenu, 1, u"&Project")));
    Register(EPlMenu::Project1, project);
    QAction* action = project->addAction(QStringLiteral("&New..."), this, [this] { ProjectNew1Click(); });
    Register(EPlAction::ProjectNew1, action);
    action = project->addAction(QStringLiteral("&Open..."), this, [this] { ProjectOpen1Click(); });
    Register(EPlAction::ProjectOpen1, action);
    // As menu commands the saves have told the user of a failure; nothing else follows.
    m_saveAction = project->addAction(QStringLiteral("&Save"), this, [this] { static_cast<void>(SaveProject()); });
    Register(EPlAction::ProjectSave1, m_saveAction);
    action = project->addAction(QStringLiteral("Save &As..."), this, [this] { static_cast<void>(SaveProjectAs()); });
    Register(EPlAction::ProjectSaveAs1, action);
    project->addSeparator();
    for (int i = 0; i < 4; ++i) {
        // The first item's design caption; RefreshRecentFilesMenu gives the shown one.
        const QString caption = i == 0 ? QStringLiteral("Recent file") : QString();
        m_recent[i] = project->addAction(caption, this, [this, i] { Recent1Click(i + 1); });
        Register(static_cast<EPlAction>(static_cast<int>(EPlAction::Recent1) + i), m_recent[i]);
    }
    project->addSeparator();
    action = project->addAction(QStringLiteral("E&xit"), this, [this] { close(); });
    Register(EPlAction::Exit1, action);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    Register(EPlMenu::View1, view);
    // The keys in the captions are the plan's own (TForm1::FormKeyPress), no menu shortcuts.
    action = view->addAction(QStringLiteral("Zoom &In (+)"), this, [this] { m_planView->ZoomIn(); });
    Register(EPlAction::ZoomIn1, action);
    action = view->addAction(QStringLiteral("Zoom &Out (-)"), this, [this] { m_planView->ZoomOut(); });
    Register(EPlAction::ZoomOut1, action);
    action = view->addAction(QStringLiteral("Zoom &100% (/)"), this, [this] { m_planView->Zoom100(); });
    Register(EPlAction::Zoom1001, action);
    action = view->addAction(QStringLiteral("Best &Fit (*)"), this, [this] { m_planView->BestFit(); });
    Register(EPlAction::BestFit1, action);
}

void TForm1::RunDrawingBenchmark()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    if (!ShouldRunDrawingBenchmark(options.LastVersion))
        return;
    const int speed = m_hooks.measureDrawingSpeed ? m_hooks.measureDrawingSpeed() : MeasureGdiPlusSpeed();
    m_benchmarkRan = true;
    options.AntiAliasing = AntiAliasingAfterBenchmark(options.AntiAliasing, speed);
    LogPrintf("Init - EllipsesBenchmark %d\n", speed);
}

void TForm1::OpenFirstFile()
{
    const CPlOptions& options = *CPlOptions::GetInstance();
    SPlFirstFileInputs inputs;
    inputs.autoOpenLastProject = options.AutoOpenLastProject;
    inputs.recent0 = options.Recent[0];
    inputs.fileArgument = FileArgument;
    inputs.installer = m_commandLine.installer;
    inputs.firstRun = FirstRunFlag;
    if (FirstRunFlag)
        inputs.userDataFolder = GetUserDataFolder();
    const CPlStringW path =
        ChooseFirstFile(inputs, [this](const CPlStringW& file) { return m_helper->FileExists(file); });
    if (path.IsEmpty())
        return;
    LogPrintf("Init - before opening recent file %s\n", m_helper->WideToNarrow(path).c_str());
    // A file that cannot be opened was reported; the editor starts on the empty plan.
    static_cast<void>(OpenProjectFile(path, true));
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    LogPrintf("FormShow - start\n");
    if (const int language = CPlLocalize::GetInstance()->GetLanguageId(); !FirstRunFlag && language > 1) {
        LocalizeApplication(language, true);
        LogPrintf("FormShow - after localizing application\n");
    }
    const CPlOptions& options = *CPlOptions::GetInstance();
    // The palette the user left open comes back.
    if (options.ShowAlignPalette && (!options.AlignPaletteDock || options.ShowLibTab) && !m_alignForm->isVisible())
        ShowAlignment1Click();
    LogPrintf("FormShow - after show alignment palette\n");
    DockLayersWindowAtShow();
    LogPrintf("FormShow - after left docker update\n");
    DockPartsListAtShow();
    LogPrintf("FormShow - after right docker update\n");
    ShowOpenedLayers();
    LogPrintf("FormShow - after ObjectListing1Click\n");
    UpdateCartButton();
    LogPrintf("FormShow - after HasManufacturerItems\n");
    // Painted once the window has taken its size, which follows the plan's.
    m_planView->RepaintPlanLater();
    if (options.Autosize)
        AutoSizeWindow();
    m_startTimer.start();
}

void TForm1::StartTimerTimer()
{
    m_startTimer.stop();
    LogPrintf("StartTimer - after subclassing\n");
    const CPlOptions& options = *CPlOptions::GetInstance();
    // A project whose stored zoom was refused opens fitted to the window in any case.
    if ((isMaximized() && options.OpenInBestFit) || m_core->m_project.ZoomRefused) {
        m_planView->BestFit();
        LogPrintf("StartTimer - after redrawing\n");
    } else if (isMaximized() && options.Autosize) {
        AutoSizeWindow();
        LogPrintf("StartTimer - after redrawing\n");
    }
    StartViewerLink();
    if (QWidget* focused = focusWidget(); focused != nullptr && focused != m_planView->viewport())
        focused->clearFocus();
    BuildAddObjectMenu();
    if (const int language = CPlLocalize::GetInstance()->GetLanguageId(); language > 1)
        LocalizeApplication(language, false);
    LogPrintf("StartTimer - after localizing application\n");
    AskLanguageAtStart();
    m_helper->CloseStartupSplash();
    // An object file named on the command line was opened as the project; asked only now
    // that the window shows, and only while that file is still the project.
    if (!FileArgument.IsEmpty() && FileArgument == m_core->m_projectFileName && IsObjectFileName(FileArgument))
        OfferObjectFileToUserLibrary(FileArgument);
    if (CPlOptions::GetInstance()->LastVersion < kPlProgramVersionNumber)
        CPlOptions::GetInstance()->AutoCheckNewVersionLast = 0;
    CheckForNewVersion(false);
    LastFileActionTick = m_helper->GetTickCount();
    m_startUpFinished = true;
}

// ---- Project files

bool TForm1::AskToSaveChanges()
{
    if (!m_core->m_project.IsModified())
        return true;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int answer = m_helper->ShowMessageBox(
        texts.GetMessageText(5, u"The project was changed but it is not saved in the file.\nDo you want to save it?"),
        texts.GetMessageText(33, u"Warning"), kPlMsgIconQuestion | kPlMsgYesNoCancel, nullptr);
    if (answer == kPlMsgResultYes)
        return SaveProject();
    return answer == kPlMsgResultNo;
}

CPlStringW TForm1::ChooseFile(bool save, const CPlStringW& folder, const CPlStringW& name, const CPlStringW& title)
{
    if (m_hooks.chooseFile)
        return m_hooks.chooseFile(save, folder, name).BackslashesToSlashes();
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const QString filterName = QtText(texts.GetMessageText(18, u"Mirvale projects"));
    QString chosen;
    if (save) {
        QFileDialog dialog(this, QtText(title.IsEmpty() ? texts.GetMessageText(22, u"Save room into the file") : title),
                           QtText(folder), filterName + QStringLiteral(" (*.mvp)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("mvp"));
        dialog.selectFile(QtText(name));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    } else {
        chosen = QFileDialog::getOpenFileName(this, QtText(texts.GetMessageText(21, u"Open saved room")),
                                              QtText(folder), filterName + QStringLiteral(" (*.mvp *.kdt)"));
    }
    return PlText(chosen).BackslashesToSlashes();
}

void TForm1::DeleteAutoSaveFile()
{
    const CPlStringW autoSave = GetAutoSaveFileName();
    if (!autoSave.IsEmpty() && m_helper->FileExists(autoSave))
        m_helper->DeleteFile(autoSave);
}

bool TForm1::OpenProjectFile(const CPlStringW& given, bool atStart)
{
    return OpenProjectFileFor(given, atStart) == EOpenOutcome::Opened;
}

TForm1::EOpenOutcome TForm1::OpenProjectFileFor(const CPlStringW& given, bool atStart)
{
    CPlStringW path = given.BackslashesToSlashes();
    // A file of another kind is never read, but the user who named it is told why.
    if (!path.IsEmpty() && !IsProjectExtension(path))
        return RefuseUnopenedFile(path);
    if (!AskToSaveChanges())
        return EOpenOutcome::Stopped;
    if (path.IsEmpty()) {
        path = ChooseFile(false, CPlOptions::GetInstance()->LastOpenFolder, CPlStringW());
        if (path.IsEmpty())
            return EOpenOutcome::Stopped;
        if (!IsProjectExtension(path))
            return RefuseUnopenedFile(path);
    }
    if (!IsReadable(path))
        return RefuseUnopenedFile(path);
    if (!m_core->OpenProject(path, atStart))
        return EOpenOutcome::Unreadable;
    // At start-up the window is not shown yet: its start-up asks and shows these itself.
    if (!atStart) {
        RefreshRecentFilesMenu();
        Action(EPlAction::ToolButtonCoord)->setChecked(m_core->m_project.UserCoord);
        if (IsObjectFileName(path))
            OfferObjectFileToUserLibrary(path);
    }
    LastFileActionTick = m_helper->GetTickCount();
    if (!atStart)
        ShowOpenedLayers();
    return EOpenOutcome::Opened;
}

TForm1::EOpenOutcome TForm1::RefuseUnopenedFile(const CPlStringW& path)
{
    m_helper->CloseStartupSplash();
    if (IsReadable(path)) {
        SPlLoadFailure failure;
        failure.fault = EPlLoadFault::NoProject;
        m_core->ReportLoadFailure(failure, path);
        return EOpenOutcome::Unreadable;
    }
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    m_helper->ShowMessageBox(
        texts.GetMessageText(27, u"The file doesn't exist or you don't have the permission to read it.") + u"\n"
            + SlashesToBackslashes(path),
        texts.GetMessageText(28, u"Cannot open file"), kPlMsgIconError, nullptr);
    return EOpenOutcome::Unreadable;
}

bool TForm1::SaveProject()
{
    if (m_core->m_projectFileName.IsEmpty())
        return SaveProjectAs();
    // The failure's box asks to try another file or folder: the Save As dialog follows
    // it, so that a project whose file or folder is read-only can still be saved.
    if (!m_core->SaveProject())
        return SaveProjectAs();
    DeleteAutoSaveFile();
    LastFileActionTick = m_helper->GetTickCount();
    return true;
}

bool TForm1::SaveProjectAs()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    const CPlStringW path = ChooseFile(true, options.LastOpenFolder, m_core->m_projectFileName.ExtractFileName());
    if (path.IsEmpty())
        return false;
    // The project keeps its old path and folder unless the new file was written.
    const CPlStringW previous = m_core->m_projectFileName;
    m_core->m_projectFileName = path;
    if (!m_core->SaveProject()) {
        m_core->m_projectFileName = previous;
        UpdateWindowTitle();
        return false;
    }
    options.LastOpenFolder = path.ExtractFolder();
    DeleteAutoSaveFile();
    LastFileActionTick = m_helper->GetTickCount();
    UpdateWindowTitle();
    return true;
}

bool TForm1::CreateNewProject()
{
    m_core->m_project.DeleteTempFolder();
    m_core->ResetProject();
    m_core->DeselectAll(false);
    RefreshPartsList();
    m_core->RemoveBackgroundPicture();
    m_core->UpdateZoom();
    // The home panel's colour picker edits nothing of the new project yet.
    m_core->ShowSelectionInfo(0, -1);
    return true;
}

void TForm1::ProjectNew1Click()
{
    if (!AskToSaveChanges())
        return;
    int wizardKind = 0;
    if (CPlOptions::GetInstance()->NewProjectsWithWizard) {
        wizardKind = RunNewProjectWizard();
        if (wizardKind < 0)
            return;
    } else if (CreateNewProject()) {
        ProjectProperties1Click();
    } else {
        return;
    }
    if (m_core->m_undoManager)
        m_core->m_undoManager->Reset(nullptr);
    m_core->m_undoArmed = true;
    m_core->m_zoom = m_core->m_project.BaseZoom;
    m_core->m_projectFileName.clear();
    // Every control that shows the project shows the new one.
    Action(EPlAction::ToolButtonCoord)->setChecked(m_core->m_project.UserCoord);
    RefreshLayersMenu(true);
    UpdateFloorControls();
    UpdateUndoCommands();
    DeleteAutoSaveFile();
    LastFileActionTick = m_helper->GetTickCount();
    RefreshPartsList();
    m_planView->BestFit();
    UpdateWindowTitle();
    if (wizardKind & kPlWizardOpenWallEditor)
        StartWallsOfNewProject();
}

void TForm1::ProjectOpen1Click()
{
    // A cancelled or failed open leaves the project, and so its autosave file, as it was.
    if (OpenProjectFile(CPlStringW(), false))
        DeleteAutoSaveFile();
}

void TForm1::Recent1Click(int tag)
{
    if (tag < 1 || tag > 4)
        return;
    CPlStringW* recent = CPlOptions::GetInstance()->Recent;
    const CPlStringW path = recent[tag - 1];
    if (path.IsEmpty())
        return;
    const EOpenOutcome outcome = OpenProjectFileFor(path, false);
    if (outcome == EOpenOutcome::Opened)
        DeleteAutoSaveFile();
    // Only a file that cannot be opened leaves the list; a stopped open keeps it.
    if (outcome != EOpenOutcome::Unreadable)
        return;
    for (int i = tag - 1; i < 3; ++i)
        recent[i] = recent[i + 1];
    recent[3].clear();
    RefreshRecentFilesMenu();
}

void TForm1::RefreshRecentFilesMenu()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const CPlOptions& options = *CPlOptions::GetInstance();
    m_recent[0]->setText(QtText(texts.GetText(texts.FindSection("MainMenu"), 21, u"Recent File")));
    for (int n = 0; n < 4; ++n) {
        const CPlStringW& path = options.Recent[n];
        if (path.IsEmpty()) {
            m_recent[n]->setEnabled(false);
            m_recent[n]->setVisible(n == 0);
            continue;
        }
        m_recent[n]->setText(QStringLiteral("&%1  %2").arg(n + 1).arg(QtText(path.ExtractFileName())));
        m_recent[n]->setVisible(true);
        m_recent[n]->setEnabled(true);
    }
}

// ---- Window refreshes

void TForm1::UpdateWindowTitle()
{
    // No application display name: Qt would append it to a caption that already names the
    // program. The short title is the progress window's.
    CPlStringW shortTitle;
    setWindowTitle(QtText(m_core->GetWindowCaption(shortTitle)));
    // A special mode decides on Save itself while it runs.
    if (m_saveAction != nullptr && m_core->ActiveEditor() == nullptr) {
        const bool save = m_core->m_project.IsModified() || m_core->m_projectFileName.IsEmpty();
        m_saveAction->setEnabled(save);
        Action(EPlAction::ToolButtonSave)->setEnabled(save);
    }
}

void TForm1::RepaintPlan()
{
    m_planView->RepaintPlan();
}

void TForm1::RepaintStatusBar()
{
    m_statusPanel->repaint();
}

bool TForm1::ComposeStatusTexts(CPlStringW& left, CPlStringW& right)
{
    if (m_core->m_closing)
        return false;
    left = ComposeStatusLeftText(*m_core, m_statusText, CurrentHandleDrag(*m_core));
    const QPointF at = m_planView->PaintBoxPos(m_planView->viewport()->mapFromGlobal(QCursor::pos()));
    right = ComposeStatusRightText(*m_core, at.x(), at.y());
    return true;
}

void TForm1::SetStatusText(const CPlStringW& text)
{
    m_statusText = text;
    RepaintStatusBar();
}

void TForm1::UpdatePlanView(bool bestFit, bool windowFit)
{
    m_core->RebuildFloorPlan();
    if (bestFit) {
        m_planView->BestFit();
        return;
    }
    m_core->UpdateZoom();
    RepaintStatusBar();
    RepaintPlan();
    if (windowFit && CPlOptions::GetInstance()->Autosize)
        AutoSizeWindow();
}

void TForm1::UpdateUndoCommands()
{
    IPlSpecialEditor* editor = m_core->ActiveEditor();
    const bool canUndo =
        editor != nullptr ? editor->CanUndo() : m_core->m_undoManager != nullptr && m_core->m_undoManager->CanUndo();
    const bool canRedo =
        editor != nullptr ? editor->CanRedo() : m_core->m_undoManager != nullptr && m_core->m_undoManager->CanRedo();
    // The menu's, the main tool bar's and every mode's tool bar's buttons alike.
    for (QAction* action : findChildren<QAction*>()) {
        const int command = action->data().toInt();
        if (command == kPlCmdUndo && action->objectName().contains(QLatin1String("Undo")))
            action->setEnabled(canUndo);
        else if (command == kPlCmdRedo && action->objectName().contains(QLatin1String("Redo")))
            action->setEnabled(canRedo);
    }
    UpdateWindowTitle();
}

// ---- Shutdown

void TForm1::EndSession()
{
    if (m_core->m_closing)
        return;
    LogPrintf("AppEnd - the session ends\n");
    if (m_core->ActiveEditor() != nullptr)
        m_core->LeaveSpecialEditor(true);
    if (m_core->m_project.IsModified()) {
        if (const CPlStringW path = GetAutoSaveFileName(); !path.IsEmpty()) {
            if (!m_core->m_project.Save(path, true))
                LogPrintf("AppEnd - writing %s failed\n", m_helper->WideToNarrow(path).c_str());
        }
    }
    m_keepAutoSave = true;
    FormClose();
    // Also out of a dialog the user has open.
    QApplication::exit(0);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Once the close has run, a further close event changes nothing.
    if (m_core->m_closing) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TForm1::FormCloseQuery()
{
    // A special mode asks its own question when it discards; the user closes again after.
    if (m_core->ActiveEditor() != nullptr) {
        m_core->ExecuteCommand(kPlCmdDiscardChangesAndClose);
        return false;
    }
    return AskToSaveChanges();
}

void TForm1::FormClose()
{
    if (m_core->m_closing)
        return;
    LogPrintf("AppEnd - FormClose started\n");
    m_startTimer.stop();
    CloseViewer();
    m_core->Shutdown();
    // A regular close leaves no autosave file, so the next start offers nothing.
    if (!m_keepAutoSave)
        DeleteAutoSaveFile();
    CPlOptions& options = *CPlOptions::GetInstance();
    options.LastVersion = kPlProgramVersionNumber;
    options.Language = CPlLocalize::GetInstance()->GetLanguageId();
    options.MainWndMax = isMaximized();
    // The normal bounds stay from before while maximised or minimised, for un-maximising.
    if (!isMaximized() && !isMinimized()) {
        const QRect bounds = geometry();
        options.MainWndLeft = bounds.left();
        options.MainWndTop = bounds.top();
        options.MainWndWidth = bounds.width();
        options.MainWndHeight = bounds.height();
    }
    options.AlignPaletteX = m_alignForm->x();
    options.AlignPaletteY = m_alignForm->y();
    options.ShowAlignPalette = m_alignForm->isVisible() || m_libPanel->AlignDock->IsShown();
    StoreLayersWindowSettings();
    StorePartsListSettings();
    if (m_3DViewForm != nullptr)
        options.View3DFormOptions = m_3DViewForm->SaveWindowState();
    if (const std::optional<QPoint> place = CalculatorPlace()) {
        options.FeetConvX = place->x();
        options.FeetConvY = place->y();
    }
    StoreLibraryPanelWidth();
    StoreRightDockWidth();
    options.Save();
    LogPrintf("AppEnd - FormClose finished\n");
}

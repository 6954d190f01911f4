// The viewer's main window: the 3D view over a bottom panel of buttons,
// the life of the loaded scene (command line, waiting picture, loading and
// reloading), the viewpoint list with its popup, the navigation modes and
// mouse look, the settings kept in the user's key, the messages with the
// plan editor, the settings menu, screenshots, language texts and the
// small windows.
#pragma once

#include "platform/key_store.h"
#include "viewer/app/pl_viewpoint.h"
#include "viewer/app/viewer_command_line.h"
#include "viewer/app/viewer_link.h"
#include "viewer/app/viewer_settings.h"
#include "viewer/app/viewer_texts.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QMenu;
class QAction;
class QDialog;
class QTimer;
class QToolButton;
class TZidariWindow;
class TZidariImageControl;
class TWalkCamera;
class TMessageBoxes;
class TVrmlConsole;
class TProgressForm;
class QFileDialog;

class TMain : public QWidget {
public:
    TMain(const std::vector<std::string>& parameters, platform::KeyStore store);
    ~TMain() override;

    // --- controls
    TZidariWindow* Browser = nullptr;
    QWidget* BrowserWidget = nullptr;
    QWidget* PanelBottom = nullptr;
    QToolButton *BtnNavWalk = nullptr, *BtnNavFly = nullptr, *BtnNavExamine = nullptr;
    QToolButton *BtnViewpointPrev = nullptr, *BtnViewpointSelect = nullptr, *BtnViewpointNext = nullptr,
                *BtnViewpointVisitAll = nullptr;
    QToolButton *BtnCapture = nullptr, *BtnDoMovie = nullptr, *BtnReload = nullptr;
    QToolButton *BtnSettings = nullptr, *BtnHelp = nullptr;
    QLabel* ImgWaiter = nullptr;
    QMenu* PopupViewpoints = nullptr;
    QAction* MenuViewpointSep = nullptr;
    QAction* MenuViewpointAdd = nullptr;
    QTimer* StartTimer = nullptr;
    QMenu* PopupSettings = nullptr;
    QAction *MenuPauseMovieViewpoints = nullptr, *MenuSoftShadows = nullptr, *MenuAntiAliasing = nullptr,
            *MenuWalkEffect = nullptr, *MenuMouseLook = nullptr, *MenuLimitFPS = nullptr, *MenuShowLog = nullptr,
            *MenuOpenGLInfo = nullptr;
    std::unique_ptr<TVrmlConsole> Console;
    // The engine's errors, warnings and information as boxes while the window lives.
    std::unique_ptr<TMessageBoxes> MessageBoxes;
    TViewerLink* Link = nullptr;

    // --- state
    bool FirstShow = true;
    std::string SceneURL;
    std::vector<TPlViewpoint> Viewpoints;
    std::int32_t CurrentViewpoint = 0;
    std::uint64_t EditorWindow = 0;
    std::string LanguageFile;
    bool StdViewsAtEnd = true;
    TViewerSettings Settings;
    bool TourRunning = false;
    TZidariImageControl* CrosshairControl = nullptr;
    TVector3Single SavedPosition{-256, 0, 0}, SavedDirection{0, 0, -1}, SavedUp{0, 1, 0}, SavedGravityUp{0, 1, 0};

    // How a failed load is told (a message box unless replaced).
    std::function<void(const std::string& message)> ShowError;
    // The name of a new viewpoint; false when cancelled (a dialog unless replaced).
    std::function<bool(std::string& name)> AskViewpointName;
    // The screenshot dialog's answer: the file name and the file type (1 JPEG, 2 PNG,
    // 3 BMP); false when cancelled (a file dialog unless replaced).
    std::function<bool(std::string& name, int& filterIndex)> AskImageFile;
    // Screen-space ambient occlusion of the scene manager (the soft shadows): whether
    // it can run, and switching it.
    std::function<bool()> AmbientOcclusionAvailable;
    std::function<void(bool on)> SetAmbientOcclusion;
    // Shows a modal window and gives its result (exec unless replaced).
    std::function<int(QDialog& dialog)> RunModal;

    // --- language texts
    TViewerTexts Texts;
    TViewerCaptions Captions;
    // Where the "Language" folder is (the program's data folder unless replaced).
    std::string DataFolder;
    // The language file named on the command line, in the data folder.
    void OpenLanguageFile();
    void LoadLanguage();
    std::string GetText(std::string_view section, int item, const std::string& def) const;

    // --- the plan editor
    void HandleEditorCommand(TViewerCommand command);
    // The editor that started this viewer has gone: the viewer closes, with any box it shows.
    void CloseWithoutEditor();
    // A tour or movie loop runs: the editor's commands wait until EndLongOperation.
    void BeginLongOperation();
    void EndLongOperation();
    bool LongOperationRunning() const { return m_longOperation; }

    // --- settings menu, screenshots, small windows
    void BtnSettingsClick();
    void MenuSoftShadowsClick();
    void MenuAntiAliasingClick();
    void UpdateRenderMenus();
    void MenuShowLogClick();
    void ShowOpenGLInformation();
    // The renderer's OpenGL information of the view's context.
    std::string OpenGLInformationText();
    void BtnHelpClick();
    void BtnSaveAsImageClick();
    bool AskImageFileName(std::string& name);

    // --- the scene
    // False when the file could not be read; a scene shown before stays.
    [[nodiscard]] bool LoadScene(const std::string& url, bool paintAfter);
    bool ReloadScene(bool keepCamera);
    void LoadSettings();
    void SaveSettings();
    void PrepareWaitPicture();

    // --- viewpoints and navigation
    std::int32_t AddViewpoint(const TPlViewpoint& viewpoint, std::int32_t index);
    void GoToCurrentViewpoint();
    void ViewpointNext();
    void ViewpointPrevious();
    void ViewpointMenuClick(std::int32_t index);
    void MenuViewpointAddClick();
    void SetNavigation(TNavigationType type);
    void UpdateNavigationButtons();
    TWalkCamera* WalkCamera();
    void ApplyWalkEffect();
    void SetupWalkKeys();
    void FormKeyDown(int qtKey, Qt::KeyboardModifiers modifiers);
    void MenuMouseLookClick();
    void UpdateCrosshair();
    // The main scene's pointing-device sensors under the mouse changed: the
    // crosshair shows whether one of them is enabled.
    void SensorsChanged();
    void BtnReloadClick();
    // The viewpoint entries of the popup, in order (without separator and "Add Viewpoint...").
    std::vector<QAction*> ViewpointEntries() const;

    // --- tour and movie
    TProgressForm* ProgressForm = nullptr;
    QFileDialog* SaveMovieDialog = nullptr;
    // The movie's file; false when cancelled (the save dialog unless replaced).
    std::function<bool(std::string& fileName)> AskMovieFileName;
    void BtnViewpointVisitAllClick();
    void BtnDoMovieClick();
    // False when the movie could not be written; the reason went to ShowError.
    bool CaptureMovie(const std::string& fileName);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* AddButton(const QString& text, int left, bool enabled);
    void CreateSettingsMenu();
    void StartTimerTimer();
    void ShowWaiting(bool overView);
    void HideWaiting(bool overView);
    void ClearViewpoints();
    void TickCurrentEntry();
    void EnableViewpointButtons();
    void PlaceCrosshair();
    void CentreInBrowser(TZidariImageControl& control);
    void LayOutPanel();
    void CreateTourAndMovie();

    platform::KeyStore m_store;
    double m_prevButtonRatio = 0, m_captureButtonRatio = 0, m_reloadButtonRatio = 0;
    TZidariImageControl* m_waitControl = nullptr;
    bool m_sensorUnderMouse = false;
    bool m_longOperation = false;
    std::string m_imageFileName;
};

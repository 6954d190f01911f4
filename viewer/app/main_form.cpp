#include "viewer/app/main_form.h"

#include "viewer/app/button_row_layout.h"
#include "viewer/app/message_boxes.h"
#include "viewer/app/viewer_console.h"
#include "viewer/app/viewed_scene.h"
#include "viewer/app/viewer_dialogs.h"
#include "viewer/app/zidari_window.h"
#include "platform/install_layout.h"
#include "viewer/engine/cameras/universal_camera.h"
#include "viewer/engine/x3d/x3d_sparing_traversal.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/ui/controls_2d.h"
#include "viewer/engine/view/zidari_scene.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"

#include <QCloseEvent>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace {

constexpr int DesignWidth = 604, DesignHeight = 584;
constexpr int PanelHeight = 44, ButtonSize = 36, PanelMargin = 4;
constexpr int MinimumWidth = 600, MinimumHeight = 300;
constexpr float NothingSaved = -256.0f;
constexpr float WalkingHeadBobbing = 0.015f;

// The pictures of the form: drawn, not loaded.
QImage ReloadIcon()
{
    QImage icon(160, 160, QImage::Format_RGBA8888);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 220), 14, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRect(30, 30, 100, 100), 30 * 16, 300 * 16);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawPolygon(QPolygon({QPoint(118, 20), QPoint(140, 62), QPoint(96, 58)}));
    return icon;
}

QImage BackgroundTile()
{
    QImage tile(8, 764, QImage::Format_RGB888);
    for (int y = 0; y < tile.height(); ++y) {
        const int shade = 40 + y * 60 / tile.height();
        for (int x = 0; x < tile.width(); ++x)
            tile.setPixelColor(x, y, QColor(shade, shade, shade + 20));
    }
    return tile;
}

std::unique_ptr<TRGBAlphaImage> RgbaImageOf(const QImage& picture)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    auto image = std::make_unique<TRGBAlphaImage>(rgba.width(), rgba.height());
    // The picture's rows and channels as it stores them, one block.
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(image->RowPtr(y), rgba.constScanLine(y), static_cast<std::size_t>(rgba.width()) * 4);
    return image;
}

QImage Crosshair(bool active)
{
    QImage picture(16, 16, QImage::Format_RGBA8888);
    picture.fill(Qt::transparent);
    const QColor color = active ? QColor(255, 200, 0) : QColor(255, 255, 255);
    for (int i = 2; i < 14; ++i) {
        if (i == 7 || i == 8)
            continue;
        picture.setPixelColor(i, 7, color);
        picture.setPixelColor(7, i, color);
    }
    return picture;
}

// Mouse look keeps the pointer at the centre, under the crosshair: the pointer there must
// stay the view's, which hides it, not become the picture's arrow.
class TCrosshairControl : public TZidariImageControl {
public:
    using TZidariImageControl::TZidariImageControl;
    bool PositionInside(std::int32_t, std::int32_t) override { return false; }
};

}  // namespace

TMain::TMain(const std::vector<std::string>& parameters, platform::KeyStore store) : m_store(std::move(store))
{
    setWindowTitle(QStringLiteral("3D Viewer - Mirvale"));
    resize(DesignWidth, DesignHeight);
    setMinimumSize(MinimumWidth, MinimumHeight);
    Browser = new TZidariWindow();
    Browser->SetMultiSampling(Settings.AntiAliasing ? 4 : 1);
    UseViewerTriangulationDetail();
    BrowserWidget = Browser->CreateContainer(this);
    Browser->KeyPreview = [this](int key, Qt::KeyboardModifiers modifiers) { FormKeyDown(key, modifiers); };
    ImgWaiter = new QLabel(this);
    ImgWaiter->setAlignment(Qt::AlignCenter);
    ImgWaiter->setMinimumSize(1, 1);
    ImgWaiter->hide();
    PanelBottom = new QWidget(this);
    PanelBottom->setFixedHeight(PanelHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BrowserWidget, 1);
    layout->addWidget(ImgWaiter, 1);
    layout->addWidget(PanelBottom);

    BtnNavWalk = AddButton(QStringLiteral("Walk"), 4, true);
    BtnNavFly = AddButton(QStringLiteral("Fly"), 44, true);
    BtnNavExamine = AddButton(QStringLiteral("Examine"), 84, true);
    for (QToolButton* button : {BtnNavWalk, BtnNavFly, BtnNavExamine}) {
        button->setCheckable(true);
        button->setAutoExclusive(true);
    }
    BtnNavWalk->setChecked(true);
    BtnViewpointPrev = AddButton(QStringLiteral("<"), 200, false);
    BtnViewpointSelect = AddButton(QStringLiteral("Viewpoints"), 236, true);
    BtnViewpointNext = AddButton(QStringLiteral(">"), 272, false);
    BtnViewpointVisitAll = AddButton(QStringLiteral("Tour"), 308, false);
    BtnCapture = AddButton(QStringLiteral("Capture"), 380, true);
    BtnDoMovie = AddButton(QStringLiteral("Movie"), 416, false);
    BtnReload = AddButton(QStringLiteral("Refresh"), 470, true);
    BtnSettings = AddButton(QStringLiteral("Settings"), DesignWidth - 2 * (ButtonSize + 4), true);
    BtnHelp = AddButton(QStringLiteral("Help"), DesignWidth - (ButtonSize + 4), true);

    PopupViewpoints = new QMenu(this);
    MenuViewpointSep = PopupViewpoints->addSeparator();
    MenuViewpointAdd = PopupViewpoints->addAction(QStringLiteral("Add Viewpoint..."));
    connect(MenuViewpointAdd, &QAction::triggered, this, [this] { MenuViewpointAddClick(); });
    BtnViewpointSelect->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(BtnViewpointSelect, &QWidget::customContextMenuRequested, this, [this] {
        PopupViewpoints->popup(BtnViewpointSelect->mapToGlobal(QPoint(0, BtnViewpointSelect->height())));
    });
    connect(BtnViewpointSelect, &QToolButton::clicked, this, [this] {
        PopupViewpoints->popup(BtnViewpointSelect->mapToGlobal(QPoint(0, BtnViewpointSelect->height())));
    });
    connect(BtnViewpointNext, &QToolButton::clicked, this, [this] { ViewpointNext(); });
    connect(BtnViewpointPrev, &QToolButton::clicked, this, [this] { ViewpointPrevious(); });
    connect(BtnNavWalk, &QToolButton::clicked, this, [this] { SetNavigation(ntWalk); });
    connect(BtnNavFly, &QToolButton::clicked, this, [this] { SetNavigation(ntFly); });
    connect(BtnNavExamine, &QToolButton::clicked, this, [this] { SetNavigation(ntTurntable); });
    connect(BtnReload, &QToolButton::clicked, this, [this] { BtnReloadClick(); });

    m_waitControl = new TZidariImageControl(Browser);
    m_waitControl->SetExists(false);
    Browser->Container().Controls().Add(m_waitControl);

    const TViewerCommandLine commandLine = ParseViewerCommandLine(parameters);
    SceneURL = commandLine.SceneURL;
    EditorWindow = commandLine.EditorWindow;
    LanguageFile = commandLine.LanguageFile;
    StdViewsAtEnd = commandLine.StdViewsAtEnd;

    m_prevButtonRatio = static_cast<double>(BtnViewpointPrev->x()) / DesignWidth;
    m_captureButtonRatio = static_cast<double>(BtnCapture->x()) / DesignWidth;
    m_reloadButtonRatio = static_cast<double>(BtnReload->x()) / DesignWidth;

    StartTimer = new QTimer(this);
    StartTimer->setSingleShot(true);
    StartTimer->setInterval(10);
    connect(StartTimer, &QTimer::timeout, this, [this] { StartTimerTimer(); });

    ShowError = [this](const std::string& message) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(message));
    };
    AskViewpointName = [this](std::string& name) {
        TFormSetName dialog(this,
                            {Captions.NameDialogCaption, Captions.NameLabel, Captions.NameOK, Captions.NameCancel});
        if (dialog.exec() != QDialog::Accepted)
            return false;
        name = dialog.EdName->text().toStdString();
        return true;
    };

    MessageBoxes = std::make_unique<TMessageBoxes>();
    Console = std::make_unique<TVrmlConsole>();
    SetWarningConsole(Console.get());
    SetOnWarning(LogWarningToConsole);
    Link = new TViewerLink(static_cast<std::uint32_t>(EditorWindow), this);
    Link->OnCommand = [this](TViewerCommand command) { HandleEditorCommand(command); };
    Link->Busy = [this] { return m_longOperation; };
    Link->OnLog = [this](const std::string& line) { Console->AddLine(line); };
    Link->OnEditorGone = [this] { CloseWithoutEditor(); };
    // Soft shadows are the viewport's screen-space ambient occlusion.
    AmbientOcclusionAvailable = [this] { return Browser->SceneManager().AmbientOcclusionAvailable(); };
    SetAmbientOcclusion = [this](bool on) { Browser->SceneManager().SetScreenSpaceAmbientOcclusion(on); };
    CreateSettingsMenu();
    DataFolder = platform::ShippedDataFolder(QCoreApplication::applicationDirPath().toStdString());
    CreateTourAndMovie();
}

TMain::~TMain()
{
    if (WarningConsole() == Console.get()) {
        SetOnWarning(nullptr);
        SetWarningConsole(nullptr);
    }
    if (CrosshairControl) {
        Browser->Container().Controls().Remove(CrosshairControl);
        delete CrosshairControl;
    }
    Browser->Container().Controls().Remove(m_waitControl);
    delete m_waitControl;
    // The scene goes with the window after this form's own part: it must not call back.
    if (TZidariScene* scene = Browser->MainScene())
        scene->OnSensorsUnderPointerChange = nullptr;
    // The container widget owns the window; it goes with this form.
}

QToolButton* TMain::AddButton(const QString& text, int left, bool enabled)
{
    auto* button = new QToolButton(PanelBottom);
    button->setText(text);
    button->setToolTip(text);
    button->setGeometry(left, (PanelHeight - ButtonSize) / 2, ButtonSize, ButtonSize);
    button->setEnabled(enabled);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// ---------------------------------------------------------------------------
// Start

void TMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!FirstShow)
        return;
    OpenLanguageFile();
    LoadLanguage();
    LoadSettings();
    if (SetAmbientOcclusion)
        SetAmbientOcclusion(Settings.SoftShadows);
    Link->Start();
    FirstShow = false;
    Link->SendStarted();
    // An editor that has gone before this viewer got here has taken its scene with it:
    // nothing is loaded, and the viewer goes too.
    if (!Link->WatchEditor()) {
        QTimer::singleShot(0, this, [this] { CloseWithoutEditor(); });
        return;
    }
    if (!SceneURL.empty()) {
        PrepareWaitPicture();
        ImgWaiter->show();
        BrowserWidget->hide();
        StartTimer->start();
    }
}

void TMain::CloseWithoutEditor()
{
    // Nobody is left to answer a message box: they go with the window.
    for (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr;
         modal = QApplication::activeModalWidget()) {
        modal->close();
        if (QApplication::activeModalWidget() == modal)
            break;
    }
    close();
}

void TMain::StartTimerTimer()
{
    StartTimer->stop();
    // A scene that cannot be loaded was shown as an error; the viewer stays empty.
    if (!SceneURL.empty())
        static_cast<void>(LoadScene(SceneURL, true));
}

void TMain::ShowWaiting(bool overView)
{
    if (overView) {
        m_waitControl->SetExists(true);
        Browser->Paint();
    } else {
        PrepareWaitPicture();
        ImgWaiter->show();
        BrowserWidget->hide();
    }
    repaint();
}

void TMain::HideWaiting(bool overView)
{
    if (overView) {
        m_waitControl->SetExists(false);
    } else {
        ImgWaiter->hide();
        BrowserWidget->show();
        // The view takes its place now, not at the next turn of the event
        // loop: a large scene's first frame, drawn at once, would be drawn
        // at the size of a view that shared its place with the picture.
        layout()->activate();
    }
    BrowserWidget->setFocus();
}

bool TMain::LoadScene(const std::string& url, bool paintAfter)
{
    Console->BeginLoad(url);
    const bool overView = BrowserWidget->isVisible() && Browser->MainScene();
    ShowWaiting(overView);
    // The file is read before anything is dropped: a failed reload keeps the view.
    std::unique_ptr<TX3DRootNode> node;
    try {
        node.reset(LoadModelFromUrl(url, false, false));
    } catch (const std::exception& e) {
        if (overView)
            HideWaiting(true);
        // A viewer whose editor has gone closes instead of asking anybody.
        if (ShowError && !Link->EditorGone())
            ShowError(e.what());
        return false;
    }
    ClearViewpoints();
    // The old scene is freed on the way: it must not call back while it goes.
    if (TZidariScene* old = Browser->MainScene())
        old->OnSensorsUnderPointerChange = nullptr;
    Browser->LoadRootNode(node.release(), true);
    TZidariScene* scene = Browser->MainScene();
    StartViewedScene(*scene);
    scene->OnSensorsUnderPointerChange = [this](TZidariSceneCore*) { SensorsChanged(); };
    if (scene->RootNode())
        EnumerateActiveNodesSparingOthers(*scene->RootNode(), [this](TX3DNode* node) {
            // Only the X3D viewpoint kinds, not the older cameras.
            if (auto* viewpoint = dynamic_cast<TAbstractX3DViewpointNode*>(node)) {
                TPlViewpoint entry;
                entry.InitFromNode(viewpoint);
                AddViewpoint(entry, -1);
            }
        });
    SceneURL = url;
    CurrentViewpoint = 0;
    TickCurrentEntry();
    EnableViewpointButtons();
    UpdateNavigationButtons();
    ApplyWalkEffect();
    SavedPosition[0] = NothingSaved;
    HideWaiting(overView);
    SetupWalkKeys();
    Console->EndLoad();
    if (paintAfter)
        Browser->Paint();
    UpdateRenderMenus();
    return true;
}

bool TMain::ReloadScene(bool keepCamera)
{
    auto* camera = dynamic_cast<TUniversalCamera*>(Browser->Camera());
    if (!keepCamera || !camera)
        return LoadScene(SceneURL, true);
    TVector3Single position, direction, up, gravityUp;
    camera->GetView(position, direction, up, gravityUp);
    const TNavigationType navigation = camera->GetNavigationType();
    if (!LoadScene(SceneURL, false))
        return false;
    if (auto* fresh = dynamic_cast<TUniversalCamera*>(Browser->Camera())) {
        fresh->SetNavigationType(navigation);
        fresh->SetView(position, direction, up, gravityUp, true);
    }
    Browser->Paint();
    UpdateNavigationButtons();
    return true;
}

void TMain::BtnReloadClick()
{
    // Without an editor (or once it has gone) the viewer reloads the file as it is.
    if (Link->RequestRefresh() != TRefreshAnswer::Refused)
        ReloadScene(true);
    EditorWindow = Link->EditorToken();
}

void TMain::PrepareWaitPicture()
{
    const QSize size =
        BrowserWidget->size().isEmpty() ? QSize(DesignWidth, DesignHeight - PanelHeight) : BrowserWidget->size();
    // The view is read back in device pixels; the painting below counts logical ones.
    const qreal ratio = Browser->devicePixelRatio();
    QImage picture(size * ratio, QImage::Format_RGB888);
    picture.setDevicePixelRatio(ratio);
    if (Browser->MainScene() && Browser->GLInitialized()) {
        const std::unique_ptr<TRGBImage> view = Browser->SaveScreen();
        // The view's rows come bottom up.
        for (int y = 0; y < picture.height() && y < static_cast<int>(view->Height()); ++y)
            std::memcpy(picture.scanLine(y), view->RowPtr(view->Height() - 1 - y),
                        std::min<std::size_t>(static_cast<std::size_t>(picture.width()), view->Width()) * 3);
    } else {
        const QImage tile = BackgroundTile();
        QPainter painter(&picture);
        for (int y = 0; y < size.height(); y += tile.height())
            for (int x = 0; x < size.width(); x += tile.width())
                painter.drawImage(x, y, tile);
    }
    const QImage icon = ReloadIcon();
    {
        QPainter painter(&picture);
        painter.drawImage((size.width() - icon.width()) / 2, (size.height() - icon.height()) / 2, icon);
    }
    ImgWaiter->setPixmap(QPixmap::fromImage(picture));
    if (!m_waitControl->Image()) {
        auto image = RgbaImageOf(icon);
        image->FlipHorizontal();
        m_waitControl->SetImage(std::move(image));
        m_waitControl->SetBlending(true);
    }
    CentreInBrowser(*m_waitControl);
}

// ---------------------------------------------------------------------------
// Settings

void TMain::LoadSettings()
{
    ReadViewerSettings(m_store, Settings);
    MenuPauseMovieViewpoints->setChecked(Settings.MoviePauses);
    MenuWalkEffect->setChecked(Settings.WalkEffect);
    MenuLimitFPS->setChecked(Settings.LimitFPS);
    Browser->SetMultiSampling(Settings.AntiAliasing ? 4 : 1);
    LimitFPS = Settings.LimitFPS ? 100.0f : 0.0f;
    TZidariWindow::UpdateIdleInterval();
    ApplyWalkEffect();
    if (!Settings.WindowRead || Settings.Window.Width <= 0 || Settings.Window.Height <= 0)
        return;
    std::vector<TWindowRect> workAreas;
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        const QRect area = primary->availableGeometry();
        workAreas.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            workAreas.push_back({area.x(), area.y(), area.width(), area.height()});
        }
    const TWindowRect fitted = FitToWorkArea(Settings.Window, workAreas);
    setGeometry(fitted.Left, fitted.Top, fitted.Width, fitted.Height);
    if (Settings.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TMain::SaveSettings()
{
    Settings.Maximized = isMaximized();
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    if (normal) {
        const QRect frame = geometry();
        Settings.Window = {frame.x(), frame.y(), frame.width(), frame.height()};
    }
    // The window is closing: settings that could not be stored leave the previous ones,
    // and nobody is left to be told.
    static_cast<void>(WriteViewerSettings(m_store, Settings, normal));
}

void TMain::closeEvent(QCloseEvent* event)
{
    SaveSettings();
    Console->close();
    QWidget::closeEvent(event);
}

void TMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // No key stays held while the window has no focus.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        Browser->ReleaseAllKeysAndMouse();
    // The buttons' captions take another width in another font.
    if (event->type() == QEvent::FontChange && BtnHelp)
        LayOutPanel();
}

void TMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOutPanel();
}

void TMain::LayOutPanel()
{
    // Each group at its share of the form's width, as at design time; the
    // navigation buttons at the left, settings and help at the right.
    const auto at = [this](double ratio) { return static_cast<int>(std::lround(width() * ratio)); };
    const std::vector<TButtonGroup> groups{
        {{BtnNavWalk, BtnNavFly, BtnNavExamine}, PanelMargin, PanelMargin},
        {{BtnViewpointPrev, BtnViewpointSelect, BtnViewpointNext, BtnViewpointVisitAll}, 0, at(m_prevButtonRatio)},
        {{BtnCapture, BtnDoMovie}, 0, at(m_captureButtonRatio)},
        {{BtnReload}, 0, at(m_reloadButtonRatio)},
        {{BtnSettings, BtnHelp}, PanelMargin, 0},
    };
    const int narrowest = LayOutButtonRow(groups, width(), PanelMargin, ButtonSize);
    // Captions wider than the design's (another font or language) widen the form.
    setMinimumWidth(std::max(MinimumWidth, narrowest));
    PlaceCrosshair();
}

// ---------------------------------------------------------------------------
// Viewpoints

std::vector<QAction*> TMain::ViewpointEntries() const
{
    std::vector<QAction*> entries;
    for (QAction* action : PopupViewpoints->actions()) {
        if (action == MenuViewpointSep)
            break;
        entries.push_back(action);
    }
    return entries;
}

void TMain::ClearViewpoints()
{
    Viewpoints.clear();
    for (QAction* entry : ViewpointEntries()) {
        PopupViewpoints->removeAction(entry);
        delete entry;
    }
}

std::int32_t TMain::AddViewpoint(const TPlViewpoint& viewpoint, std::int32_t index)
{
    const std::vector<QAction*> entries = ViewpointEntries();
    auto* entry = new QAction(QString::fromStdString(viewpoint.Name), PopupViewpoints);
    entry->setCheckable(true);
    connect(entry, &QAction::triggered, this, [this, entry] {
        const std::vector<QAction*> now = ViewpointEntries();
        const auto found = std::find(now.begin(), now.end(), entry);
        if (found != now.end())
            ViewpointMenuClick(static_cast<std::int32_t>(found - now.begin()));
    });
    const auto count = static_cast<std::int32_t>(Viewpoints.size());
    if (index < 0 || index > count) {
        Viewpoints.push_back(viewpoint);
        PopupViewpoints->insertAction(MenuViewpointSep, entry);
        return count;
    }
    Viewpoints.insert(Viewpoints.begin() + index, viewpoint);
    PopupViewpoints->insertAction(index < static_cast<std::int32_t>(entries.size()) ? entries[index] : MenuViewpointSep,
                                  entry);
    return index;
}

void TMain::TickCurrentEntry()
{
    const std::vector<QAction*> entries = ViewpointEntries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i]->setChecked(static_cast<std::int32_t>(i) == CurrentViewpoint);
}

void TMain::EnableViewpointButtons()
{
    const bool any = !Viewpoints.empty();
    for (QToolButton* button : {BtnViewpointPrev, BtnViewpointNext, BtnViewpointVisitAll, BtnDoMovie})
        button->setEnabled(any);
}

void TMain::GoToCurrentViewpoint()
{
    if (CurrentViewpoint < 0 || CurrentViewpoint >= static_cast<std::int32_t>(Viewpoints.size()))
        return;
    if (Browser->Camera())
        Viewpoints[static_cast<std::size_t>(CurrentViewpoint)].Apply(Browser->MainScene(), *Browser->Camera(), true);
    TickCurrentEntry();
    UpdateNavigationButtons();
    ApplyWalkEffect();
}

void TMain::ViewpointNext()
{
    const auto last = static_cast<std::int32_t>(Viewpoints.size()) - 1;
    CurrentViewpoint = CurrentViewpoint < last ? CurrentViewpoint + 1 : 0;
    GoToCurrentViewpoint();
}

void TMain::ViewpointPrevious()
{
    CurrentViewpoint = CurrentViewpoint < 1 ? static_cast<std::int32_t>(Viewpoints.size()) - 1 : CurrentViewpoint - 1;
    GoToCurrentViewpoint();
}

void TMain::ViewpointMenuClick(std::int32_t index)
{
    CurrentViewpoint = index;
    GoToCurrentViewpoint();
}

void TMain::MenuViewpointAddClick()
{
    std::string name;
    if (!AskViewpointName || !AskViewpointName(name))
        return;
    TCamera* camera = Browser->Camera();
    if (!camera)
        return;
    TPlViewpoint viewpoint;
    viewpoint.Name = name;
    camera->GetView(viewpoint.Position, viewpoint.Direction, viewpoint.Up, viewpoint.GravityUp);
    if (auto* universal = dynamic_cast<TUniversalCamera*>(camera))
        viewpoint.NavigationType = universal->GetNavigationType();
    platform::SLinkViewpoint record;
    for (int i = 0; i < 3; ++i) {
        record.Position[i] = viewpoint.Position[i];
        record.Direction[i] = viewpoint.Direction[i];
    }
    record.Navigation = NavigationCode(viewpoint.NavigationType);
    record.Name = name;
    Link->SendViewpoint(record);
    const std::int32_t index = StdViewsAtEnd ? static_cast<std::int32_t>(Viewpoints.size()) - 5 : -1;
    CurrentViewpoint = AddViewpoint(viewpoint, index);
    TickCurrentEntry();
    EnableViewpointButtons();
}

// ---------------------------------------------------------------------------
// Navigation

void TMain::SetNavigation(TNavigationType type)
{
    auto* camera = dynamic_cast<TUniversalCamera*>(Browser->Camera());
    if (!camera)
        return;
    const TNavigationType current = camera->GetNavigationType();
    if (current != ntTurntable && type == ntTurntable) {
        camera->GetView(SavedPosition, SavedDirection, SavedUp, SavedGravityUp);
        std::int32_t front = -1;
        for (std::size_t i = 0; i < Viewpoints.size(); ++i)
            if (Viewpoints[i].Name == Captions.FrontViewName)
                front = static_cast<std::int32_t>(i);
        if (front >= 0) {
            CurrentViewpoint = front;
            GoToCurrentViewpoint();
        } else if (Browser->MainScene()) {
            const TBox3D box = Browser->MainScene()->BoundingBox();
            camera->AnimateTo({(box[0][0] + box[1][0]) / 2, box[1][1] + 1.23f, box[1][2] - 9.2f}, {0, -0.84f, -0.54f},
                              {0, 0.54f, -0.84f}, 0.5);
        }
    }
    if (current == ntTurntable && type == ntWalk && SavedPosition[0] != NothingSaved)
        camera->AnimateTo(SavedPosition, SavedDirection, SavedUp, 0.5);
    camera->SetNavigationType(type);
    UpdateNavigationButtons();
}

void TMain::UpdateNavigationButtons()
{
    auto* camera = dynamic_cast<TUniversalCamera*>(Browser->Camera());
    if (!camera)
        return;
    if (camera->GetNavigationType() == ntExamine)
        camera->SetNavigationType(ntTurntable);
    switch (camera->GetNavigationType()) {
    case ntTurntable: BtnNavExamine->setChecked(true); break;
    case ntFly: BtnNavFly->setChecked(true); break;
    default: BtnNavWalk->setChecked(true); break;
    }
}

TWalkCamera* TMain::WalkCamera()
{
    TCamera* camera = Browser->Camera();
    if (auto* walk = dynamic_cast<TWalkCamera*>(camera))
        return walk;
    if (auto* universal = dynamic_cast<TUniversalCamera*>(camera))
        return &universal->Walk();
    return nullptr;
}

void TMain::ApplyWalkEffect()
{
    if (TWalkCamera* walk = WalkCamera())
        walk->HeadBobbing = Settings.WalkEffect ? WalkingHeadBobbing : 0;
}

void TMain::SetupWalkKeys()
{
    TWalkCamera* walk = WalkCamera();
    if (!walk)
        return;
    walk->Input_Forward->Assign(K_Up, K_W);
    walk->Input_Backward->Assign(K_Down, K_S);
    walk->Input_LeftStrafe->Assign(K_Comma, K_A);
    walk->Input_RightStrafe->Assign(K_Period, K_D);
    walk->Input_Jump->Assign(K_Q);
    walk->Input_UpRotate->Assign(K_PageUp);
    walk->Input_DownRotate->Assign(K_PageDown);
    walk->Input_GravityUp->Assign(K_Home);
}

void TMain::keyPressEvent(QKeyEvent* event)
{
    FormKeyDown(event->key(), event->modifiers());
    QWidget::keyPressEvent(event);
}

void TMain::FormKeyDown(int qtKey, Qt::KeyboardModifiers)
{
    if (TourRunning) {
        TourRunning = false;
        return;
    }
    switch (qtKey) {
    case Qt::Key_F3: ViewpointPrevious(); break;
    case Qt::Key_F4: ViewpointNext(); break;
    case Qt::Key_F5: BtnReloadClick(); break;
    case Qt::Key_O: MenuSoftShadowsClick(); break;
    case Qt::Key_F1: BtnHelpClick(); break;
    case Qt::Key_G: MenuMouseLookClick(); break;
    case Qt::Key_Escape:
        if (TWalkCamera* walk = WalkCamera(); walk && walk->MouseLook())
            MenuMouseLookClick();
        break;
    default: break;
    }
}

void TMain::MenuMouseLookClick()
{
    TWalkCamera* walk = WalkCamera();
    if (!walk)
        return;
    walk->SetMouseLook(!walk->MouseLook());
    if (!walk->MouseLook()) {
        if (CrosshairControl) {
            Browser->Container().Controls().Remove(CrosshairControl);
            delete CrosshairControl;
            CrosshairControl = nullptr;
        }
    } else if (!CrosshairControl) {
        CrosshairControl = new TCrosshairControl(Browser);
        UpdateCrosshair();
        PlaceCrosshair();
        Browser->Container().Controls().InsertFront(CrosshairControl);
    }
    Browser->Invalidate();
    update();
}

void TMain::PlaceCrosshair()
{
    if (!CrosshairControl)
        return;
    CentreInBrowser(*CrosshairControl);
}

void TMain::CentreInBrowser(TZidariImageControl& control)
{
    if (!control.Image())
        return;
    control.SetLeft((static_cast<std::int32_t>(Browser->Width()) - static_cast<std::int32_t>(control.Image()->Width()))
                    / 2);
    control.SetBottom(
        (static_cast<std::int32_t>(Browser->Height()) - static_cast<std::int32_t>(control.Image()->Height())) / 2);
}

void TMain::SensorsChanged()
{
    const TPointingDeviceSensorList* sensors =
        Browser->MainScene() ? Browser->MainScene()->SensorsUnderPointer() : nullptr;
    const bool active = sensors && sensors->EnabledCount() > 0;
    if (active == m_sensorUnderMouse)
        return;
    m_sensorUnderMouse = active;
    UpdateCrosshair();
}

void TMain::UpdateCrosshair()
{
    if (CrosshairControl)
        CrosshairControl->SetImage(RgbaImageOf(Crosshair(m_sensorUnderMouse)));
}

// Visiting all viewpoints in real time, and recording the same journey as
// an AVI movie frame by frame. Both are loops on the user-interface thread
// that keep it responsive and stop when TourRunning is cleared (a key in
// the window, Cancel in the progress window).
#include "viewer/app/avi_compressor.h"
#include "viewer/app/main_form.h"
#include "viewer/app/progress_form.h"
#include "viewer/app/viewer_dialogs.h"
#include "viewer/app/zidari_window.h"
#include "viewer/engine/cameras/camera.h"
#include "viewer/engine/view/scene_manager.h"
#include "viewer/engine/view/zidari_scene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QThread>
#include <QToolButton>

namespace {

constexpr int MovieFrameRate = 25;

void ProcessEventsAndSleep()
{
    QCoreApplication::processEvents();
    QThread::msleep(1);
}

}  // namespace

void TMain::CreateTourAndMovie()
{
    SaveMovieDialog = new QFileDialog(this, QStringLiteral("Capture Movie from Viewpoints"));
    SaveMovieDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveMovieDialog->setDefaultSuffix(QStringLiteral("avi"));
    SaveMovieDialog->setNameFilter(QStringLiteral("AVI (*.avi)"));
    // Where the screenshot dialog opens too; later the dialog keeps the folder last chosen.
    SaveMovieDialog->setDirectory(FirstSaveFolder());
    AskMovieFileName = [this](std::string& fileName) {
        if (SaveMovieDialog->exec() != QDialog::Accepted || SaveMovieDialog->selectedFiles().isEmpty())
            return false;
        fileName = SaveMovieDialog->selectedFiles().front().toStdString();
        return true;
    };
    ProgressForm = new TProgressForm(this);
    connect(BtnViewpointVisitAll, &QToolButton::clicked, this, [this] { BtnViewpointVisitAllClick(); });
    connect(BtnDoMovie, &QToolButton::clicked, this, [this] { BtnDoMovieClick(); });
}

void TMain::BtnViewpointVisitAllClick()
{
    // Nothing else may start meanwhile; the window itself stays enabled so that a key stops the tour.
    PanelBottom->setEnabled(false);
    TourRunning = true;
    // Editor commands that arrive meanwhile wait until the tour ends.
    BeginLongOperation();
    struct TRestore {
        TMain& Main;
        ~TRestore()
        {
            Main.PanelBottom->setEnabled(true);
            Main.TourRunning = false;
            Main.EndLongOperation();
        }
    } restore{*this};

    bool first = true;
    while (TourRunning) {
        if (CurrentViewpoint >= static_cast<std::int32_t>(Viewpoints.size()) - 1)
            break;
        if (!first && Settings.MoviePauses) {
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 1000 && TourRunning)
                ProcessEventsAndSleep();
            if (!TourRunning)
                break;
        }
        first = false;
        ++CurrentViewpoint;
        GoToCurrentViewpoint();
        while (TourRunning && Browser->Camera() && Browser->Camera()->Animation())
            ProcessEventsAndSleep();
    }
}

void TMain::BtnDoMovieClick()
{
    std::string fileName;
    if (!AskMovieFileName || !AskMovieFileName(fileName))
        return;
    CaptureMovie(fileName);
}

bool TMain::CaptureMovie(const std::string& fileName)
{
    TZidariScene* scene = Browser->MainScene();
    if (!scene || !Browser->Camera() || Viewpoints.empty())
        return false;

    TAVICompressOptions options;
    DefaultAVIOptions(options);
    options.ShowDialog = false;
    options.FrameRate = MovieFrameRate;
    options.BytesPerSecond = 3072000;
    options.Quality = 8000;
    options.KeyFrameEvery = 8;
    // The frames keep the size the view has now, whatever happens to the window later.
    options.Width = static_cast<std::int32_t>(Browser->Width());
    options.Height = static_cast<std::int32_t>(Browser->Height());
    TAVICompressor compressor;
    if (compressor.Open(ShortFileName(fileName), options, this) != AviOK) {
        if (ShowError)
            ShowError(compressor.ErrorMessage());
        return false;
    }

    TZidariSceneManager& manager = Browser->SceneManager();
    const std::size_t rowSize = BGRRowSize(static_cast<std::uint32_t>(options.Width));
    const auto rows = static_cast<std::uint32_t>(options.Height);
    std::vector<std::uint8_t> buffer(rowSize * rows);
    {
        manager.Paused = true;
        const std::int32_t majors = static_cast<std::int32_t>(Viewpoints.size()) * (Settings.MoviePauses ? 2 : 1);
        ProgressForm->Init(majors, options.FrameRate, SaveMovieDialog->windowTitle());
        ProgressForm->show();
        PanelBottom->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        TourRunning = true;
        BeginLongOperation();
        struct TRestore {
            TMain& Main;
            TZidariSceneManager& Manager;
            ~TRestore()
            {
                Main.PanelBottom->setEnabled(true);
                Main.TourRunning = false;
                Main.EndLongOperation();
                QApplication::restoreOverrideCursor();
                Manager.Paused = false;
                Main.ProgressForm->hide();
            }
        } restore{*this, manager};

        const float dt = 0.5f / static_cast<float>(options.FrameRate);
        const auto writeView = [&] {
            std::unique_ptr<TRGBImage> view = Browser->SaveScreen();
            CopyImageToBGR(*view, buffer.data(), rowSize, rows, false);
            compressor.WriteFrame(buffer.data(), buffer.size());
        };
        // The last frame again for a second, as the pause at a viewpoint.
        const auto holdFrame = [&] {
            ProgressForm->Step(true);
            for (int i = 0; i < options.FrameRate + 1 && TourRunning; ++i) {
                compressor.WriteFrame(buffer.data(), buffer.size());
                TourRunning = ProgressForm->Step(false) && TourRunning;
            }
        };

        Viewpoints.front().Apply(scene, *Browser->Camera(), false);
        CurrentViewpoint = 0;
        writeView();
        if (Settings.MoviePauses)
            holdFrame();
        while (TourRunning) {
            if (CurrentViewpoint >= static_cast<std::int32_t>(Viewpoints.size()) - 1)
                break;
            ++CurrentViewpoint;
            GoToCurrentViewpoint();
            ProgressForm->Step(true);
            bool moved = false;
            while (TourRunning && Browser->Camera() && Browser->Camera()->Animation()) {
                moved = true;
                if (TZidariScene* main = Browser->MainScene())
                    main->AdvanceWorldTime(dt);
                bool handleInput = true;
                Browser->Camera()->Idle(dt, handleInput);
                writeView();
                TourRunning = ProgressForm->Step(false) && TourRunning;
            }
            // A view reached at once (no transition) is still recorded.
            if (!moved && TourRunning)
                writeView();
            if (Settings.MoviePauses && TourRunning)
                holdFrame();
        }
    }
    if (compressor.Close() != AviOK) {
        if (ShowError)
            ShowError(compressor.ErrorMessage());
        return false;
    }
    return true;
}

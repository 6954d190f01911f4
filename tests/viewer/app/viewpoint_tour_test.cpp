// The tour over the viewpoints and the movie of it, in the real window:
// frames counted and compared in the written AVI, the progress window's
// range, the scene's time per frame, cancelling and a movie that cannot
// be opened.
#include "tests/viewer/app/avi_reader.h"
#include "tests/viewer/app/viewer_window_test_support.h"

#include "viewer/app/progress_form.h"
#include "viewer/engine/view/scene_manager.h"
#include "viewer/engine/view/zidari_scene.h"

#include <QProgressBar>
#include <QPushButton>

#include <cmath>
#include <fstream>

namespace viewertest {
namespace {

using fs_path = std::filesystem::path;

const std::string Floor =
    "Shape { appearance Appearance { material Material { diffuseColor 0.8 0.6 0.2 } } "
    "geometry IndexedFaceSet { coord Coordinate { point [-50 0 -50, 50 0 -50, 50 0 50, -50 0 50] } "
    "coordIndex [0 3 2 1 -1] } }\n"
    "Shape { appearance Appearance { material Material { diffuseColor 0.2 0.4 0.9 } } geometry Box { } }\n";

std::string ThreeViewpoints(const std::string& transition)
{
    return "#VRML V2.0 utf8\nNavigationInfo { type \"FLY\" " + transition
        + " }\n"
          "Viewpoint { position 0 1 10 description \"First\" }\n"
          "Viewpoint { position 6 1 8 description \"Second\" }\n"
          "Viewpoint { position -6 2 8 description \"Third\" }\n"
        + Floor;
}

::testing::AssertionResult Near(const TVector3Single& a, const TVector3Single& b)
{
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-3f)
            return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") vs (" << b[0]
                                                 << ", " << b[1] << ", " << b[2] << ")";
    return ::testing::AssertionSuccess();
}

// Lengths of the runs of equal frames, in order.
std::vector<int> RunsOfEqualFrames(const avitest::TAviFile& avi)
{
    std::vector<int> runs;
    std::vector<std::uint8_t> previous;
    for (const auto& place : avi.AllFrames()) {
        std::vector<std::uint8_t> frame = avi.Frame(place);
        if (!runs.empty() && frame == previous)
            ++runs.back();
        else
            runs.push_back(1);
        previous = std::move(frame);
    }
    return runs;
}

using Tour = TViewerWindowTest;

TEST_F(Tour, GoesFromTheCurrentViewpointToTheLastWithoutWrapping)
{
    Start({WriteFile(Folder, "three.wrl", ThreeViewpoints("transitionType \"TELEPORT\"")).string()});
    ASSERT_TRUE(Errors.empty()) << Errors.front();
    ASSERT_EQ(Main->Viewpoints.size(), 3u);
    Main->Settings.MoviePauses = false;
    for (const std::int32_t start : {0, 2}) {
        SCOPED_TRACE(start);
        Main->CurrentViewpoint = start;
        Main->GoToCurrentViewpoint();
        const TVector3Single before = CameraPosition();
        Main->BtnViewpointVisitAllClick();
        EXPECT_EQ(Main->CurrentViewpoint, 2);
        EXPECT_TRUE(Near(CameraPosition(), Main->Viewpoints[2].Position));
        if (start == 2) {
            EXPECT_TRUE(Near(CameraPosition(), before)) << "a tour from the last viewpoint moves nothing";
        }
        EXPECT_FALSE(Main->TourRunning);
        EXPECT_TRUE(Main->PanelBottom->isEnabled());
    }
}

TEST_F(Tour, AKeyDuringThePauseStopsItThere)
{
    Start({WriteFile(Folder, "three.wrl", ThreeViewpoints("transitionType \"TELEPORT\"")).string()});
    ASSERT_TRUE(Errors.empty()) << Errors.front();
    Main->Settings.MoviePauses = true;
    Main->CurrentViewpoint = 0;
    QTimer::singleShot(50, Main.get(), [this] { QTest::keyClick(Main.get(), Qt::Key_Space); });
    Main->BtnViewpointVisitAllClick();
    EXPECT_EQ(Main->CurrentViewpoint, 1);
    EXPECT_TRUE(Near(CameraPosition(), Main->Viewpoints[1].Position));
    EXPECT_FALSE(Main->TourRunning);
    EXPECT_TRUE(Main->PanelBottom->isEnabled());
}

class Movie : public TViewerWindowTest {
protected:
    void StartThree(const std::string& transition)
    {
        Start({WriteFile(Folder, "three.wrl", ThreeViewpoints(transition)).string()});
        ASSERT_TRUE(Errors.empty()) << Errors.front();
        ASSERT_EQ(Main->Viewpoints.size(), 3u);
    }
    void ExpectRestored()
    {
        EXPECT_FALSE(Main->TourRunning);
        EXPECT_TRUE(Main->PanelBottom->isEnabled());
        EXPECT_FALSE(Main->Browser->SceneManager().Paused);
        EXPECT_FALSE(Main->ProgressForm->isVisible());
    }
};

TEST_F(Movie, ThreeViewpointsWithPausesHoldEachForASecondAndStepHalfAFramesTime)
{
    StartThree("transitionTime 1");
    Main->Settings.MoviePauses = true;
    const fs_path file = Folder / "tour.avi";
    const double timeBefore = Main->Browser->MainScene()->WorldTime().Seconds;
    // Chosen through the save dialog's hook, as the button does.
    Main->AskMovieFileName = [&](std::string& name) {
        name = file.string();
        return true;
    };
    Main->BtnDoMovieClick();
    ASSERT_TRUE(Errors.empty()) << Errors.front();
    ExpectRestored();
    EXPECT_EQ(Main->ProgressForm->ProgressBar1->maximum(), 150);
    EXPECT_EQ(Main->ProgressForm->ProgressBar1->value(), 150);
    EXPECT_EQ(Main->CurrentViewpoint, 2);
    EXPECT_TRUE(Near(CameraPosition(), Main->Viewpoints[2].Position));

    const avitest::TAviFile avi = avitest::ReadAvi(file);
    ASSERT_EQ(avi.Error, "");
    EXPECT_EQ(avi.Rate, 25u);
    EXPECT_EQ(avi.Quality, 8000u);
    EXPECT_EQ(avi.Handler, "MJPG");
    EXPECT_EQ(avi.BitmapWidth, Main->Browser->Width());
    EXPECT_EQ(avi.BitmapHeight, Main->Browser->Height());
    const std::vector<int> runs = RunsOfEqualFrames(avi);
    ASSERT_GE(runs.size(), 3u);
    // The first view and 26 repeats; each move ends in its last frame and 26 repeats
    // (the last steps of a move may not change a pixel).
    EXPECT_EQ(runs.front(), 27);
    EXPECT_GE(runs.back(), 27);
    const auto frames = static_cast<int>(avi.AllFrames().size());
    const int moving = frames - 27 - 2 * 26;
    // Every moving frame advanced the scene by 0.02 s, and a one-second move took 50 of them.
    const double timeAfter = Main->Browser->MainScene()->WorldTime().Seconds;
    EXPECT_NEAR(timeAfter - timeBefore, moving * 0.02, 1e-4);
    EXPECT_NEAR(moving, 2 * 50, 2);
    EXPECT_EQ(static_cast<int>(avi.Length), frames);
}

TEST_F(Movie, CancelLeavesAShorterCompleteFile)
{
    StartThree("transitionTime 1");
    Main->Settings.MoviePauses = false;
    const struct {
        const char* Name;
        int Ticks;
    } cases[] = {{"at the first step", 1}, {"while moving", 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Main->CurrentViewpoint = 0;
        const fs_path file = Folder / (std::to_string(c.Ticks) + ".avi");
        // Cancel is pressed once the capture has let events run a number of times.
        int ticks = 0;
        QTimer presser;
        presser.setInterval(0);
        QObject::connect(&presser, &QTimer::timeout, [&] {
            if (++ticks == c.Ticks)
                Main->ProgressForm->BtnCancel->click();
        });
        presser.start();
        EXPECT_TRUE(Main->CaptureMovie(file.string()));
        presser.stop();
        ExpectRestored();
        EXPECT_TRUE(Main->ProgressForm->Cancelled);
        const avitest::TAviFile avi = avitest::ReadAvi(file);
        ASSERT_EQ(avi.Error, "");
        const auto frames = avi.AllFrames().size();
        EXPECT_GE(frames, 1u);
        EXPECT_LT(frames, 100u) << "the capture stopped early";
        EXPECT_EQ(avi.Idx1.size(), frames);
        EXPECT_EQ(avi.MainTotalFrames, frames);
        EXPECT_EQ(avi.Riffs[0].Size + 8, avi.Bytes.size());
    }
}

TEST_F(Movie, AFileThatCannotBeMadeStopsBeforeAnythingMoves)
{
    StartThree("transitionTime 1");
    Main->CurrentViewpoint = 1;
    Main->GoToCurrentViewpoint();
    Step(20);
    const TVector3Single before = CameraPosition();
    EXPECT_FALSE(Main->CaptureMovie((Folder / "missing" / "tour.avi").string()));
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors.front().find("tour.avi"), std::string::npos) << Errors.front();
    ExpectRestored();
    EXPECT_EQ(Main->CurrentViewpoint, 1);
    EXPECT_TRUE(Near(CameraPosition(), before));
}

}  // namespace
}  // namespace viewertest

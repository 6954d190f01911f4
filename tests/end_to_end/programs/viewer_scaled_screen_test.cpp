// The viewer on a screen of more device pixels than logical ones (Qt's
// scale factor): its view fills the window's place for it, a press on a
// shape with a TouchSensor reaches the shape where it is seen, and the
// picture it saves has the view's size in device pixels.

#include "app_test_support.h"
#include "program_session.h"
#include "tests/test_time.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// A red box in the middle of a blue sky; touched, a script turns it green.
const char* const TouchScene = "#VRML V2.0 utf8\n"
                               "Viewpoint { position 0 0 10 }\n"
                               "Background { skyColor [ 0 0 1 ] }\n"
                               "Group { children [ DEF Touch TouchSensor { }\n"
                               "  Shape { appearance Appearance { material DEF M Material { diffuseColor 0 0 0 "
                               "emissiveColor 1 0 0 } } geometry Box { size 2 2 2 } } ] }\n"
                               "DEF S Script { eventIn SFTime touched eventOut SFColor colour\n"
                               "  url \"redevezudaro:function touched(value, time) colour := vector(0, 1, 0)\" }\n"
                               "ROUTE Touch.touchTime TO S.touched\nROUTE S.colour TO M.set_emissiveColor\n";

bool Red(std::uint32_t pixel)
{
    return (pixel >> 16 & 0xFF) > 150 && (pixel >> 8 & 0xFF) < 80 && (pixel & 0xFF) < 80;
}
bool Green(std::uint32_t pixel)
{
    return (pixel >> 8 & 0xFF) > 150 && (pixel >> 16 & 0xFF) < 80 && (pixel & 0xFF) < 80;
}
bool Blue(std::uint32_t pixel)
{
    return (pixel & 0xFF) > 150 && (pixel >> 16 & 0xFF) < 80 && (pixel >> 8 & 0xFF) < 80;
}

// The middle of the red pixels of the picture's top part (the view); none when there are none.
std::optional<std::pair<int, int>> RedMiddle(const e2e::SPicture& picture, int viewHeight)
{
    long long sumX = 0, sumY = 0, count = 0;
    for (int y = 0; y < viewHeight; ++y)
        for (int x = 0; x < picture.Width; ++x)
            if (Red(picture.At(x, y))) {
                sumX += x;
                sumY += y;
                ++count;
            }
    if (count == 0)
        return std::nullopt;
    return std::pair{static_cast<int>(sumX / count), static_cast<int>(sumY / count)};
}

// The middle of the panel's n-th button (from 0) counted from the left: the
// faces of the buttons are light runs along a row above their captions,
// wider than the gaps of the panel between them.
std::optional<int> ButtonMiddle(const e2e::SPicture& picture, int row, int n, int narrowest)
{
    const auto light = [&](int x) {
        const std::uint32_t p = picture.At(x, row);
        return (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) > 200 && (p & 0xFF) > 200;
    };
    int found = 0;
    for (int x = 0; x < picture.Width;) {
        if (!light(x)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < picture.Width && light(x))
            ++x;
        if (x - start >= narrowest && found++ == n)
            return (start + x) / 2;
    }
    return std::nullopt;
}

std::optional<fs::path> FindFile(const fs::path& folder, const std::string& name)
{
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; it != end; it.increment(error))
        if (it->path().filename() == name)
            return it->path();
    return std::nullopt;
}

class ViewerOnAScaledScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* home = std::getenv("HOME"))
            savedHome = home;
        std::string reason;
        if (!x.Start(1400, 1300, reason))
            GTEST_SKIP() << reason;
        e2e::UseSessionForPrograms(x, apptest::NewFolder("scaled_runtime"));
        work = apptest::NewFolder("scaled_screen");
        scene = work + "/touch.wrl";
        std::ofstream(scene) << TouchScene;
    }
    void TearDown() override
    {
        ::unsetenv("QT_SCALE_FACTOR");
        if (savedHome)
            ::setenv("HOME", savedHome->c_str(), 1);
        else
            ::unsetenv("HOME");
        if (HasFailure())
            std::cerr << "--- pictures in " << work << "\n";
    }

    e2e::TXSession x;
    std::string work, scene;
    // The viewer saves into the documents folder of a home of its own.
    std::optional<std::string> savedHome;
};

TEST_F(ViewerOnAScaledScreen, TheViewFillsItsPlaceTouchesHitWhatIsSeenAndPicturesHaveTheDeviceSize)
{
    for (const double scale : {1.5, 2.0}) {
        const std::string name = scale == 1.5 ? "1.5" : "2";
        SCOPED_TRACE("scale " + name);
        const std::string home = apptest::NewFolder("scaled_home_" + name);
        ::setenv("QT_SCALE_FACTOR", name.c_str(), 1);
        ::setenv("HOME", home.c_str(), 1);
        e2e::TProgram viewer;
        ASSERT_TRUE(viewer.Start({MIRSCOPE_PROGRAM, scene}, work + "/viewer_" + name + ".log"));
        std::optional<e2e::SWindowInfo> window;
        ASSERT_TRUE(e2e::WaitUntil(
            [&] {
                window = x.MainWindowOf(viewer.Pid());
                return window && e2e::ShowsViewerFrame(x.Picture(*window));
            },
            testtime::ProcessStartMs))
            << viewer.Log();
        const int viewWidth = window->Width;
        const int viewHeight = window->Height - static_cast<int>(std::lround(e2e::ViewerPanelHeight * scale));
        EXPECT_EQ(viewWidth, static_cast<int>(std::lround(604 * scale))) << "the design width in device pixels";

        // The box stands in the middle of the whole view, the sky in all its corners.
        e2e::SPicture picture = x.Picture(*window);
        e2e::SavePicture(picture, work + "/seen_" + name + ".png");
        const std::optional<std::pair<int, int>> middle = RedMiddle(picture, viewHeight);
        ASSERT_TRUE(middle.has_value()) << "no red box";
        EXPECT_NEAR(middle->first, viewWidth / 2, viewWidth / 50);
        EXPECT_NEAR(middle->second, viewHeight / 2, viewHeight / 50);
        for (const auto& [cx, cy] : {std::pair{2, 2}, std::pair{viewWidth - 3, 2}, std::pair{2, viewHeight - 3},
                                     std::pair{viewWidth - 3, viewHeight - 3}})
            EXPECT_TRUE(Blue(picture.At(cx, cy))) << "sky at " << cx << " " << cy;

        // A press where the box is seen touches it.
        x.Click(window->X + middle->first, window->Y + middle->second);
        EXPECT_TRUE(e2e::WaitUntil([&] { return Green(x.Picture(*window).At(middle->first, middle->second)); },
                                   testtime::ReactionMs))
            << "the TouchSensor did not fire";

        // Save As Image: the picture is the view in device pixels.
        // Walk, Fly, Examine, <, Viewpoints, >, Tour, then Capture.
        const int panelTop = viewHeight;
        const std::optional<int> capture = ButtonMiddle(picture, panelTop + static_cast<int>(std::lround(12 * scale)),
                                                        7, static_cast<int>(20 * scale));
        ASSERT_TRUE(capture.has_value()) << "no Capture button";
        x.Click(window->X + *capture, window->Y + panelTop + static_cast<int>(std::lround(22 * scale)));
        std::optional<e2e::SWindowInfo> dialog;
        ASSERT_TRUE(e2e::WaitUntil(
            [&] {
                const std::vector<e2e::SWindowInfo> windows = x.WindowsOf(viewer.Pid());
                for (const e2e::SWindowInfo& shown : windows)
                    if (shown.Id != window->Id)
                        dialog = shown;
                return dialog.has_value();
            },
            testtime::ReactionMs))
            << "no save dialog";
        x.Focus(*dialog);
        x.Type("shot");
        x.Key(e2e::KeyReturn);
        std::optional<fs::path> saved;
        ASSERT_TRUE(e2e::WaitUntil(
            [&] {
                saved = FindFile(home, "shot.jpg");
                return saved && !QImage(QString::fromStdString(saved->string())).isNull();
            },
            testtime::FileWriteMs))
            << viewer.Log();
        const QImage image(QString::fromStdString(saved->string()));
        EXPECT_EQ(image.width(), viewWidth);
        EXPECT_EQ(image.height(), viewHeight);
        viewer.Stop();
    }
}

}  // namespace

// The viewer's window tests run on a real X server: Qt's offscreen
// platform has no OpenGL windows. A private Xvfb is started once for the
// program and the application is made on it; its idle passes are stepped
// by the tests with a fixed 0.1 s.
#pragma once

#include "viewer/app/main_form.h"
#include "viewer/app/zidari_window.h"
#include "tests/test_time.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace viewertest {

// Null when no X server could be started (the tests then skip).
QApplication* Application();
const std::string& SkipReason();

std::filesystem::path NewFolder(const std::string& name);
// The words as posix_spawn takes them: pointers into them, ended by a null.
std::vector<char*> SpawnVector(std::vector<std::string>& words);
std::filesystem::path WriteFile(const std::filesystem::path& folder, const std::string& name,
                                const std::string& content);
// Each coordinate within the tolerance.
::testing::AssertionResult Near(const TVector3Single& a, const TVector3Single& b, float tolerance);
// Processes window events until the predicate holds or the time runs out (scaled, as
// every bound of the tests is).
bool WaitFor(const std::function<bool()>& condition, int milliseconds = testtime::ReactionMs);
// Waits until Qt has taken in every event the X server made before now (a
// request of this program's, such as a pointer warp, comes before them) and
// what Qt queued on the way. The mark goes to the window.
bool TakeInServerEvents(QWindow& window);
// Gives the shown window the X input focus, waits until Qt has taken in the
// focus changes up to this one, then until the window is active. Qt's own
// request carries the time of the last event it has seen, and the server
// ignores it when the focus changed after that (as when a window of an
// earlier test went away and the focus fell back to the root); with no
// window manager nothing asks again. This request carries the server's time.
bool GiveInputFocus(QWidget& window);

// A viewer's main window on its own settings folder, with the error boxes and the name dialog answered.
class TViewerWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Shown and past its start timer (and the first load, when there is a scene).
    void Start(const std::vector<std::string>& parameters);
    platform::KeyStore Store() const;
    // Idle passes of 0.1 s each.
    void Step(int passes);
    TVector3Single CameraPosition();
    TVector3Single CameraDirection();

    std::filesystem::path Folder;
    std::unique_ptr<TMain> Main;
    std::vector<std::string> Errors;
    std::string ViewpointName;
    bool NameConfirmed = true;
    // Runs on the new window before it is shown.
    std::function<void(TMain&)> BeforeShow;
};

}  // namespace viewertest

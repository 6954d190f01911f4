#include "tests/viewer/app/viewer_window_test_support.h"

#include "viewer/engine/cameras/camera.h"
#include "viewer/engine/view/game_shortcuts.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cmath>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace viewertest {

namespace {

std::string g_skipReason;
QApplication* g_application = nullptr;
pid_t g_server = 0;

// Xvfb writes its display number to the descriptor when it takes clients.
bool StartServer(std::string& display)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    const std::string fd = std::to_string(pipeEnds[1]);
    std::vector<std::string> words{"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // None of the test's own descriptors: a test that dies must not leave the server
    // holding the output that the test runner waits to see closed.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&g_server, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        g_server = 0;
        return false;
    }
    std::string number;
    pollfd wait{pipeEnds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&wait, 1, 10000) > 0) {
        char buffer[16];
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        number.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    if (number.find('\n') == std::string::npos) return false;
    display = ":" + number.substr(0, number.find('\n'));
    return true;
}

// Mesa's software driver keeps blocks in its own globals; unloaded at exit, those would
// count as leaked, so the test program keeps the driver loaded to the end.
void KeepMesaDriverLoaded()
{
    const char* folders[] = {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib64/dri", "/usr/lib/dri"};
    for (const char* folder : folders) {
        const std::string path = std::string(folder) + "/swrast_dri.so";
        if (access(path.c_str(), R_OK) == 0 && dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE) != nullptr)
            return;
    }
}

class TXServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string display;
        if (!StartServer(display)) {
            g_skipReason = "needs Xvfb";
            return;
        }
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // The private X server has no session bus; libdbus's failed search for one leaks.
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        KeepMesaDriverLoaded();
        static int argc = 1;
        static char name[] = "viewer_app_tests";
        static char* argv[] = {name, nullptr};
        g_application = new QApplication(argc, argv);
        GameShortcuts();
    }
    void TearDown() override
    {
        delete g_application;
        g_application = nullptr;
        if (g_server > 0) {
            kill(g_server, SIGTERM);
            waitpid(g_server, nullptr, 0);
        }
    }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new TXServerEnvironment);

}  // namespace

::testing::AssertionResult Near(const TVector3Single& a, const TVector3Single& b, float tolerance)
{
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > tolerance)
            return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") vs (" << b[0]
                                                 << ", " << b[1] << ", " << b[2] << ")";
    return ::testing::AssertionSuccess();
}

QApplication* Application() { return g_application; }
const std::string& SkipReason() { return g_skipReason; }

std::filesystem::path NewFolder(const std::string& name)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("viewer_app_tests." + std::to_string(getpid())) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path WriteFile(const std::filesystem::path& folder, const std::string& name,
                                const std::string& content)
{
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void TViewerWindowTest::SetUp()
{
    if (!Application()) GTEST_SKIP() << SkipReason();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    Folder = NewFolder(std::string(info->test_suite_name()) + "." + info->name());
}

void TViewerWindowTest::TearDown()
{
    Main.reset();
    QApplication::processEvents();
}

platform::KeyStore TViewerWindowTest::Store() const { return platform::KeyStore((Folder / "config").string(), {}); }

void TViewerWindowTest::Start(const std::vector<std::string>& parameters)
{
    Main = std::make_unique<TMain>(parameters, Store());
    Main->ShowError = [this](const std::string& message) { Errors.push_back(message); };
    Main->AskViewpointName = [this](std::string& name) {
        name = ViewpointName;
        return NameConfirmed;
    };
    if (BeforeShow) BeforeShow(*Main);
    Main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Main.get()));
    if (!parameters.empty()) {
        ASSERT_TRUE(WaitFor([this] { return !Main->StartTimer->isActive() && (Main->Browser->MainScene() || !Errors.empty()); }));
    }
    QApplication::processEvents();
    // From here on idle runs only when a test steps it.
    LimitFPS = 0.0001f;
    TZidariWindow::UpdateIdleInterval();
    Main->Browser->FixedSecondsPassed = 0.1f;
}

void TViewerWindowTest::Step(int passes)
{
    for (int i = 0; i < passes; ++i) Main->Browser->DoUpdate();
}

TVector3Single TViewerWindowTest::CameraPosition() { return Main->Browser->Camera()->GetPosition(); }

TVector3Single TViewerWindowTest::CameraDirection()
{
    TVector3Single position, direction, up;
    Main->Browser->Camera()->GetView(position, direction, up);
    return direction;
}

}  // namespace viewertest

#include "tests/viewer/app/viewer_window_test_support.h"

#include "viewer/engine/cameras/camera.h"
#include "viewer/engine/view/game_shortcuts.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cmath>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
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
    if (pipe(pipeEnds) != 0)
        return false;
    const std::string fd = std::to_string(pipeEnds[1]);
    std::vector<std::string> words{"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
    std::vector<char*> argv = SpawnVector(words);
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
        if (got <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    if (number.find('\n') == std::string::npos)
        return false;
    display = ':';
    display += number.substr(0, number.find('\n'));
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

std::vector<char*> SpawnVector(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

QApplication* Application()
{
    return g_application;
}
const std::string& SkipReason()
{
    return g_skipReason;
}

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
    const qint64 bound = testtime::Scaled(milliseconds);
    while (!condition()) {
        if (clock.elapsed() > bound)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Notes when Qt takes in the message of the type: the server sends its
// events in order, so by then Qt has taken in those made before it.
class TMessageSeen : public QAbstractNativeEventFilter {
public:
    explicit TMessageSeen(xcb_atom_t type) : m_type(type) { qApp->installNativeEventFilter(this); }
    ~TMessageSeen() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& kind, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (kind != "xcb_generic_event_t" || (event->response_type & 0x7f) != XCB_CLIENT_MESSAGE
            || reinterpret_cast<const xcb_client_message_event_t*>(event)->type != m_type)
            return false;
        Seen = true;
        return true;
    }
    bool Seen = false;

private:
    const xcb_atom_t m_type;
};

}  // namespace

bool TakeInServerEvents(QWindow& window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    xcb_connection_t* connection = x11->connection();
    const auto target = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t markType = Atom(connection, "MIRVALE_TEST_EVENTS_TAKEN_IN");
    TMessageSeen mark(markType);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target;
    message.type = markType;
    xcb_send_event(connection, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    if (!WaitFor([&mark] { return mark.Seen; }))
        return false;
    // What Qt queued while taking those events in.
    QApplication::processEvents();
    return true;
}

bool GiveInputFocus(QWidget& window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !QTest::qWaitForWindowExposed(&window, testtime::Scaled(testtime::ReactionMs)))
        return false;
    xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window.winId()),
                        XCB_CURRENT_TIME);
    // The window may have been active already: the focus changes of this
    // request, and of every one before, come ahead of the mark.
    if (!TakeInServerEvents(*window.windowHandle()))
        return false;
    return WaitFor([&window] { return window.isActiveWindow(); });
}

void TViewerWindowTest::SetUp()
{
    if (!Application())
        GTEST_SKIP() << SkipReason();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    Folder = NewFolder(std::string(info->test_suite_name()) + "." + info->name());
}

void TViewerWindowTest::TearDown()
{
    Main.reset();
    QApplication::processEvents();
}

platform::KeyStore TViewerWindowTest::Store() const
{
    return platform::KeyStore((Folder / "config").string(), {});
}

void TViewerWindowTest::Start(const std::vector<std::string>& parameters)
{
    Main = std::make_unique<TMain>(parameters, Store());
    Main->ShowError = [this](const std::string& message) { Errors.push_back(message); };
    Main->AskViewpointName = [this](std::string& name) {
        name = ViewpointName;
        return NameConfirmed;
    };
    if (BeforeShow)
        BeforeShow(*Main);
    Main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Main.get(), testtime::Scaled(testtime::ProcessStartMs)));
    if (!parameters.empty()) {
        ASSERT_TRUE(WaitFor(
            [this] { return !Main->StartTimer->isActive() && (Main->Browser->MainScene() || !Errors.empty()); }));
    }
    QApplication::processEvents();
    // From here on idle runs only when a test steps it.
    LimitFPS = 0.0001f;
    TZidariWindow::UpdateIdleInterval();
    Main->Browser->FixedSecondsPassed = 0.1f;
}

void TViewerWindowTest::Step(int passes)
{
    for (int i = 0; i < passes; ++i)
        Main->Browser->DoUpdate();
}

TVector3Single TViewerWindowTest::CameraPosition()
{
    return Main->Browser->Camera()->GetPosition();
}

TVector3Single TViewerWindowTest::CameraDirection()
{
    TVector3Single position, direction, up;
    Main->Browser->Camera()->GetView(position, direction, up);
    return direction;
}

}  // namespace viewertest

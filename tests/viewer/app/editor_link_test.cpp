// The viewer's messages with a fake plan editor: the start message, new viewpoints,
// refresh and its answer, and the editor's reload and close commands.
#include "tests/viewer/app/viewer_window_test_support.h"

#include "platform/link_payloads.h"
#include "platform/message_endpoint.h"
#include "viewer/app/viewer_console.h"
#include "viewer/engine/cameras/universal_camera.h"

#include <QAction>
#include <QElapsedTimer>
#include <QToolButton>

#include <QMessageBox>

#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace viewertest {
namespace {

const std::string LinkScene = "#VRML V2.0 utf8\n"
                              "Viewpoint { position 0 1 10 description \"One\" }\n"
                              "Viewpoint { position 3 1 10 description \"Two\" }\n"
                              "Shape { geometry Box { } }\n";

// A plan editor that answers every message of the viewer on its own thread.
class TFakeEditor {
public:
    TFakeEditor()
    {
        Listening = m_endpoint.Listen();
        Token = m_endpoint.Token();
        m_thread = std::thread([this] {
            while (!m_stop) {
                // Short waits for a peer, so that the editor quits at once; a peer that is
                // there gets the time a message has, however late in a wait it came and
                // however long a busy machine keeps it from sending.
                pollfd waiting{m_endpoint.Handle(), POLLIN, 0};
                if (::poll(&waiting, 1, 30) <= 0)
                    continue;
                m_endpoint.ServeOne(
                    [this](const platform::SEndpointMessage& message) {
                        if (message.Command == 4 && OnRefresh)
                            OnRefresh();
                        std::lock_guard<std::mutex> lock(m_mutex);
                        m_received.push_back(message);
                        return Answer.load();
                    },
                    testtime::Scaled(MessageTimeoutMs));
            }
        });
    }
    ~TFakeEditor() { Quit(); }
    // The editor's program ends: its endpoint goes.
    void Quit()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        m_endpoint.Close();
    }
    std::vector<platform::SEndpointMessage> Received()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }
    // The last message of the command, waiting for it while the viewer runs.
    std::optional<platform::SEndpointMessage> WaitForCommand(std::uint32_t command, std::size_t count = 1)
    {
        std::optional<platform::SEndpointMessage> found;
        WaitFor([&] {
            std::size_t seen = 0;
            for (const platform::SEndpointMessage& message : Received())
                if (message.Command == command && ++seen == count)
                    found = message;
            return found.has_value();
        });
        return found;
    }

    bool Listening = false;
    std::uint32_t Token = 0;
    std::atomic<std::uint32_t> Answer{401};
    std::function<void()> OnRefresh;  // runs on the editor's thread

private:
    platform::MessageEndpoint m_endpoint;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<platform::SEndpointMessage> m_received;
};

std::uint32_t Uint32At(const std::string& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// A peer that connects to the endpoint socket and sends the bytes; its descriptor, or -1.
int ConnectAndSend(const std::string& path, const std::string& bytes)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// Counts the paint events of a widget and its children.
class TPaintCounter : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return QObject::eventFilter(watched, event);
    }
};

float FloatAt(const std::string& bytes, std::size_t offset)
{
    float value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

class EditorLink : public TViewerWindowTest {
protected:
    void SetUp() override
    {
        TViewerWindowTest::SetUp();
        if (IsSkipped())
            return;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_oldRuntime = old ? std::optional<std::string>(old) : std::nullopt;
        // A short folder: a socket's path has little room.
        Runtime = NewFolder("run");
        setenv("XDG_RUNTIME_DIR", Runtime.c_str(), 1);
        Editor = std::make_unique<TFakeEditor>();
        ASSERT_TRUE(Editor->Listening);
        Scene = WriteFile(Folder, "scene.wrl", LinkScene);
    }
    void TearDown() override
    {
        TViewerWindowTest::TearDown();
        Editor.reset();
        if (m_oldRuntime)
            setenv("XDG_RUNTIME_DIR", m_oldRuntime->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    void StartLinked() { Start({Scene.string(), platform::FormatEndpointToken(Editor->Token), "none.lng", "0"}); }
    // Sends a command to the viewer as a program would, while the viewer's events run.
    void SendToViewer(std::uint32_t command, const std::string& payload)
    {
        std::atomic<bool> done{false};
        std::thread sender([&] {
            platform::SendEndpointMessageTo(Main->Link->Token(), command, payload, testtime::Scaled(3000));
            done = true;
        });
        WaitFor([&] { return done.load(); });
        sender.join();
        // The command runs once its answer is out.
        QApplication::processEvents();
    }
    int Loads() const
    {
        const std::string text = Main->Console->Text();
        int count = 0;
        for (std::size_t at = text.find("--- Loading done ---"); at != std::string::npos;
             at = text.find("--- Loading done ---", at + 1))
            ++count;
        return count;
    }

    std::unique_ptr<TFakeEditor> Editor;
    std::filesystem::path Scene;
    std::filesystem::path Runtime;

private:
    std::optional<std::string> m_oldRuntime;
};

// The window tests read what the stand-in for the editor received: like the editor, it
// takes a message whose sender, held up on a busy machine, sends its bytes late.
TEST_F(EditorLink, TheEditorsStandInTakesAMessageSentLate)
{
    const std::string path = Runtime.string() + "/mirvale/" + platform::FormatEndpointToken(Editor->Token);
    const std::string frame = platform::EncodeEndpointFrame(6, "late");
    const int fd = ConnectAndSend(path, frame.substr(0, 4));
    ASSERT_GE(fd, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string rest = frame.substr(4);
    EXPECT_EQ(::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL), static_cast<ssize_t>(rest.size()));
    const std::optional<platform::SEndpointMessage> message = Editor->WaitForCommand(6);
    ::close(fd);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Payload, "late");
}

TEST_F(EditorLink, StartIsToldWithTheViewersTokenAndNewViewpointsCarryTheCamera)
{
    StartLinked();
    std::optional<platform::SEndpointMessage> started = Editor->WaitForCommand(3);
    ASSERT_TRUE(started);
    EXPECT_EQ(platform::DecodeTokenPayload(started->Payload), Main->Link->Token());
    EXPECT_NE(Main->Link->Token(), 0u);

    struct Case {
        std::string name;
        TNavigationType navigation;
        std::size_t bytes;
        std::uint32_t length, code;
    };
    const std::vector<Case> cases{
        {"", ntWalk, 32, 0, 1},
        {"Sal\xC3\xB3n", ntTurntable, 38, 6, 2},
        {"Up", ntFly, 34, 2, 0},
    };
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main->SetNavigation(c.navigation);
        Step(10);  // examining flies to the front first
        Main->Browser->Camera()->SetView({1.5f, 2, -3}, {0, 0, -2}, {0, 1, 0}, false);
        ViewpointName = c.name;
        Main->MenuViewpointAdd->trigger();
        // As the camera held it when the viewpoint was added: the events run while the
        // record is awaited may move it on.
        const TVector3Single direction = CameraDirection();
        std::optional<platform::SEndpointMessage> record = Editor->WaitForCommand(6, ++sent);
        ASSERT_TRUE(record);
        ASSERT_EQ(record->Payload.size(), c.bytes);
        EXPECT_EQ(Uint32At(record->Payload, 28), c.length);
        EXPECT_EQ(Uint32At(record->Payload, 24), c.code);
        EXPECT_EQ(record->Payload.substr(32), c.name);
        EXPECT_FLOAT_EQ(FloatAt(record->Payload, 0), 1.5f);
        EXPECT_FLOAT_EQ(FloatAt(record->Payload, 8), -3.0f);
        EXPECT_FLOAT_EQ(FloatAt(record->Payload, 20), direction[2]);
    }
}

TEST_F(EditorLink, RefreshReloadsKeepingTheViewOnlyWhenTheEditorAnswers401)
{
    StartLinked();
    ASSERT_TRUE(Editor->WaitForCommand(3));
    // The editor rewrites the scene before it answers.
    const std::string rewritten = LinkScene + "Viewpoint { position 9 9 9 description \"Three\" }\n";
    Editor->OnRefresh = [&] { WriteFile(Folder, "scene.wrl", rewritten); };
    struct Case {
        std::uint32_t answer;
        bool reloads;
    };
    for (const Case& c : std::vector<Case>{{0, false}, {402, false}, {401, true}}) {
        SCOPED_TRACE(c.answer);
        WriteFile(Folder, "scene.wrl", LinkScene);
        Editor->Answer = c.answer;
        Main->Browser->Camera()->SetView({2, 3, 4}, {1, 0, 0}, {0, 1, 0}, false);
        const int loads = Loads();
        Main->BtnReload->click();
        EXPECT_EQ(Loads(), loads + (c.reloads ? 1 : 0));
        EXPECT_EQ(Main->Viewpoints.size(), c.reloads ? 3u : 2u);
        EXPECT_TRUE(Near(CameraPosition(), {2, 3, 4}, 1e-4f));
    }
    EXPECT_EQ(Main->EditorWindow, Editor->Token);

    // The editor has gone: the refresh forgets it and reloads the file as it is, now and later.
    Editor->Quit();
    const std::size_t messages = Editor->Received().size();
    for (int round = 0; round < 2; ++round) {
        const int loads = Loads();
        QTest::keyClick(Main->Browser, Qt::Key_F5);
        EXPECT_EQ(Loads(), loads + 1);
        EXPECT_EQ(Main->EditorWindow, 0u);
    }
    EXPECT_EQ(Editor->Received().size(), messages);
}

TEST_F(EditorLink, WithoutAnEditorNothingIsSentAndRefreshReloadsAtOnce)
{
    Start({Scene.string()});
    Main->Browser->Camera()->SetView({2, 3, 4}, {1, 0, 0}, {0, 1, 0}, false);
    ViewpointName = "Mine";
    Main->MenuViewpointAdd->trigger();
    const int loads = Loads();
    Main->BtnReload->click();
    EXPECT_EQ(Loads(), loads + 1);
    EXPECT_TRUE(Near(CameraPosition(), {2, 3, 4}, 1e-4f));
    QApplication::processEvents();
    EXPECT_TRUE(Editor->Received().empty());
}

TEST_F(EditorLink, TheEditorsCommandsReloadOrCloseAndNoOtherSendersDo)
{
    const std::string fromEditor = [&] {
        StartLinked();
        return platform::EncodeTokenPayload(Editor->Token);
    }();
    ASSERT_TRUE(Editor->WaitForCommand(3));
    struct Case {
        std::string why;
        std::uint32_t command;
        std::string payload;
        bool reloads;
        bool initialView;  // else the view is kept
    };
    const std::vector<Case> cases{
        {"reload at the scene's own viewpoint", 5, fromEditor, true, true},
        {"reload keeping the view", 8, fromEditor, true, false},
        {"another program's reload", 8, platform::EncodeTokenPayload(Editor->Token + 1), false, false},
        {"a reload naming no sender", 5, {}, false, false},
        {"another program's close", 7, platform::EncodeTokenPayload(Editor->Token ^ 0xFFu), false, false},
        {"a command of no meaning", 9, fromEditor, false, false},
        {"the viewer's own command", 4, fromEditor, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Main->Browser->Camera()->SetView({2, 3, 4}, {1, 0, 0}, {0, 1, 0}, false);
        const int loads = Loads();
        SendToViewer(c.command, c.payload);
        EXPECT_EQ(Loads(), loads + (c.reloads ? 1 : 0));
        EXPECT_TRUE(Main->isVisible());
        // Also once the reloaded scene has run: its bound viewpoint leaves a kept view alone.
        Step(3);
        if (c.initialView) {
            EXPECT_TRUE(Near(CameraPosition(), {0, 1, 10}, 1e-3f));
        } else {
            EXPECT_TRUE(Near(CameraPosition(), {2, 3, 4}, 1e-4f));
        }
    }

    // Close saves the settings as closing the window does.
    const QRect frame = Main->geometry();
    SendToViewer(7, fromEditor);
    EXPECT_FALSE(Main->isVisible());
    TViewerSettings saved;
    ReadViewerSettings(Store(), saved);
    EXPECT_TRUE(saved.WindowRead);
    EXPECT_EQ(saved.Window.Width, frame.width());
}

TEST_F(EditorLink, CommandsDuringATourOrMovieWaitUntilItsLoopEnds)
{
    StartLinked();
    ASSERT_TRUE(Editor->WaitForCommand(3));
    const std::string fromEditor = platform::EncodeTokenPayload(Editor->Token);
    Main->Browser->Camera()->SetView({2, 3, 4}, {1, 0, 0}, {0, 1, 0}, false);
    const int loads = Loads();
    Main->BeginLongOperation();
    SendToViewer(8, fromEditor);
    SendToViewer(5, fromEditor);
    Step(3);
    EXPECT_EQ(Loads(), loads);
    EXPECT_EQ(Main->Link->WaitingCommands(), 2u);
    Main->EndLongOperation();
    EXPECT_EQ(Loads(), loads) << "not from inside the loop's own end";
    ASSERT_TRUE(WaitFor([&] { return Loads() == loads + 2; }));
    // In order: the kept view, then the scene's own.
    EXPECT_TRUE(Near(CameraPosition(), {0, 1, 10}, 1e-3f));
    EXPECT_EQ(Main->Link->WaitingCommands(), 0u);
}

TEST_F(EditorLink, HostileOrForeignMessagesAreDroppedWithALogLine)
{
    TViewerLink link(Editor->Token);
    std::vector<std::string> lines;
    std::vector<TViewerCommand> commands;
    link.OnLog = [&](const std::string& line) { lines.push_back(line); };
    link.OnCommand = [&](TViewerCommand command) { commands.push_back(command); };
    ASSERT_TRUE(link.Start());
    const std::string path = Runtime.string() + "/mirvale/" + platform::FormatEndpointToken(link.Token());
    const auto sendRaw = [&](const std::string& bytes) {
        const int fd = ConnectAndSend(path, bytes);
        EXPECT_GE(fd, 0);
        return fd;
    };
    struct Case {
        std::string why;
        std::string bytes;
        platform::ServeResult result;
    };
    const std::vector<Case> cases{
        {"a length past the limit",
         platform::EncodeEndpointFrame(8, {}).substr(0, 4) + std::string("\xFF\xFF\x00\x00", 4),
         platform::ServeResult::BadFrame},
        {"a payload that stops short", platform::EncodeEndpointFrame(8, "abcd").substr(0, 10),
         platform::ServeResult::BadFrame},
        {"a command of another sender", platform::EncodeEndpointFrame(8, platform::EncodeTokenPayload(7)),
         platform::ServeResult::Served},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        lines.clear();
        const int fd = sendRaw(c.bytes);
        ::shutdown(fd, SHUT_WR);
        EXPECT_EQ(link.ServeWaiting(1000), c.result);
        ::close(fd);
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_TRUE(commands.empty());
    }
    // The editor's own command is taken.
    const int fd = sendRaw(platform::EncodeEndpointFrame(8, platform::EncodeTokenPayload(Editor->Token)));
    EXPECT_EQ(link.ServeWaiting(1000), platform::ServeResult::Served);
    ::close(fd);
    EXPECT_EQ(commands, std::vector<TViewerCommand>{vcReloadKeepCamera});
}

TEST_F(EditorLink, StalledPeersHoldUpNeitherTheWindowNorTheEditorsCommands)
{
    StartLinked();
    ASSERT_TRUE(Editor->WaitForCommand(3));
    TViewerLink& link = *Main->Link;
    const std::string path = Runtime.string() + "/mirvale/" + platform::FormatEndpointToken(link.Token());
    const std::string fromEditor = platform::EncodeTokenPayload(Editor->Token);
    // Two bytes of a head and then silence; a head announcing a payload that never comes.
    const int stalled = ConnectAndSend(path, std::string("\x08\x00", 2));
    const int unfinished =
        ConnectAndSend(path, platform::EncodeEndpointFrame(vcReloadKeepCamera, fromEditor).substr(0, 10));
    ASSERT_GE(stalled, 0);
    ASSERT_GE(unfinished, 0);
    ASSERT_TRUE(WaitFor([&] { return link.OpenPeers() == 2; }, 1000));

    TPaintCounter counter;
    Main->installEventFilter(&counter);
    QElapsedTimer clock;
    clock.start();
    Main->update();
    WaitFor([&] { return counter.Paints > 0; }, 1000);
    Main->removeEventFilter(&counter);
    EXPECT_GT(counter.Paints, 0);
    EXPECT_LT(clock.elapsed(), MessageTimeoutMs / 2) << "a stalled peer held up the window";

    const int loads = Loads();
    std::atomic<qint64> answeredMs{-1};
    std::thread sender([&] {
        QElapsedTimer sending;
        sending.start();
        if (platform::SendEndpointMessageTo(link.Token(), vcReloadKeepCamera, fromEditor, testtime::Scaled(3000)).Result
            == platform::SendResult::Answered)
            answeredMs = sending.elapsed();
    });
    WaitFor([&] { return answeredMs.load() >= 0 && Loads() == loads + 1; }, 3000);
    sender.join();
    EXPECT_GE(answeredMs.load(), 0);
    EXPECT_LT(answeredMs.load(), MessageTimeoutMs / 2) << "the stalled peers wait beside it, not before it";
    EXPECT_EQ(Loads(), loads + 1);

    // Each stalled peer is dropped at its own deadline, with a line on the console.
    EXPECT_TRUE(WaitFor([&] { return link.OpenPeers() == 0; }, 5000));
    // Its connection closes once the event loop has deleted it.
    char byte;
    EXPECT_TRUE(WaitFor([&] { return ::recv(stalled, &byte, 1, MSG_DONTWAIT) == 0; }));
    EXPECT_NE(Main->Console->Text().find("Dropped a message that did not arrive in time"), std::string::npos);
    ::close(stalled);
    ::close(unfinished);
}

// A viewer whose editor ended before the viewer got to tell it its token: the scene went
// with the editor, so the viewer loads nothing, asks nothing and closes.
TEST_F(EditorLink, AViewerWhoseEditorHasGoneBeforeItsStartLoadsNothingAndCloses)
{
    const std::uint32_t token = Editor->Token;
    Editor->Quit();
    Main = std::make_unique<TMain>(
        std::vector<std::string>{(Folder / "gone.wrl").string(), platform::FormatEndpointToken(token), "none.lng", "0"},
        Store());
    Main->ShowError = [this](const std::string& message) { Errors.push_back(message); };
    Main->show();
    EXPECT_TRUE(WaitFor([&] { return !Main->isVisible(); }));
    EXPECT_TRUE(Main->Link->EditorGone());
    EXPECT_EQ(Errors, std::vector<std::string>());
    EXPECT_EQ(Loads(), 0);
}

// An editor in a process of its own that only listens; the test ends it.
class TEditorProcess {
public:
    explicit TEditorProcess(const std::string& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // The child makes the socket itself, so that it is the process that listens; the
        // test process has threads, so the child runs nothing but system calls.
        Pid = ::fork();
        if (Pid == 0) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
                || ::listen(fd, 8) != 0)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        Listening = Pid > 0 && WaitFor([&] { return std::filesystem::exists(path); });
    }
    ~TEditorProcess() { End(); }
    void End()
    {
        if (Pid <= 0)
            return;
        ::kill(Pid, SIGKILL);
        ::waitpid(Pid, nullptr, 0);
        Pid = 0;
    }
    pid_t Pid = 0;
    bool Listening = false;
};

// The editor's process ends while the viewer shows the box about a scene it cannot read:
// nobody is left to answer it, so box and viewer close.
TEST_F(EditorLink, WhenTheEditorsProcessEndsTheViewerClosesWithItsMessageBox)
{
    const std::uint32_t token = 0x0000ABCDu;
    TEditorProcess editor(Runtime.string() + "/mirvale/" + platform::FormatEndpointToken(token));
    ASSERT_TRUE(editor.Listening);
    Main = std::make_unique<TMain>(std::vector<std::string>{(Folder / "missing.wrl").string(),
                                                            platform::FormatEndpointToken(token), "none.lng", "0"},
                                   Store());
    // The real box, as a user sees it; once it is up the editor's process ends. Should the
    // box stay, the safety closes it so that it holds up no later test (and the test fails).
    bool boxShown = false;
    bool safetyClosed = false;
    QTimer endEditor;
    endEditor.setSingleShot(true);
    QObject::connect(&endEditor, &QTimer::timeout, [&] { editor.End(); });
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            safetyClosed = true;
            modal->close();
        }
    });
    Main->ShowError = [&](const std::string& message) {
        boxShown = true;
        endEditor.start(200);
        safety.start(testtime::Scaled(testtime::ReactionMs));
        QMessageBox::critical(Main.get(), Main->windowTitle(), QString::fromStdString(message));
    };
    Main->show();
    EXPECT_TRUE(WaitFor([&] { return boxShown && !Main->isVisible(); }, testtime::ProcessStartMs));
    EXPECT_TRUE(boxShown) << "a scene that is really missing is told";
    EXPECT_FALSE(safetyClosed) << "the box stayed without its editor";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Main->Link->EditorGone());
}

}  // namespace
}  // namespace viewertest

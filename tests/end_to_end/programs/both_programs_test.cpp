// Both programs as a user runs them, under an X server of the test's own: the plan editor
// started on a copy of the sample project, Explore in 3D pressed in it, the viewer it
// starts shown, walked forward, told to reload after a wall was edited (keeping its
// camera), a viewpoint added in it that arrives in the editor's project, and messages
// from a process of another user, or with a wrong token, that change nothing.

#include "app_test_support.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <poll.h>
#include <regex>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "project/project.h"
#include "foundation/app_helper_desktop.h"
#include "foundation/code_page.h"
#include "platform/link_payloads.h"
#include "platform/message_endpoint.h"
#include "program_session.h"
#include "tests/test_time.h"

namespace {

namespace fs = std::filesystem;

// Commands between the two programs.
constexpr std::uint32_t kNewViewpoint = 6;
constexpr std::uint32_t kClose = 7;
constexpr std::uint32_t kReloadKeepCamera = 8;

// The centre of the viewer's viewpoint button in its bottom panel.
constexpr int kViewpointButtonCentreX = 236 + 18;

// The first button of the editor's tool bar in a special mode ("Accept").
constexpr int kAcceptButtonX = 41, kAcceptButtonY = 33;
// Wide enough for the editor's window beside the viewer's.
constexpr int kScreenWidth = 1600;

struct SSceneViewpoint {
    double Position[3] = {};
    double Orientation[4] = {};
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The viewpoint of the exported scene with that description.
std::optional<SSceneViewpoint> SceneViewpoint(const std::string& scene, const std::string& description)
{
    const std::regex pattern("Viewpoint \\{description \"" + description
                             + "\" jump FALSE position (\\S+) (\\S+) (\\S+) orientation (\\S+) (\\S+) (\\S+) (\\S+)");
    std::smatch match;
    if (!std::regex_search(scene, match, pattern))
        return std::nullopt;
    SSceneViewpoint viewpoint;
    for (int i = 0; i < 3; ++i)
        viewpoint.Position[i] = std::stod(match[1 + i]);
    for (int i = 0; i < 4; ++i)
        viewpoint.Orientation[i] = std::stod(match[4 + i]);
    return viewpoint;
}

// Written beside the run's files when a check failed, for a look.
// What a program of another user gets when it sends a frame to an endpoint: 1 when an
// answer came, 0 when none, more when it could not even connect. The sender runs as user
// "nobody" (its files are still reached as root, so that only the endpoint's own check of
// the peer can refuse it); -1 when no such process can be made (the test runs as another
// user than root).
int AnswerToAnotherUser(const std::string& socketPath, const std::string& frame)
{
    if (::geteuid() != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::seteuid(65534) != 0)
            ::_exit(3);
        ::setfsuid(0);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
        if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            ::_exit(4);
        // An endpoint that drops the peer may close before the frame is all written.
        if (::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size()))
            ::_exit(0);  // dropped before the message was all read: no answer
        char answer[4];
        std::size_t got = 0;
        pollfd wait{fd, POLLIN, 0};
        while (got<sizeof answer&& ::poll(&wait, 1, testtime::Scaled(3000))> 0) {
            const ssize_t n = ::read(fd, answer + got, sizeof answer - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        ::_exit(got == sizeof answer ? 1 : 0);
    }
    int status = 0;
    pid_t waited = -1;
    while (child > 0 && (waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) { }
    if (waited != child || !WIFEXITED(status))
        return 2;
    return WEXITSTATUS(status);
}

class BothPrograms : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string reason;
        if (!x.Start(kScreenWidth, 1024, reason))
            GTEST_SKIP() << reason;
        runtime = apptest::NewFolder("runtime");
        e2e::UseSessionForPrograms(x, runtime);
        endpoints = runtime + "/mirvale";
        apptest::UsualSettings().Save();
        work = apptest::NewFolder("both_programs");
        project = work + "/sample.mvp";
        apptest::CopyFile(apptest::SampleProject(), project);
    }
    void TearDown() override
    {
        if (HasFailure()) {
            for (const auto& [name, picture] : pictures)
                e2e::SavePicture(picture, work + "/" + name + ".png");
            std::cerr << "--- plan editor's output:\n" << editor.Log() << "\n--- pictures in " << work << "\n";
        }
        editor.Stop();
    }

    // A window of the process that was not there before.
    std::optional<e2e::SWindowInfo> NewWindowOf(pid_t pid, const std::vector<e2e::SWindowInfo>& before)
    {
        for (const e2e::SWindowInfo& window : x.WindowsOf(pid))
            if (std::none_of(before.begin(), before.end(),
                             [&](const e2e::SWindowInfo& old) { return old.Id == window.Id; }))
                return window;
        return std::nullopt;
    }
    bool WindowGone(pid_t pid, unsigned long id)
    {
        const std::vector<e2e::SWindowInfo> windows = x.WindowsOf(pid);
        return std::none_of(windows.begin(), windows.end(), [&](const e2e::SWindowInfo& w) { return w.Id == id; });
    }
    // "Add Viewpoint..." of the viewpoint button's menu, and the name typed into its dialog.
    ::testing::AssertionResult AddViewpointInViewer(pid_t viewer, const std::string& name)
    {
        const std::optional<e2e::SWindowInfo> main = x.MainWindowOf(viewer);
        if (!main)
            return ::testing::AssertionFailure() << "no viewer window";
        const std::vector<e2e::SWindowInfo> before = x.WindowsOf(viewer);
        x.Click(main->X + kViewpointButtonCentreX, main->Y + main->Height - e2e::ViewerPanelHeight / 2);
        std::optional<e2e::SWindowInfo> menu;
        if (!e2e::WaitUntil([&] { return (menu = NewWindowOf(viewer, before)).has_value(); }, testtime::ReactionMs))
            return ::testing::AssertionFailure() << "the viewpoint menu did not open";
        // The last entry of the menu.
        x.Key(e2e::KeyUp);
        x.Key(e2e::KeyReturn);
        std::optional<e2e::SWindowInfo> dialog;
        if (!e2e::WaitUntil(
                [&] {
                    dialog = NewWindowOf(viewer, before);
                    return dialog && dialog->Id != menu->Id;
                },
                testtime::ReactionMs))
            return ::testing::AssertionFailure() << "the name dialog did not open";
        x.Focus(*dialog);
        x.Type(name);
        x.Key(e2e::KeyReturn);
        if (!e2e::WaitUntil([&] { return WindowGone(viewer, dialog->Id); }, testtime::ReactionMs))
            return ::testing::AssertionFailure() << "the name dialog stayed";
        return ::testing::AssertionSuccess();
    }
    // The viewer's refresh (F5): the editor writes the scene again and the viewer reloads it.
    std::string RefreshFromViewer(pid_t viewer, const std::string& scene, const std::string& awaited)
    {
        const fs::file_time_type before = fs::last_write_time(scene);
        const std::optional<e2e::SWindowInfo> window = x.MainWindowOf(viewer);
        if (!window)
            return std::string();
        x.Focus(*window);
        x.Key(e2e::KeyF5);
        std::error_code error;
        if (!e2e::WaitUntil(
                [&] {
                    return fs::last_write_time(scene, error) != before
                        && ReadAll(scene).find(awaited) != std::string::npos;
                },
                testtime::FileWriteMs))
            return std::string();
        // Read once the editor has finished writing.
        e2e::Pause(300);
        return ReadAll(scene);
    }

    e2e::TXSession x;
    e2e::TProgram editor;
    std::string runtime, endpoints, work, project;
    // The windows as the test saw them.
    std::vector<std::pair<std::string, e2e::SPicture>> pictures;
};

TEST_F(BothPrograms, ExploreIn3DWalkEditReloadAndAViewpointSentBack)
{
    // The editor's main window with the plan.
    ASSERT_TRUE(editor.Start({MIRVALE_PLAN_EDITOR, project}, work + "/editor.log"));
    std::optional<e2e::SWindowInfo> editorWindow;
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
            editorWindow = x.MainWindowOf(editor.Pid());
            return editorWindow && editorWindow->Width > 400
                && x.Picture(*editorWindow).LargestColourShare() < e2e::BlankShare;
        },
        testtime::ProcessStartMs))
        << "the plan editor's window stayed blank";
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::EndpointNames(endpoints).size() == 1; }, testtime::ProcessStartMs));
    const std::string editorToken = e2e::EndpointNames(endpoints)[0];
    // The start-up picture has gone by now: the main window is the one left.
    e2e::Pause(1000);
    editorWindow = x.MainWindowOf(editor.Pid());
    ASSERT_TRUE(editorWindow.has_value());
    // Aside, so that the viewer's window opens over the empty (black) screen.
    x.Move(*editorWindow, kScreenWidth - editorWindow->Width, 0);
    const e2e::SPicture plan = x.Picture(*editorWindow);
    pictures.emplace_back("editor", plan);
    EXPECT_LT(plan.LargestColourShare(), e2e::BlankShare);

    // F5: the scene written and the viewer started with the editor's token.
    x.Focus(*editorWindow);
    const auto pressed = std::chrono::steady_clock::now();
    x.Key(e2e::KeyF5);
    std::vector<e2e::SProcess> viewers;
    ASSERT_TRUE(
        e2e::WaitUntil([&] { return !(viewers = e2e::ChildrenOf(editor.Pid())).empty(); }, testtime::ProcessStartMs))
        << "no viewer was started";
    ASSERT_EQ(viewers.size(), 1u);
    const e2e::SProcess viewer = viewers[0];
    ASSERT_EQ(viewer.Arguments.size(), 5u);
    EXPECT_TRUE(fs::equivalent(viewer.Arguments[0], MIRSCOPE_PROGRAM)) << viewer.Arguments[0];
    const std::string scene = viewer.Arguments[1];
    EXPECT_EQ(ReadAll(scene).rfind("#VRML V2.0 utf8", 0), 0u) << scene;
    EXPECT_EQ(viewer.Arguments[2], editorToken);

    // The viewer's window with the house: its first frame replaces the waiting picture.
    std::optional<e2e::SWindowInfo> viewerWindow;
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
            viewerWindow = x.MainWindowOf(viewer.Pid);
            return viewerWindow && e2e::ShowsViewerFrame(x.Picture(*viewerWindow));
        },
        testtime::ProcessStartMs))
        << "the viewer showed no frame";
    const double firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
    std::cout << "From F5 to the viewer's first frame: " << firstFrameSeconds << " s\n";
    RecordProperty("FirstFrameMs", static_cast<int>(firstFrameSeconds * 1000));
    // Settled: the house in the whole view.
    e2e::Pause(1000);
    const e2e::SPicture house = x.Picture(*viewerWindow);
    pictures.emplace_back("viewer", house);
    EXPECT_LT(house.LargestColourShare(), e2e::BlankShare);
    // The viewer told the editor its token.
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::EndpointNames(endpoints).size() == 2; }, testtime::ProcessStartMs));
    std::string viewerToken;
    for (const std::string& name : e2e::EndpointNames(endpoints))
        if (name != editorToken)
            viewerToken = name;

    // Walking forward, then a wall edited (higher, another colour) and F5 again: the
    // running viewer reloads the new scene; no second viewer starts.
    // Into the view, as a user clicks before walking.
    x.Focus(*viewerWindow);
    x.Click(viewerWindow->X + viewerWindow->Width / 2,
            viewerWindow->Y + (viewerWindow->Height - e2e::ViewerPanelHeight) / 2);
    x.Key(e2e::KeyUp, 700);
    e2e::Pause(500);
    const e2e::SPicture walked = x.Picture(*viewerWindow);
    pictures.emplace_back("walked", walked);
    EXPECT_GT(walked.DifferingShare(house, 8), 0.02) << "walking did not move the view";
    // The editor's windows before the file changes: on a busy machine its question can be
    // there before this test looks again.
    const std::vector<e2e::SWindowInfo> editorWindows = x.WindowsOf(editor.Pid());
    {
        std::string text = ReadAll(project);
        const std::string wall = "Wall00=0|0|800|0|0|10|265|265|";
        const std::string walls = "WallsAppear1=||0|0|0|0|-1|0|0|0|0|0|0|0xFFFFFF|0xFFFFFF|0xFFFFFF|0xFFFFFF|";
        ASSERT_NE(text.find(wall), std::string::npos);
        ASSERT_NE(text.find(walls), std::string::npos);
        text.replace(text.find(wall), wall.size(), "Wall00=0|0|800|0|0|10|300|300|");
        text.replace(text.find(walls), walls.size(),
                     "WallsAppear1=||0|0|0|0|-1|0|0|0|0|0|0|0x2020C0|0x2020C0|0x2020C0|0x2020C0|");
        std::ofstream(project, std::ios::binary | std::ios::trunc) << text;
    }
    // The editor asks whether to load the file changed on disk: yes.
    std::optional<e2e::SWindowInfo> question;
    ASSERT_TRUE(e2e::WaitUntil([&] { return (question = NewWindowOf(editor.Pid(), editorWindows)).has_value(); },
                               testtime::FileWriteMs))
        << "the editor did not ask to load the changed file";
    x.Focus(*question);
    x.Key(e2e::KeyReturn);
    ASSERT_TRUE(e2e::WaitUntil([&] { return WindowGone(editor.Pid(), question->Id); }, testtime::ReactionMs));
    const std::string before = ReadAll(scene);
    x.Focus(*editorWindow);
    x.Key(e2e::KeyF5);
    std::string edited;
    ASSERT_TRUE(
        e2e::WaitUntil([&] { return (edited = ReadAll(scene)) != before && !edited.empty(); }, testtime::FileWriteMs))
        << "F5 wrote no new scene";
    e2e::SPicture reloaded;
    EXPECT_TRUE(e2e::WaitUntil(
        [&] {
            reloaded = x.Picture(*viewerWindow);
            return reloaded.DifferingShare(walked, 24) > 0.05;
        },
        testtime::FileWriteMs))
        << "the viewer did not show the edited wall";
    pictures.emplace_back("reloaded", reloaded);
    e2e::Pause(500);
    EXPECT_EQ(e2e::ChildrenOf(editor.Pid()).size(), 1u);
    EXPECT_TRUE(e2e::ProcessRuns(viewer.Pid));

    // A viewpoint added in the viewer arrives in the editor's project: the editor's next
    // export for the viewer's refresh holds it, where the camera stood after walking (the
    // reload kept the camera): the entrance's height and heading, farther along the view.
    ASSERT_TRUE(AddViewpointInViewer(viewer.Pid, "porch"));
    const std::string withViewpoint = RefreshFromViewer(viewer.Pid, scene, "\"porch\"");
    const std::optional<SSceneViewpoint> entrance = SceneViewpoint(withViewpoint, "Entrance");
    const std::optional<SSceneViewpoint> porch = SceneViewpoint(withViewpoint, "porch");
    ASSERT_TRUE(entrance.has_value());
    ASSERT_TRUE(porch.has_value()) << "the viewpoint did not arrive";
    EXPECT_NEAR(porch->Position[1], entrance->Position[1], 0.02);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(porch->Orientation[i], entrance->Orientation[i], 0.002) << i;
    // The entrance looks along -z (heading 0): walking forward took the camera that way.
    EXPECT_NEAR(porch->Position[0], entrance->Position[0], 0.02);
    EXPECT_LT(porch->Position[2], entrance->Position[2] - 0.2);

    // Accepted in the viewpoints mode the message opened, and saved with the project
    // (Ctrl+S): the viewer's camera as a viewpoint of the plan, in centimetres, standing
    // on the first floor, with the entrance's heading.
    x.Focus(*editorWindow);
    x.Click(editorWindow->X + kAcceptButtonX, editorWindow->Y + kAcceptButtonY);
    x.Chord(e2e::KeyControl, 's');
    static CPlAppHelperDesktop files;
    SetAppHelperCallback(&files);
    std::optional<CPlViewpoint> stored;
    EXPECT_TRUE(e2e::WaitUntil(
        [&] {
            CPlProject saved;
            if (!saved.Load(Utf8ToWide(project.c_str())))
                return false;
            for (const CPlViewpoint& viewpoint : saved.Viewpoints.Viewpoints)
                if (viewpoint.Caption == u"porch")
                    stored = viewpoint;
            return stored.has_value();
        },
        testtime::FileWriteMs))
        << "the viewpoint was not saved with the project";
    SetAppHelperCallback(nullptr);
    if (stored) {
        EXPECT_NEAR(stored->Position.x, porch->Position[0] * 100, 0.5);
        EXPECT_NEAR(stored->Position.y, porch->Position[2] * 100, 0.5);
        EXPECT_EQ(stored->Heading, 0.0);
        EXPECT_EQ(stored->Floor, 0);
        EXPECT_EQ(stored->Height, 0.0);
        EXPECT_FALSE(stored->AutomaticHeight);
        EXPECT_EQ(stored->NavigationType, 1);  // walking
    }

    // A program of another user is refused by both endpoints, even with the right token:
    // the viewer stays and the editor adds nothing.
    const std::uint32_t editorNumber = *platform::ParseEndpointToken(editorToken);
    const std::string closeFrame = platform::EncodeEndpointFrame(kClose, platform::EncodeTokenPayload(editorNumber));
    platform::SLinkViewpoint intruder;
    intruder.Name = "intruder";
    const std::string viewpointFrame =
        platform::EncodeEndpointFrame(kNewViewpoint, platform::EncodeLinkViewpoint(intruder));
    const int viewerAnswered = AnswerToAnotherUser(endpoints + "/" + viewerToken, closeFrame);
    const int editorAnswered = AnswerToAnotherUser(endpoints + "/" + editorToken, viewpointFrame);
    if (viewerAnswered < 0 || editorAnswered < 0) {
        std::cout << "No process of another user could be made: the endpoints' own tests check its peer check\n";
    } else {
        EXPECT_EQ(viewerAnswered, 0);
        EXPECT_EQ(editorAnswered, 0);
    }
    // Commands with a wrong token, or none, are ignored by the viewer.
    for (const std::string& payload : {platform::EncodeTokenPayload(editorNumber ^ 0x5A5A5A5Au), std::string()})
        for (std::uint32_t command : {kClose, kReloadKeepCamera})
            platform::SendEndpointMessageTo(*platform::ParseEndpointToken(viewerToken), command, payload,
                                            testtime::Scaled(3000));
    e2e::Pause(1000);
    EXPECT_TRUE(e2e::ProcessRuns(viewer.Pid)) << "the viewer closed on a message not from its editor";
    const std::string afterRefused = RefreshFromViewer(viewer.Pid, scene, "\"porch\"");
    EXPECT_EQ(afterRefused.find("intruder"), std::string::npos);
    EXPECT_TRUE(SceneViewpoint(afterRefused, "porch").has_value());

    // The editor's own close command with its token does close the viewer.
    platform::SendEndpointMessageTo(*platform::ParseEndpointToken(viewerToken), kClose,
                                    platform::EncodeTokenPayload(editorNumber), testtime::Scaled(3000));
    EXPECT_TRUE(e2e::WaitUntil([&] { return !e2e::ProcessRuns(viewer.Pid); }, testtime::ReactionMs));
    EXPECT_TRUE(editor.Running()) << "the editor stopped";
}

}  // namespace

// The plan editor and the viewer it starts end together, whatever the order: Exit pressed
// right after Explore in 3D, Exit while the viewer has not yet started listening, Exit
// once the viewer has drawn, and the desktop session ending (SIGTERM to the editor and
// then to the viewer). Each time both programs are gone within a few seconds, no
// temporary folder of the editor stays and the viewer never complained of a missing scene;
// the session's end also leaves both programs ended by themselves with their settings
// written.

#include "app_test_support.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sys/prctl.h>
#include <sys/wait.h>

#include "platform/key_store.h"
#include "program_session.h"
#include "tests/test_time.h"

namespace {

namespace fs = std::filesystem;

enum class EExitMoment {
    AtOnce,  // F5 and Exit at once
    BeforeTheViewerListens,  // the viewer has started but holds no endpoint yet
    AfterTheViewerDrew,  // the viewer shows the house
    SessionEnds,  // the viewer shows the house, then both get SIGTERM
};

std::string Describe(EExitMoment moment)
{
    switch (moment) {
    case EExitMoment::AtOnce: return "AtOnce";
    case EExitMoment::BeforeTheViewerListens: return "BeforeTheViewerListens";
    case EExitMoment::SessionEnds: return "SessionEnds";
    default: return "AfterTheViewerDrew";
    }
}

// The viewer's settings key, as the viewer stores it.
const std::string kViewerKey = "\\Software\\Korwen\\Mirvale 5\\Viewer";

// The editor's private temporary folders under the folder.
std::vector<std::string> EditorTempFolders(const std::string& folder)
{
    std::vector<std::string> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.path().filename().string().rfind("mirval-", 0) == 0)
            found.push_back(entry.path().string());
    return found;
}

class ShutdownOrder : public ::testing::TestWithParam<EExitMoment> {
protected:
    void SetUp() override
    {
        std::string reason;
        // A viewer key left by an earlier case would hide a viewer that writes nothing.
        static_cast<void>(platform::KeyStore::FromEnvironment().WriteValues(kViewerKey, {}));
        if (!x.Start(1280, 1024, reason))
            GTEST_SKIP() << reason;
        runtime = apptest::NewFolder("shutdown_runtime");
        e2e::UseSessionForPrograms(x, runtime);
        endpoints = runtime + "/mirvale";
        apptest::UsualSettings().Save();
        work = apptest::NewFolder("shutdown_" + Describe(GetParam()));
        // The programs' temporary files go where the test can see what stays.
        temp = work + "/tmp";
        fs::create_directories(temp);
        const char* old = std::getenv("TMPDIR");
        oldTemp = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("TMPDIR", temp.c_str(), 1);
        project = work + "/sample.mvp";
        apptest::CopyFile(apptest::SampleProject(), project);
        // A viewer whose editor has gone comes to this process, where the test still sees it.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    }
    void TearDown() override
    {
        if (viewerPid > 0)
            ::kill(viewerPid, SIGCONT);
        if (HasFailure())
            std::cerr << "--- the programs' output:\n" << editor.Log() << "\n";
        editor.Stop();
        if (viewerPid > 0 && e2e::ProcessRuns(viewerPid))
            ::kill(viewerPid, SIGKILL);
        // Its end, when it came to this process.
        if (viewerPid > 0)
            ::waitpid(viewerPid, nullptr, WNOHANG);
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        if (oldTemp)
            ::setenv("TMPDIR", oldTemp->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    // Leaves the editor as Project > Exit does: its handler only asks the window to close,
    // as the window's close box does.
    void PressExit() { x.Close(*editorWindow); }
    // The viewer the editor started: its child, or this process's once the editor has gone.
    bool FindViewer()
    {
        for (pid_t parent : {editor.Pid(), ::getpid()})
            for (const e2e::SProcess& process : e2e::ChildrenOf(parent))
                if (!process.Arguments.empty() && fs::path(process.Arguments[0]).filename() == "mirscope") {
                    viewerPid = process.Pid;
                    return true;
                }
        return false;
    }

    e2e::TXSession x;
    e2e::TProgram editor;
    std::optional<e2e::SWindowInfo> editorWindow;
    pid_t viewerPid = 0;
    std::string runtime, endpoints, work, temp, project;
    std::optional<std::string> oldTemp;
};

TEST_P(ShutdownOrder, BothProgramsEndAndNoTemporaryFolderStays)
{
    ASSERT_TRUE(editor.Start({MIRVALE_PLAN_EDITOR, project}, work + "/programs.log"));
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

    x.Focus(*editorWindow);
    x.Key(e2e::KeyF5);
    switch (GetParam()) {
    case EExitMoment::AtOnce:
        PressExit();
        ASSERT_TRUE(e2e::WaitUntil([&] { return FindViewer(); }, testtime::ProcessStartMs)) << "no viewer was started";
        break;
    case EExitMoment::BeforeTheViewerListens: {
        // Held as soon as it appears, before its window and its endpoint, while the
        // editor closes.
        ASSERT_TRUE(e2e::WaitUntil([&] { return FindViewer(); }, testtime::ProcessStartMs)) << "no viewer was started";
        ASSERT_EQ(::kill(viewerPid, SIGSTOP), 0);
        ASSERT_EQ(e2e::EndpointNames(endpoints).size(), 1u) << "the viewer listened before it was held";
        PressExit();
        // Once the editor's link has closed, the viewer goes on.
        EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::EndpointNames(endpoints).empty() || !editor.Running(); },
                                   testtime::ProcessStartMs));
        ::kill(viewerPid, SIGCONT);
        break;
    }
    case EExitMoment::AfterTheViewerDrew:
    case EExitMoment::SessionEnds:
        ASSERT_TRUE(e2e::WaitUntil([&] { return FindViewer(); }, testtime::ProcessStartMs)) << "no viewer was started";
        ASSERT_TRUE(e2e::WaitUntil(
            [&] {
                const std::optional<e2e::SWindowInfo> window = x.MainWindowOf(viewerPid);
                return window && e2e::ShowsViewerFrame(x.Picture(*window));
            },
            testtime::ProcessStartMs))
            << "the viewer showed no frame";
        ASSERT_TRUE(
            e2e::WaitUntil([&] { return e2e::EndpointNames(endpoints).size() == 2; }, testtime::ProcessStartMs));
        if (GetParam() == EExitMoment::AfterTheViewerDrew) {
            PressExit();
            break;
        }
        // The session ends: the editor first, then the viewer, as a desktop does.
        ASSERT_EQ(::kill(editor.Pid(), SIGTERM), 0);
        ASSERT_EQ(::kill(viewerPid, SIGTERM), 0);
        break;
    }

    // Both gone within a few seconds, however slow the machine (the bound only scales).
    const std::optional<int> ended = editor.Ended(testtime::ReactionMs);
    EXPECT_TRUE(ended.has_value()) << "the plan editor did not close";
    if (viewerPid > 0) {
        EXPECT_TRUE(e2e::WaitUntil([&] { return !e2e::ProcessRuns(viewerPid); }, testtime::ReactionMs))
            << "the viewer stayed without its editor";
    }
    EXPECT_EQ(EditorTempFolders(temp), std::vector<std::string>());
    EXPECT_EQ(editor.Log().find("Unable to open"), std::string::npos) << "the viewer missed its scene";
    // A program's socket goes in its last moments.
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::EndpointNames(endpoints).empty(); }, 5000))
        << "a program is still listening (the editor's token: " << editorToken << ")";
    if (GetParam() == EExitMoment::SessionEnds) {
        EXPECT_EQ(ended, std::optional<int>(0)) << "the editor was cut off by the signal";
        CPlOptions stored;
        stored.Load();
        EXPECT_GT(stored.MainWndWidth, 0) << "the editor's settings were not written";
        std::vector<platform::KeyValue> viewerSettings;
        EXPECT_TRUE(platform::KeyStore::FromEnvironment().ReadKey(kViewerKey, false, viewerSettings)
                    && !viewerSettings.empty())
            << "the viewer's settings were not written";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, ShutdownOrder,
                         ::testing::Values(EExitMoment::AtOnce, EExitMoment::BeforeTheViewerListens,
                                           EExitMoment::AfterTheViewerDrew, EExitMoment::SessionEnds),
                         [](const ::testing::TestParamInfo<EExitMoment>& info) { return Describe(info.param); });

}  // namespace

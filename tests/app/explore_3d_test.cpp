// Explore in 3D against a fake viewer: the viewer's command line, reload messages by the
// project's folder, the fallbacks when no viewer runs, and the close message.
#include <gtest/gtest.h>

#include <QMenu>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "app/explore_3d_setup_form.h"
#include "app/view_3d_form.h"
#include "app/viewer_messages.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "document/viewpoints.h"
#include "objects/part.h"
#include "objects/part_types.h"
#include "project/floor.h"
#include "foundation/code_page.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "platform/link_payloads.h"
#include "platform/message_endpoint.h"
#include "platform/private_temp.h"

namespace {

// The viewer's side of the link: an endpoint that records the commands it is sent.
struct SFakeViewer {
    SFakeViewer() { listening = endpoint.Listen(); }
    // Runs the action while serving at most one message within waitMs.
    void Serve(const std::function<void()>& action, int waitMs = 3000)
    {
        std::thread viewer([&] {
            endpoint.ServeOne(
                [&](const platform::SEndpointMessage& message) {
                    received.push_back(message.Command);
                    payloads.push_back(message.Payload);
                    return 0u;
                },
                waitMs);
        });
        action();
        viewer.join();
    }

    platform::MessageEndpoint endpoint;
    bool listening = false;
    std::vector<std::uint32_t> received;
    std::vector<std::string> payloads;
};

std::string Utf8(const CPlStringW& text)
{
    return WideToUtf8(text);
}

class Explore3D : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
        window = run->window.get();
        core = &window->Core();
        CPlOptions::GetInstance()->Open3DViewMode = 0;
        window->startProcess = [this](const std::vector<CPlStringW>& arguments) {
            started.push_back(arguments);
            return startSucceeds;
        };
        window->shellOpen = [this](const CPlStringW& target) { opened.push_back(Utf8(target)); };
        window->associatedProgram = [this](const CPlStringW& file, const std::string& url, const std::string&) {
            asked.push_back(Utf8(file) + " " + url);
            return programs;
        };
    }
    void TearDown() override { CPlOptions::GetInstance()->Open3DViewMode = 0; }

    std::string Scene(const char* name) const { return platform::PrivateTempFolder() + name; }

    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    CPlAppCore* core = nullptr;
    std::vector<std::vector<CPlStringW>> started;
    bool startSucceeds = true;
    std::vector<std::string> opened;
    std::vector<std::string> asked;
    std::vector<std::string> programs;
};

TEST_F(Explore3D, ViewerStartsWithSceneTokenLanguageAndTopViewsFlag)
{
    ASSERT_NE(window->ViewerLink(), nullptr);
    const std::string scene = Scene("Mirval_Explore3D_cs.wrl");
    std::remove(scene.c_str());
    for (bool topViews : {true, false}) {
        started.clear();
        core->m_project.Viewpoints.IncludeStandardViews = topViews;
        window->Action(EPlAction::ExploreIn3DDirect)->trigger();
        ASSERT_EQ(started.size(), 1u);
        const std::vector<CPlStringW>& arguments = started[0];
        ASSERT_EQ(arguments.size(), 5u);
        // The viewer program that can run: from the build folder, the one built with the editor.
        EXPECT_EQ(std::filesystem::path(Utf8(arguments[0])).filename(), "mirscope");
        EXPECT_EQ(::access(Utf8(arguments[0]).c_str(), X_OK), 0) << Utf8(arguments[0]);
        EXPECT_EQ(Utf8(arguments[1]), scene);
        char token[16];
        std::snprintf(token, sizeof token, "0x%08X", window->ViewerLink()->Token());
        EXPECT_EQ(Utf8(arguments[2]), token);
        EXPECT_EQ(arguments[3], CPlLocalize::GetInstance()->GetLanguageFileName());
        EXPECT_EQ(Utf8(arguments[4]), topViews ? "1" : "0");
    }
    // The own viewer's scene refers to its own prototype library by a file address.
    const std::string text = apptest::ReadAll(scene);
    EXPECT_EQ(text.rfind("#VRML V2.0 utf8", 0), 0u);
    EXPECT_NE(text.find("file://" + Utf8(core->m_programFolder) + "library_cs.wrl"), std::string::npos);
    EXPECT_TRUE(opened.empty());
    // The F5 key and the tool button run the same command.
    EXPECT_EQ(window->Action(EPlAction::ExploreIn3DDirect)->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(window->Action(EPlAction::ToolButton3DDirect)->data().toInt(), 53);
}

// The height above the floor of the user's viewpoint of that number in the scene.
std::optional<double> UserViewHeight(const std::string& scene, int number)
{
    const std::string name = "DEF USER_VIEW" + std::to_string(number) + " Viewpoint";
    const std::size_t at = scene.find(name);
    const std::size_t position = scene.find("position ", at);
    if (at == std::string::npos || position == std::string::npos)
        return std::nullopt;
    double x = 0, y = 0;
    if (std::sscanf(scene.c_str() + position, "position %lf %lf", &x, &y) != 2)
        return std::nullopt;
    return y;
}

// A viewpoint on automatic height stands on the table under it, and on the floor when it
// is beside the table, be it a hand's breadth or a centimetre away.
TEST_F(Explore3D, AutomaticHeightStandsOnTheTableOnlyRightOverIt)
{
    CPlFloor& floor = core->CurrentFloor();
    int index = 0;
    floor.AddPart(&index, true);
    CPlPart& table = floor.Parts[index];
    table.Type = EPlPartType::Rectangle;
    table.Present = true;
    table.PosX = table.PosY = 100;
    table.Width = 80;
    table.Height = 60;
    table.PosZ = 10;
    table.ZHeight = 65;
    ASSERT_TRUE(table.HasCapability(EPlCapability::In3DScene));
    std::vector<CPlViewpoint>& viewpoints = core->m_project.Viewpoints.Viewpoints;
    viewpoints.clear();
    for (double x : {140.0, 98.0, 60.0})
        viewpoints.emplace_back(CPlDPoint(x, 130.0), 0.0, 0.0, true, true, core->m_project.CurrentFloor, u"");
    const std::string scene = Scene("Mirval_Explore3D_cs.wrl");
    std::remove(scene.c_str());
    window->Action(EPlAction::ExploreIn3DDirect)->trigger();
    const std::string text = apptest::ReadAll(scene);
    const std::optional<double> onTable = UserViewHeight(text, 1), beside = UserViewHeight(text, 2),
                                open = UserViewHeight(text, 3);
    ASSERT_TRUE(onTable && beside && open) << text.substr(0, 2000);
    EXPECT_GT(*onTable, *open) << "over the table";
    EXPECT_EQ(*beside, *open) << "two centimetres beside the table";
}

// The in-window view's Refresh explores in 3D again: the scene is written anew and shown.
TEST_F(Explore3D, TheInWindowViewsRefreshExploresAgain)
{
    window->View3DForm()->BtnRefresh->trigger();
    ASSERT_EQ(started.size(), 1u) << "Refresh showed nothing";
    EXPECT_EQ(std::filesystem::path(Utf8(started[0][0])).filename(), "mirscope");
    EXPECT_EQ(Utf8(started[0][1]), Scene("Mirval_Explore3D_cs.wrl"));
}

TEST_F(Explore3D, ARunningViewerReloadsKeepingTheCameraForTheSameFolder)
{
    SFakeViewer viewer;
    ASSERT_TRUE(viewer.listening);
    window->ViewerWindow = viewer.endpoint.Token();
    // A project never loaded from a file after none: the same (empty) folder.
    core->m_projectFileName.clear();
    window->LastViewerProjectFolder.clear();
    viewer.Serve([&] { window->ToolButton3DDirectClick(); });
    viewer.Serve([&] { window->ToolButton3DDirectClick(); });

    // Another project, from another folder: 5 once, then 8.
    const std::string folder = apptest::NewFolder("explore_other");
    apptest::CopyFile(apptest::SampleProject(), folder + "/plan.mvp");
    core->m_project.Modified = false;
    ASSERT_TRUE(window->OpenProjectFile(Utf8ToWide((folder + "/plan.mvp").c_str()), false));
    viewer.Serve([&] { window->ToolButton3DDirectClick(); });
    viewer.Serve([&] { window->ToolButton3DDirectClick(); });
    // The same file opened again (as after a change on disk) is the same project.
    core->m_project.Modified = false;
    ASSERT_TRUE(window->OpenProjectFile(Utf8ToWide((folder + "/plan.mvp").c_str()), false));
    viewer.Serve([&] { window->ToolButton3DDirectClick(); });
    EXPECT_EQ(viewer.received, (std::vector<std::uint32_t>{8, 8, 5, 8, 8}));
    // Each carries the editor's token, by which the viewer knows its editor.
    ASSERT_NE(window->ViewerLink(), nullptr);
    for (const std::string& payload : viewer.payloads)
        EXPECT_EQ(platform::DecodeTokenPayload(payload), window->ViewerLink()->Token());
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(window->ViewerWindow, viewer.endpoint.Token());

    // The user closed the viewer: it is forgotten and a new one started.
    viewer.endpoint.Close();
    window->ToolButton3DDirectClick();
    EXPECT_EQ(window->ViewerWindow, 0u);
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(Explore3D, FallbacksWhenTheViewerCannotStartOrAnotherTargetIsChosen)
{
    // The own viewer missing: the browser with the scene's address, else the desktop.
    startSucceeds = false;
    window->ToolButton3DDirectClick();
    ASSERT_EQ(started.size(), 1u);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Scene("Mirval_Explore3D_cs.wrl"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], Utf8(core->m_programFolder) + "Mirval.html file://" + Scene("Mirval_Explore3D_cs.wrl"));

    // A VRML target chosen and none found: the help page's part on exploring in 3D.
    std::remove(Scene("Mirval_Explore3D.wrl").c_str());
    CPlOptions::GetInstance()->Open3DViewMode = 1;
    started.clear();
    opened.clear();
    asked.clear();
    bool outsideViewer = false;
    window->Explore3DSetupForm()->hasAssociatedProgram = [&](const CPlStringW&) { return outsideViewer; };
    window->ToolButton3DDirectClick();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("#explore3D"), std::string::npos) << asked[0];
    EXPECT_FALSE(std::filesystem::exists(Scene("Mirval_Explore3D.wrl")));
}

TEST_F(Explore3D, OutsideVrmlProgramAndBrowserGetTheOtherScene)
{
    startSucceeds = true;
    window->Explore3DSetupForm()->hasAssociatedProgram = [](const CPlStringW&) { return true; };
    CPlOptions::GetInstance()->Open3DViewMode = 1;
    window->ToolButton3DDirectClick();
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(opened, (std::vector<std::string>{Scene("Mirval_Explore3D.wrl")}));
    const std::string text = apptest::ReadAll(Scene("Mirval_Explore3D.wrl"));
    EXPECT_NE(text.find("library.wrl"), std::string::npos);
    EXPECT_EQ(text.find("library_cs.wrl"), std::string::npos);

    // The browser takes the scene's address.
    CPlOptions::GetInstance()->Open3DViewMode = 2;
    opened.clear();
    programs = {"/opt/browser/run", "--new-tab", "file://" + Scene("Mirval_Explore3D.wrl")};
    window->ToolButton3DDirectClick();
    ASSERT_EQ(started.size(), 1u);
    std::vector<std::string> arguments;
    for (const CPlStringW& argument : started[0])
        arguments.push_back(Utf8(argument));
    EXPECT_EQ(arguments, programs);
    EXPECT_TRUE(opened.empty());
}

TEST_F(Explore3D, ClosingTheEditorTellsTheViewerToClose)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SFakeViewer viewer;
            if (!viewer.listening)
                _exit(2);
            window->ViewerWindow = viewer.endpoint.Token();
            core->m_project.Modified = false;
            viewer.Serve([&] { window->close(); });
            if (viewer.received != std::vector<std::uint32_t>{7})
                _exit(3);
            if (window->ViewerWindow != 0)
                _exit(4);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

TEST(ViewerProgramPath, BesideTheEditorElseTheBuiltViewer)
{
    const std::string beside = apptest::NewFolder("viewer_program/installed");
    const std::string empty = apptest::NewFolder("viewer_program/build");
    const std::string built = apptest::NewFolder("viewer_program/viewer") + "/mirscope";
    for (const std::string& program : {beside + "/mirscope", built}) {
        std::ofstream(program) << "#!/bin/sh\n";
        ::chmod(program.c_str(), 0755);
    }
    // A viewer file that cannot run does not count.
    const std::string notRunnable = apptest::NewFolder("viewer_program/plain") + "/mirscope";
    std::ofstream(notRunnable) << "text";
    const std::string plainFolder = notRunnable.substr(0, notRunnable.size() - 9);
    struct Case {
        std::string executableFolder;
        std::string builtViewer;
        std::string expected;
    };
    const Case cases[] = {
        {beside, built, beside + "/mirscope"},  // installed: the one beside it
        {beside + "/", built, beside + "/mirscope"},
        {empty, built, built},  // build folder: the built one
        {plainFolder, built, built},
        {empty, "", empty + "/mirscope"},  // none at all: the usual place, which fails to start
        {empty, empty + "/missing", empty + "/mirscope"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(ViewerProgramPath(Utf8ToWide(CPlStringA(c.executableFolder.c_str())),
                                         Utf8ToWide(CPlStringA(c.builtViewer.c_str())))),
                  c.expected)
            << c.executableFolder << " " << c.builtViewer;
}

// Object files opened in the main window, from Project → Open and from the command line:
// opened as the project, then the offer to keep their objects in the user library; and
// what every open shows of the project (the local-coordinates button, the layers window).
#include <gtest/gtest.h>

#include <QAction>
#include <fstream>

#include "app_test_support.h"
#include "core/application_core.h"
#include "dialogs/layers_form.h"
#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "objects/part_types.h"
#include "project/floor.h"
#include "project/project.h"

namespace {

CPlStringW W(const std::string& text)
{
    return CPlStringW(QString::fromStdString(text).toStdU16String());
}

constexpr const char16_t* kQuestion = u"The file contains the object. Do you want to add it to your User library?";

// An object file as the library panel exports one: a package whose floor holds the object.
std::string WriteObjectFile(const std::string& folder, const CPlStringW& caption)
{
    const std::string name = WideToUtf8(caption);
    const std::string path = folder + "/" + name + ".mvo";
    CPlProject project;
    CPlPart& part = *project.GetCurrentFloor()->AddPart(nullptr, true);
    part.Type = EPlPartType::Rectangle;
    part.Present = true;
    part.Caption = caption;
    part.Width = 40;
    part.Height = 40;
    part.ZHeight = 45;
    part.PosX = 100;
    part.PosY = 100;
    EXPECT_TRUE(project.Save(W(path), true));
    project.DeleteTempFolder();
    return path;
}

// An object file cut off halfway, as an interrupted copy leaves it.
std::string WriteBrokenObjectFile(const std::string& folder)
{
    const std::string whole = apptest::ReadAll(WriteObjectFile(folder, u"whole"));
    const std::string path = folder + "/broken.mvo";
    std::ofstream(path, std::ios::binary) << whole.substr(0, whole.size() / 2);
    return path;
}

int UserObjectsCaptioned(const CPlAppCore& core, const CPlStringW& caption)
{
    const CPlUserLibrary& library = core.m_userLibrary;
    int count = 0;
    for (int i = library.FirstUserPart; i < library.GetPartCount(); ++i)
        count += library.Parts[i].Caption == caption ? 1 : 0;
    return count;
}

std::vector<apptest::SBox> Questions(const std::vector<apptest::SBox>& boxes)
{
    std::vector<apptest::SBox> questions;
    for (const apptest::SBox& box : boxes)
        if (box.text == kQuestion)
            questions.push_back(box);
    return questions;
}

TEST(ObjectFiles, OpenAsksAndYesKeepsTheObjectInTheUserLibraryWhileTheProjectStays)
{
    const std::string folder = apptest::NewFolder("object_open");
    struct Case {
        int answer;
        int added;
    };
    for (const Case c : {Case{kPlMsgResultYes, 1}, Case{kPlMsgResultNo, 0}}) {
        const CPlStringW caption = c.answer == kPlMsgResultYes ? CPlStringW(u"Stool yes") : CPlStringW(u"Stool no");
        auto run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
        const std::string file = WriteObjectFile(folder, caption);
        TForm1& window = *run->window;
        CPlAppCore& core = window.Core();
        const std::string libraryFile = WideToUtf8(core.m_userLibrary.GetUserLibraryPath());
        const std::string libraryBefore = apptest::ReadAll(libraryFile);
        const int before = UserObjectsCaptioned(core, caption);

        run->chosen = W(file);
        run->answer = c.answer;
        window.Action(EPlAction::ProjectOpen1)->trigger();

        ASSERT_EQ(run->boxes.size(), 1u) << "the question alone";
        EXPECT_EQ(run->boxes[0].text, CPlStringW(kQuestion));
        EXPECT_EQ(run->boxes[0].caption, CPlStringW(u"Object"));
        EXPECT_EQ(run->boxes[0].flags, kPlMsgIconQuestion | kPlMsgYesNo);
        // Opened as the project whatever the answer, and left as it was read.
        EXPECT_EQ(core.m_projectFileName, W(file));
        EXPECT_FALSE(core.m_project.IsModified());
        ASSERT_EQ(core.CurrentFloor().Parts.size(), 1u);
        EXPECT_EQ(core.CurrentFloor().Parts[0].Caption, caption);
        EXPECT_DOUBLE_EQ(core.CurrentFloor().Parts[0].PosX, 100);

        EXPECT_EQ(UserObjectsCaptioned(core, caption), before + c.added) << c.answer;
        const std::string libraryAfter = apptest::ReadAll(libraryFile);
        if (c.added != 0) {
            EXPECT_NE(libraryAfter.find(WideToUtf8(caption)), std::string::npos) << "saved in the user library file";
        } else {
            EXPECT_EQ(libraryAfter, libraryBefore);
        }
    }
}

TEST(ObjectFiles, BrokenObjectFileIsReportedAndTheOpenProjectStays)
{
    const std::string folder = apptest::NewFolder("object_broken");
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
    const std::string broken = WriteBrokenObjectFile(folder);
    TForm1& window = *run->window;
    CPlAppCore& core = window.Core();
    ASSERT_TRUE(window.OpenProjectFile(apptest::SampleProject(), false));
    core.m_project.Modified = true;
    const size_t parts = core.CurrentFloor().Parts.size();
    const int userObjects = core.m_userLibrary.GetPartCount();
    run->boxes.clear();
    run->answer = kPlMsgResultNo;  // the save question: not saved, go on
    run->chosen = W(broken);
    window.Action(EPlAction::ProjectOpen1)->trigger();

    ASSERT_EQ(run->boxes.size(), 2u);
    EXPECT_EQ(run->boxes[1].caption, CPlStringW(u"Cannot open file."));
    EXPECT_NE(WideToUtf8(run->boxes[1].text).find("broken.mvo"), std::string::npos) << "names the file";
    EXPECT_TRUE(Questions(run->boxes).empty());
    EXPECT_EQ(core.m_projectFileName, apptest::SampleProject());
    EXPECT_EQ(core.CurrentFloor().Parts.size(), parts);
    EXPECT_TRUE(core.m_project.IsModified()) << "the unsaved changes are still there";
    EXPECT_EQ(core.m_userLibrary.GetPartCount(), userObjects);
}

TEST(ObjectFiles, CommandLineObjectFileIsAskedAboutOnceTheWindowShows)
{
    const std::string folder = apptest::NewFolder("object_command_line");
    // The files are written as the editor writes them, with the services of a window.
    auto writer = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    const std::string broken = WriteBrokenObjectFile(folder);
    std::vector<std::string> objectFiles;
    for (int i = 0; i < 4; ++i)
        objectFiles.push_back(WriteObjectFile(folder, u"Stool argument " + CPlStringW(i)));
    writer.reset();
    struct Case {
        std::string argument;  // empty: an object file of its own
        bool show;
        size_t questions;
    };
    const Case cases[] = {
        {"", false, 0},  // not shown yet: the start timer asks
        {"", true, 1},
        {WideToUtf8(apptest::SampleProject()), true, 0},
        {broken, true, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        const CPlStringW caption = u"Stool argument " + CPlStringW(index++);
        const std::string argument = c.argument.empty() ? objectFiles[index - 1] : c.argument;
        auto run =
            apptest::StartWindowPrepared(apptest::UsualSettings(), {QString::fromStdString(argument)}, c.show,
                                         [](apptest::CStartedWindow& record) { record.answer = kPlMsgResultYes; });
        CPlAppCore& core = run->window->Core();
        const std::vector<apptest::SBox> questions = Questions(run->boxes);
        ASSERT_EQ(questions.size(), c.questions) << argument;
        EXPECT_EQ(UserObjectsCaptioned(core, caption), static_cast<int>(c.questions)) << argument;
        if (c.questions != 0) {
            EXPECT_EQ(questions[0].caption, CPlStringW(u"Object"));
            EXPECT_EQ(core.m_projectFileName, W(argument)) << "opened as the project";
        }
        if (argument == broken) {
            ASSERT_EQ(run->boxes.size(), 1u);
            EXPECT_EQ(run->boxes[0].caption, CPlStringW(u"Cannot open file."));
            EXPECT_TRUE(core.m_projectFileName.IsEmpty()) << "the empty plan stays";
        }
    }
}

TEST(ObjectFiles, EveryOpenShowsTheLocalCoordinatesAndTheLayersOfTheProject)
{
    const std::string folder = apptest::NewFolder("open_state");
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
    // The sample's first floor is drawn in two layers; a copy of it with local coordinates on.
    CPlProject local;
    ASSERT_TRUE(local.Load(apptest::SampleProject()));
    ASSERT_GT(local.GetCurrentFloor()->ViewLayers.GetCount(), 1);
    local.UserCoord = true;
    ASSERT_TRUE(local.Save(W(folder + "/local.mvp"), true));
    local.DeleteTempFolder();
    std::ofstream(folder + "/plain.mvp") << "\xEF\xBB\xBF\n[Room]\nFileVersion=720\nEncoding=utf-8\nWidth=500\n"
                                            "Height=300\nUnit=cm\nCurrentFloor=0\n\n[Floor]\n\n[EndFloor]\n";

    TForm1& window = *run->window;
    QAction* coordinates = window.Action(EPlAction::ToolButtonCoord);
    ASSERT_TRUE(window.OpenProjectFile(W(folder + "/plain.mvp"), false));
    window.ShowLayersWindow(false);
    EXPECT_FALSE(coordinates->isChecked());

    ASSERT_TRUE(window.OpenProjectFile(W(folder + "/local.mvp"), false));
    EXPECT_TRUE(coordinates->isChecked());
    EXPECT_TRUE(window.LayersForm()->isVisible());
    EXPECT_TRUE(window.Action(EPlAction::LayersWindow1)->isChecked());

    ASSERT_TRUE(window.OpenProjectFile(W(folder + "/plain.mvp"), false));
    EXPECT_FALSE(coordinates->isChecked());
    EXPECT_TRUE(window.LayersForm()->isVisible()) << "a shown window stays";
}

TEST(ObjectFiles, AProjectInLayersOpensWithTheLayersWindowAtStart)
{
    auto run = apptest::StartWindow(apptest::UsualSettings(),
                                    {QString::fromStdString(WideToUtf8(apptest::SampleProject()))}, true);
    EXPECT_TRUE(run->window->LayersForm()->isVisible());
}

}  // namespace

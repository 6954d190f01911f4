// Object files as a user meets them, with the real plan editor under an X server of the
// test's own: `Mirval stool.mvo` from a terminal, and Project → Open (Ctrl+O) choosing an
// object file in the file dialog. The editor opens the file as the project and asks whether
// its object goes into the user library; the answer is typed into the real question box.
// Yes keeps the object in the user library file, No leaves that file as it was, and a file
// that is no object file is reported while the open project stays.

#include "app_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "foundation/app_helper_desktop.h"
#include "foundation/code_page.h"
#include "objects/part_types.h"
#include "program_session.h"
#include "project/floor.h"
#include "project/project.h"
#include "tests/test_time.h"

namespace {

namespace fs = std::filesystem;

// An object file as the library panel exports one: a package whose floor holds the object.
void WriteObjectFile(const std::string& path, const char16_t* caption)
{
    // The project writes through the services a program gives it.
    static CPlAppHelperDesktop files;
    SetAppHelperCallback(&files);
    CPlProject project;
    CPlPart& part = *project.GetCurrentFloor()->AddPart(nullptr, true);
    part.Type = EPlPartType::Rectangle;
    part.Present = true;
    part.Caption = caption;
    part.Width = 45;
    part.Height = 45;
    part.ZHeight = 50;
    EXPECT_TRUE(project.Save(Utf8ToWide(path), true));
    project.DeleteTempFolder();
    SetAppHelperCallback(nullptr);
}

class ObjectFileJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string reason;
        if (!x.Start(1280, 1024, reason))
            GTEST_SKIP() << reason;
        e2e::UseSessionForPrograms(x, apptest::NewFolder("object_journey_runtime"));
        work = apptest::NewFolder(std::string("object_journey_")
                                  + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The Open dialog starts in the folder of the files.
        CPlOptions settings = apptest::UsualSettings();
        settings.LastOpenFolder = Utf8ToWide(work + "/");
        settings.Save();
        userLibrary = WideToUtf8(GetUserDataFolderForTest()) + "UserLib.mvl";
    }
    void TearDown() override
    {
        if (HasFailure() || std::getenv("MIRVALE_KEEP_PICTURES") != nullptr) {
            for (const auto& [name, picture] : pictures)
                e2e::SavePicture(picture, work + "/" + name + ".png");
            std::cerr << "--- plan editor's output:\n" << editor.Log() << "\n--- pictures in " << work << "\n";
        }
        editor.Stop();
    }
    static CPlStringW GetUserDataFolderForTest()
    {
        const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
        return Utf8ToWide(std::string(documents != nullptr ? documents : "") + "/Mirvale/");
    }
    // Starts the editor and waits for its drawn main window.
    void StartEditor(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command = {MIRVALE_PLAN_EDITOR};
        command.insert(command.end(), arguments.begin(), arguments.end());
        ASSERT_TRUE(editor.Start(command, work + "/editor.log"));
        ASSERT_TRUE(e2e::WaitUntil(
            [&] {
                // The main window, not the splash that comes before it.
                main = x.MainWindowOf(editor.Pid());
                return main && x.ShownTitle(*main).rfind("Mirvale - ", 0) == 0
                    && x.Picture(*main).LargestColourShare() < e2e::BlankShare;
            },
            testtime::ProcessStartMs))
            << editor.Log();
    }
    // The editor's window of that title (a box or a dialog over the main window).
    std::optional<e2e::SWindowInfo> WindowTitled(const std::string& title, int milliseconds = testtime::ProcessStartMs)
    {
        std::optional<e2e::SWindowInfo> found;
        e2e::WaitUntil(
            [&] {
                for (const e2e::SWindowInfo& window : x.WindowsOf(editor.Pid()))
                    if (x.ShownTitle(window) == title) {
                        found = window;
                        return true;
                    }
                return false;
            },
            milliseconds);
        return found;
    }
    // Types the key into the box of that title, as the user answers it.
    void Answer(const std::string& title, unsigned long key)
    {
        std::optional<e2e::SWindowInfo> box = WindowTitled(title);
        ASSERT_TRUE(box) << "no box \"" << title << "\": " << Titles();
        pictures.emplace_back(title, x.Picture(*box));
        x.Focus(*box);
        e2e::Pause(200);
        x.Key(key);
        ASSERT_TRUE(e2e::WaitUntil([&] { return !WindowTitled(title, 0); }, testtime::ReactionMs)) << "the box stays";
    }
    // The titles of the editor's windows, for a failure's message.
    std::string Titles()
    {
        std::string titles;
        for (const e2e::SWindowInfo& window : x.WindowsOf(editor.Pid()))
            titles.append("\"").append(x.ShownTitle(window)).append("\" ");
        return titles;
    }
    bool LibraryHolds(const std::string& caption) const
    {
        return apptest::ReadAll(userLibrary).find(caption) != std::string::npos;
    }
    // Closes the editor as the window's close box does; it asks nothing, nothing was changed.
    void CloseEditor()
    {
        x.Close(*main);
        EXPECT_EQ(editor.Ended(testtime::ProcessStartMs), std::optional<int>(0)) << editor.Log();
    }

    e2e::TXSession x;
    e2e::TProgram editor;
    std::optional<e2e::SWindowInfo> main;
    std::string work, userLibrary;
    std::vector<std::pair<std::string, e2e::SPicture>> pictures;
};

TEST_F(ObjectFileJourney, FromTheCommandLineYesKeepsTheObjectAndNoLeavesTheLibrary)
{
    struct Case {
        const char* file;
        const char16_t* caption;
        unsigned long key;
        bool kept;
    };
    for (const Case c :
         {Case{"stool.mvo", u"Kitchen stool", 'y', true}, Case{"bench.mvo", u"Garden bench", 'n', false}}) {
        SCOPED_TRACE(c.file);
        const std::string path = work + "/" + c.file;
        WriteObjectFile(path, c.caption);
        const std::string before = apptest::ReadAll(userLibrary);
        StartEditor({path});
        Answer("Object", c.key);
        const std::string caption = WideToUtf8(c.caption);
        if (c.kept)
            EXPECT_TRUE(e2e::WaitUntil([&] { return LibraryHolds(caption); }, testtime::ReactionMs)) << userLibrary;
        else
            EXPECT_EQ(apptest::ReadAll(userLibrary), before);
        // Opened as the project either way.
        EXPECT_NE(x.ShownTitle(*main).find(c.file), std::string::npos) << Titles();
        pictures.emplace_back(std::string("after-") + c.file, x.Picture(*main));
        CloseEditor();
    }
}

TEST_F(ObjectFileJourney, OpenChoosesAnObjectFileAndABrokenOneLeavesTheProject)
{
    const std::string project = work + "/sample.mvp";
    apptest::CopyFile(apptest::SampleProject(), project);
    WriteObjectFile(work + "/chair.mvo", u"Reading chair");
    // An object file cut off halfway, as an interrupted copy leaves it.
    WriteObjectFile(work + "/whole.mvo", u"Whole");
    const std::string whole = apptest::ReadAll(work + "/whole.mvo");
    std::ofstream(work + "/broken.mvo", std::ios::binary) << whole.substr(0, whole.size() / 2);
    StartEditor({project});

    // Ctrl+O, the name typed into the file dialog, Return.
    for (const char* name : {"broken.mvo", "chair.mvo"}) {
        SCOPED_TRACE(name);
        x.Focus(*main);
        x.Chord(e2e::KeyControl, 'o');
        std::optional<e2e::SWindowInfo> dialog = WindowTitled("Open saved room");
        ASSERT_TRUE(dialog) << "no Open dialog: " << Titles();
        x.Focus(*dialog);
        e2e::Pause(300);
        x.Type(name);
        x.Key(e2e::KeyReturn);
        if (std::string(name) == "broken.mvo") {
            Answer("Cannot open file.", e2e::KeyReturn);
            EXPECT_NE(x.ShownTitle(*main).find("sample.mvp"), std::string::npos) << x.ShownTitle(*main);
            EXPECT_FALSE(LibraryHolds("Reading chair"));
        } else {
            Answer("Object", 'y');
            EXPECT_TRUE(e2e::WaitUntil([&] { return LibraryHolds("Reading chair"); }, testtime::ReactionMs))
                << userLibrary;
            EXPECT_NE(x.ShownTitle(*main).find("chair.mvo"), std::string::npos) << x.ShownTitle(*main);
        }
        pictures.emplace_back(std::string("after-") + name, x.Picture(*main));
    }
    CloseEditor();
}

}  // namespace

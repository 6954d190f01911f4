#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QProgressDialog>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "app_test_support.h"
#include "app/app_helper_vcl.h"
#include "core/application_core.h"
#include "foundation/app_helper.h"
#include "foundation/compress_ini.h"
#include "foundation/program_folders.h"
#include "tests/project/many_walls_package.h"

namespace {

CPlStringW W(const std::string& text)
{
    return CPlStringW(QString::fromStdString(text).toStdU16String());
}

// Only the project extensions are read; a file of another name is refused with the
// reason, whatever it holds, and one that is not there is reported as missing.
TEST(ProjectFiles, ExtensionsAreComparedInCapitalsAndOthersRefusedWithTheReason)
{
    const std::string folder = apptest::NewFolder("extensions");
    apptest::CopyFile(apptest::SampleProject(), folder + "/X.MVP");
    apptest::CopyFile(apptest::SampleProject(), folder + "/x.txt");
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    EXPECT_TRUE(run->window->OpenProjectFile(W(folder + "/X.MVP"), false));
    EXPECT_EQ(run->window->Core().m_projectFileName, W(folder + "/X.MVP"));
    EXPECT_TRUE(run->boxes.empty());
    EXPECT_FALSE(run->window->OpenProjectFile(W(folder + "/x.txt"), false));
    EXPECT_FALSE(run->window->OpenProjectFile(W(folder + "/gone.txt"), false));
    ASSERT_EQ(run->boxes.size(), 2u);
    EXPECT_EQ(run->boxes[0].text,
              W("The file holds no Mirvale project. The project was not opened.\n" + folder + "/x.txt"));
    EXPECT_EQ(run->boxes[1].text.Left(35), CPlStringW(u"The file doesn't exist or you don't"));
    EXPECT_EQ(run->window->Core().m_projectFileName, W(folder + "/X.MVP"));
}

TEST(ProjectFiles, UnreadableFileIsReportedWithItsPath)
{
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    EXPECT_FALSE(run->window->OpenProjectFile(u"/nowhere/gone.mvp", false));
    ASSERT_EQ(run->boxes.size(), 1u);
    EXPECT_EQ(run->boxes[0].caption, CPlStringW(u"Cannot open file."));
    EXPECT_EQ(run->boxes[0].text,
              CPlStringW(u"The file doesn't exist or you don't have the permission to read it.\n\\nowhere\\gone.mvp"));
}

TEST(ProjectFiles, RecentMenuShowsNumberedNamesOrOneDisabledEntry)
{
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    TForm1& window = *run->window;
    EXPECT_EQ(window.RecentItem(0)->text(), QStringLiteral("Recent File"));
    EXPECT_FALSE(window.RecentItem(0)->isEnabled());
    EXPECT_TRUE(window.RecentItem(0)->isVisible());
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(window.RecentItem(i)->isVisible());

    CPlOptions& options = *CPlOptions::GetInstance();
    options.Recent[0] = u"/p/a.mvp";
    options.Recent[1] = u"/q/b.mvp";
    window.RefreshRecentFilesMenu();
    EXPECT_EQ(window.RecentItem(0)->text(), QStringLiteral("&1  a.mvp"));
    EXPECT_EQ(window.RecentItem(1)->text(), QStringLiteral("&2  b.mvp"));
    EXPECT_TRUE(window.RecentItem(1)->isEnabled());
    EXPECT_FALSE(window.RecentItem(2)->isVisible());
    EXPECT_FALSE(window.RecentItem(3)->isVisible());
}

TEST(ProjectFiles, FailedRecentEntryLeavesTheListAndTheLaterOnesMoveUp)
{
    const std::string folder = apptest::NewFolder("recent");
    apptest::CopyFile(apptest::SampleProject(), folder + "/c.mvp");
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    CPlOptions& options = *CPlOptions::GetInstance();
    options.Recent[0] = u"/gone/a.mvp";
    options.Recent[1] = u"/gone/b.mvp";
    options.Recent[2] = W(folder + "/c.mvp");
    run->window->Recent1Click(2);
    EXPECT_EQ(options.Recent[0], CPlStringW(u"/gone/a.mvp"));
    EXPECT_EQ(options.Recent[1], W(folder + "/c.mvp"));
    EXPECT_TRUE(options.Recent[2].IsEmpty());
    EXPECT_TRUE(options.Recent[3].IsEmpty());
    EXPECT_EQ(run->window->RecentItem(1)->text(), QStringLiteral("&2  c.mvp"));
}

TEST(ProjectFiles, CancelledSaveQuestionKeepsTheRecentEntry)
{
    const std::string folder = apptest::NewFolder("recent_cancel");
    apptest::CopyFile(apptest::SampleProject(), folder + "/a.mvp");
    apptest::CopyFile(apptest::SampleProject(), folder + "/b.mvp");
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    TForm1& window = *run->window;
    ASSERT_TRUE(window.OpenProjectFile(W(folder + "/b.mvp"), false));
    window.Core().m_project.Modified = true;
    CPlOptions& options = *CPlOptions::GetInstance();
    options.Recent[0] = W(folder + "/a.mvp");
    options.Recent[1] = W(folder + "/b.mvp");
    run->answer = kPlMsgResultCancel;
    run->boxes.clear();
    window.Recent1Click(1);
    ASSERT_EQ(run->boxes.size(), 1u) << "the save question";
    EXPECT_EQ(options.Recent[0], W(folder + "/a.mvp"));
    EXPECT_EQ(options.Recent[1], W(folder + "/b.mvp"));
    EXPECT_EQ(window.Core().m_projectFileName, W(folder + "/b.mvp"));
    EXPECT_TRUE(window.Core().m_project.IsModified());
}

TEST(ProjectFiles, OpenSaveAsReopenSaveKeepsTheBytes)
{
    const std::string folder = apptest::NewFolder("roundtrip");
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    TForm1& window = *run->window;
    ASSERT_TRUE(window.OpenProjectFile(apptest::SampleProject(), false));
    run->chosen = W(folder + "/first.mvp");
    ASSERT_TRUE(window.SaveProjectAs());
    EXPECT_EQ(CPlOptions::GetInstance()->LastOpenFolder, W(folder + "/"));
    const std::string saved = apptest::ReadAll(folder + "/first.mvp");
    ASSERT_FALSE(saved.empty());

    ASSERT_TRUE(window.OpenProjectFile(W(folder + "/first.mvp"), false));
    ASSERT_TRUE(window.SaveProject());
    EXPECT_EQ(apptest::ReadAll(folder + "/first.mvp"), saved);
}

TEST(ProjectFiles, FailedSaveAsKeepsThePathAndTheFolder)
{
    const std::string folder = apptest::NewFolder("saveas");
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    TForm1& window = *run->window;
    ASSERT_TRUE(window.OpenProjectFile(apptest::SampleProject(), false));
    const CPlStringW path = window.Core().m_projectFileName;
    const CPlStringW lastFolder = CPlOptions::GetInstance()->LastOpenFolder;
    run->chosen = W(folder + "/no/such/folder/x.mvp");
    EXPECT_FALSE(window.SaveProjectAs());
    EXPECT_EQ(window.Core().m_projectFileName, path);
    EXPECT_EQ(CPlOptions::GetInstance()->LastOpenFolder, lastFolder);
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("sample.mvp")));
}

TEST(ProjectFiles, AutosaveFileGoesOnlyWhenItsProjectIsReplaced)
{
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    TForm1& window = *run->window;
    FindAutoSaveFile();
    const std::string autoSave = QString::fromStdU16String(GetAutoSaveFileName()).toStdString();
    ASSERT_FALSE(autoSave.empty());
    const auto writeAutoSave = [&] { apptest::CopyFile(apptest::SampleProject(), autoSave); };

    writeAutoSave();
    run->chosen.clear();  // the open dialog is cancelled
    window.ProjectOpen1Click();
    EXPECT_TRUE(std::filesystem::exists(autoSave)) << "cancelled Open";

    CPlOptions::GetInstance()->Recent[0] = u"/gone/a.mvp";
    window.Recent1Click(1);
    EXPECT_TRUE(std::filesystem::exists(autoSave)) << "failed recent open";

    run->chosen = apptest::SampleProject();
    window.ProjectOpen1Click();
    EXPECT_FALSE(std::filesystem::exists(autoSave)) << "a project was opened over it";
}

}  // namespace

// Long work shows a progress window over the main window once it has run a second by the
// window's clock, and only then; opening a large project is such work.
TEST(ProjectFiles, LongWorkShowsProgressAfterASecond)
{
    uint32_t now = 1000;
    auto run =
        apptest::StartWindowPrepared(apptest::UsualSettings(), {}, true, [&now](apptest::CStartedWindow& record) {
            record.clock = [&now] { return now; };
        });
    auto* helper = dynamic_cast<CPlAppHelperVCL*>(CurrentAppHelper());
    ASSERT_NE(helper, nullptr);
    helper->BeginProgress(u"Opening large.mvp");
    now += 900;
    helper->ShowProgress(0.3);
    EXPECT_EQ(helper->ProgressWindow(), nullptr) << "shown before a second had passed";
    now += 200;
    helper->ShowProgress(0.4);
    QProgressDialog* progress = helper->ProgressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->labelText(), QStringLiteral("Opening large.mvp"));
    EXPECT_EQ(progress->value(), 400);
    EXPECT_EQ(progress->parentWidget(), run->window.get());
    helper->ShowProgress(1.0);
    EXPECT_EQ(progress->value(), 1000);
    helper->EndProgress();
    EXPECT_EQ(helper->ProgressWindow(), nullptr);
    EXPECT_FALSE(progress->isVisible());

    // A project of 20,000 walls read while the clock runs fast: the bar went to its end.
    const std::string path = apptest::NewFolder("progress") + "/large.mvp";
    ASSERT_TRUE(mirvale_test::SaveManyWallsPackage(path, 20000));
    progress->setValue(0);
    run->window->Core().m_project.Modified = false;
    int shown = 0;
    run->clock = [&now, &shown, helper] {
        now += 100;
        shown += helper->ProgressWindow() != nullptr;
        return now;
    };
    EXPECT_TRUE(run->window->OpenProjectFile(W(path), false));
    EXPECT_EQ(run->window->Core().CurrentFloor().RoomWalls.wallCount, 20000);
    EXPECT_GT(shown, 3);
    EXPECT_EQ(progress->value(), 1000);
    EXPECT_EQ(helper->ProgressWindow(), nullptr);
}

namespace {

// The textures of the current project's floors and objects that name a file.
std::vector<std::string> ReadableTextures(const CPlProject& project)
{
    std::vector<std::string> files;
    const auto add = [&files](const CPlStringW& texture) {
        const std::string path = QString::fromStdU16String(texture).toStdString();
        if (!path.empty() && std::filesystem::is_regular_file(path))
            files.push_back(apptest::ReadAll(path));
    };
    for (const auto& floor : project.Floors) {
        add(floor->FloorAppear.texture);
        for (const CPlPart& part : floor->Parts)
            add(part.AppearFill.texture);
    }
    return files;
}

// The bytes of every entry of a saved package.
std::vector<std::string> PackageEntries(const std::string& package)
{
    const std::string folder = apptest::NewFolder("entries");
    CPlCompressIniReader reader;
    std::vector<std::string> entries;
    if (reader.Extract(W(package), W(folder))) {
        for (const CPlStringW& file : reader.GetExtractedFiles())
            entries.push_back(apptest::ReadAll(QString::fromStdU16String(file).toStdString()));
    }
    return entries;
}

}  // namespace

// Every package of the package reader's seeds, opened through the window as a user opens
// it: one that opens is saved as another file, opened again and saved, byte for byte the
// same, and no texture it could read is missing from the saved file; one that is refused
// is refused for a reason of its own, and the project open before stays.
TEST(ProjectFiles, EverySeedPackageOpensAndSavesWholeOrIsRefusedForItsReason)
{
    const std::filesystem::path seeds = MIRVALE_TEST_DATA_DIR "/fuzz/compress_ini";
    // What the packages made for the faults must do.
    const std::map<std::string, std::string> refusals = {
        {"lying_entry_size.mvp", "The package is damaged at the file: \"hall.wav\""},
        {"project_text_in_capitals.mvp",
         "The package holds no project text (a file whose name ends in \".mvp\" in lower case)."},
    };
    const std::map<std::string, std::string> carried = {
        {"texture_named_in_other_case.mvp", "Name=tex_oak.jpg\r\n"},
        {"texture_named_through_dot_dot.mvp", "Name=oak.jpg\r\n"},
        {"entry_in_subfolder.mvp", "Name=Tex.JPG\r\n"},
        {"entry_name_repeated.mvp", "Name=tex.jpg\r\n"},
    };
    const std::string folder = apptest::NewFolder("seed_packages");
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    TForm1& window = *run->window;
    int opened = 0;
    for (const auto& seed : std::filesystem::directory_iterator(seeds)) {
        const std::string name = seed.path().filename().string();
        SCOPED_TRACE(name);
        const std::string path = folder + "/" + name;
        std::filesystem::copy_file(seed.path(), path, std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(window.OpenProjectFile(apptest::SampleProject(), false));
        run->boxes.clear();
        if (!window.OpenProjectFile(W(path), false)) {
            ASSERT_EQ(run->boxes.size(), 1u);
            const std::string text = QString::fromStdU16String(run->boxes[0].text).toStdString();
            EXPECT_EQ(text.find("doesn't exist"), std::string::npos) << text;
            EXPECT_NE(text.find("The project was not opened.\n" + path), std::string::npos) << text;
            if (refusals.count(name) != 0) {
                EXPECT_EQ(text.rfind(refusals.at(name), 0), 0u) << text;
            }
            EXPECT_EQ(window.Core().m_projectFileName, apptest::SampleProject());
            EXPECT_EQ(window.Core().m_project.GetFloorCount(), 2) << "the sample stays";
            continue;
        }
        ++opened;
        EXPECT_EQ(refusals.count(name), 0u) << "opened";
        EXPECT_TRUE(run->boxes.empty());
        const std::vector<std::string> readable = ReadableTextures(window.Core().m_project);
        const std::string saved = folder + "/saved_" + name;
        run->chosen = W(saved);
        ASSERT_TRUE(window.SaveProjectAs());
        const std::string first = apptest::ReadAll(saved);
        ASSERT_TRUE(window.OpenProjectFile(W(saved), false));
        EXPECT_EQ(ReadableTextures(window.Core().m_project), readable);
        window.Core().m_project.Modified = true;
        ASSERT_TRUE(window.SaveProject());
        EXPECT_TRUE(apptest::ReadAll(saved) == first) << "the second save differs";
        const std::vector<std::string> entries = PackageEntries(saved);
        for (const std::string& texture : readable)
            EXPECT_NE(std::find(entries.begin(), entries.end(), texture), entries.end()) << "a texture is missing";
        if (carried.count(name) != 0) {
            EXPECT_FALSE(readable.empty());
            EXPECT_NE(first.find(carried.at(name)), std::string::npos);
        }
    }
    EXPECT_GE(opened, 6);
}

// Every project of the tests' data and of the shipped data, and one of 65,536 walls with a
// door, opened in the window, saved as another file, opened again and saved: the second
// save is the first, so doors and windows stay where the first open seated them, however
// they fit their walls. The saved packages are compared by what they hold: the project's
// text and its files. A file the window refuses has nothing to save.
TEST(ProjectFiles, EveryProjectOpenedAndSavedTwiceSavesTheSameText)
{
    const std::string folder = apptest::NewFolder("twice");
    std::vector<std::filesystem::path> projects;
    for (const char* root : {MIRVALE_TEST_DATA_DIR, MIRVALE_TEST_DATA_DIR "/../../data/projects"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.is_regular_file() && entry.path().extension() == ".mvp")
                projects.push_back(entry.path());
    const std::string manyWalls = folder + "/many_walls_with_a_door.mvp";
    ASSERT_TRUE(mirvale_test::SaveManyWallsPackage(manyWalls, 65536, true));
    projects.emplace_back(manyWalls);
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    TForm1& window = *run->window;
    int compared = 0;
    for (const std::filesystem::path& project : projects) {
        SCOPED_TRACE(project.string());
        run->boxes.clear();
        if (!window.OpenProjectFile(W(project.string()), false)) {
            EXPECT_FALSE(run->boxes.empty()) << "refused without a word";
            continue;
        }
        const std::string saved = folder + "/saved.mvp";
        run->chosen = W(saved);
        ASSERT_TRUE(window.SaveProjectAs());
        const std::vector<std::string> first = PackageEntries(saved);
        ASSERT_FALSE(first.empty());
        ASSERT_TRUE(window.OpenProjectFile(W(saved), false));
        window.Core().m_project.Modified = true;
        ASSERT_TRUE(window.SaveProject());
        EXPECT_TRUE(PackageEntries(saved) == first) << "the second save differs";
        ++compared;
    }
    EXPECT_GE(compared, 20) << "of " << projects.size();
}

// A file that holds no project, opened from the Open dialog or named on the command line,
// is refused with the reason, and Save still writes the project that was open.
TEST(ProjectFiles, FilesThatHoldNoProjectAreRefusedAndNeverSavedOver)
{
    const std::string folder = apptest::NewFolder("no_project");
    const std::string project = folder + "/mine.mvp";
    apptest::CopyFile(apptest::SampleProject(), project);
    const std::string lineless = folder + "/huge.mvp";
    // Gone again however the test ends: the machine's temporary space is shared.
    struct SRemovedAtEnd {
        std::string path;
        ~SRemovedAtEnd() { std::filesystem::remove(path); }
    } removed{lineless};
    {
        // 100 MB without a line break.
        std::ofstream out(lineless, std::ios::binary);
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 100; ++i)
            out << block;
    }
    const std::string notes = folder + "/notes.mvp";
    std::ofstream(notes, std::ios::binary) << "Shopping list\nmilk\n[eggs]\nWidth=20\n";
    // Files of other names: no project extension, so not read at all.
    const std::string text = folder + "/notes.txt";
    std::ofstream(text, std::ios::binary) << "Shopping list\nmilk\n";
    const std::string picture = folder + "/pic.png";
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(picture)));
    const auto refused = [](const apptest::SBox& box, const std::string& path) {
        EXPECT_EQ(box.text, W("The file holds no Mirvale project. The project was not opened.\n" + path));
        EXPECT_EQ(box.caption, CPlStringW(u"Cannot open file."));
    };
    for (const std::string& file : {lineless, notes, text, picture}) {
        SCOPED_TRACE(file);
        const std::string before = apptest::ReadAll(file);
        // From the Open dialog, over a project of the user's.
        auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
        TForm1& window = *run->window;
        ASSERT_TRUE(window.OpenProjectFile(W(project), false));
        window.Core().m_project.Modified = true;
        run->answer = kPlMsgResultNo;  // the changes are not saved first
        run->chosen = W(file);
        run->boxes.clear();
        window.ProjectOpen1Click();
        ASSERT_EQ(run->boxes.size(), 2u) << "the save question, then the refusal";
        refused(run->boxes[1], file);
        EXPECT_EQ(window.Core().m_projectFileName, W(project));
        EXPECT_TRUE(window.Core().m_project.IsModified());
        EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("mine.mvp")));
        ASSERT_TRUE(window.SaveProject());
        EXPECT_EQ(apptest::ReadAll(file), before);

        // Named on the command line: the editor starts on a new project of no file.
        auto started = apptest::StartWindow(apptest::UsualSettings(), {QString::fromStdString(file)}, false);
        ASSERT_EQ(started->boxes.size(), 1u);
        refused(started->boxes[0], file);
        EXPECT_TRUE(started->window->Core().m_projectFileName.IsEmpty());
        EXPECT_EQ(apptest::ReadAll(file), before);
    }
}

// A save that fails (the file is read-only) tells so and offers the Save As dialog, so the
// work can go into another file; cancelled, nothing changes.
TEST(ProjectFiles, FailedSaveOffersSaveAs)
{
    const std::string folder = apptest::NewFolder("read_only");
    const std::string project = folder + "/locked.mvp";
    apptest::CopyFile(apptest::SampleProject(), project);
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    TForm1& window = *run->window;
    ASSERT_TRUE(window.OpenProjectFile(W(project), false));
    std::filesystem::permissions(project,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read
                                     | std::filesystem::perms::others_read);
    const std::string before = apptest::ReadAll(project);
    window.Core().m_project.Modified = true;

    run->chosen.clear();  // the Save As dialog is cancelled
    EXPECT_FALSE(window.SaveProject());
    ASSERT_EQ(run->boxes.size(), 1u);
    EXPECT_EQ(run->boxes[0].text, CPlStringW(u"Saving of project failed. Try selecting another file or folder."));
    EXPECT_EQ(window.Core().m_projectFileName, W(project));
    EXPECT_TRUE(window.Core().m_project.IsModified());

    const std::string copy = folder + "/copy.mvp";
    run->chosen = W(copy);
    run->boxes.clear();
    EXPECT_TRUE(window.SaveProject());
    EXPECT_EQ(run->boxes.size(), 1u);
    EXPECT_EQ(window.Core().m_projectFileName, W(copy));
    EXPECT_FALSE(window.Core().m_project.IsModified());
    EXPECT_EQ(apptest::ReadAll(project), before);
    CPlProject saved;
    EXPECT_TRUE(saved.Load(W(copy)));
    EXPECT_EQ(saved.GetFloorCount(), 2);
    saved.DeleteTempFolder();
}

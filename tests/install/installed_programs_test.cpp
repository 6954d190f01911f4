// Both programs installed as a user installs them: the build installed into a temporary
// root (cmake --install with DESTDIR, the prefix /usr as the package has it), the files
// where the desktop looks for them and valid, the project type known to the MIME database,
// and the programs run from there, from a working folder outside the tree, on the data of
// their own prefix. The same for the Debian package that CPack makes, unpacked.
#include "app_test_support.h"
#include "program_session.h"
#include "tests/test_time.h"
#include "app/help_topics.h"
#include "app/program_version.h"
#include "foundation/code_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const char* const kAppIds[] = {"com.korwen.Mirval", "com.korwen.mirscope"};
const char* const kIconSizes[] = {"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"};

// A command run to its end with its output in a file; the exit status, or -1 when it did
// not end within the time.
struct SCommand {
    int Status = -1;
    std::string Output;
};

SCommand RunCommand(const std::vector<std::string>& arguments, const std::string& logFile, int milliseconds = 240000)
{
    e2e::TProgram program;
    SCommand result;
    if (!program.Start(arguments, logFile, -1, true))
        return result;
    if (const std::optional<int> status = program.Ended(milliseconds))
        result.Status = *status;
    result.Output = program.Log();
    return result;
}

std::string Joined(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments)
        text += (text.empty() ? "" : " ") + argument;
    return text;
}

::testing::AssertionResult Succeeds(const std::vector<std::string>& arguments, const std::string& logFile,
                                    std::string* output = nullptr)
{
    const SCommand command = RunCommand(arguments, logFile);
    if (output != nullptr)
        *output = command.Output;
    if (command.Status == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Joined(arguments) << " ended with " << command.Status << ":\n"
                                         << command.Output;
}

// The files below the folder, as paths relative to it.
std::vector<std::string> FilesBelow(const fs::path& folder)
{
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), folder).string());
    return files;
}

// Where the install rules put things below the prefix: the programs, their data, and what
// the desktop reads of each program.
std::vector<std::string> ExpectedFiles()
{
    std::vector<std::string> files = {"bin/Mirval",
                                      "bin/mirscope",
                                      "share/mirvale/Library.mvl",
                                      "share/mirvale/Textures.mvtl",
                                      "share/mirvale/library.png",
                                      "share/mirvale/library_cs.wrl",
                                      "share/mirvale/library.wrl",
                                      "share/mirvale/Language/mva_en.lng",
                                      "share/mirvale/projects/sample.mvp",
                                      "share/mirvale/Mirval.html",
                                      "share/mirvale/whatsnew.txt",
                                      "share/mirvale/viewer/theme/button_normal.png",
                                      "share/mirvale/textures/tex_bricks.jpg",
                                      "share/mime/packages/mirvale.xml",
                                      "share/mime/packages/mirscope.xml",
                                      "share/doc/mirvale/copyright",
                                      "share/doc/mirvale/changelog.gz",
                                      "share/man/man1/Mirval.1.gz",
                                      "share/man/man1/mirscope.1.gz"};
    for (const std::string id : kAppIds) {
        files.push_back("share/applications/" + id + ".desktop");
        files.push_back("share/metainfo/" + id + ".metainfo.xml");
        files.push_back("share/icons/hicolor/scalable/apps/" + id + ".svg");
        for (const std::string size : kIconSizes)
            files.push_back("share/icons/hicolor/" + size + "/apps/" + id + ".png");
    }
    return files;
}

// Every file a process of the trace opened (successfully or not) or started.
std::vector<std::string> TracedPaths(const std::string& traceFile)
{
    std::vector<std::string> paths;
    std::ifstream trace(traceFile);
    static const std::regex call(R"re((open|openat|execve|stat|newfstatat|access)\((AT_FDCWD, )?"([^"]*)")re");
    std::smatch found;
    for (std::string line; std::getline(trace, line);)
        if (std::regex_search(line, found, call))
            paths.push_back(found[3].str());
    return paths;
}

// The first traced path inside the source tree or the build folder, empty when none is.
std::string FirstPathIntoTheTree(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        for (const std::string& tree : {std::string(MIRVALE_SOURCE_DIR), std::string(MIRVALE_BUILD_DIR)})
            if (path == tree || path.rfind(tree + "/", 0) == 0)
                return path;
    return std::string();
}

// The process among them whose program path ends so; none (pid 0) when there is none.
e2e::SProcess ProgramAmong(const std::vector<e2e::SProcess>& processes, const std::string& ending)
{
    for (const e2e::SProcess& process : processes)
        if (!process.Arguments.empty() && process.Arguments[0].ends_with(ending))
            return process;
    return {};
}

bool Contains(const std::vector<std::string>& paths, const std::string& path)
{
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

class InstalledPrograms : public ::testing::Test {
protected:
    // One install for the whole program: the rules are what is tested, not their speed.
    static void SetUpTestSuite()
    {
        s_root = apptest::NewFolder("installed");
        ::setenv("DESTDIR", s_root.c_str(), 1);
        s_installed =
            Succeeds({MIRVALE_CMAKE, "--install", MIRVALE_BUILD_DIR, "--prefix", "/usr"}, s_root + "-install.log");
        ::unsetenv("DESTDIR");
    }

    // What was installed and packed goes once every test has passed; after a failure it
    // stays for a look.
    static void TearDownTestSuite()
    {
        if (::testing::UnitTest::GetInstance()->Passed())
            for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(s_root).parent_path()))
                if (entry.path() == s_root || entry.path().filename().string().starts_with("work-"))
                    fs::remove_all(entry.path());
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_installed);
        prefix = s_root + "/usr";
        work =
            apptest::NewFolder(std::string("work-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // The installed editor opens the installed sample and starts the viewer of its own
    // prefix on Explore in 3D; the scene it writes names the prototype library of the
    // prefix, and that viewer draws the scene headless; neither program touches the source
    // tree or the build folder.
    void RunsFromItsPrefix(const std::string& prefix)
    {
        std::string reason;
        e2e::TXSession x;
        if (!x.Start(1400, 1000, reason))
            GTEST_SKIP() << reason;
        ASSERT_EQ(::chdir(work.c_str()), 0);
        const std::string runtime = apptest::NewFolder("runtime");
        e2e::UseSessionForPrograms(x, runtime);
        apptest::UsualSettings().Save();
        // LeakSanitizer cannot watch a traced process: the programs of an instrumented build
        // run without it here (the other sanitizers stay on).
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0").c_str(), 1);

        const std::string share = prefix + "/share/mirvale/";
        const std::string sample = share + "projects/sample.mvp";
        const std::string trace = work + "/editor.trace";
        e2e::TProgram tracer;
        ASSERT_TRUE(tracer.Start(
            {"strace", "-f", "-qq", "--seccomp-bpf", "-e", "trace=%file", "-o", trace, prefix + "/bin/Mirval", sample},
            work + "/editor.log", -1, true));
        // The editor runs as the tracer's child, the viewer as the editor's.
        pid_t editor = 0;
        std::optional<e2e::SWindowInfo> window;
        ASSERT_TRUE(e2e::WaitUntil(
            [&] {
                if (editor == 0)
                    editor = ProgramAmong(e2e::ChildrenOf(tracer.Pid()), "/bin/Mirval").Pid;
                window = x.MainWindowOf(editor);
                return editor != 0 && window && x.Title(*window).find("sample.mvp") != std::string::npos;
            },
            testtime::ProcessStartMs))
            << "the installed editor showed no window with the sample:\n"
            << tracer.Log();
        EXPECT_NE(x.Title(*window).find(sample), std::string::npos) << x.Title(*window);
        // The start-up picture has gone by now.
        e2e::Pause(1000);
        window = x.MainWindowOf(editor);
        ASSERT_TRUE(window.has_value());

        x.Focus(*window);
        x.Key(e2e::KeyF5);
        e2e::SProcess viewer;
        ASSERT_TRUE(e2e::WaitUntil(
            [&] {
                viewer = ProgramAmong(e2e::ChildrenOf(editor), "/bin/mirscope");
                return viewer.Pid != 0 && viewer.Arguments.size() >= 2;
            },
            testtime::ProcessStartMs))
            << "Explore in 3D started no viewer";
        EXPECT_EQ(fs::weakly_canonical(viewer.Arguments[0]), fs::weakly_canonical(prefix + "/bin/mirscope"));
        const std::string scene = work + "/sample.wrl";
        ASSERT_TRUE(e2e::WaitUntil([&] { return fs::exists(viewer.Arguments[1]); }, testtime::FileWriteMs));
        fs::copy_file(viewer.Arguments[1], scene, fs::copy_options::overwrite_existing);
        const std::string sceneText = apptest::ReadAll(scene);
        EXPECT_NE(sceneText.find("file://" + fs::weakly_canonical(share + "library_cs.wrl").string()),
                  std::string::npos)
            << "the scene does not name the prefix's prototype library";

        // Closed as a user closes it, once the viewer has told the editor where it listens:
        // the viewer goes with it.
        ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::EndpointNames(runtime + "/mirvale").size() == 2; },
                                   testtime::ProcessStartMs))
            << "the viewer did not answer the editor";
        x.Close(*window);
        const std::optional<int> closed = tracer.Ended(testtime::ProcessStartMs);
        ASSERT_TRUE(closed.has_value()) << "the installed programs did not close";
        EXPECT_EQ(*closed, 0) << tracer.Log();
        const std::vector<std::string> editorPaths = TracedPaths(trace);
        EXPECT_TRUE(Contains(editorPaths, share + "Library.mvl"));
        EXPECT_TRUE(Contains(editorPaths, share + "Language/mva_en.lng"));
        EXPECT_EQ(FirstPathIntoTheTree(editorPaths), "") << "the installed programs read the tree";

        const std::string picture = work + "/sample.png";
        const std::string viewerTrace = work + "/viewer.trace";
        ASSERT_TRUE(Succeeds({"strace", "-f", "-qq", "--seccomp-bpf", "-e", "trace=%file", "-o", viewerTrace,
                              prefix + "/bin/mirscope", "--screenshot", picture, "--size", "320x240", scene},
                             work + "/viewer.log"));
        EXPECT_TRUE(fs::exists(picture));
        const std::vector<std::string> viewerPaths = TracedPaths(viewerTrace);
        EXPECT_TRUE(Contains(viewerPaths, share + "library_cs.wrl"));
        EXPECT_EQ(FirstPathIntoTheTree(viewerPaths), "") << "the installed viewer read the tree";
    }

    static inline std::string s_root;
    static inline ::testing::AssertionResult s_installed = ::testing::AssertionFailure();
    std::string prefix, work;
};

TEST_F(InstalledPrograms, EveryFileIsWhereTheDesktopLooksForIt)
{
    for (const std::string& file : ExpectedFiles())
        EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;
    for (const std::string program : {"Mirval", "mirscope"})
        EXPECT_NE(fs::status(prefix + "/bin/" + program).permissions() & fs::perms::owner_exec, fs::perms::none)
            << program;
    // Every data file of the source tree, and nothing of the packaging's sources, under share/mirvale.
    for (const std::string& file : FilesBelow(fs::path(MIRVALE_SOURCE_DIR) / "data"))
        EXPECT_TRUE(fs::is_regular_file(prefix + "/share/mirvale/" + file)) << file;
}

TEST_F(InstalledPrograms, TheHelpPageHasEveryTopicTheEditorAsksFor)
{
    const CPlStringW folder = Utf8ToWide(prefix + "/share/mirvale/");
    const std::string page = WideToUtf8(HelpPagePath(folder, CPlStringW()));
    ASSERT_TRUE(fs::is_regular_file(page)) << page;
    const std::set<std::string> ids = apptest::PageIds(page);
    for (const CPlStringW& anchor : EveryHelpAnchor())
        EXPECT_TRUE(ids.count(WideToUtf8(anchor.Mid(1)))) << WideToUtf8(anchor);
}

TEST_F(InstalledPrograms, DesktopEntriesAndMetainfoPassTheirValidators)
{
    const std::vector<std::string> entries = FilesBelow(prefix + "/share/applications");
    const std::vector<std::string> metainfo = FilesBelow(prefix + "/share/metainfo");
    EXPECT_EQ(entries.size(), std::size(kAppIds));
    EXPECT_EQ(metainfo.size(), std::size(kAppIds));
    for (const std::string& entry : entries)
        EXPECT_TRUE(
            Succeeds({"desktop-file-validate", prefix + "/share/applications/" + entry}, work + "/validate.log"));
    for (const std::string& file : metainfo)
        EXPECT_TRUE(Succeeds({"appstreamcli", "validate", "--no-net", prefix + "/share/metainfo/" + file},
                             work + "/validate.log"));
}

TEST_F(InstalledPrograms, TheEditorsFilesAreItsTypesInTheMimeDatabase)
{
    const std::string share = prefix + "/share";
    ASSERT_TRUE(Succeeds({"update-mime-database", share + "/mime"}, work + "/mime.log"));
    ::setenv("XDG_DATA_DIRS", (share + ":/usr/share").c_str(), 1);
    struct Case {
        std::string file, type;
    };
    const Case cases[] = {
        {share + "/mirvale/projects/sample.mvp", "application/x-mirvale-project"},
        {share + "/mirvale/Library.mvl", "application/x-mirvale-object-library"},
        {share + "/mirvale/Textures.mvtl", "application/x-mirvale-texture-library"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_TRUE(Succeeds({"xdg-mime", "query", "filetype", c.file}, work + "/mime.log", &output));
        EXPECT_EQ(output.substr(0, output.find('\n')), c.type) << c.file;
    }
    ::unsetenv("XDG_DATA_DIRS");
}

// man finds each program's page below the prefix, and formats it without a complaint.
// The four numbers the About box shows in brackets: "7.4.0.0".
std::string ProgramVersion()
{
    std::string version;
    for (const unsigned part : kPlVersionParts) {
        if (!version.empty())
            version += '.';
        version += std::to_string(part);
    }
    return version;
}

void ExpectManualPages(const std::string& prefix, const std::string& work)
{
    for (const std::string program : {"Mirval", "mirscope"}) {
        SCOPED_TRACE(program);
        std::string page;
        EXPECT_TRUE(Succeeds({"env", "MANPATH=" + prefix + "/share/man", "MANWIDTH=80", "man", "-P", "cat", program},
                             work + "/man.log", &page));
        EXPECT_NE(page.find("NAME\n       " + program + " - "), std::string::npos) << page;
        EXPECT_NE(page.find("SYNOPSIS"), std::string::npos) << page;
        EXPECT_NE(page.find("Mirvale " + ProgramVersion()), std::string::npos) << page;
        // What lintian runs on a page: every warning of the formatter shows on its output.
        std::string warnings;
        EXPECT_TRUE(Succeeds({"env", "LC_ALL=C.UTF-8", "MANWIDTH=80", "man", "--warnings", "-E", "UTF-8", "-l",
                              "-Tutf8", "-Z", prefix + "/share/man/man1/" + program + ".1.gz"},
                             work + "/man-warnings.log", &warnings));
        EXPECT_EQ(warnings.find("warning"), std::string::npos) << warnings;
    }
}

TEST_F(InstalledPrograms, ManShowsThePageOfEachProgram)
{
    ExpectManualPages(prefix, work);
}

TEST_F(InstalledPrograms, RunFromTheirPrefixOnItsData)
{
    RunsFromItsPrefix(prefix);
}

TEST_F(InstalledPrograms, TheDebianPackageHoldsTheFilesPassesLintianAndRunsUnpacked)
{
    std::string output;
    ASSERT_TRUE(Succeeds(
        {MIRVALE_CPACK, "-G", "DEB", "--config", std::string(MIRVALE_BUILD_DIR) + "/CPackConfig.cmake", "-B", work},
        work + "/cpack.log", &output));
    std::string package;
    for (const fs::directory_entry& entry : fs::directory_iterator(work))
        if (entry.path().extension() == ".deb")
            package = entry.path().string();
    ASSERT_FALSE(package.empty()) << output;

    std::string listing;
    ASSERT_TRUE(Succeeds({"dpkg-deb", "-c", package}, work + "/listing.log", &listing));
    for (const std::string& file : ExpectedFiles())
        EXPECT_NE(listing.find("./usr/" + file + "\n"), std::string::npos) << file;
    std::string fields;
    ASSERT_TRUE(
        Succeeds({"dpkg-deb", "-f", package, "Package", "Version", "Section", "Maintainer", "Depends", "Recommends"},
                 work + "/fields.log", &fields));
    EXPECT_NE(fields.find("Package: mirvale"), std::string::npos) << fields;
    // The package is the version the program itself names in its About box.
    EXPECT_NE(fields.find("Version: " + ProgramVersion() + "\n"), std::string::npos) << fields;
    EXPECT_NE(fields.find("Section: graphics"), std::string::npos) << fields;
    EXPECT_NE(fields.find("Depends: "), std::string::npos) << fields;
    EXPECT_NE(fields.find("libqt6widgets6"), std::string::npos) << fields;
    // The tool buttons' pictures of the standard commands.
    EXPECT_NE(fields.find("adwaita-icon-theme"), std::string::npos) << fields;
    EXPECT_NE(fields.find("Recommends: libopenal1, libvorbisfile3, libqrencode4"), std::string::npos) << fields;

    // Neither errors nor warnings.
    const std::string lint = RunCommand({"lintian", "--tag-display-limit", "0", package}, work + "/lintian.log").Output;
    for (const std::string kind : {"E: ", "W: "}) {
        EXPECT_EQ(lint.find("\n" + kind), std::string::npos) << lint;
        EXPECT_NE(lint.rfind(kind, 0), 0u) << lint;
    }
    std::cout << "lintian on " << fs::path(package).filename().string() << ":\n" << lint;

    const std::string unpacked = work + "/unpacked";
    ASSERT_TRUE(Succeeds({"dpkg-deb", "-x", package, unpacked}, work + "/unpack.log"));
    ExpectManualPages(unpacked + "/usr", work);
    RunsFromItsPrefix(unpacked + "/usr");
}

}  // namespace

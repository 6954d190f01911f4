#include "libraries/texture_updater.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/libraries/update_server_test.h"

using namespace mirvale_test;
namespace fs = std::filesystem;

namespace {

struct PageSpec {
    std::string name;
    int revision = 1;
    std::string logo;  // stored form, empty for none
    std::vector<std::pair<std::string, int>> textures;  // stored file, revision
};

// A ".mvtl" text with the pages, as the server would hand it out.
std::string LibraryText(const std::vector<PageSpec>& pages)
{
    std::string text = "\xEF\xBB\xBF[TextureLib]\r\nVersion=720\r\n";
    for (size_t p = 0; p < pages.size(); ++p) {
        text += "[Page" + std::to_string(p + 1) + "]\r\nName=" + pages[p].name + "\r\n";
        text += "Revision=" + std::to_string(pages[p].revision) + "\r\n";
        if (!pages[p].logo.empty())
            text += "Logo=" + pages[p].logo + "\r\n";
        for (size_t i = 0; i < pages[p].textures.size(); ++i) {
            const auto& [file, revision] = pages[p].textures[i];
            text += "Item" + std::to_string(i + 1) + "=T" + std::to_string(i) + "|" + file + "|100|K"
                + std::to_string(i) + "|0|1|0xFFFFFF|0x000000||" + std::to_string(revision) + "|0|0\r\n";
        }
    }
    return text;
}

std::string PngBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TextureUpdaterTest : public UpdateServerTest {
protected:
    void SetUp() override
    {
        UpdateServerTest::SetUp();
        shared = Narrow(GetSharedTextureFolder());
        updater.SetProgressCallback(
            [this](const CPlStringW& text, double progress, void* data) {
                EXPECT_EQ(data, this);
                lines.push_back(Narrow(text));
                progresses.push_back(progress);
                return true;
            },
            this);
    }
    // The list names each library at /lib/<name> of this server.
    void ServeList(const std::vector<std::string>& libraries, const std::string& country = "US")
    {
        std::string list = "\xEF\xBB\xBF";
        for (const std::string& name : libraries)
            list += "[127.0.0.1:" + std::to_string(server.Port()) + "/lib/" + name + "]\r\nx=1\r\n";
        server.SetReplyFor("/manutex.php?country=" + country, TestHttpServer::Ok(list));
    }
    void ServeLibrary(const std::string& name, const std::vector<PageSpec>& pages)
    {
        server.SetReplyFor("/lib/" + name, TestHttpServer::Ok(LibraryText(pages)));
    }
    void Install(const std::string& relative, const std::string& bytes)
    {
        fs::create_directories(fs::path(shared + relative).parent_path());
        std::ofstream(shared + relative, std::ios::binary) << bytes;
    }
    std::vector<std::string> QueuedTargets() const
    {
        std::vector<std::string> out;
        for (const CPlUpdItem& item : updater.Queue())
            out.push_back(Narrow(item.InstallTarget).substr(shared.size()));
        return out;
    }
    std::vector<std::string> NewFiles() const
    {
        std::vector<std::string> out;
        if (!fs::exists(shared))
            return out;
        for (const auto& entry : fs::recursive_directory_iterator(shared)) {
            if (entry.path().extension() == ".new")
                out.push_back(entry.path().filename().string());
        }
        return out;
    }

    CPlTextureLibraryUpdater updater;
    std::string shared;
    std::vector<std::string> lines;
    std::vector<double> progresses;
};

TEST_F(TextureUpdaterTest, CheckWithoutAnythingToFetchSaysWhyAndQueuesNothing)
{
    struct Case {
        const char* name;
        bool serveList;
        std::vector<std::string> libraries;
        const char* lastLine;
    };
    const std::vector<Case> cases = {
        {"no list at all", false, {}, "FAILED"},
        {"an empty list", true, {}, "No files available for your country."},
        {"only libraries that cannot be fetched", true, {"gone.mvtl"}, "No files available for your country."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlTextureLibraryUpdater fresh;
        std::vector<std::string> seen;
        fresh.SetProgressCallback(
            [&seen](const CPlStringW& text, double, void*) {
                seen.push_back(Narrow(text));
                return true;
            },
            nullptr);
        if (c.serveList)
            ServeList(c.libraries, "US");
        else
            server.SetReplyFor("/manutex.php?country=US", {TestHttpServer::Response(500, "Error", "x")});
        EXPECT_FALSE(fresh.CheckForUpdates(u"US"));
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), "Getting new texture list from 127.0.0.1, country = US");
        EXPECT_EQ(seen.back(), c.lastLine);
        EXPECT_TRUE(fresh.Queue().empty());
        EXPECT_FALSE(fs::exists(Narrow(GetLocalDataFolder()) + "texlist.tmp"));
    }
}

TEST_F(TextureUpdaterTest, UnchangedLibraryWithAllTexturesIsUpToDateAndLeavesNoNewFiles)
{
    const std::vector<PageSpec> pages = {{"Oak", 2, "", {{"oak.jpg", 1}}}, {"Pine", 3, "", {{"pine.jpg", 2}}}};
    Install("woods.mvtl", LibraryText(pages));
    Install("oak.jpg", PngBytes());
    Install("pine.jpg", PngBytes());
    ServeList({"woods.mvtl"});
    ServeLibrary("woods.mvtl", pages);

    EXPECT_FALSE(updater.CheckForUpdates(u"US"));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Getting new texture list from 127.0.0.1, country = US", "Checking woods.mvtl",
                                        "All files up to date."}));
    EXPECT_TRUE(updater.Queue().empty());
    EXPECT_TRUE(NewFiles().empty());
}

TEST_F(TextureUpdaterTest, ChangedLibraryIsQueuedWithItsLogosAndAFallingRevisionIsNot)
{
    struct Case {
        const char* name;
        std::vector<PageSpec> installed;
        std::vector<PageSpec> offered;
        std::vector<std::string> queued;
    };
    const PageSpec first = {"A", 1, "logo-a.png", {}};
    const std::vector<Case> cases = {
        {"one page more", {first}, {first, {"B", 1, "logo-b.png", {}}}, {"lib.mvtl", "logo-a.png", "logo-b.png"}},
        {"page 2 from revision 3 to 4",
         {first, {"B", 3, "", {}}},
         {first, {"B", 4, "", {}}},
         {"lib.mvtl", "logo-a.png"}},
        {"page 2 from revision 4 to 3", {first, {"B", 4, "", {}}}, {first, {"B", 3, "", {}}}, {}},
    };
    Install("logo-a.png", PngBytes());
    Install("logo-b.png", PngBytes());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install("lib.mvtl", LibraryText(c.installed));
        ServeList({"lib.mvtl"});
        ServeLibrary("lib.mvtl", c.offered);
        CPlTextureLibraryUpdater check;
        EXPECT_EQ(check.CheckForUpdates(u"US"), !c.queued.empty());
        std::vector<std::string> queued;
        for (const CPlUpdItem& item : check.Queue())
            queued.push_back(Narrow(item.InstallTarget).substr(shared.size()));
        EXPECT_EQ(queued, c.queued);
        if (!c.queued.empty()) {
            EXPECT_TRUE(check.Queue().front().Address.IsEmpty()) << "the library is fetched already";
            EXPECT_EQ(Narrow(check.Queue()[1].Address),
                      "127.0.0.1:" + std::to_string(server.Port()) + "/lib/logo-a.png");
        }
        EXPECT_EQ(fs::exists(shared + "lib.mvtl.new"), !c.queued.empty());
        fs::remove(shared + "lib.mvtl.new");
    }
}

TEST_F(TextureUpdaterTest, TexturesAreQueuedWhenMissingOrNewerAndEachFileOnce)
{
    const std::vector<PageSpec> installed = {{"A", 1, "", {{"kept.jpg", 1}, {"gone.jpg", 1}, {"newer.jpg", 1}}}};
    const std::vector<PageSpec> offered = {{"A", 1, "", {{"kept.jpg", 1}, {"gone.jpg", 1}, {"newer.jpg", 2}}},
                                           {"B", 1, "", {{"gone.jpg", 1}}}};
    Install("lib.mvtl", LibraryText(installed));
    Install("kept.jpg", PngBytes());
    Install("newer.jpg", PngBytes());
    // A second library uses the same missing file.
    ServeList({"lib.mvtl", "other.mvtl"});
    ServeLibrary("lib.mvtl", offered);
    ServeLibrary("other.mvtl", {{"C", 1, "", {{"gone.jpg", 1}}}});

    EXPECT_TRUE(updater.CheckForUpdates(u"US"));
    // lib.mvtl has a page more; other.mvtl is new; gone.jpg is missing, newer.jpg newer.
    EXPECT_EQ(QueuedTargets(), (std::vector<std::string>{"lib.mvtl", "gone.jpg", "newer.jpg", "other.mvtl"}));
    EXPECT_EQ(lines.back(), "There are 4 new files.");
}

TEST_F(TextureUpdaterTest, MissingTextureIsQueuedThoughItsLibraryIsUnchanged)
{
    const std::vector<PageSpec> pages = {{"A", 1, "", {{"here.jpg", 1}, {"lost.jpg", 1}}}};
    Install("lib.mvtl", LibraryText(pages));
    Install("here.jpg", PngBytes());
    ServeList({"lib.mvtl"});
    ServeLibrary("lib.mvtl", pages);

    EXPECT_TRUE(updater.CheckForUpdates(u"US"));
    EXPECT_EQ(QueuedTargets(), std::vector<std::string>{"lost.jpg"});
    EXPECT_EQ(lines.back(), "There is 1 new file.");
    EXPECT_FALSE(fs::exists(shared + "lib.mvtl.new"));
}

TEST_F(TextureUpdaterTest, FilesOutsideTheSharedFolderAreNeverQueued)
{
    const std::string outside = (root / "outside.jpg");
    ServeList({"lib.mvtl"});
    ServeLibrary("lib.mvtl",
                 {{"A",
                   1,
                   "../../logo.png",
                   {{"../../x.jpg", 1}, {outside, 1}, {"{$BT}x.jpg", 1}, {"sub/../../y.jpg", 1}, {"sub/x.jpg", 1}}}});
    server.SetReplyFor("/lib/sub/x.jpg", TestHttpServer::Ok(PngBytes()));

    EXPECT_TRUE(updater.CheckForUpdates(u"US"));
    EXPECT_EQ(QueuedTargets(), (std::vector<std::string>{"lib.mvtl", "sub/x.jpg"}));

    EXPECT_TRUE(updater.DownloadAndInstall());
    EXPECT_EQ(ReadBytes(shared + "sub/x.jpg"), PngBytes());
    EXPECT_FALSE(fs::exists(root / "outside.jpg"));
}

TEST_F(TextureUpdaterTest, InstallFetchesReportsProgressTellsTheServerAndRebuilds)
{
    ServeList({"new+lib.mvtl"}, "C%20Z%26");
    ServeLibrary("new+lib.mvtl", {{"Fresh", 1, "", {{"a.png", 1}, {"b.png", 1}, {"c.png", 1}}}});
    for (const char* name : {"a.png", "b.png", "c.png"})
        server.SetReplyFor(std::string("/lib/") + name, TestHttpServer::Ok(PngBytes()));
    Install("b.png.plcch.png", "old thumbnail");

    ASSERT_TRUE(updater.CheckForUpdates(u"C Z&"));
    ASSERT_EQ(updater.Queue().size(), 4u);
    lines.clear();
    progresses.clear();
    EXPECT_TRUE(updater.DownloadAndInstall());

    ASSERT_FALSE(progresses.empty());
    EXPECT_DOUBLE_EQ(progresses.front(), 25);
    EXPECT_EQ(lines.front(), "Downloading a.png");
    EXPECT_EQ((std::vector<double>(progresses.begin(), progresses.begin() + 3)), (std::vector<double>{25, 50, 75}));
    EXPECT_EQ(lines.back(), "Done");
    EXPECT_DOUBLE_EQ(progresses.back(), 100);
    const std::vector<std::string> paths = server.RequestPaths();
    EXPECT_NE(
        std::find(paths.begin(), paths.end(), "/manutex-libstat.php?country=C%20Z%26&lib=new%2Blib.mvtl&is_update=0"),
        paths.end());
    for (const char* name : {"new+lib.mvtl", "a.png", "b.png", "c.png"})
        EXPECT_TRUE(fs::exists(shared + name)) << name;
    EXPECT_TRUE(NewFiles().empty());
    EXPECT_FALSE(fs::exists(shared + "b.png.plcch.png"));
    EXPECT_FALSE(fs::exists(Narrow(GetLocalDataFolder()) + "resp.tmp"));
    EXPECT_NE(GetTextureLibrary()->FindPageByName(u"Fresh"), nullptr);
}

TEST_F(TextureUpdaterTest, AnUpdateOfAnInstalledLibrarySaysSo)
{
    Install("lib.mvtl", LibraryText({{"A", 1, "", {}}}));
    ServeList({"lib.mvtl"});
    ServeLibrary("lib.mvtl", {{"A", 2, "", {}}});
    ASSERT_TRUE(updater.CheckForUpdates(u"US"));
    EXPECT_TRUE(updater.DownloadAndInstall());
    const std::vector<std::string> paths = server.RequestPaths();
    EXPECT_EQ(paths.back(), "/manutex-libstat.php?country=US&lib=lib.mvtl&is_update=1");
}

TEST_F(TextureUpdaterTest, NothingIsInstalledWhenAFileFailsOrDoesNotDecode)
{
    struct Case {
        const char* name;
        TestHttpServer::Reply texture;
    };
    const std::vector<Case> cases = {
        {"a texture that cannot be fetched", {TestHttpServer::Response(404, "Not Found", "no")}},
        {"a texture that is no picture", TestHttpServer::Ok("not a picture at all")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = LibraryText({{"A", 1, "", {{"t.png", 1}}}});
        Install("lib.mvtl", before);
        ServeList({"lib.mvtl"});
        ServeLibrary("lib.mvtl", {{"A", 2, "", {{"t.png", 1}}}});
        server.SetReplyFor("/lib/t.png", c.texture);
        CPlTextureLibraryUpdater run;
        std::vector<std::string> seen;
        run.SetProgressCallback(
            [&seen](const CPlStringW& text, double, void*) {
                seen.push_back(Narrow(text));
                return true;
            },
            nullptr);
        ASSERT_TRUE(run.CheckForUpdates(u"US"));
        EXPECT_FALSE(run.DownloadAndInstall());
        EXPECT_EQ(seen.back().substr(0, 6), "FAILED");
        EXPECT_EQ(std::find(seen.begin(), seen.end(), "Done"), seen.end());
        EXPECT_EQ(ReadBytes(shared + "lib.mvtl"), before);
        EXPECT_FALSE(fs::exists(shared + "t.png"));
        EXPECT_FALSE(fs::exists(shared + "t.png.new"));
        fs::remove(shared + "lib.mvtl.new");
    }
}

// Hosts that take the connection and never answer hold the check no longer than its
// deadline, however many the list names; nothing is queued or left behind.
TEST_F(TextureUpdaterTest, SilentHostsEndTheCheckAtItsDeadline)
{
    ServeList({"a.mvtl", "b.mvtl", "c.mvtl", "d.mvtl"});
    server.SetReply({"", 0, true});
    updater.checkRunTimeoutMs = 800;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(updater.CheckForUpdates(u"US"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(800 + 1000));
    EXPECT_EQ(lines.back(), "FAILED");
    EXPECT_TRUE(updater.Queue().empty());
    EXPECT_EQ(server.Requests(), 2);  // the list and the first library
    EXPECT_TRUE(!fs::exists(shared) || fs::is_empty(shared));
}

TEST(TextureListReply, SectionsBecomeLibraryAddressesAndBadOnesAreSkipped)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string path = folder.Path() + "/list.tmp";
    std::ofstream(path, std::ios::binary)
        << "[a.example/x/y/one.mvtl]\r\nk=v\r\n[noslash]\r\n[b.example:8080/two.mvtl]\r\n"
           "[c.example/dir/]\r\n[d.example/..]\r\n[e.example/a\\b.mvtl]\r\n"
           "[f.example:99999/x.mvtl]\r\n[:81/x.mvtl]\r\n[g.example/c:x.mvtl]\r\n";
    const std::vector<SPlTextureListEntry> entries = ReadTextureList(Wide(path));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(Narrow(entries[0].Host), "a.example");
    EXPECT_EQ(entries[0].Port, 80);
    EXPECT_EQ(Narrow(entries[0].Path), "/x/y/one.mvtl");
    EXPECT_EQ(Narrow(entries[0].FileName), "one.mvtl");
    EXPECT_EQ(Narrow(entries[1].Host), "b.example");
    EXPECT_EQ(entries[1].Port, 8080);
    EXPECT_EQ(Narrow(entries[1].FileName), "two.mvtl");
}

}  // namespace

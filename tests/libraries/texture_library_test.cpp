#include "libraries/texture_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/length_units.h"
#include "foundation/ini_writer.h"
#include "foundation/options.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A ".mvtl" text as the writer lays it out: mark, CR LF lines, a blank line between sections.
std::string Mvtl(const std::vector<std::string>& lines)
{
    std::string text = "\xEF\xBB\xBF\r\n";
    bool first = true;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '[') {
            if (!first)
                text += "\r\n";
            first = false;
        }
        text += line + "\r\n";
    }
    return text;
}

class TextureLibraryTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        helper.documents = root / "docs/Mirvale/";
        ResetDataFolderCache();
        SetProgramFolder(Wide(root / "prog/"));
        fs::create_directories(root / "prog");
        SetTextureLibraryProject(&core->m_project);
    }
    void TearDown() override
    {
        SetTextureLibraryProject(nullptr);
        CoreTest::TearDown();
    }
    std::vector<std::string> Names(const std::vector<CPlTextureLibPage>& pages) const
    {
        std::vector<std::string> out;
        for (const CPlTextureLibPage& page : pages)
            out.push_back(Narrow(page.Name));
        return out;
    }
    std::string UserDocs(const std::string& name = "") const { return root / ("docs/Mirvale/" + name); }
};

TEST_F(TextureLibraryTest, ItemRecordWritesBackUnchanged)
{
    const std::string file = Mvtl({"[TextureLib]", "Version=720", "[Page1]", "Name=Woods",
                                   "Item1=Oak|oak.jpg|120|K1|0|1|0xFFFFFF|0x000000|?id|3|20|10"});
    WriteBytes(root / "in/lib.mvtl", file);
    WriteBytes(root / "in/oak.jpg", "x");
    CPlTextureLibrary library;
    library.Load(Wide(root / "in/lib.mvtl"), true);
    ASSERT_EQ(library.PageCount(), 1);
    ASSERT_EQ(library.Pages[0].Items.size(), 1u);
    const CPlTextureLibItem& oak = library.Pages[0].Items[0];
    EXPECT_EQ(Narrow(oak.Appearance.texture), root / "in/oak.jpg");
    EXPECT_EQ(oak.TileWidthCm, 120);
    EXPECT_EQ(Narrow(oak.Appearance.textureKey), "K1");
    EXPECT_EQ(oak.Appearance.textureOptions, 1);
    EXPECT_EQ(oak.Appearance.color, 0xFFFFFFu);
    EXPECT_EQ(Narrow(oak.Link), "?id");
    EXPECT_EQ(oak.Revision, 3);
    EXPECT_EQ(oak.UnitWidth, 20);
    EXPECT_EQ(oak.UnitHeight, 10);
    ASSERT_TRUE(library.Save(Wide(root / "in/out.mvtl"), false));
    EXPECT_EQ(ReadBytes(root / "in/out.mvtl"), file);
}

TEST_F(TextureLibraryTest, PageKeysAndDefaults)
{
    WriteBytes(root / "p.mvtl",
               Mvtl({"[TextureLib]", "Version=720", "[Page1]", "Name=A", "LocIdx=7", "Motto=one\\ntwo",
                     "LogoBgColor=0xEF123456", "Revision=5", "Section=S1", "Section=S2", "Item9=", "Item2=x", "[page2]",
                     "Name=skipped", "[PageZ]", "Name=B", "LogoBgColor=0xFFFFFF"}));
    CPlTextureLibrary library;
    library.Load(Wide(root / "p.mvtl"), false);
    ASSERT_EQ(Names(library.Pages), (std::vector<std::string>{"A", "B"}));
    const CPlTextureLibPage& a = library.Pages[0];
    EXPECT_EQ(a.LocIdx, 7);
    EXPECT_EQ(Narrow(a.Motto), "one\r\ntwo");
    EXPECT_EQ(a.Revision, 5);
    ASSERT_EQ(a.Items.size(), 2u);
    EXPECT_EQ(Narrow(a.Items[0].Section), "S2");
    EXPECT_TRUE(a.Items[0].Name.IsEmpty());
    EXPECT_EQ(a.Items[0].Revision, 1);
    EXPECT_EQ(a.Items[0].Appearance.color, 0u);
    EXPECT_TRUE(a.Items[1].Section.IsEmpty());

    ASSERT_TRUE(library.Save(Wide(root / "q.mvtl"), false));
    const std::string written = ReadBytes(root / "q.mvtl");
    EXPECT_EQ(written.find("LogoBgColor=0xEF"), std::string::npos);
    EXPECT_NE(written.find("LogoBgColor=0xFFFFFF\r\n"), std::string::npos);
    EXPECT_NE(written.find("Motto=one\\ntwo\r\n"), std::string::npos);
    EXPECT_NE(written.find("Revision=5\r\n"), std::string::npos);
    EXPECT_NE(written.find("Section=S2\r\nItem1=|"), std::string::npos);
}

TEST_F(TextureLibraryTest, BarsHashesAndInchWidthSurviveARoundTrip)
{
    CPlTextureLibrary library;
    library.Pages.emplace_back(false);
    CPlTextureLibPage& page = library.Pages[0];
    page.Name = u"P";
    page.Motto = u"Best #1 at 100%23\r\nsince 1990";
    CPlTextureLibItem item;
    item.Name = u"a|b";
    item.Appearance.textureKey = u"k|1";
    item.Link = u"https://x.example/?a=1|2";
    item.Appearance.texture = Wide(root / "t|x.png");
    item.TileWidthInch = 12;
    page.Items.push_back(item);
    ASSERT_TRUE(library.Save(Wide(root / "r.mvtl"), false));

    CPlTextureLibrary back;
    back.Load(Wide(root / "r.mvtl"), false);
    ASSERT_EQ(back.PageCount(), 1);
    EXPECT_EQ(Narrow(back.Pages[0].Motto), Narrow(page.Motto));
    ASSERT_EQ(back.Pages[0].Items.size(), 1u);
    const CPlTextureLibItem& read = back.Pages[0].Items[0];
    EXPECT_EQ(Narrow(read.Name), "a|b");
    EXPECT_EQ(Narrow(read.Appearance.textureKey), "k|1");
    EXPECT_EQ(Narrow(read.Link), "https://x.example/?a=1|2");
    EXPECT_EQ(Narrow(read.Appearance.texture), root / "t|x.png");
    EXPECT_EQ(read.TileWidthInch, 12);
}

TEST_F(TextureLibraryTest, UserOnlySaveKeepsPageNumbersAndWritesSubPagesAfterTheItems)
{
    CPlTextureLibrary library;
    for (const char16_t* name : {u"Images", u"Shipped1", u"Shipped2"}) {
        library.Pages.emplace_back(true);
        library.Pages.back().Name = name;
    }
    library.Pages.emplace_back(false);
    CPlTextureLibPage& mine = library.Pages.back();
    mine.Name = u"Mine";
    mine.Items.emplace_back();
    mine.SubPages.emplace_back(false);
    mine.SubPages.back().Name = u"Sub";
    // A user page under a shipped page is the user's as well.
    library.Pages[1].SubPages.emplace_back(false);
    library.Pages[1].SubPages.back().Name = u"Extra";
    ASSERT_TRUE(library.Save(Wide(root / "u.mvtl"), true));
    const std::string written = ReadBytes(root / "u.mvtl");
    EXPECT_EQ(written.find("Name=Shipped"), std::string::npos);
    EXPECT_NE(written.find("[Page]\r\nName=Extra\r\nSubPageOf=Shipped1\r\n"), std::string::npos);
    EXPECT_NE(written.find("[Page4]\r\nName=Mine\r\nItem1=|"), std::string::npos);
    EXPECT_NE(written.find("|0\r\n\r\n[Page]\r\nName=Sub\r\nSubPageOf=Mine\r\n"), std::string::npos);
    EXPECT_EQ(written.find("[Page1]"), std::string::npos);
}

TEST_F(TextureLibraryTest, PageTree)
{
    WriteBytes(
        root / "prog/Textures.mvtl",
        Mvtl({"[TextureLib]", "Version=720",     "[Page1]",    "Name=Walls", "Item1=w1",         "[Page2]",
              "Name=b",       "SubPageOf=Walls", "[Page3]",    "Name=a",     "SubPageOf=Walls",  "[Page4]",
              "Name=C",       "SubPageOf=Walls", "[Page5]",    "Name=Oak",   "SubPageOf=Floors", "[Page6]",
              "Name=&x",      "SubPageOf=Walls", "Item1=w2",   "[Page7]",    "Name=Self",        "SubPageOf=Self",
              "[Page8]",      "Name=Deep",       "SubPageOf=a"}));
    WriteBytes(UserDocs("UserTextures.mvtl"),
               Mvtl({"[TextureLib]", "Version=720", "[Page1]", "Name=MyWalls", "SubPageOf=Walls"}));
    CPlTextureLibrary library;
    library.Build();
    ASSERT_EQ(Names(library.Pages),
              (std::vector<std::string>{"Images in the Project", "Walls", "Oak - Floors", "Self - Self"}));
    const CPlTextureLibPage& walls = library.Pages[1];
    EXPECT_EQ(Names(walls.SubPages), (std::vector<std::string>{"C", "MyWalls", "a", "b"}));
    ASSERT_EQ(walls.Items.size(), 2u);
    EXPECT_EQ(Narrow(walls.Items[1].Name), "w2");
    // A page after its parent in load order still nests; no page vanishes.
    EXPECT_EQ(Names(walls.SubPages[2].SubPages), (std::vector<std::string>{"Deep"}));
    // The user's page under a shipped page stays editable and is saved.
    EXPECT_FALSE(walls.SubPages[1].ReadOnly);
    EXPECT_TRUE(walls.SubPages[0].ReadOnly);
    EXPECT_TRUE(library.HasReadOnlyPageWithSubPages());
    EXPECT_EQ(library.FindParentPage(&walls.SubPages[1]), &library.Pages[1]);
    ASSERT_TRUE(library.SaveUserLibrary());
    CPlTextureLibrary again;
    again.Build();
    ASSERT_EQ(again.PageCount(), 4);
    EXPECT_EQ(Names(again.Pages[1].SubPages), (std::vector<std::string>{"C", "MyWalls", "a", "b"}));
}

TEST_F(TextureLibraryTest, LoadOrderSkipsTheNamedFilesInAnyCase)
{
    const std::string one = Mvtl({"[Page1]", "Name=%"});
    auto page = [&](const std::string& name) {
        std::string text = one;
        text.replace(text.find('%'), 1, name);
        return text;
    };
    WriteBytes(root / "prog/Textures.mvtl", page("Main"));
    WriteBytes(root / "prog/textures.MVTL", page("CaseCopy"));
    WriteBytes(root / "prog/Extra.mvtl", page("Extra"));
    WriteBytes(root / "prog/USERTEXTURES.mvtl", page("UserCopy"));
    WriteBytes(Narrow(GetSharedTextureFolder()) + "Textures.mvtl", page("SharedMain"));
    WriteBytes(Narrow(GetSharedTextureFolder()) + "Down.mvtl", page("Down"));
    WriteBytes(UserDocs("UserTextures.mvtl"), page("User"));
    WriteBytes(UserDocs("Other.mvtl"), page("Other"));
    CPlTextureLibrary library;
    library.Build();
    EXPECT_EQ(Names(library.Pages),
              (std::vector<std::string>{"Images in the Project", "Main", "Extra", "Down", "User"}));
    EXPECT_TRUE(library.Pages[3].ReadOnly);
    EXPECT_FALSE(library.Pages[4].ReadOnly);
}

TEST_F(TextureLibraryTest, ProjectImagesTakeThePicturesAndTheirSurfaceValues)
{
    core->m_project.CreateTempFolder();
    const std::string folder = Narrow(core->m_project.GetTempFolder());
    for (const char* name : {"A.JPG", "b.png", "c.tif", "noext"})
        WriteBytes(folder + "/" + name, "x");
    core->m_project.UnitName = "mm";
    core->m_project.UnitIndex = kPlUnitMm;
    CPlTextureLibPage page(true);
    EXPECT_EQ(page.ScanProjectImages(core->m_project), 2);
    std::vector<std::string> files;
    for (const CPlTextureLibItem& item : page.Items) {
        files.push_back(Narrow(item.Appearance.texture.ExtractFileName()));
        EXPECT_EQ(item.TileWidthCm, 0);
        EXPECT_TRUE(item.Appearance.textureKey.IsEmpty());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"A.JPG", "b.png"}));
}

TEST_F(TextureLibraryTest, TileSizeInUnit)
{
    struct Row {
        int unit;
        double cm;
        double inch;
        double expected;
    };
    for (const Row& row : std::vector<Row>{{kPlUnitFt, 30.48, 0, 1},
                                           {kPlUnitFt, 0, 12, 1},
                                           {kPlUnitMm, 2.5, 0, 25},
                                           {kPlUnitM, 30.48, 12, 0.3},
                                           {kPlUnitInch, 10, 0, 3.94}}) {
        CPlTextureLibItem item;
        item.TileWidthCm = row.cm;
        item.TileWidthInch = row.inch;
        EXPECT_DOUBLE_EQ(item.GetTileSizeInUnit(row.unit), row.expected) << row.unit << " " << row.cm;
    }
}

TEST_F(TextureLibraryTest, WebLinks)
{
    CPlOptions::GetInstance()->Country = u"de";
    CPlOptions::GetInstance()->TextureServer = u"tex.host";
    struct Row {
        const char16_t* link;
        const char16_t* key;
        const char* address;
    };
    for (const Row& row :
         std::vector<Row>{{u"?id", u"K1", "http://tex.host/manutexredirect.php?link=K1&country=de"},
                          {u"?code7", u"K1", "http://tex.host/manutexredirect.php?link=code7&country=de"},
                          {u"?", u"K1", "http://tex.host/manutexredirect.php?link=&country=de"},
                          {u"?id", u"a&b=c d", "http://tex.host/manutexredirect.php?link=a%26b%3Dc%20d&country=de"},
                          {u"HTTPS://x.example/p", u"", "HTTPS://x.example/p"},
                          {u"C:/x", u"K1", ""},
                          {u"ftp://x", u"K1", ""},
                          {u"", u"K1", ""}}) {
        EXPECT_EQ(Narrow(TextureWebLinkAddress(row.link, row.key)), row.address) << Narrow(CPlStringW(row.link));
    }
    OpenTextureWebLink(u"ftp://x", u"");
    OpenTextureWebLink(u"?id", u"K1");
    EXPECT_EQ(helper.opened, (std::vector<std::string>{"http://tex.host/manutexredirect.php?link=K1&country=de"}));
}

TEST_F(TextureLibraryTest, LookupsByKeyAndFile)
{
    CPlTextureLibrary library;
    for (bool readOnly : {true, true, false}) {
        library.Pages.emplace_back(readOnly);
        library.Pages.back().Items.emplace_back();
        library.Pages.back().Items.back().Appearance.textureKey = u"K";
        library.Pages.back().Items.back().Appearance.texture = u"/t/A.png";
    }
    library.Pages[1].SubPages.emplace_back(true);
    library.Pages[1].SubPages[0].Items.emplace_back();
    library.Pages[1].SubPages[0].Items[0].Appearance.textureKey = u"S";
    CPlTextureLibPage* page = &library.Pages[2];
    EXPECT_EQ(library.FindItemByKey(u"K", true, &page), &library.Pages[1].Items[0]);
    EXPECT_EQ(page, &library.Pages[1]);
    EXPECT_EQ(library.FindItemByKey(u"S", true, &page), &library.Pages[1].SubPages[0].Items[0]);
    EXPECT_EQ(page, &library.Pages[1].SubPages[0]);
    EXPECT_EQ(library.FindItemByKey(u"K", false, nullptr), &library.Pages[0].Items[0]);
    EXPECT_EQ(library.FindItemByKey(u"", false, &page), nullptr);
    EXPECT_EQ(page, nullptr);
    library.Pages[1].ReadOnly = false;
    library.Pages[1].SubPages.clear();
    EXPECT_EQ(library.FindItemByKey(u"K", true, nullptr), nullptr);
    EXPECT_EQ(library.FindItemByTexturePath(u"/T/a.PNG"), &library.Pages[0].Items[0]);
    EXPECT_EQ(library.FindItemByTexturePath(u""), nullptr);
}

TEST_F(TextureLibraryTest, UserTexturesAreCopiedInAndDeletedOnlyInsideTheirFolder)
{
    const std::string userFolder = Narrow(GetUserTextureLibFolder());
    WriteBytes(root / "src/wood.png", "png");
    WriteBytes(userFolder + "wood.png", "older");
    CPlTextureLibrary library;
    library.Pages.emplace_back(false);
    CPlTextureLibItem item;
    item.Appearance.texture = Wide(root / "src/wood.png");
    ASSERT_TRUE(library.CopyTextureToUserFolder(item));
    const std::string copied = Narrow(item.Appearance.texture);
    EXPECT_EQ(copied.rfind(userFolder, 0), 0u);
    EXPECT_NE(copied, userFolder + "wood.png");
    EXPECT_EQ(ReadBytes(copied), "png");
    library.Pages[0].Items.push_back(item);

    library.DeleteUserTextureIfUnused(item.Appearance.texture);
    EXPECT_TRUE(fs::exists(copied));
    library.Pages[0].RemoveItem(0);
    library.DeleteUserTextureIfUnused(Wide(copied));
    EXPECT_FALSE(fs::exists(copied));
    // Outside the folder, also by way of "..", nothing is deleted.
    library.DeleteUserTextureIfUnused(Wide(root / "src/wood.png"));
    library.DeleteUserTextureIfUnused(Wide(userFolder + "../../../src/wood.png"));
    EXPECT_TRUE(fs::exists(root / "src/wood.png"));
    EXPECT_FALSE(IsPathInsideFolder(Wide(userFolder + "../x.png"), Wide(userFolder)));
    EXPECT_FALSE(
        IsPathInsideFolder(Wide(userFolder.substr(0, userFolder.size() - 1) + "Other/x.png"), Wide(userFolder)));
    EXPECT_TRUE(IsPathInsideFolder(Wide(userFolder + "./x.png"), Wide(userFolder)));
}

TEST_F(TextureLibraryTest, AFileThatCannotBeReadAddsNoPages)
{
    CPlTextureLibrary library;
    library.Load(Wide(root / "missing.mvtl"), true);
    EXPECT_EQ(library.PageCount(), 0);
    library.Build();
    EXPECT_EQ(Names(library.Pages), (std::vector<std::string>{"Images in the Project"}));
    EXPECT_EQ(library.Pages[0].LocIdx, kPlProjectImagesLocIdx);
    EXPECT_FALSE(library.Save(Wide(root / "no/such/folder/x.mvtl"), false));
}

}  // namespace

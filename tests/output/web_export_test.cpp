// The web page's settings string, its text against fixtures made by hand, and the files
// the generation leaves in the output folder.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "output/web_export.h"
#include "tests/core/core_test_support.h"

namespace mirvale_test {
namespace {

std::string Fixture(const std::string& name)
{
    std::ifstream file(std::string(MIRVALE_TEST_DATA_DIR) + "/output/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

TEST(WebSettingsText, StoredStringOfTheDialogShowsItsValues)
{
    SPlWebExportSettings s;
    ASSERT_TRUE(ApplyWebSettingsText(
        u"My house~~1~640~480~~0~1~600~450~~Georgia~2~#102030~#000000~#0000FF~#0000FF~#FF0000~/tmp/out~", s));
    EXPECT_EQ(s.title, u"My house");
    EXPECT_EQ(s.subtitle, u"");
    EXPECT_TRUE(s.include2D);
    EXPECT_EQ(s.width2D, u"640");
    EXPECT_EQ(s.height2D, u"480");
    EXPECT_FALSE(s.include3D);
    EXPECT_EQ(s.fontIndex, 4);
    EXPECT_EQ(s.fontSize, 2);
    EXPECT_EQ(s.colors[0], u"#102030");
    EXPECT_EQ(s.outputFolder, u"/tmp/out");
    // And back: the same string.
    EXPECT_EQ(BuildWebSettingsText(s),
              u"My house~~1~640~480~~0~1~600~450~~Georgia~2~#102030~#000000~#0000FF~#0000FF~#FF0000~/tmp/out~");
}

TEST(WebSettingsText, ShortAndPartialStringsKeepDefaults)
{
    const SPlWebExportSettings defaults;
    SPlWebExportSettings s;
    EXPECT_FALSE(ApplyWebSettingsText(u"a~b~0~1~2", s)) << "9 characters are ignored";
    EXPECT_EQ(BuildWebSettingsText(s), BuildWebSettingsText(defaults));

    // Five values and their "~": those five, the rest as before; text after the last
    // "~" is dropped, and an unknown face leaves no font chosen.
    ASSERT_TRUE(ApplyWebSettingsText(u"Title~Sub~0~320~200~dropped", s));
    EXPECT_EQ(s.title, u"Title");
    EXPECT_EQ(s.subtitle, u"Sub");
    EXPECT_FALSE(s.include2D);
    EXPECT_EQ(s.width2D, u"320");
    EXPECT_EQ(s.height2D, u"200");
    EXPECT_EQ(s.label2D, u"");
    EXPECT_TRUE(s.include3D);
    EXPECT_EQ(s.warning3D, 1);
    EXPECT_EQ(s.width3D, u"600");
    EXPECT_EQ(s.colors[4], u"#FF0000");

    ASSERT_TRUE(ApplyWebSettingsText(u"~~~~~~~x~~~~Wingdings~y~", s));
    EXPECT_EQ(s.warning3D, 1) << "an index that is not a number keeps the current one";
    EXPECT_EQ(s.fontIndex, -1);
    EXPECT_EQ(s.fontSize, 1);
    for (const char* index : {"1e999", "nan", "3e9", "-3e9"}) {
        ASSERT_TRUE(ApplyWebSettingsText(Wide(std::string("~~~~~~~") + index + "~~~~~"), s));
        EXPECT_EQ(s.warning3D, 1) << index << ": no index that fits keeps the current one";
    }
}

TEST(WebSettingsText, SwatchColoursNeedSevenCharacters)
{
    struct Case {
        const char16_t* text;
        bool colours;
        uint32_t color;
    };
    const Case cases[] = {
        {u"#1234567", true, 0x563412},  // the first six digits, red in the low byte
        {u"#12345", false, 0},         {u"", false, 0},
        {u"123456789", false, 0},      {u"#zz00FF0", true, 0xFF0000},  // an unreadable pair counts 0
        {u"#3z00FF0", true, 0xFF0003},  // a pair read up to its first non-digit
        {u"#A0B0C0", true, 0xC0B0A0},
    };
    for (const Case& c : cases) {
        uint32_t color = 0xDEADBEEF;
        EXPECT_EQ(ParseSwatchColor(c.text, color), c.colours) << Narrow(c.text);
        if (c.colours) {
            EXPECT_EQ(color, c.color) << Narrow(c.text);
        }
    }
    EXPECT_EQ(SwatchColorText(0xC0B0A0), u"#A0B0C0");
}

TEST(WebSettingsText, OutputFolders)
{
    struct Case {
        const char16_t* folder;
        bool accepted;
    };
    const Case cases[] = {
        {u"", false},
        {u"/", true},
        {u"/home/me/Mirval Export", true},
        {u"c:\\Mirval Export", true},
        {u"out*", false},
        {u"a?b", false},
        {u"<x>", false},
        {u"a|b", false},
        {u"tab\there", false},
        {u"line\nbreak", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAcceptableOutputFolder(c.folder), c.accepted) << Narrow(c.folder);
}

TEST(WebPageText, FontSizesOfEachChoice)
{
    struct Case {
        int index;
        int body, title, subtitle;
    };
    const Case cases[] = {{0, 9, 18, 11}, {1, 10, 20, 12}, {2, 12, 24, 14}, {3, 15, 30, 18}, {-1, 10, 20, 12}};
    for (const Case& c : cases) {
        const SPlWebFontSizes sizes = WebFontSizes(c.index);
        EXPECT_EQ(sizes.body, c.body) << c.index;
        EXPECT_EQ(sizes.title, c.title) << c.index;
        EXPECT_EQ(sizes.subtitle, c.subtitle) << c.index;
    }
}

TEST(WebPageText, NeitherPartMatchesFixture)
{
    SPlWebExportSettings s;
    s.title = u"Plan <1> & more";
    s.include2D = false;
    s.include3D = false;
    s.fontIndex = WebFontIndex(u"Georgia");
    s.fontSize = 3;
    const CPlStringW colors[5] = {u"#102030", u"#ABCDEF", u"red", u"#12345", u"#00FF00"};
    for (int i = 0; i < 5; ++i)
        s.colors[i] = colors[i];
    EXPECT_EQ(std::string(BuildWebPageText(s, {})), Fixture("index_neither.html"));
}

TEST(WebPageText, BothPartsMatchFixture)
{
    SPlWebExportSettings s;
    s.title = u"K\u00fcche";
    s.subtitle = u"Ground floor";
    s.width3D = u"abc";
    s.height3D = u"300.7";
    s.label3D = u"Walk <in>";
    s.fontIndex = -1;
    s.fontSize = -1;
    SPlWebPageContent content;
    content.hasPicture = true;
    content.pictureWidth = 200;
    content.pictureHeight = 150;
    EXPECT_EQ(std::string(BuildWebPageText(s, content)), Fixture("index_both.html"));
}

TEST(WebPageText, StyleTakesNoMarkupFromTheSettings)
{
    SPlWebExportSettings s;
    s.include2D = false;
    s.include3D = false;
    s.fontIndex = 77;
    s.colors[0] = u"red;}</STYLE><SCRIPT>";
    s.subtitle = u"a<b&c";
    const std::string page = BuildWebPageText(s, {});
    EXPECT_EQ(page.find("SCRIPT"), std::string::npos);
    EXPECT_NE(page.find("BODY { background-color: #FFFFFF;"), std::string::npos);
    EXPECT_NE(page.find("font-family: Arial;"), std::string::npos);
    EXPECT_NE(page.find("<DIV CLASS=subtitle>a&lt;b&amp;c</DIV>\r\n"), std::string::npos);
}

TEST(WebPageText, WarningChoices)
{
    SPlWebExportSettings s;
    s.include2D = false;
    SPlWebPageContent content;
    auto warningLine = [&](int choice) {
        s.warning3D = choice;
        const std::string page = BuildWebPageText(s, content);
        const size_t start = page.find("<P>\r\n") + 5;
        return page.substr(start, page.find("\r\n", start) - start);
    };
    EXPECT_EQ(warningLine(0), "");
    EXPECT_EQ(warningLine(1), Narrow(WebPluginWarningEnglish()));
    EXPECT_EQ(warningLine(2), Narrow(WebPluginWarningEnglish())) << "no text of the language: English";
    content.warningText = u"Die folgende Szene \u2026";
    EXPECT_EQ(warningLine(2), "Die folgende Szene \xE2\x80\xA6");
}

// The generation with a scripted picture writer and scene exporter.
class WebPageGeneration : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        folder = root / "web";
        settings.outputFolder = Wide(folder);
        services.helper = &helper;
        services.extentX = 1000.0;
        services.imageZoom = 1.0;
        services.programFolder = Wide(root.Path() + "/program/");
        std::filesystem::create_directories(root.Path() + "/program");
        std::ofstream(root.Path() + "/program/library.wrl") << "#VRML V2.0 utf8\n";
        services.writePlanPicture = [this](double zoom, const CPlStringW& path, int& width, int& height) {
            zooms.push_back(zoom);
            if (!drawPicture)
                return 0;
            width = static_cast<int>(1000.0 * zoom);
            height = width / 2;
            std::ofstream file(Narrow(path), std::ios::binary);
            file << "png";
            return file ? 1 : -1;
        };
        services.exportScene = [this](const CPlStringW& scene, const CPlStringW& textures) {
            std::ofstream(Narrow(scene)) << "#VRML V2.0 utf8\n";
            if (withTexture)
                std::ofstream(Narrow(textures) + "/wood.jpg") << "jpg";
            return true;
        };
    }
    std::string Page() const { return ReadBytes(folder + "/index.html"); }

    std::string folder;
    SPlWebExportSettings settings;
    SPlWebExportServices services;
    std::vector<double> zooms;
    bool drawPicture = true;
    bool withTexture = false;
};

TEST_F(WebPageGeneration, NeitherPartWritesOnlyThePage)
{
    settings.include2D = false;
    settings.include3D = false;
    const SPlWebExportResult result = GenerateWebPage(settings, services);
    EXPECT_TRUE(result.pageWritten);
    EXPECT_TRUE(result.failedFiles.empty());
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"index.html"});
    EXPECT_EQ(Page().substr(0, 8), "<HTML>\r\n") << "no byte-order mark";
}

TEST_F(WebPageGeneration, PictureCarriesItsRealSize)
{
    settings.include3D = false;
    struct Case {
        const char16_t* width;
        double zoom;
        const char* img;
    };
    const Case cases[] = {
        {u"400", 0.4, "WIDTH=400 HEIGHT=200"},
        {u"abc", 0.5, "WIDTH=500 HEIGHT=250"},
        {u"5000", 1.0, "WIDTH=1000 HEIGHT=500"},  // held to the image zoom
    };
    for (const Case& c : cases) {
        zooms.clear();
        settings.width2D = c.width;
        GenerateWebPage(settings, services);
        ASSERT_EQ(zooms.size(), 1u);
        EXPECT_DOUBLE_EQ(zooms[0], c.zoom) << Narrow(c.width);
        EXPECT_NE(Page().find(std::string("<IMG SRC=\"Image2D.png\" BORDER=0 ") + c.img + ">"), std::string::npos)
            << Narrow(c.width);
    }
}

TEST_F(WebPageGeneration, NoPictureKeepsTheBlockWithTheUsersLabel)
{
    settings.include3D = false;
    drawPicture = false;
    settings.label2D = u"Plan";
    const SPlWebExportResult result = GenerateWebPage(settings, services);
    EXPECT_TRUE(result.failedFiles.empty());
    EXPECT_NE(Page().find("<P>\r\n<IMG SRC=\"Image2D.png\" BORDER=0 WIDTH=0 HEIGHT=0>\r\n<BR>\r\nPlan\r\n<P>\r\n"),
              std::string::npos)
        << Page();
    EXPECT_FALSE(std::filesystem::exists(folder + "/Image2D.png"));
}

TEST_F(WebPageGeneration, SceneWithLibraryAndTexturesOnlyWhenUsed)
{
    settings.include2D = false;
    GenerateWebPage(settings, services);
    EXPECT_TRUE(std::filesystem::exists(folder + "/Image3D.wrl"));
    EXPECT_EQ(ReadBytes(folder + "/library.wrl"), "#VRML V2.0 utf8\n");
    EXPECT_FALSE(std::filesystem::exists(folder + "/textures")) << "an empty texture folder goes";

    withTexture = true;
    GenerateWebPage(settings, services);
    EXPECT_TRUE(std::filesystem::exists(folder + "/textures/wood.jpg"));
}

TEST_F(WebPageGeneration, FilesNotWrittenAreNamed)
{
    // The program folder lacks the library, and the page's place is taken by a folder.
    services.programFolder = Wide(root.Path() + "/nowhere/");
    std::filesystem::create_directories(folder + "/index.html");
    settings.include2D = false;
    const SPlWebExportResult result = GenerateWebPage(settings, services);
    EXPECT_FALSE(result.pageWritten);
    const std::vector<CPlStringW> expected{Wide(folder + "/library.wrl"), Wide(folder + "/index.html")};
    EXPECT_EQ(result.failedFiles, expected);
}

}  // namespace
}  // namespace mirvale_test

#include "viewer/engine/base/xml_config.h"

#include "tests/platform/scratch_folder.h"
#include "tests/viewer/engine/base/base_test_support.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/urls.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

namespace {

std::string Text(TXMLConfig& config)
{
    std::ostringstream out;
    config.Document()->save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

TEST(XmlConfigTest, ValuesLiveInElementsAndAttributesOfTheirPath)
{
    TXMLConfig config;
    EXPECT_EQ(Text(config), "<CONFIG/>");
    EXPECT_EQ(config.GetValue("a/b/c", "dflt"), "dflt");
    EXPECT_EQ(Text(config), "<CONFIG/>");
    EXPECT_FALSE(config.Modified());

    config.SetValue("a/b/c", "1");
    config.SetValue("top", "2");
    config.SetValue("a/d", "3");
    EXPECT_EQ(Text(config), "<CONFIG top=\"2\"><a d=\"3\"><b c=\"1\"/></a></CONFIG>");
    EXPECT_EQ(config.GetValue("a/b/c", ""), "1");
    EXPECT_EQ(config.GetValue("top", ""), "2");
    EXPECT_EQ(config.GetValue("a/b/", "dflt"), "dflt");
    EXPECT_EQ(config.GetValue("A/b/c", "dflt"), "dflt");

    config.SetValue("e/f/", "ignored");
    EXPECT_EQ(Text(config), "<CONFIG top=\"2\"><a d=\"3\"><b c=\"1\"/></a><e><f/></e></CONFIG>");
}

TEST(XmlConfigTest, SettingTheSameTextLeavesModifiedUnchanged)
{
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    TXMLConfig config;
    config.SetURL(folder / "c.xml");
    config.SetValue("a/v", "x");
    EXPECT_TRUE(config.Modified());
    config.Flush();
    EXPECT_FALSE(config.Modified());
    config.SetValue("a/v", "x");
    config.SetDeleteValue("a/missing", "d", "d");
    EXPECT_FALSE(config.Modified());
    config.SetValue("a/v", "y");
    EXPECT_TRUE(config.Modified());
}

TEST(XmlConfigTest, LatinOneFileKeepsItsAccentsWhenWrittenBack)
{
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string path = folder / "latin1.xml";
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<CONFIG name=\"caf\xE9\"/>\n", file);
        std::fclose(file);
    }
    {
        TXMLConfig config;
        config.SetURL(path);
        EXPECT_EQ(config.GetValue("name", ""), "caf\xC3\xA9");
        config.SetValue("probe", "1");
    }
    TXMLConfig reread;
    reread.SetURL(path);
    EXPECT_EQ(reread.GetValue("name", ""), "caf\xC3\xA9");
}

// Every value of the element and the elements in it, by its path (the first
// element of each name, as a path reaches them).
void CollectValues(const pugi::xml_node& element, const std::string& prefix, std::map<std::string, std::string>& values)
{
    for (const pugi::xml_attribute attribute : element.attributes())
        values.emplace(prefix + attribute.name(), attribute.value());
    for (const pugi::xml_node child : element.children())
        if (child.type() == pugi::node_element)
            CollectValues(child, prefix + child.name() + "/", values);
}

// The values of the settings file as read, and as read again after another
// value was set and the file saved; none when the file is refused.
struct TReadBack {
    std::map<std::string, std::string> Read, ReadAfterASave;
};
std::optional<TReadBack> ReadBackAfterASave(const std::string& path)
{
    TReadBack result;
    {
        TZidariConfig config;
        try {
            config.SetURL(path);
        } catch (const Exception&) {
            return std::nullopt;
        }
        CollectValues(config.Document()->document_element(), "", result.Read);
        config.SetValue("saved/probe", "1");
    }
    TZidariConfig reread;
    reread.SetURL(path);
    CollectValues(reread.Document()->document_element(), "", result.ReadAfterASave);
    EXPECT_EQ(result.ReadAfterASave["saved/probe"], "1");
    result.ReadAfterASave.erase("saved/probe");
    return result;
}

// Whatever a settings file's declaration says of its encoding, or fails to
// say (an attribute that only ends in "encoding", an "encoding" after one
// such), a value beyond ASCII reads after a save as it read before.
TEST(XmlConfigTest, AValueReadsBackAfterASaveWhateverTheDeclarationSaysOfTheEncoding)
{
    const char* declarations[] = {
        "",
        "<?xml version=\"1.0\"?>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
        "<?xml version=\"1.0\" encoding=\"latin1\"?>",
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>",
        "<?xml vencoding=\"ISO-8859-1\"?>",
        "<?xml version=\"1.0\" vencoding=\"ISO-8859-1\"?>",
        "<?xml version=\"1.0\" xencoding=\"ISO-8859-1\" encoding=\"UTF-8\"?>",
        "<?xml xen=\"1\" encoding=\"ISO-8859-1\"?>",
    };
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    for (const char* declaration : declarations)
        for (const auto& [what, value] : {std::pair{"a byte of Latin-1", "\xA3"}, std::pair{"UTF-8", "\xC2\xA3"}}) {
            SCOPED_TRACE(std::string(declaration) + " holding " + what);
            const std::string path =
                folder.Write("settings.xml", std::string(declaration) + "<CONFIG w=\"" + value + "\"/>");
            const std::optional<TReadBack> values = ReadBackAfterASave(path);
            ASSERT_TRUE(values);
            EXPECT_EQ(values->ReadAfterASave, values->Read);
        }
}

// Every seed of the settings reader's fuzz target that is read as settings
// reads after a save as it read before.
TEST(XmlConfigTest, EverySeedOfTheSettingsTargetReadsBackAfterASave)
{
    const std::filesystem::path seeds = MIRVALE_TEST_DATA_DIR "/fuzz/xml_config";
    ASSERT_TRUE(std::filesystem::is_directory(seeds));
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    int read = 0;
    for (const auto& seed : std::filesystem::directory_iterator(seeds)) {
        SCOPED_TRACE(seed.path().filename().string());
        const std::string path = folder.Write("settings.xml", mirvale_test::ReadBytes(seed.path().string()));
        const std::optional<TReadBack> values = ReadBackAfterASave(path);
        if (!values)
            continue;
        ++read;
        EXPECT_EQ(values->ReadAfterASave, values->Read);
    }
    EXPECT_GT(read, 0);
}

TEST(XmlConfigTest, ValueEqualToDefaultIsNotStored)
{
    TXMLConfig config;
    config.SetDeleteValue("a/v", "x", "x");
    config.SetDeleteValueInt("a/i", 5, 5);
    config.SetDeleteValueBool("a/b", true, true);
    EXPECT_EQ(Text(config), "<CONFIG/>");

    config.SetDeleteValue("a/v", "y", "x");
    config.SetDeleteValueInt("a/i", -4, 5);
    config.SetDeleteValueBool("a/b", false, true);
    EXPECT_EQ(Text(config), "<CONFIG><a v=\"y\" i=\"-4\" b=\"False\"/></CONFIG>");
    EXPECT_EQ(config.GetValueInt("a/i", 0), -4);
    EXPECT_FALSE(config.GetValueBool("a/b", true));

    config.SetDeleteValue("a/v", "x", "x");
    config.SetDeleteValueInt("a/i", 5, 5);
    config.SetDeleteValueBool("a/b", true, true);
    EXPECT_EQ(Text(config), "<CONFIG><a/></CONFIG>");
}

// A hand-edited file may repeat an attribute: the first is read, and writing or
// deleting it must not let a later copy come back on the next reading.
TEST(XmlConfigTest, RepeatedAttributeGoesWithTheFirstWhenWrittenOrDeleted)
{
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string file = folder / "c.xml";
    for (const bool deleting : {false, true}) {
        {
            std::FILE* out = std::fopen(file.c_str(), "w");
            ASSERT_NE(out, nullptr);
            std::fputs("<?xml version=\"1.0\"?>\n<CONFIG><a k=\"first\" k=\"stale\"/></CONFIG>\n", out);
            std::fclose(out);
        }
        TXMLConfig config;
        config.SetURL(file);
        EXPECT_EQ(config.GetValue("a/k", ""), "first");
        if (deleting)
            config.SetDeleteValue("a/k", "d", "d");
        else
            config.SetValue("a/k", "first");
        config.Flush();
        TXMLConfig reread;
        reread.SetURL(file);
        EXPECT_EQ(reread.GetValue("a/k", "d"), deleting ? "d" : "first");
    }
}

TEST(XmlConfigTest, TypedValuesFallBackToDefaultWhenTextDoesNotConvert)
{
    struct Row {
        const char* Text;
        bool Bool;  // read with default false
        int Integer;  // read with default 99
    };
    const Row rows[] = {
        {"true", true, 99}, {"TRUE", true, 99}, {"True", true, 99}, {"fAlSe", false, 99}, {"yes", false, 99},
        {"12", false, 12},  {"-7", false, -7},  {"1.5", false, 99}, {"", false, 99},      {" 3", false, 99},
    };
    TXMLConfig config;
    for (const Row& row : rows) {
        config.SetValue("v", row.Text);
        EXPECT_EQ(config.GetValueBool("v", false), row.Bool) << row.Text;
        EXPECT_EQ(config.GetValueInt("v", 99), row.Integer) << row.Text;
    }
    config.SetValue("v", "yes");
    EXPECT_TRUE(config.GetValueBool("v", true));
    EXPECT_TRUE(config.GetValueBool("missing", true));
}

TEST(XmlConfigTest, PathPartsThatAreNoXmlNamesAreEscaped)
{
    struct Row {
        const char* Part;
        const char* Stored;
    };
    const Row rows[] = {
        {"3d", "_3d"},
        {"2D", "_2D"},
        {"a b", "_a_20b"},
        {"_x y", "__5Fx_20y"},
        {"K\xc3\xbc"
         "che",
         "_K_C3_BCche"},
        {"ok_name-1.2", "ok_name-1.2"},
    };
    for (const Row& row : rows) {
        TXMLConfig config;
        config.SetValue(std::string(row.Part) + "/" + row.Part, "v");
        EXPECT_EQ(Text(config), std::string("<CONFIG><") + row.Stored + " " + row.Stored + "=\"v\"/></CONFIG>")
            << row.Part;
        EXPECT_EQ(config.GetValue(std::string(row.Part) + "/" + row.Part, ""), "v") << row.Part;
    }

    TXMLConfig strict;
    strict.SetUseEscaping(false);
    strict.SetValue("fine/name", "v");
    EXPECT_EQ(MessageOf<EXMLConfigError>([&] { strict.SetValue("3d/x", "v"); }),
              "Invalid pathname, escaping must be enabled");
    EXPECT_EQ(MessageOf<EXMLConfigError>([&] { strict.GetValue("x/a b", ""); }),
              "Invalid pathname, escaping must be enabled");
}

TEST(XmlConfigTest, EmptyPathPartFailsForReadingAndWritingAndDeletesNothing)
{
    TXMLConfig config;
    config.SetValue("a/b", "1");
    const std::string before = Text(config);
    for (const char* path : {"a//b", "/a", ""}) {
        EXPECT_EQ(MessageOf<EXMLConfigError>([&] { config.GetValue(path, ""); }),
                  "A part of the pathname is invalid (missing)")
            << path;
        EXPECT_EQ(MessageOf<EXMLConfigError>([&] { config.SetValue(path, "x"); }),
                  "A part of the pathname is invalid (missing)")
            << path;
        config.DeleteValue(path);
    }
    EXPECT_EQ(MessageOf<EXMLConfigError>([&] { config.GetValue("missing//b", ""); }),
              "A part of the pathname is invalid (missing)");
    EXPECT_EQ(Text(config), before);
}

TEST(XmlConfigTest, ConfigurationWithoutUrlWritesNothingAndFileRoundTrips)
{
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string file = folder / "my settings.xml";
    {
        TXMLConfig config;
        config.SetValue("a", "1");
        config.Flush();
    }
    EXPECT_FALSE(URIFileExists(file));
    {
        TXMLConfig config;
        config.SetURL(FilenameToURISafe(file));
        config.SetValue("sound/volume", "0.5");
        config.SetValueBool("sound/enable", true);
    }
    std::string written = mirvale_test::ReadBytes(file);
    EXPECT_NE(written.find("<sound volume=\"0.5\" enable=\"True\" />"), std::string::npos) << written;
    {
        TXMLConfig config;
        config.SetURL(file);
        EXPECT_EQ(config.GetValue("sound/volume", ""), "0.5");
        EXPECT_TRUE(config.GetValueBool("sound/enable", false));
        EXPECT_FALSE(config.Modified());
    }
}

TEST(XmlConfigTest, StartEmptyIgnoresTheFileAndReplacesItAfterAChange)
{
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string old = "<?xml version=\"1.0\"?>\n<CONFIG old=\"1\"/>\n";
    const std::string file = folder.Write("c.xml", old);
    TXMLConfig config;
    config.SetStartEmpty(true);
    config.SetURL(file);
    EXPECT_EQ(config.GetValue("old", "none"), "none");
    config.Flush();
    EXPECT_EQ(mirvale_test::ReadBytes(file), old);
    config.SetValue("new", "2");
    config.Flush();
    std::string written = mirvale_test::ReadBytes(file);
    EXPECT_EQ(written.find("old"), std::string::npos);
    EXPECT_NE(written.find("new=\"2\""), std::string::npos);

    // Clearing StartEmpty with nothing modified reads the file again.
    config.SetStartEmpty(false);
    EXPECT_EQ(config.GetValue("new", ""), "2");
}

TEST(XmlConfigTest, WrongRootNameIsRefusedAndLeavesNoDocument)
{
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string file = folder.Write("other.xml", "<OTHER a=\"1\"/>");
    TXMLConfig config;
    EXPECT_EQ(MessageOf<EXMLConfigError>([&] { config.SetURL(file); }), "XML file has wrong root element name");
    EXPECT_EQ(config.Document(), nullptr);
    EXPECT_THROW(config.GetValue("a", ""), EXMLConfigError);
    EXPECT_THROW(config.SetValue("a", "2"), EXMLConfigError);

    config.SetRootName("OTHER");
    config.SetURL("");
    config.SetURL(file);
    EXPECT_EQ(config.GetValue("a", ""), "1");
}

TEST(XmlConfigTest, RenamingTheRootKeepsItsValues)
{
    TXMLConfig config;
    config.SetValue("top", "1");
    config.SetValue("a/b", "2");
    config.SetRootName("SETTINGS");
    EXPECT_EQ(Text(config), "<SETTINGS top=\"1\"><a b=\"2\"/></SETTINGS>");
    EXPECT_EQ(config.GetValue("top", ""), "1");
    EXPECT_TRUE(config.Modified());
}

TEST(XmlConfigTest, LoadingStateDelaysReadingUntilLoaded)
{
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string file = folder.Write("c.xml", "<CONFIG v=\"stored\"/>");
    TXMLConfig config;
    config.BeginLoading();
    config.SetURL(file);
    EXPECT_EQ(config.Document(), nullptr);
    config.Loaded();
    EXPECT_EQ(config.GetValue("v", ""), "stored");
}

TEST(XmlConfigTest, FailedFlushInDestructorBecomesAWarning)
{
    static std::string warning;
    warning.clear();
    TWarningProc previous = SetOnWarning(
        [](int, const std::string& category, const std::string& message) { warning = category + ": " + message; });
    {
        mirvale_test::ScratchFolder folder;
        ASSERT_TRUE(folder.Ok());
        TXMLConfig config;
        config.SetURL(folder / "missing folder/c.xml");
        config.SetValue("v", "1");
    }
    SetOnWarning(previous);
    EXPECT_EQ(warning.substr(0, 18), "Config: Exception ");
}

TEST(XmlConfigTest, FloatsAreWrittenWith15DigitsAndDeletedAtDefault)
{
    TZidariConfig config;
    config.SetDeleteFloat("f/a", 1.5L, 0);
    config.SetDeleteFloat("f/b", 1e-5L, 0);
    config.SetDeleteFloat("f/c", 0.1L + 0.2L, 0.3L);
    config.SetDeleteFloat("f/d", 2, 2);
    EXPECT_EQ(Text(config), "<CONFIG><f a=\"1.5\" b=\"1E-5\"/></CONFIG>");
    EXPECT_EQ(config.GetFloat("f/a", 0), 1.5L);
    EXPECT_EQ(static_cast<double>(config.GetFloat("f/b", 0)), 1e-5);
    EXPECT_EQ(config.GetFloat("f/missing", 0.25L), 0.25L);
    config.SetValue("f/bad", "1,5");
    EXPECT_EQ(config.GetFloat("f/bad", 7), 7);
}

TEST(XmlConfigTest, UrlValuesAreRelativeToTheConfigurationFile)
{
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    ASSERT_TRUE(std::filesystem::create_directory(folder / "dir"));
    TZidariConfig config;
    config.SetURL(folder / "dir/c.xml");
    config.SetValue("sound/file", "../sounds/a b.wav");
    config.SetValue("sound/web", "http://host/x.wav");
    EXPECT_EQ(config.GetURL("sound/file"), FilenameToURISafe(folder / "sounds/a b.wav"));
    EXPECT_EQ(config.GetURL("sound/web"), "http://host/x.wav");
    EXPECT_EQ(config.GetURL("sound/none", true), "");
    EXPECT_EQ(MessageOf<EMissingAttribute>([&] { config.GetURL("sound/none"); }),
              "Missing attribute \"sound/none\" in XML file");
    config.SetURL("");
    EXPECT_TRUE(URIFileExists(folder / "dir/c.xml"));
}

std::string KeyName(TKey key)
{
    return key == 0 ? "None" : key == 13 ? "Enter" : "Reserved_" + std::to_string(key);
}
TKey KeyOfName(const std::string& name, TKey defaultKey)
{
    return name == "None" ? 0 : name == "Enter" ? 13 : defaultKey;
}

TEST(XmlConfigTest, KeysAreStoredByName)
{
    TZidariConfig config;
    EXPECT_EQ(config.GetKey("k", 5), 5);
    EXPECT_THROW(config.SetDeleteKey("k", 13, 0), EInternalError);
    SetConfigKeyNames(&KeyName, &KeyOfName);
    config.SetDeleteKey("k", 13, 0);
    config.SetDeleteKey("n", 0, 0);
    EXPECT_EQ(Text(config), "<CONFIG k=\"Enter\"/>");
    EXPECT_EQ(config.GetKey("k", 0), 13);
    EXPECT_EQ(config.GetKey("n", 13), 13);
    config.SetValue("n", "unknown");
    EXPECT_EQ(config.GetKey("n", 7), 7);
    SetConfigKeyNames(nullptr, nullptr);
}

struct Listener {
    int Calls = 0;
    void Load(TZidariConfig&) { ++Calls; }
};

TEST(XmlConfigTest, RemovingHandlerAddedTwiceRemovesOnlyTheFirst)
{
    TZidariConfig config;
    Listener one, two;
    auto handlerOne = TZidariConfigEvent::Of<Listener, &Listener::Load>(&one);
    auto handlerTwo = TZidariConfigEvent::Of<Listener, &Listener::Load>(&two);
    EXPECT_EQ(config.OnLoad.Add(handlerTwo), 0);
    EXPECT_EQ(config.OnLoad.Add(handlerOne), 1);
    EXPECT_EQ(config.OnLoad.Add(handlerTwo), 2);
    EXPECT_EQ(config.OnLoad.Remove(handlerTwo), 0);
    EXPECT_EQ(config.OnLoad.Count(), 2);
    EXPECT_EQ(config.OnLoad[0], handlerOne);
    EXPECT_EQ(config.OnSave.Remove(handlerOne), -1);
    for (int i = 0; i < config.OnLoad.Count(); ++i)
        config.OnLoad[i](config);
    EXPECT_EQ(one.Calls, 1);
    EXPECT_EQ(two.Calls, 1);
}

}  // namespace

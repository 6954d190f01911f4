#include "foundation/registry.h"

#include <gtest/gtest.h>

#include "foundation/code_page.h"
#include "tests/foundation/string_printers.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::EnvironmentGuard;
using mirvale_test::ScratchFolder;
using platform::KeyStore;
using platform::KeyValue;
using platform::KeyValueKind;

const CPlStringW kKey = u"\\Software\\Korwen\\Mirvale 5";
const std::string kKeyUtf8 = "\\Software\\Korwen\\Mirvale 5";

class CRecorder final : public IPlReadIniClient {
public:
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override
    {
        Lines.emplace_back(key, value);
        Section = reader.SectionName;
    }
    std::vector<std::pair<CPlStringA, CPlStringW>> Lines;
    CPlStringA Section;
};

class Registry : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.Ok()); }
    ScratchFolder dir;
    KeyStore store{dir / "user/Korwen", {dir / "machine/Korwen"}};
};

TEST_F(Registry, AMissingKeyGivesAClosedReader)
{
    CPlRegistryReader reader(kKey, false, store);
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.ReadFirstSection());
    EXPECT_TRUE(reader.SectionName.IsEmpty());
    CRecorder client;
    EXPECT_FALSE(reader.ReadSection(&client));
    EXPECT_TRUE(client.Lines.empty());
}

TEST_F(Registry, AKeyReadsAsOneSectionOfTexts)
{
    ASSERT_TRUE(store.WriteValues(kKeyUtf8,
                                  {KeyValue::String("LabelFont", "Tahoma|12|238|0|0"),
                                   KeyValue::Number("FeetConvX", 0xFFFFFFFFu), KeyValue::String("ShowGrid", "1"),
                                   KeyValue::Number("DefFillColor", 0xD9FFFF),
                                   KeyValue::String("Gr\xC3\xB6\xC3\x9F"
                                                    "e",
                                                    "\xE2\x85\x9B")}));
    CPlRegistryReader reader(kKey, false, store);
    ASSERT_TRUE(reader.IsOpen());
    ASSERT_TRUE(reader.ReadFirstSection());
    EXPECT_EQ(reader.SectionName, "Options");
    CRecorder client;
    EXPECT_FALSE(reader.ReadSection(&client));
    EXPECT_TRUE(reader.SectionName.IsEmpty());
    EXPECT_EQ(client.Section, "Options");
    using Line = std::pair<CPlStringA, CPlStringW>;
    const std::vector<Line> expected = {
        {"LabelFont", u"Tahoma|12|238|0|0"},
        {"FeetConvX", u"-1"},
        {"ShowGrid", u"1"},
        {"DefFillColor", u"14286847"},
        {"Gr\xF6\xDF"
         "e",
         u"\u215B"},  // the name in the ANSI code page
    };
    EXPECT_EQ(client.Lines, expected);
}

TEST_F(Registry, MachineWideKeysAreReadButNeverWritten)
{
    ASSERT_TRUE(std::filesystem::create_directories(dir / "machine/Korwen"));
    dir.Write("machine/Korwen/Mirvale 5.conf", "n PageBorder=200\n");
    CPlRegistryReader reader(kKey, true, store);
    ASSERT_TRUE(reader.IsOpen());
    reader.ReadFirstSection();
    CRecorder client;
    reader.ReadSection(&client);
    ASSERT_EQ(client.Lines.size(), 1u);
    EXPECT_EQ(client.Lines[0].second, u"200");

    CPlRegistryWriter writer(kKey, true, store);
    EXPECT_FALSE(writer.IsOpen());
    writer.WriteInt("PageBorder", 1);
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(mirvale_test::ReadBytes(dir / "machine/Korwen/Mirvale 5.conf"), "n PageBorder=200\n");
}

TEST_F(Registry, TheWriterStoresNumbersFlagsAndTextsOnly)
{
    ASSERT_TRUE(store.WriteValues(kKeyUtf8, {KeyValue::String("Old", "stays"), KeyValue::Number("A", 5)}));
    {
        CPlRegistryWriter writer(kKey, false, store);
        ASSERT_TRUE(writer.IsOpen());
        writer.WriteSection("Ignored");
        writer.WriteInt("A", -2);
        writer.WriteBool("Flag", true);
        writer.WriteString("Text", u"line\r\nbreak");
        writer.WriteDouble("Real", 2.5);
    }  // stored when the writer goes
    std::vector<KeyValue> values;
    ASSERT_TRUE(store.ReadKey(kKeyUtf8, false, values));
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].name, "Old");
    EXPECT_EQ(values[0].text, "stays");
    EXPECT_EQ(values[1].name, "A");
    EXPECT_EQ(values[1].kind, KeyValueKind::Number);
    EXPECT_EQ(values[1].number, 0xFFFFFFFEu);
    EXPECT_EQ(values[2].name, "Flag");
    EXPECT_EQ(values[2].kind, KeyValueKind::Number);
    EXPECT_EQ(values[2].number, 1u);
    EXPECT_EQ(values[3].name, "Text");
    EXPECT_EQ(values[3].text, "line\r\nbreak");
}

TEST_F(Registry, AWriterWithOnlyADoubleLeavesTheKeyUnchanged)
{
    ASSERT_TRUE(store.WriteValues(kKeyUtf8, {KeyValue::Number("A", 5)}));
    const std::string before = mirvale_test::ReadBytes(store.KeyFile(kKeyUtf8, false));
    {
        CPlRegistryWriter writer(kKey, false, store);
        ASSERT_TRUE(writer.IsOpen());
        writer.WriteDouble("A", 2.5);
        EXPECT_TRUE(writer.Close());
    }
    EXPECT_EQ(mirvale_test::ReadBytes(store.KeyFile(kKeyUtf8, false)), before);
}

TEST_F(Registry, OpeningAWriterCreatesTheKey)
{
    EXPECT_FALSE(store.KeyExists(kKeyUtf8, false));
    {
        CPlRegistryWriter writer(kKey, false, store);
        EXPECT_TRUE(writer.IsOpen());
    }
    CPlRegistryReader reader(kKey, false, store);
    EXPECT_TRUE(reader.IsOpen());
    EXPECT_TRUE(reader.ReadFirstSection());
    CRecorder client;
    reader.ReadSection(&client);
    EXPECT_TRUE(client.Lines.empty());
}

TEST_F(Registry, TheEnvironmentNamesTheStoreByDefault)
{
    EnvironmentGuard env;
    env.Set("XDG_CONFIG_HOME", dir / "user");
    env.Set("XDG_CONFIG_DIRS", dir / "machine");
    {
        CPlRegistryWriter writer(kKey, false);
        ASSERT_TRUE(writer.IsOpen());
        writer.WriteString("Where", u"user");
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "user/Korwen/Mirvale 5.conf"));
    CPlRegistryReader reader(kKey, false);
    EXPECT_TRUE(reader.IsOpen());
    EXPECT_FALSE(CPlRegistryReader(kKey, true).IsOpen());
}

}  // namespace

#include "platform/key_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::EnvironmentGuard;
using mirvale_test::ReadBytes;
using mirvale_test::ScratchFolder;
using platform::KeyStore;
using platform::KeyValue;
using platform::KeyValueKind;

constexpr const char* kSettingsKey = "\\Software\\Korwen\\Mirvale 5";

const KeyValue* Find(const std::vector<KeyValue>& values, const std::string& name)
{
    for (const KeyValue& value : values) {
        if (value.name == name)
            return &value;
    }
    return nullptr;
}

TEST(KeyStore, KeyPathsMapToFilesBelowTheRoot)
{
    KeyStore store("/u/Korwen", {"/m/Korwen"});
    struct Row {
        const char* keyPath;
        const char* file;  // empty: no key file
    };
    const Row rows[] = {
        {"\\Software\\Korwen\\Mirvale 5", "/u/Korwen/Mirvale 5.conf"},
        {"\\Software\\Korwen\\Mirvale 5\\Viewer", "/u/Korwen/Mirvale 5/Viewer.conf"},
        {"\\Software\\Korwen\\Mirvale\\Plugins", "/u/Korwen/Mirvale/Plugins.conf"},
        {"Software\\Korwen\\Mirvale", "/u/Korwen/Mirvale.conf"},
        {"\\SOFTWARE\\korwen\\\\Mirvale\\", "/u/Korwen/Mirvale.conf"},
        {"\\Software\\Korwen", ""},
        {"\\Software\\Other\\Mirvale 5", ""},
        {"\\Software\\Korwen\\..\\x", ""},
        {"\\Software\\Korwen\\.", ""},
        {"\\Software\\Korwen\\a/b", ""},
        {"\\Software\\Korwen\\a\nb", ""},
        {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(store.KeyFile(row.keyPath, false), row.file) << row.keyPath;
    EXPECT_EQ(store.KeyFile(kSettingsKey, true), "/m/Korwen/Mirvale 5.conf");
    EXPECT_EQ(KeyStore("", {}).KeyFile(kSettingsKey, false), "");
}

TEST(KeyStore, AnyNameAndTextRoundTripThroughTheTextForm)
{
    const std::vector<KeyValue> values = {
        KeyValue::String("LabelFont", "Tahoma|12|238|0|0"),
        KeyValue::Number("DefFillColor", 0xD9FFFF),
        KeyValue::Number("FeetConvX", 0xFFFFFFFFu),
        KeyValue::String("", "default value"),
        KeyValue::String("a=b\nc\\", "x=y"),
        KeyValue::String("Caption",
                         std::string("line\r\n[Room]\r\nFileVersion=1\\n\x7f\t") + std::string(1, '\0') + "end"),
        KeyValue::String("Unicode", "\xC3\xA4\xE2\x85\x9B"),
        KeyValue::String("Empty", ""),
    };
    const std::string text = KeyStore::Serialize(values);
    // One value a line whatever the bytes: the header plus one line each.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(values.size()) + 1);
    const std::vector<KeyValue> back = KeyStore::Parse(text);
    ASSERT_EQ(back.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(back[i].name, values[i].name);
        EXPECT_EQ(back[i].kind, values[i].kind);
        EXPECT_EQ(back[i].text, values[i].text);
        EXPECT_EQ(back[i].number, values[i].number);
    }
}

TEST(KeyStore, ParsingSkipsMalformedLinesAndKeepsTheLastOfARepeatedName)
{
    const std::string text = "# comment\n"
                             "\n"
                             "s A=1\r\n"
                             "x B=2\n"
                             "sC=3\n"
                             "s NoEquals\n"
                             "s Bad=\\q\n"
                             "s Cut=\\x4\n"
                             "n Big=4294967296\n"
                             "n Neg=-1\n"
                             "n Num=42\n"
                             "s A=2";
    const std::vector<KeyValue> values = KeyStore::Parse(text);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].name, "A");
    EXPECT_EQ(values[0].text, "2");
    EXPECT_EQ(values[1].name, "Num");
    EXPECT_EQ(values[1].kind, KeyValueKind::Number);
    EXPECT_EQ(values[1].number, 42u);
}

TEST(KeyStore, WritingCreatesTheKeyAndMergesIntoItsValues)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    KeyStore store(dir / "user/Korwen", {dir / "machine/Korwen"});
    std::vector<KeyValue> values;
    EXPECT_FALSE(store.KeyExists(kSettingsKey, false));
    EXPECT_FALSE(store.ReadKey(kSettingsKey, false, values));

    ASSERT_TRUE(store.WriteValues(kSettingsKey, {KeyValue::Number("A", 1), KeyValue::String("B", "b")}));
    EXPECT_TRUE(store.KeyExists(kSettingsKey, false));
    ASSERT_TRUE(store.WriteValues(kSettingsKey, {KeyValue::String("A", "now text"), KeyValue::Number("C", 3)}));

    ASSERT_TRUE(store.ReadKey(kSettingsKey, false, values));
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].name, "A");  // replaced in place
    EXPECT_EQ(values[0].kind, KeyValueKind::String);
    EXPECT_EQ(values[0].text, "now text");
    EXPECT_EQ(values[1].name, "B");
    EXPECT_EQ(values[2].name, "C");
    // No temporary file is left beside the key.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "user/Korwen")) {
        const std::string name = entry.path().filename();
        EXPECT_TRUE(name == "Mirvale 5.conf" || name == "Mirvale 5.conf.lock") << name;
        ++entries;
    }
    EXPECT_EQ(entries, 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "machine"));
}

TEST(KeyStore, MachineWideKeysAreReadFromTheFirstRootThatHasThem)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    ASSERT_TRUE(std::filesystem::create_directories(dir / "m2/Korwen"));
    dir.Write("m2/Korwen/Mirvale 5.conf", "s Where=second\n");
    KeyStore store(dir / "u/Korwen", {dir / "m1/Korwen", dir / "m2/Korwen"});
    std::vector<KeyValue> values;
    ASSERT_TRUE(store.ReadKey(kSettingsKey, true, values));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].text, "second");
    EXPECT_FALSE(store.ReadKey(kSettingsKey, false, values));
}

TEST(KeyStore, AKeyFileThatCannotBeReadIsNeverOverwritten)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    KeyStore store(dir.Path(), {});
    ASSERT_TRUE(std::filesystem::create_directories(dir / "Mirvale 5.conf"));
    EXPECT_FALSE(store.KeyExists(kSettingsKey, false));
    EXPECT_FALSE(store.WriteValues(kSettingsKey, {KeyValue::Number("A", 1)}));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Mirvale 5.conf"));
}

TEST(KeyStore, RootsComeFromTheEnvironment)
{
    EnvironmentGuard env;
    env.Set("XDG_CONFIG_HOME", "/home/x/conf/");
    env.Set("XDG_CONFIG_DIRS", "relative:/opt/etc//:/etc/xdg");
    KeyStore store = KeyStore::FromEnvironment();
    EXPECT_EQ(store.KeyFile(kSettingsKey, false), "/home/x/conf/Korwen/Mirvale 5.conf");
    EXPECT_EQ(store.KeyFile(kSettingsKey, true), "/opt/etc/Korwen/Mirvale 5.conf");

    env.Unset("XDG_CONFIG_DIRS");
    EXPECT_EQ(KeyStore::FromEnvironment().KeyFile(kSettingsKey, true), "/etc/xdg/Korwen/Mirvale 5.conf");
}

TEST(KeyStore, TwoProcessesWritingOneKeyLoseNoneOfEachOthersValues)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    KeyStore store(dir / "Korwen", {});
    constexpr int kWrites = 150;
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = ::fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) {
            bool ok = true;
            for (int i = 0; i < kWrites; ++i) {
                std::string name = std::string(child == 0 ? "P" : "Q") + std::to_string(i);
                ok = store.WriteValues(kSettingsKey, {KeyValue::Number(name, static_cast<uint32_t>(i))}) && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    std::vector<KeyValue> values;
    ASSERT_TRUE(store.ReadKey(kSettingsKey, false, values));
    EXPECT_EQ(values.size(), 2u * kWrites);
    for (int i = 0; i < kWrites; ++i) {
        for (const char* prefix : {"P", "Q"}) {
            const KeyValue* value = Find(values, prefix + std::to_string(i));
            ASSERT_NE(value, nullptr) << prefix << i;
            EXPECT_EQ(value->number, static_cast<uint32_t>(i));
        }
    }
}

}  // namespace

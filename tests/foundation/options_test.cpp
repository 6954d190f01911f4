#include "foundation/options.h"

#include <gtest/gtest.h>

#include "foundation/code_page.h"
#include "foundation/options_keys.h"
#include "foundation/registry.h"
#include "platform/key_store.h"
#include "tests/foundation/string_printers.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::ScratchFolder;
using platform::KeyStore;
using platform::KeyValue;
using platform::KeyValueKind;

const std::string kSettingsKey = "\\Software\\Korwen\\Mirvale 5";
const std::string kOldKey = "\\Software\\Korwen\\Mirvale";

class Options : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.Ok()); }

    void WriteUser(const std::vector<KeyValue>& values) { ASSERT_TRUE(store.WriteValues(kSettingsKey, values)); }
    void WriteOld(const std::vector<KeyValue>& values) { ASSERT_TRUE(store.WriteValues(kOldKey, values)); }
    void WriteMachine(const std::string& text)
    {
        std::filesystem::create_directories(dir / "machine/Korwen");
        dir.Write("machine/Korwen/Mirvale 5.conf", text);
    }
    std::vector<KeyValue> Saved()
    {
        std::vector<KeyValue> values;
        EXPECT_TRUE(store.ReadKey(kSettingsKey, false, values));
        return values;
    }
    const KeyValue* SavedValue(const std::vector<KeyValue>& values, const std::string& name)
    {
        for (const KeyValue& value : values) {
            if (value.name == name)
                return &value;
        }
        return nullptr;
    }

    ScratchFolder dir;
    KeyStore store{dir / "user/Korwen", {dir / "machine/Korwen"}};
};

TEST_F(Options, AnEmptyStoreLeavesTheDefaults)
{
    CPlOptions options;
    options.Load(store);
    EXPECT_EQ(options.DefFillColor, 0xD9FFFF);
    EXPECT_EQ(options.LabelFont, u"Tahoma|12|238|0|0");
    EXPECT_EQ(options.PageBorder, 150);
    EXPECT_EQ(options.LastVersion, 110);
    EXPECT_EQ(options.DefWallColor, 0x808080);
    EXPECT_EQ(options.DefCaptionPrintFont, u"Tahoma|10|238|0|0");
    EXPECT_EQ(options.DefaultUnit, "cm");
    EXPECT_EQ(options.ListExportOptions, "111111~x~, ~");
    EXPECT_DOUBLE_EQ(options.Opt3DAvatarHeight, 160);
    EXPECT_EQ(options.FeetConvX, -1);
    EXPECT_TRUE(options.Autosize);
    EXPECT_FALSE(options.ShowPartListing);
    EXPECT_EQ(options.Language, 1);
    EXPECT_TRUE(options.LibAddLibs.empty());
    // Loading writes nothing.
    EXPECT_FALSE(store.KeyExists(kSettingsKey, false));
}

TEST_F(Options, TheUsersValuesWinOverTheMachineWideOnes)
{
    WriteMachine("n PageBorder=200\nn PrintMethod=1\ns LabelFont=Arial|9|0|0|0\n");
    WriteUser({KeyValue::Number("PageBorder", 120)});
    CPlOptions options;
    options.Load(store);
    EXPECT_EQ(options.PageBorder, 120);
    EXPECT_EQ(options.PrintMethod, 1);
    EXPECT_EQ(options.LabelFont, u"Arial|9|0|0|0");
}

TEST_F(Options, ValuesThatCannotBeReadKeepTheCurrentSetting)
{
    struct Row {
        const char* flagText;
        bool before;
        bool after;
    };
    const Row rows[] = {
        {"1", false, true},   {"0", true, false}, {"-1", true, false},
        {"no", false, false}, {"no", true, true}, {"7", false, true},
    };
    for (const Row& row : rows) {
        WriteUser({KeyValue::String("ShowGrid", row.flagText), KeyValue::String("PageBorder", "abc"),
                   KeyValue::String("DefFillColor", "0xFF"), KeyValue::String("3DAvatarHeight", "x")});
        CPlOptions options;
        options.ShowGrid = row.before;
        options.Load(store);
        EXPECT_EQ(options.ShowGrid, row.after) << row.flagText;
        EXPECT_EQ(options.PageBorder, 150);
        EXPECT_EQ(options.DefFillColor, 0xFF);
        EXPECT_DOUBLE_EQ(options.Opt3DAvatarHeight, 160);
    }
}

TEST_F(Options, SavingWritesEveryKeyInTheTablesOrder)
{
    CPlOptions options;
    options.FavColors = u"never saved";
    options.Save(store);
    const std::vector<KeyValue> saved = Saved();
    std::vector<std::string> names;
    for (const KeyValue& value : saved)
        names.push_back(value.name);
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "DefLineColor");
    EXPECT_EQ(names[1], "DefFillColor");
    EXPECT_EQ(names[9], "LabelFont");
    EXPECT_EQ(names.back(), "TouchInterface");
    EXPECT_EQ(SavedValue(saved, "FavColors"), nullptr);
    const KeyValue* count = SavedValue(saved, "LibAddCount");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->number, 0u);
    // Numbers and flags are numbers, texts are strings.
    EXPECT_EQ(SavedValue(saved, "ShowGrid")->kind, KeyValueKind::Number);
    EXPECT_EQ(SavedValue(saved, "DefaultUnit")->kind, KeyValueKind::String);
    EXPECT_EQ(SavedValue(saved, "DefaultUnit")->text, "cm");
    EXPECT_EQ(SavedValue(saved, "FeetConvX")->number, 0xFFFFFFFFu);
}

TEST_F(Options, EverySavedSettingReadsBack)
{
    // Every setting of the table moved away from its default.
    CPlOptions changed;
    int n = 0;
    for (const SPlOptionKey& entry : OptionKeyTable()) {
        ++n;
        const std::string tag = std::string(entry.Key) + "~" + std::to_string(n);
        switch (entry.Kind) {
        case EPlOptionKind::Number: changed.*entry.Number += 1000 + n; break;
        case EPlOptionKind::Flag: changed.*entry.Flag = !(changed.*entry.Flag); break;
        case EPlOptionKind::Text: changed.*entry.Text = Utf8ToWide(CPlStringA(tag + " \xE2\x85\x9B|")); break;
        case EPlOptionKind::Path:
            changed.*entry.Text = Utf8ToWide(CPlStringA("/home/user/" + tag + "/plan.mvp"));
            break;
        case EPlOptionKind::NarrowText: changed.*entry.NarrowText = CPlStringA(tag + " \xE9"); break;
        case EPlOptionKind::WholeNumber: changed.*entry.Real = 171; break;
        case EPlOptionKind::LibraryList: changed.LibAddLibs = {u"/lib/one.mvl", u"/lib/two.mvl"}; break;
        case EPlOptionKind::RecentFile:
            changed.Recent[entry.Index] = Utf8ToWide(CPlStringA("/projects/" + tag + ".mvp"));
            break;
        }
    }
    changed.MainWndMax = false;
    changed.FavColors.Clear();  // read, never saved
    changed.Save(store);

    CPlOptions loaded;
    loaded.Load(store);
    for (const SPlOptionKey& entry : OptionKeyTable()) {
        switch (entry.Kind) {
        case EPlOptionKind::Number: EXPECT_EQ(loaded.*entry.Number, changed.*entry.Number) << entry.Key; break;
        case EPlOptionKind::Flag: EXPECT_EQ(loaded.*entry.Flag, changed.*entry.Flag) << entry.Key; break;
        case EPlOptionKind::Text:
        case EPlOptionKind::Path: EXPECT_EQ(loaded.*entry.Text, changed.*entry.Text) << entry.Key; break;
        case EPlOptionKind::NarrowText:
            EXPECT_EQ(loaded.*entry.NarrowText, changed.*entry.NarrowText) << entry.Key;
            break;
        case EPlOptionKind::WholeNumber: EXPECT_DOUBLE_EQ(loaded.*entry.Real, changed.*entry.Real) << entry.Key; break;
        case EPlOptionKind::LibraryList: EXPECT_EQ(loaded.LibAddLibs, changed.LibAddLibs); break;
        case EPlOptionKind::RecentFile:
            EXPECT_EQ(loaded.Recent[entry.Index], changed.Recent[entry.Index]) << entry.Key;
            break;
        }
    }
}

TEST_F(Options, PathsAreStoredWithBackslashes)
{
    CPlOptions options;
    options.LastOpenFolder = u"/home/user/plans/";
    options.Recent[0] = u"/home/user/plans/a.mvp";
    options.LibAddLibs = {u"/home/user/lib.mvl"};
    options.Save(store);
    const std::vector<KeyValue> saved = Saved();
    EXPECT_EQ(SavedValue(saved, "LastOpenFolder")->text, "\\home\\user\\plans\\");
    EXPECT_EQ(SavedValue(saved, "Recent0")->text, "\\home\\user\\plans\\a.mvp");
    EXPECT_EQ(SavedValue(saved, "LibAddLib0")->text, "\\home\\user\\lib.mvl");
    CPlOptions loaded;
    loaded.Load(store);
    EXPECT_EQ(loaded.LastOpenFolder, u"/home/user/plans/");
    EXPECT_EQ(loaded.Recent[0], u"/home/user/plans/a.mvp");
}

TEST_F(Options, TheAvatarHeightIsSavedAsAWholeNumber)
{
    CPlOptions options;
    options.Opt3DAvatarHeight = 165.8;
    options.Save(store);
    EXPECT_EQ(SavedValue(Saved(), "3DAvatarHeight")->number, 165u);
    CPlOptions loaded;
    loaded.Load(store);
    EXPECT_DOUBLE_EQ(loaded.Opt3DAvatarHeight, 165.0);
}

TEST_F(Options, EmptyCaptionFontsGetTheirFallbacks)
{
    WriteUser({KeyValue::String("DefCaptionFont", ""), KeyValue::String("DefCaptionPrintFont", "")});
    CPlOptions options;
    options.Load(store);
    EXPECT_EQ(options.DefCaptionFont, u"Tahoma|8|238|0|0");
    EXPECT_EQ(options.DefCaptionPrintFont, u"Tahoma|12|238|0|0");
}

TEST_F(Options, AMaximisedWindowKeepsTheLastNormalPlacement)
{
    CPlOptions normal;
    normal.MainWndLeft = 10;
    normal.MainWndWidth = 800;
    normal.Save(store);
    CPlOptions maximised;
    maximised.MainWndMax = true;
    maximised.MainWndLeft = 0;
    maximised.MainWndWidth = 1920;
    maximised.Save(store);
    const std::vector<KeyValue> saved = Saved();
    EXPECT_EQ(SavedValue(saved, "MainWndMax")->number, 1u);
    EXPECT_EQ(SavedValue(saved, "MainWndLeft")->number, 10u);
    EXPECT_EQ(SavedValue(saved, "MainWndWidth")->number, 800u);
}

TEST_F(Options, LibraryEntriesBeyondTheCountAreNotLoadedBack)
{
    CPlOptions three;
    three.LibAddLibs = {u"/a.mvl", u"/b.mvl", u"/c.mvl"};
    three.Save(store);
    CPlOptions one;
    one.LibAddLibs = {u"/z.mvl"};
    one.Save(store);
    // The key still holds the entries of the longer list.
    EXPECT_NE(SavedValue(Saved(), "LibAddLib2"), nullptr);
    CPlOptions loaded;
    loaded.Load(store);
    EXPECT_EQ(loaded.LibAddLibs, (std::vector<CPlStringW>{u"/z.mvl"}));
}

TEST_F(Options, LibraryEntriesAreReplacedByIndex)
{
    WriteMachine("n LibAddCount=2\ns LibAddLib0=\\\\m\\\\zero.mvl\ns LibAddLib1=\\\\m\\\\one.mvl\n");
    WriteUser({KeyValue::String("LibAddLib1", "\\u\\one.mvl"), KeyValue::String("LibAddLib-1", "\\neg.mvl")});
    CPlOptions options;
    options.Load(store);
    EXPECT_EQ(options.LibAddLibs, (std::vector<CPlStringW>{u"/m/zero.mvl", u"/u/one.mvl"}));
}

TEST_F(Options, MigrationTakesTheOlderKeyWhenTheUserHasNone)
{
    WriteOld({KeyValue::String("DefLineColot", "255"), KeyValue::String("DefFillColot", "0x10"),
              KeyValue::String("PageBorder", "200"), KeyValue::String("LabelFont", "Arial|10|0|0|0"),
              KeyValue::String("DefaultUnit", "in\xC3\xA9"), KeyValue::String("3DAvatarHeight", "170"),
              KeyValue::String("ShowGrid", "0"), KeyValue::String("LibAddCount", "2"),
              KeyValue::String("LibAddLib0", "C:\\lib\\a.mvl"), KeyValue::String("LibAddLib1", "b.mvl"),
              KeyValue::String("LibAddLib2", "c.mvl"), KeyValue::String("Recent1", "r1.mvp"),
              KeyValue::Number("Language", 1031)});
    CPlOptions options;
    options.Load(store);
    EXPECT_EQ(options.DefLineColor, 255);
    EXPECT_EQ(options.DefFillColor, 0xD9FFFF);  // "0x10" is no decimal number
    EXPECT_EQ(options.PageBorder, 200);
    EXPECT_EQ(options.LabelFont, u"Arial|10|0|0|0");
    EXPECT_EQ(options.DefaultUnit, "in\xE9");
    EXPECT_DOUBLE_EQ(options.Opt3DAvatarHeight, 170);
    EXPECT_FALSE(options.ShowGrid);
    EXPECT_EQ(options.LibAddLibs, (std::vector<CPlStringW>{u"C:\\lib\\a.mvl", u"b.mvl"}));
    EXPECT_EQ(options.Recent[1], u"r1.mvp");
    EXPECT_EQ(options.Language, 1031);
    // Nothing is written back.
    EXPECT_FALSE(store.KeyExists(kSettingsKey, false));
}

TEST_F(Options, MigrationWithoutAnOlderKeySetsItsFixedDefaults)
{
    WriteMachine("n Autosize=0\nn ShowPartListing=1\nn PrintMethod=1\nn LastVersion=500\n");
    CPlOptions options;
    options.Load(store);
    EXPECT_TRUE(options.Autosize);
    EXPECT_FALSE(options.ShowPartListing);
    EXPECT_EQ(options.PrintMethod, 1);
    EXPECT_EQ(options.LastVersion, 110);
}

TEST_F(Options, MigrationRunsOnlyWithoutAUserKey)
{
    WriteOld({KeyValue::String("DefLineColot", "255")});
    WriteUser({KeyValue::Number("PageBorder", 99)});
    CPlOptions options;
    options.Load(store);
    EXPECT_EQ(options.DefLineColor, 0);
    EXPECT_EQ(options.PageBorder, 99);
}

TEST_F(Options, AHugeOlderLibraryCountTakesOnlyTheEntriesPresent)
{
    WriteOld({KeyValue::String("LibAddCount", "2000000000"), KeyValue::String("LibAddLib0", "a.mvl"),
              KeyValue::String("LibAddLib2", "c.mvl")});
    CPlOptions options;
    options.Load(store);
    EXPECT_EQ(options.LibAddLibs, (std::vector<CPlStringW>{u"a.mvl", u"", u"c.mvl"}));
}

TEST(OptionsInstance, IsOneObjectWithTheDefaults)
{
    CPlOptions* first = CPlOptions::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, CPlOptions::GetInstance());
    EXPECT_EQ(SettingsKeyPath(), u"\\Software\\Korwen\\Mirvale 5");
}

}  // namespace

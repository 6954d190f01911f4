#include "viewer/engine/base/file_utils.h"
#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/ui/recent_files.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Logs the menu hooks.
class TLoggingRecentFiles : public TRecentFiles {
public:
    TLoggingRecentFiles() : TRecentFiles(nullptr) { }
    std::vector<std::string> Hooks;
    void MenuCreate() override { Hooks.push_back("create " + std::to_string(URLs.Count())); }
    void MenuDestroy() override { Hooks.push_back("destroy"); }
};

std::vector<std::string> Urls(const TRecentFiles& files)
{
    return files.URLs.ToVector();
}

TEST(RecentFiles, AddingKeepsTheNewestFirstUpToMaxCount)
{
    TLoggingRecentFiles files;
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        files.Add(std::string("file:///models/") + name + ".wrl");
    EXPECT_EQ(Urls(files),
              (std::vector<std::string>{"file:///models/f.wrl", "file:///models/e.wrl", "file:///models/d.wrl",
                                        "file:///models/c.wrl", "file:///models/b.wrl"}));
    // Every change rebuilds the menu, destroying first.
    ASSERT_EQ(files.Hooks.size(), 12u);
    EXPECT_EQ(files.Hooks[10], "destroy");
    EXPECT_EQ(files.Hooks[11], "create 5");

    // The third moves to the front; the count stays.
    files.Hooks.clear();
    files.Add("file:///models/d.wrl");
    EXPECT_EQ(Urls(files),
              (std::vector<std::string>{"file:///models/d.wrl", "file:///models/f.wrl", "file:///models/e.wrl",
                                        "file:///models/c.wrl", "file:///models/b.wrl"}));
    EXPECT_EQ(files.Hooks, (std::vector<std::string>{"destroy", "create 5"}));

    // Already first, standard input, or a case-different name that is another file.
    files.Hooks.clear();
    files.Add("file:///models/d.wrl");
    files.Add("-", true);
    EXPECT_TRUE(files.Hooks.empty());
    files.Add("file:///models/D.wrl");
    EXPECT_EQ(files.URLs[0], "file:///models/D.wrl");
    EXPECT_EQ(files.URLs.Count(), 5);
}

TEST(RecentFiles, RelativeNamesAreRememberedAbsolute)
{
    TLoggingRecentFiles files;
    files.Add("-", false);
    files.Add("some model.x3d");
    ASSERT_EQ(files.URLs.Count(), 2);
    for (std::int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(files.URLs[i].rfind("file:///", 0), 0u) << files.URLs[i];
    EXPECT_NE(files.URLs[0].find("some%20model.x3d"), std::string::npos) << files.URLs[0];
}

class RecentFilesConfig : public ::testing::Test {
protected:
    void Load(const std::string& xml)
    {
        ASSERT_TRUE(config.Document()->load_string(xml.c_str()));
        files.LoadFromConfig(config);
    }
    std::string Saved()
    {
        files.SaveToConfig(config);
        std::ostringstream out;
        config.Document()->save(out, "", pugi::format_raw | pugi::format_no_declaration);
        return out.str();
    }
    TZidariConfig config;
    TLoggingRecentFiles files;
};

TEST_F(RecentFilesConfig, LoadingReadsTheItemsThatArePresentAndNotEmpty)
{
    struct TCase {
        const char* Xml;
        std::vector<std::string> Expected;
    };
    const TCase cases[] = {
        // Item 1 empty: two URLs.
        {R"(<CONFIG><recent_files count="3"><item0 url="file:///a.wrl"/><item1 url=""/>)"
         R"(<item2 url="file:///c.wrl"/></recent_files></CONFIG>)",
         {"file:///a.wrl", "file:///c.wrl"}},
        // Numbered order, whatever the order in the file; items beyond the count ignored.
        {R"(<CONFIG><recent_files count="2"><item1 url="file:///b.wrl"/><item0 url="file:///a.wrl"/>)"
         R"(<item2 url="file:///c.wrl"/></recent_files></CONFIG>)",
         {"file:///a.wrl", "file:///b.wrl"}},
        // More than MaxCount are kept as stored.
        {R"(<CONFIG><recent_files count="7"><item0 url="0"/><item1 url="1"/><item2 url="2"/><item3 url="3"/>)"
         R"(<item4 url="4"/><item5 url="5"/><item6 url="6"/></recent_files></CONFIG>)",
         {"0", "1", "2", "3", "4", "5", "6"}},
        // A huge count with a single item is answered at once.
        {R"(<CONFIG><recent_files count="2147483647"><item7 url="file:///h.wrl"/></recent_files></CONFIG>)",
         {"file:///h.wrl"}},
        // Spellings the list never writes are no items.
        {R"(<CONFIG><recent_files count="5"><item01 url="x"/><item-1 url="y"/><itemA url="z"/><item url="w"/>)"
         R"(</recent_files></CONFIG>)",
         {}},
        {R"(<CONFIG><recent_files count="-4"><item0 url="file:///a.wrl"/></recent_files></CONFIG>)", {}},
        {R"(<CONFIG/>)", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Xml);
        files.URLs.Add("file:///stale.wrl");
        files.Hooks.clear();
        Load(c.Xml);
        EXPECT_EQ(Urls(files), c.Expected);
        EXPECT_EQ(files.Hooks.size(), 2u);
    }
}

TEST_F(RecentFilesConfig, SavingWritesTheListAndAnEmptyListNoCount)
{
    Load(
        R"(<CONFIG><recent_files count="2"><item0 url="file:///a.wrl"/><item1 url="file:///b.wrl"/></recent_files></CONFIG>)");
    files.Add("file:///c.wrl");
    EXPECT_EQ(Saved(),
              R"(<CONFIG><recent_files count="3"><item0 url="file:///c.wrl"/><item1 url="file:///a.wrl"/>)"
              R"(<item2 url="file:///b.wrl"/></recent_files></CONFIG>)");
    // Reading back what was written gives the same list.
    TLoggingRecentFiles again;
    again.LoadFromConfig(config);
    EXPECT_EQ(Urls(again), Urls(files));

    files.URLs.Clear();
    EXPECT_EQ(Saved().find("count"), std::string::npos);
}

TEST(RecentFiles, LoadsAndSavesWithTheEngineConfiguration)
{
    TZidariConfig& config = Config();
    config.DeleteValue("recent_files/count");
    {
        TLoggingRecentFiles files;
        files.Add("file:///with/engine.wrl");
        for (std::int32_t i = 0; i < config.OnSave.Count(); ++i)
            config.OnSave[i](config);
        EXPECT_EQ(config.GetValue("recent_files/item0/url", ""), "file:///with/engine.wrl");
        TLoggingRecentFiles other;
        for (std::int32_t i = 0; i < config.OnLoad.Count(); ++i)
            config.OnLoad[i](config);
        EXPECT_EQ(Urls(other), std::vector<std::string>{"file:///with/engine.wrl"});
    }
    // Gone lists no longer answer the configuration's events.
    const std::int32_t loads = config.OnLoad.Count();
    {
        TLoggingRecentFiles files;
        EXPECT_EQ(config.OnLoad.Count(), loads + 1);
    }
    EXPECT_EQ(config.OnLoad.Count(), loads);
    config.DeleteValue("recent_files/count");
    config.DeleteValue("recent_files/item0/url");
}

}  // namespace

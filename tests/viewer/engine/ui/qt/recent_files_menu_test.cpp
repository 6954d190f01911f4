#include "viewer/engine/ui/qt/recent_files_menu.h"

#include <QMenu>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(RecentItemCaption, NumbersTheEntries)
{
    struct TCase {
        const char* Url;
        std::int32_t Number;
        const char* Caption;
    };
    const TCase cases[] = {
        {"file:///models/house.wrl", 1, "&1. house.wrl"},
        {"file:///models/house.wrl", 9, "&9. house.wrl"},
        {"file:///models/house.wrl", 10, "1&0. house.wrl"},
        {"file:///models/house.wrl", 11, "11. house.wrl"},
        {"file:///models/bed%20&%20bath.x3d", 2, "&2. bed && bath.x3d"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Caption);
        EXPECT_EQ(RecentItemCaption(c.Url, c.Number), c.Caption);
    }
}

std::vector<std::string> Captions(const QMenu& menu)
{
    std::vector<std::string> captions;
    for (const QAction* a : menu.actions())
        captions.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return captions;
}

class RecentFilesMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        menu.addAction("Open");
        quit = menu.addAction("Quit");
        files.NextMenuItem = quit;
        files.OnOpenRecent = [this](const std::string& url) { opened.push_back(url); };
    }
    QMenu menu;
    QAction* quit = nullptr;
    TZidariRecentFiles files{nullptr};
    std::vector<std::string> opened;
};

TEST_F(RecentFilesMenu, EntriesStandBeforeTheGivenActionAndFollowTheList)
{
    files.Add("file:///a.wrl");
    EXPECT_EQ(Captions(menu), (std::vector<std::string>{"Open", "-", "&1. a.wrl", "Quit"}));
    files.Add("file:///b.wrl");
    EXPECT_EQ(Captions(menu), (std::vector<std::string>{"Open", "-", "&1. b.wrl", "&2. a.wrl", "Quit"}));
    // Choosing an entry reports its URL.
    menu.actions()[3]->trigger();
    EXPECT_EQ(opened, std::vector<std::string>{"file:///a.wrl"});
    // An emptied list leaves no separator.
    files.URLs.Clear();
    files.MenuDestroy();
    files.MenuCreate();
    EXPECT_EQ(Captions(menu), (std::vector<std::string>{"Open", "Quit"}));
    EXPECT_TRUE(files.FirstSeparator.isNull());
}

TEST_F(RecentFilesMenu, AMovedNextActionKeepsItsNewMenuIntact)
{
    files.Add("file:///a.wrl");
    QMenu other;
    other.addAction("Keep me");
    menu.removeAction(quit);
    other.addAction(quit);
    files.Add("file:///b.wrl");
    // Nothing of the new menu went; the new entries were made there.
    EXPECT_EQ(Captions(other), (std::vector<std::string>{"Keep me", "-", "&1. b.wrl", "&2. a.wrl", "Quit"}));
    EXPECT_EQ(Captions(menu), (std::vector<std::string>{"Open", "-", "&1. a.wrl"}));
}

TEST_F(RecentFilesMenu, WithoutANextActionNothingIsInserted)
{
    files.NextMenuItem = nullptr;
    files.Add("file:///a.wrl");
    EXPECT_EQ(Captions(menu), (std::vector<std::string>{"Open", "Quit"}));
    EXPECT_TRUE(files.FirstSeparator.isNull());
}

}  // namespace

#include "platform/desktop_entry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/scratch_folder.h"

using namespace platform;
using namespace mirvale_test;

namespace {

const std::string kUrl = "file:///opt/mirvale/Mirval.html#explore3D";
const std::string kPath = "/opt/mirvale/Mirval.html";

std::string Entry(const std::string& exec)
{
    return "[Desktop Entry]\nName=Browser\n" + exec + "\n[Desktop Action new-window]\nExec=/usr/bin/other %u\n";
}

}  // namespace

TEST(DesktopEntry, ExecLineGivesTheArgumentsWithTheAddress)
{
    struct Case {
        std::string exec;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"Exec=/usr/bin/browser %u", {"/usr/bin/browser", kUrl}},
        {"Exec = browser --new-window %U", {"browser", "--new-window", kUrl}},
        {"Exec=viewer %F", {"viewer", kPath}},
        {"Exec=browser", {"browser", kUrl}},  // no field code: the address goes last
        {"Exec=browser %i %c --name=%% %u", {"browser", "--name=%", kUrl}},
        {"Exec=\"/opt/my browser/run\" \"%u\" %u", {"/opt/my browser/run", "%u", kUrl}},
        {"Exec=sh -c \"echo \\\\\"a b\\\\\"\" %u", {"sh", "-c", "echo \"a b\"", kUrl}},
        // \s is a blank after the value's escapes, which still separates unless quoted.
        {"Exec=\"/opt/my\\sbrowser\" a\\sb %u", {"/opt/my browser", "a", "b", kUrl}},
        {"Exec=browser \"unterminated %u", {}},
        {"Exec=", {}},
        {"Name=No exec here", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopEntryCommand(Entry(c.exec), kUrl, kPath), c.arguments) << c.exec;
    // The Exec of another group is not the entry's; %f takes the address without a path.
    EXPECT_TRUE(DesktopEntryCommand("[Desktop Action x]\nExec=other %u\n", kUrl, kPath).empty());
    EXPECT_EQ(DesktopEntryCommand("[Desktop Entry]\r\nExec=v %f\r\n", kUrl, ""), (std::vector<std::string>{"v", kUrl}));
}

TEST(DesktopEntry, EntriesAreFoundInTheUsersThenTheSystemsFolders)
{
    ScratchFolder root;
    ASSERT_TRUE(root.Ok());
    EnvironmentGuard environment;
    environment.Set("XDG_DATA_HOME", root / "home");
    environment.Set("XDG_DATA_DIRS", "relative:" + (root / "first") + ":" + (root / "second"));
    for (const char* folder : {"home/applications", "first/applications", "second/applications"})
        std::filesystem::create_directories(root / folder);
    root.Write("second/applications/browser.desktop", Entry("Exec=b %u"));
    EXPECT_EQ(FindDesktopEntry("browser.desktop"), root / "second/applications/browser.desktop");
    root.Write("home/applications/browser.desktop", Entry("Exec=mine %u"));
    EXPECT_EQ(FindDesktopEntry("browser.desktop"), root / "home/applications/browser.desktop");
    for (const char* id : {"", "missing.desktop", "../applications/browser.desktop", ".."})
        EXPECT_EQ(FindDesktopEntry(id), "") << id;
}

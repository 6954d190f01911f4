#include <chrono>
#include <sys/stat.h>
#include <thread>

#include "foundation/code_page.h"
#include "foundation/program_folders.h"
#include "output/plugin.h"
#include "output/send_mail.h"
#include "platform/key_store.h"
#include "platform/private_temp.h"
#include "tests/core/core_test_support.h"

namespace mirvale_test {
namespace {

// A program that writes each of its arguments on a line of the file it is made for.
std::string RecordingProgram(const ScratchFolder& folder, const std::string& name, const std::string& log)
{
    const std::string path = folder.Write(name,
                                          "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log
                                              + ".part'\n/bin/mv '" + log + ".part' '" + log + "'\n");
    ::chmod(path.c_str(), 0700);
    return path;
}

std::string WaitForFile(const std::string& path)
{
    for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return ReadBytes(path);
}

class ProjectHandoff : public CoreTest {
protected:
    CPlProject& Project() { return core->m_project; }
};

TEST_F(ProjectHandoff, PluginListTakesTextValuesWithCommands)
{
    platform::KeyStore store(root.Path() + "/config", {});
    ASSERT_TRUE(store.WriteValues(kPlPluginsKey,
                                  {platform::KeyValue::String("Export to CSV", "/opt/csv"),
                                   platform::KeyValue::String("Nothing", ""), platform::KeyValue::Number("Counter", 3),
                                   platform::KeyValue::String("Zeros", std::string(8, '\0')),
                                   platform::KeyValue::String("Cut", std::string("/opt/a\0b", 8)),
                                   platform::KeyValue::String("Läufer", "/opt/läufer")}));
    const std::vector<CPlPlugin> plugins = ReadPlugins(store);
    ASSERT_EQ(plugins.size(), 2u);
    EXPECT_EQ(plugins[0].Caption, u"Export to CSV");
    EXPECT_EQ(plugins[0].Command, "/opt/csv");
    EXPECT_EQ(plugins[0].Id, 0);
    EXPECT_EQ(plugins[1].Caption, u"Läufer");
    EXPECT_EQ(plugins[1].Command, "/opt/läufer");
    EXPECT_EQ(plugins[1].Id, 1);

    platform::KeyStore empty(root.Path() + "/nothing", {});
    EXPECT_TRUE(ReadPlugins(empty).empty());
}

TEST_F(ProjectHandoff, SavedProjectGoesToThePluginAsItsFile)
{
    const std::string log = root / "args.txt";
    const std::vector<CPlPlugin> plugins = {CPlPlugin(u"Export to CSV", Wide(RecordingProgram(root, "csv", log)), 0)};
    Project().Modified = false;
    EXPECT_FALSE(RunPluginById(plugins, 1, Project(), u"/plans/a.mvp"));
    EXPECT_FALSE(RunPluginById(plugins, -1, Project(), u"/plans/a.mvp"));
    ASSERT_TRUE(RunPluginById(plugins, 0, Project(), u"/plans/ä b.mvp"));
    EXPECT_EQ(WaitForFile(log), "/plans/ä b.mvp\n");
    EXPECT_FALSE(CPlPlugin(u"None", u"", 1).Launch(u"/plans/a.mvp"));
}

TEST_F(ProjectHandoff, ModifiedProjectGoesAsAPrivateCopyAndStaysModified)
{
    const std::string log = root / "args.txt";
    const std::vector<CPlPlugin> plugins = {CPlPlugin(u"Export", Wide(RecordingProgram(root, "export", log)), 0)};
    const std::string own = root.Write("own.mvp", "untouched");
    Project().Width = 1234;
    Project().Modified = true;
    ASSERT_TRUE(RunPluginById(plugins, 0, Project(), Wide(own)));
    std::string copy = WaitForFile(log);
    ASSERT_FALSE(copy.empty());
    copy.pop_back();
    // Outside the private folder, which goes with this program while the plug-in reads on.
    EXPECT_EQ(copy.rfind(std::string(WideToUtf8(GetHandOverFolder())), 0), 0u) << copy;
    EXPECT_NE(copy.find("Mirval_temp"), std::string::npos) << copy;
    struct stat info { };
    ASSERT_EQ(::stat(copy.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    CPlProject read;
    ASSERT_TRUE(read.Load(Wide(copy)));
    EXPECT_DOUBLE_EQ(read.Width, 1234);
    EXPECT_TRUE(Project().IsModified());
    EXPECT_EQ(ReadBytes(own), "untouched");

    // A second run gets a file of its own.
    std::filesystem::remove(log);
    ASSERT_TRUE(RunPluginById(plugins, 0, Project(), CPlStringW()));
    std::string second = WaitForFile(log);
    ASSERT_FALSE(second.empty());
    second.pop_back();
    EXPECT_NE(second, copy);
}

TEST_F(ProjectHandoff, WithoutXdgEmailThereIsNoMailSystemToLogOnTo)
{
    EnvironmentGuard environment;
    environment.Set("PATH", root.Path() + "/empty");
    CPlSendMail mail;
    EXPECT_FALSE(mail.Logon());
    EXPECT_FALSE(mail.Send(u"a", u""));
    EXPECT_FALSE(SendProjectByMail(Project(), u"/plans/a.mvp"));
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].text, "Cannot log on to an email system.");
    EXPECT_EQ(helper.boxes[0].caption, "Send as E-mail...");
    EXPECT_NE(helper.boxes[0].flags & kPlMsgIconError, 0);
}

TEST_F(ProjectHandoff, MailAttachesTheProjectOnceAndKeepsItModified)
{
    const std::string bin = root / "bin";
    std::filesystem::create_directories(bin);
    const std::string log = root / "mail.txt";
    const std::string program = RecordingProgram(root, "bin/xdg-email", log);
    EnvironmentGuard environment;
    environment.Set("PATH", bin);

    CPlSendMail mail;
    ASSERT_TRUE(mail.Logon());
    mail.AddAttachment(u"/plans/ä.mvp", u"ä.mvp");
    EXPECT_EQ(mail.CommandLine(u"ä.mvp", u""),
              (std::vector<std::string>{program, "--utf8", "--subject", "ä.mvp", "--attach", "/plans/ä.mvp"}));
    ASSERT_TRUE(mail.Send(u"ä.mvp", u""));
    EXPECT_EQ(WaitForFile(log), "--utf8\n--subject\nä.mvp\n--attach\n/plans/ä.mvp\n");
    EXPECT_TRUE(mail.Attachments().empty());
    EXPECT_EQ(mail.CommandLine(u"again", u"body"),
              (std::vector<std::string>{program, "--utf8", "--subject", "again", "--body", "body"}));

    std::filesystem::remove(log);
    Project().Modified = true;
    ASSERT_TRUE(SendProjectByMail(Project(), u"/plans/a.mvp"));
    const std::string args = WaitForFile(log);
    const std::string folder = std::string(WideToUtf8(GetHandOverFolder()));
    EXPECT_NE(args.find("--subject\na.mvp\n"), std::string::npos) << args;
    EXPECT_NE(args.find("--attach\n" + folder + "My Mirvale project"), std::string::npos) << args;
    EXPECT_TRUE(Project().IsModified());
    EXPECT_TRUE(helper.boxes.empty());
}

}  // namespace
}  // namespace mirvale_test

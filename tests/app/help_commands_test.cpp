// Help requests, the About box, the horizontal wheel and the Plugins menu of the main
// window.
#include <gtest/gtest.h>
#include "tests/test_time.h"

#include <QComboBox>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <filesystem>
#include <set>
#include <thread>

#include "app/help_topics.h"
#include "app/library_panel.h"
#include "app/plan_view.h"
#include "app_test_support.h"
#include "foundation/program_folders.h"
#include "core/application_core.h"
#include "dialogs/splash_form.h"
#include "project/floor.h"
#include "foundation/code_page.h"
#include "foundation/help_contexts.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "objects/part_types.h"
#include "output/plugin.h"
#include "platform/key_store.h"
#include "platform/private_temp.h"

namespace {

class HelpCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
        window = run->window.get();
        core = &window->Core();
        LeaveModes();
        window->startProcess = [this](const std::vector<CPlStringW>& arguments) {
            std::string line;
            for (const CPlStringW& argument : arguments)
                line += (line.empty() ? "" : " ") + WideToUtf8(argument);
            started.push_back(line);
            return true;
        };
        window->shellOpen = [this](const CPlStringW& target) { opened.push_back(WideToUtf8(target)); };
        window->associatedProgram = [this](const CPlStringW&, const std::string& url, const std::string&) {
            return browser ? std::vector<std::string>{"/opt/browser", url} : std::vector<std::string>();
        };
    }
    void TearDown() override { LeaveModes(); }
    // No mode left running by an earlier test (the core outlives the windows); discarding
    // is answered Yes.
    void LeaveModes()
    {
        run->answer = 2;
        for (int i = 0; i < 6 && core->ActiveEditor() != nullptr; ++i)
            core->LeaveSpecialEditor(true);
        run->answer = 3;
    }
    std::string Page() const { return "file://" + WideToUtf8(core->m_programFolder) + "Mirval.html"; }
    // The address the browser was given by the last request.
    std::string Requested(int command, int data)
    {
        started.clear();
        bool callHelp = true;
        EXPECT_TRUE(window->ApplicationEvents1Help(static_cast<uint16_t>(command), data, callHelp));
        EXPECT_FALSE(callHelp);
        if (started.size() != 1) {
            std::string count = "(";
            count += std::to_string(started.size());
            return count + " started)";
        }
        return started[0].substr(std::string("/opt/browser ").size());
    }

    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    CPlAppCore* core = nullptr;
    std::vector<std::string> started;
    std::vector<std::string> opened;
    bool browser = true;
};

TEST_F(HelpCommands, ContextsOpenThePageAtTheirAnchors)
{
    struct Case {
        int command, data;
        const char* anchor;
    };
    const Case cases[] = {
        {kPlHelpContext, 2, "#installation"},
        {kPlHelpContext, 10, "#explore3D"},
        {kPlHelpContext, 21, "#EditWallsDlg"},
        {kPlHelpContext, 36, "#EditWallsDlg"},
        {kPlHelpContext, 38, "#ImportObjectsDlg"},
        {kPlHelpContext, 15, ""},
        {kPlHelpContext, 1, ""},
        {kPlHelpContext, 0, ""},
        {kPlHelpContents, 29, ""},  // the contents: context 0 whatever the data
        {7, 10, ""},  // another command: the page without anchor
    };
    for (const Case& c : cases)
        EXPECT_EQ(Requested(c.command, c.data), Page() + c.anchor) << c.command << " " << c.data;

    // Quitting help opens nothing.
    started.clear();
    bool callHelp = true;
    EXPECT_TRUE(window->ApplicationEvents1Help(kPlHelpQuit, 0, callHelp));
    EXPECT_FALSE(callHelp);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(opened.empty());

    // Without a program for pages the desktop opens the page itself, and the anchor is lost.
    browser = false;
    EXPECT_EQ(Requested(kPlHelpContext, 10), "(0 started)");
    EXPECT_EQ(opened, (std::vector<std::string>{WideToUtf8(core->m_programFolder) + "Mirval.html"}));
}

TEST_F(HelpCommands, ContentsFollowTheEditingMode)
{
    window->Action(EPlAction::ViewHelpFile1)->trigger();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], "/opt/browser " + Page());

    core->SetWallEditorMode(true, false, false);
    ASSERT_NE(core->ActiveEditor(), nullptr);
    EXPECT_EQ(Requested(kPlHelpContents, 0), Page() + "#walleditor");
    core->LeaveSpecialEditor(true);

    int index = 0;
    core->CurrentFloor().AddPart(&index, true);
    CPlPart& polygon = core->CurrentFloor().Parts[index];
    polygon.Type = EPlPartType::Polygon;
    polygon.Width = polygon.Height = 100;
    polygon.Present = true;
    ASSERT_EQ(core->SetPolygonEditorMode(true, false, index, nullptr), 1);
    EXPECT_EQ(Requested(kPlHelpContext, 0), Page() + "#polygons");
}

TEST_F(HelpCommands, EveryRequestOpensTheShippedPageAtOneOfItsAnchors)
{
    const std::string page = WideToUtf8(core->m_programFolder) + "Mirval.html";
    ASSERT_TRUE(std::filesystem::is_regular_file(page)) << page;
    const std::set<std::string> ids = apptest::PageIds(page);
    for (const CPlStringW& anchor : EveryHelpAnchor())
        EXPECT_TRUE(ids.count(WideToUtf8(anchor.Mid(1)))) << WideToUtf8(anchor) << " is no anchor of " << page;

    // F1 in the main window: the page itself.
    started.clear();
    QTest::keyClick(window, Qt::Key_F1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], "/opt/browser " + Page());

    // F1 in each form of its own, shown and active as the user has it: the page at the form's
    // topic, or for a form without one at most the page itself.
    for (const TForm1::SPlWindowForm& entry : TForm1::Forms()) {
        QWidget* form = entry.make(*window);
        ASSERT_NE(form, nullptr) << entry.name;
        if (form->window() == window)
            continue;  // a panel of the main window, whose F1 is the main window's
        const bool wasVisible = form->isVisible();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form, testtime::Scaled(2000))) << entry.name;
        started.clear();
        QTest::keyClick(form, Qt::Key_F1);
        bool hasProperty = false;
        const int property = form->property("HelpContext").toInt(&hasProperty);
        const int context = hasProperty ? property : window->HelpContextOf(form);
        if (context >= 0) {
            ASSERT_EQ(started.size(), 1u) << entry.name;
            const std::string anchor = WideToUtf8(HelpTopicAnchor(context));
            EXPECT_EQ(started[0], "/opt/browser " + Page() + anchor) << entry.name;
        } else {
            EXPECT_LE(started.size(), 1u) << entry.name;
            for (const std::string& request : started)
                EXPECT_EQ(request, "/opt/browser " + Page()) << entry.name;
        }
        for (const std::string& request : started) {
            const std::string::size_type hash = request.find('#');
            if (hash != std::string::npos) {
                EXPECT_TRUE(ids.count(request.substr(hash + 1))) << entry.name << ": " << request;
            }
        }
        form->setVisible(wasVisible);
    }
    window->activateWindow();
}

// Every topic of the help page is asked for by a window of the program: F1 in each form
// of the window's list and in each of its parts that carries a topic of its own (a docked
// panel of the main window too), and View Help File in the wall editor. The topics come
// from the topic table, so that a topic added there needs its window.
TEST_F(HelpCommands, EveryTopicIsAskedForByItsWindow)
{
    std::map<std::string, std::string> askedBy;  // anchor, the first window asking for it
    const auto note = [&](const std::string& who) {
        for (const std::string& request : started)
            if (const std::string::size_type hash = request.find('#'); hash != std::string::npos)
                askedBy.emplace(request.substr(hash), who);
        started.clear();
    };
    for (const TForm1::SPlWindowForm& entry : TForm1::Forms()) {
        QWidget* form = entry.make(*window);
        ASSERT_NE(form, nullptr) << entry.name;
        const apptest::CShownForm shown(*form);
        std::vector<QWidget*> askers{form};
        for (QWidget* part : form->findChildren<QWidget*>())
            if (part->property("HelpContext").isValid() && part->window() == form->window())
                askers.push_back(part);
        for (QWidget* asker : askers) {
            started.clear();
            QTest::keyClick(asker, Qt::Key_F1);
            note(std::string(entry.name) + "/" + asker->objectName().toStdString());
        }
    }
    core->SetWallEditorMode(true, false, false);
    ASSERT_NE(core->ActiveEditor(), nullptr);
    started.clear();
    window->Action(EPlAction::ViewHelpFile1)->trigger();
    note("the wall editor");
    LeaveModes();

    // The labels' topic has no window of its own: the label dialog opens its own topic.
    const std::set<int> withoutWindow = {kPlTopicLabels};
#define MIRVALE_TEST_TOPIC(name, context, anchor)                                                                      \
    if (!withoutWindow.count(context)) {                                                                               \
        EXPECT_TRUE(askedBy.count(WideToUtf8(CPlStringW(anchor)).CStr())) << #name << " is asked for by no window";    \
        EXPECT_EQ(WideToUtf8(HelpTopicAnchor(context)), WideToUtf8(CPlStringW(anchor))) << #name;                      \
    }
    MIRVALE_HELP_TOPICS(MIRVALE_TEST_TOPIC)
#undef MIRVALE_TEST_TOPIC
    // The wall editor, the alignment palette and the docked layers window ask for theirs.
    EXPECT_EQ(askedBy["#walleditor"], "the wall editor");
    EXPECT_EQ(askedBy["#selections"].rfind("FormAlign", 0), 0u) << askedBy["#selections"];
    EXPECT_EQ(askedBy["#layers"].rfind("FormLayers", 0), 0u) << askedBy["#layers"];
}

TEST_F(HelpCommands, WhatsNewHandsTheShippedNewsToTheDesktop)
{
    // Our opener is xdg-open; one of the test's own records what it was given.
    const std::string bin = apptest::NewFolder("whatsnew_bin");
    const std::string record = bin + "/arg";
    {
        std::ofstream script(bin + "/xdg-open");
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record << ".part'\nmv '" << record << ".part' '" << record
               << "'\n";
    }
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin";
    ::setenv("PATH", (bin + ":" + path).c_str(), 1);
    window->Action(EPlAction::Whatsnew1)->trigger();
    for (int i = 0; i < testtime::Scaled(400) && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ::setenv("PATH", path.c_str(), 1);

    const std::string news = WideToUtf8(core->m_programFolder) + "whatsnew.txt";
    EXPECT_EQ(apptest::ReadAll(record), news);
    EXPECT_NE(apptest::ReadAll(news).find("What's new in Mirvale"), std::string::npos);
}

TEST(HelpTopics, PageAndModeAnchorRules)
{
    EXPECT_EQ(HelpPagePath(u"/opt/mirvale/", u""), u"/opt/mirvale/Mirval.html");
    EXPECT_EQ(HelpPagePath(u"/opt/mirvale/", u"Mirval_de.html"), u"/opt/mirvale/Mirval_de.html");
    // A language file names only pages of the program folder.
    EXPECT_EQ(HelpPagePath(u"/opt/mirvale/", u"../../etc/passwd"), u"/opt/mirvale/Mirval.html");
    EXPECT_EQ(HelpPagePath(u"/opt/mirvale/", u"/tmp/page.html"), u"/opt/mirvale/Mirval.html");
    // The later test wins: the polygon editor inside the wall editor.
    EXPECT_EQ(HelpModeAnchor(true, false, true), u"#polygons");
    EXPECT_EQ(HelpModeAnchor(true, true, false), u"#sideeditor");
    EXPECT_EQ(HelpModeAnchor(false, false, false), u"");
}

TEST_F(HelpCommands, AboutNamesTheVersionOfTheProgramFile)
{
    int shown = 0;
    window->runDialog = [&](QDialog*) {
        ++shown;
        return 1;
    };
    SetProgramFileVersion(7, 4, 0, 322);
    window->HelpAbout1Click();
    EXPECT_EQ(shown, 1);
    const QString text = window->SplashForm().LbAbout->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Mirvale, version 7.4  (7.4.0.322)\n"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\n"))) << text.toStdString();

    // Without a version: three blanks; credits get a line of their own.
    EXPECT_EQ(AboutBoxText(u"Version", nullptr, u""), u"Mirvale, Version 7.4   \nHome interior planning for Linux\n\n");
    const unsigned version[4] = {1, 2, 3, 4};
    EXPECT_EQ(AboutBoxText(u"version", version, u"Translated by A. B."),
              u"Mirvale, version 7.4  (1.2.3.4)\nHome interior planning for Linux\nTranslated by A. B.\n\n");
}

TEST_F(HelpCommands, HorizontalWheelScrollsAThirdOfItsDistance)
{
    CPlPlanView* plan = window->PlanView();
    // A plan wider than the view, so that it has a horizontal scroll bar.
    plan->SetZoomAt(false, core->m_zoom * 20);
    ASSERT_TRUE(plan->IsScrollBarVisible(true));
    plan->SetScroll(200, plan->ScrollY());
    struct Case {
        int distance, keys;
        bool taken;
        int scrolled;
    };
    const Case cases[] = {
        {120, 0, true, 40}, {-120, 0, true, -40}, {-2, 0, true, 0},  // -2 / 3 is 0
        {120, 1, true, 0},  // Shift held
        {0, 0, false, 0},
    };
    for (const Case& c : cases) {
        const int64_t before = plan->ScrollX();
        EXPECT_EQ(window->HorizontalWheel(c.distance, c.keys), c.taken) << c.distance;
        EXPECT_EQ(plan->ScrollX() - before, c.scrolled) << c.distance;
    }

    // A real wheel event over the plan: Qt's positive horizontal angle is to the left.
    const int64_t before = plan->ScrollX();
    QWheelEvent left(QPointF(10, 10), plan->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(120, 0),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(plan->viewport(), &left);
    EXPECT_EQ(plan->ScrollX() - before, -40);

    // The library list keeps its own wheel while it has the focus.
    window->ShowLibraryPanel(true);
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window, testtime::Scaled(1000));
    window->LibraryPanel()->FillLibraryPageList();
    window->LibraryPanel()->ChooseEntry(1);
    window->LibraryPanel()->LibView->setFocus();
    ASSERT_TRUE(window->LibraryPanel()->LibView->hasFocus());
    EXPECT_FALSE(window->HorizontalWheel(120, 0));
    EXPECT_EQ(plan->ScrollX(), before - 40);
}

TEST_F(HelpCommands, PluginsMenuListsTextValuesAndHandsOverACopyOfAModifiedProject)
{
    platform::KeyStore store = platform::KeyStore::FromEnvironment();
    const std::string log = apptest::NewFolder("plugin") + "/args.txt";
    const std::string program = apptest::NewFolder("plugin_bin") + "/plugin";
    {
        std::ofstream script(program);
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << log << ".part'\n/bin/mv '" << log << ".part' '" << log
               << "'\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    ASSERT_TRUE(store.WriteValues(
        kPlPluginsKey, {platform::KeyValue::String("Empty", ""), platform::KeyValue::String("Export list", program)}));
    window->BuildPluginMenu();
    QMenu* menu = window->Menu(EPlMenu::Plugins1);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Export list"));
    EXPECT_EQ(menu->actions()[0]->data().toInt(), 0);
    EXPECT_TRUE(menu->menuAction()->isVisible());
    EXPECT_EQ(menu->title(), QStringLiteral("Plu&gins"));

    core->m_project.Modified = true;
    menu->actions()[0]->trigger();
    for (int i = 0; i < 200 && !std::filesystem::exists(log); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    const std::string argument = apptest::ReadAll(log);
    // A copy that outlives this program (the plug-in may still read it), not one of the
    // private folder that goes at exit.
    EXPECT_EQ(argument.rfind(std::string(WideToUtf8(GetHandOverFolder())), 0), 0u) << argument;
    EXPECT_NE(argument.rfind(platform::PrivateTempFolder(), 0), 0u) << argument;
    EXPECT_NE(argument.find("Mirval_temp"), std::string::npos) << argument;
    EXPECT_TRUE(core->m_project.IsModified());

    // Without the key the menu goes.
    std::filesystem::remove(store.KeyFile(kPlPluginsKey, false));
    window->BuildPluginMenu();
    EXPECT_TRUE(menu->actions().isEmpty());
    EXPECT_FALSE(menu->menuAction()->isVisible());
}

}  // namespace

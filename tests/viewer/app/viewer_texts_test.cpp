// The viewer's language texts and its log console.
#include "tests/viewer/app/viewer_window_test_support.h"

#include "platform/install_layout.h"
#include "viewer/app/progress_form.h"
#include "viewer/app/viewer_console.h"
#include "viewer/engine/base/logging.h"

#include <QAction>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <tuple>

namespace viewertest {
namespace {

TEST(ViewerTexts, TheLookupRule)
{
    TViewerTexts texts;
    EXPECT_EQ(texts.GetText("Messages", 4, "Help"), "Help") << "without a file, the default";
    texts.LoadFromText("\xEF\xBB\xBF[Main]\r\nLanguage=Test\r\n"
                       "[Messages]\r\n"
                       "Item4=&Help#x\r\n"
                       "Item5=#x\r\n"
                       "Item6=Sa&ve\r\n"
                       "Item7=  padded  \r\n"
                       "Item8=Fr\xC3\xBCh && sp\xC3\xA4t\r\n"
                       "Item9=first\r\n"
                       "item9=second\r\n"
                       "[Messages]\r\n"
                       "Item10=in the second section of the name\r\n"
                       "[Explore3DDlg]\r\n"
                       "Item12=Blickpunkt\r\n");
    struct Case {
        std::string section;
        int item;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"Messages", 4, "Help"},
        {"Messages", 5, ""},  // a hash sign first: empty, not the default
        {"Messages", 6, "Save"},
        {"Messages", 7, "padded"},
        {"Messages", 8, "Fr\xC3\xBCh  sp\xC3\xA4t"},
        {"Messages", 9, "first"},
        {"Messages", 10, "default"},  // only the first section of a name is read
        {"Messages", 11, "default"},
        {"Explore3DDlg", 12, "Blickpunkt"},
        {"MainMenu", 7, "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts.GetText(c.section, c.item, "default"), c.expected) << c.section << " " << c.item;

    // Not UTF-8: read as Latin-1.
    texts.LoadFromText("[Messages]\nItem1=Gr\xFC\xDF\n");
    EXPECT_EQ(texts.GetText("Messages", 1, ""), "Gr\xC3\xBC\xC3\x9F");
}

TEST(ViewerTexts, TheShippedEnglishFileGivesTheViewersTexts)
{
    TViewerTexts texts;
    ASSERT_TRUE(texts.Load(LanguageFilePath("mva_en.lng", platform::ShippedDataFolder(platform::ExecutableFolder()))));
    const std::vector<std::tuple<std::string, int, std::string>> cases{
        {"Messages", 78, "Refresh"},
        {"Messages", 87, "Next >"},
        {"Messages", 50, "Front View"},
        {"Explore3DDlg", 12, "Add Viewpoint"},
        {"Explore3DDlg", 26, "Game-like navigation"},
        {"MainMenu", 93, "Show Log"},
        {"RoomMngDlg", 4, "Name:"},
    };
    for (const auto& [section, item, text] : cases)
        EXPECT_EQ(texts.GetText(section, item, "?"), text) << item;
}

TEST(ViewerTexts, OnlyAPlainFileNameNamesALanguageFile)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"mva_de.lng", "/data/Language/mva_de.lng"},
        {"..", ""},
        {".", ""},
        {"", ""},
        {"../mva_de.lng", ""},
        {"/etc/passwd", ""},
        {"Language/mva_de.lng", ""},
        {std::string("a\0b", 3), ""},
    };
    for (const auto& [name, path] : cases)
        EXPECT_EQ(LanguageFilePath(name, "/data/"), path) << name;
    TViewerTexts texts;
    EXPECT_FALSE(texts.Load(NewFolder("texts_missing").string() + "/none.lng"));
    EXPECT_FALSE(texts.Load(NewFolder("texts_folder").string()));
    EXPECT_FALSE(texts.Loaded());
}

using Language = TViewerWindowTest;

TEST_F(Language, TheFileNamedOnTheCommandLineSetsCaptionsAndHints)
{
    const std::filesystem::path data = Folder / "data";
    std::filesystem::create_directories(data / "Language");
    WriteFile(data / "Language", "test.lng",
              "\xEF\xBB\xBF[Messages]\r\nItem78=&Neu laden\r\nItem4=Hilfe#F1\r\nItem50=Vorderansicht\r\nItem1=Gut\r\n"
              "Item2=Abbrechen\r\n[Explore3DDlg]\r\nItem26=Spielsteuerung\r\nItem12=Ansicht &hinzuf\xC3\xBCgen\r\n"
              "Item21=Film aufnehmen\r\n"
              "[RoomMngDlg]\r\nItem4=Name?\r\n[MainMenu]\r\nItem7=Als Bild\r\n");
    // The language folder of another data folder must not be reachable through the name.
    WriteFile(Folder, "outside.lng", "[Messages]\r\nItem78=Outside\r\n");
    const std::filesystem::path scene = WriteFile(Folder, "box.wrl", "#VRML V2.0 utf8\nShape { geometry Box { } }\n");
    struct Case {
        std::string name;
        bool read;
    };
    for (const Case& c : std::vector<Case>{{"test.lng", true}, {"../../outside.lng", false}, {"missing.lng", false}}) {
        SCOPED_TRACE(c.name);
        BeforeShow = [&](TMain& main) { main.DataFolder = data.string() + "/"; };
        Start({scene.string(), "0", c.name, "0"});
        if (!c.read) {
            // The English texts of the table, not the buttons' labels.
            EXPECT_EQ(Main->BtnReload->toolTip(), QStringLiteral("Refresh (F5)"));
            EXPECT_EQ(Main->BtnViewpointNext->toolTip(), QStringLiteral("Next > (F4)"));
            EXPECT_EQ(Main->BtnViewpointPrev->toolTip(), QStringLiteral("< Back (F3)"));
            EXPECT_EQ(Main->BtnHelp->toolTip(), QStringLiteral("Help (F1)"));
            EXPECT_EQ(Main->BtnCapture->toolTip(), QStringLiteral("Save As Image..."));
            EXPECT_EQ(Main->SaveMovieDialog->windowTitle(), QStringLiteral("Capture Movie from Viewpoints"));
            EXPECT_EQ(Main->Captions.FrontViewName, "Front View");
            continue;
        }
        EXPECT_EQ(Main->BtnReload->toolTip(), QStringLiteral("Neu laden (F5)"));
        EXPECT_EQ(Main->BtnHelp->toolTip(), QStringLiteral("Hilfe (F1)"));
        EXPECT_EQ(Main->BtnViewpointNext->toolTip(), QStringLiteral("Next > (F4)"));  // missing: the default
        EXPECT_EQ(Main->BtnDoMovie->toolTip(), QStringLiteral("Film aufnehmen..."));
        EXPECT_EQ(Main->SaveMovieDialog->windowTitle(), QStringLiteral("Film aufnehmen"));
        EXPECT_EQ(Main->ProgressForm->BtnCancel->text(), QStringLiteral("Abbrechen"));
        EXPECT_EQ(Main->MenuMouseLook->text(), QStringLiteral("Spielsteuerung  (G)"));
        EXPECT_EQ(Main->MenuViewpointAdd->text(), QString::fromUtf8("Ansicht hinzuf\xC3\xBCgen..."));
        EXPECT_EQ(Main->MenuSoftShadows->text(), QStringLiteral("Draw Soft Shadows (O)"));
        EXPECT_EQ(Main->Captions.SaveImageTitle, "Als Bild");
        EXPECT_EQ(Main->Captions.HelpCaption, "Hilfe");
        EXPECT_EQ(Main->Captions.NameLabel, "Name?");
        EXPECT_EQ(Main->Captions.NameOK, "Gut");
        EXPECT_EQ(Main->Captions.NameCancel, "Abbrechen");
        EXPECT_EQ(Main->Captions.FrontViewName, "Vorderansicht");
    }
}

TEST_F(Language, TriangulatorWarningsAreDroppedOthersBecomeLines)
{
    TVrmlConsole console;
    SetWarningConsole(&console);
    LogWarningToConsole(wtMajor, "Triangulator", "a polygon that folds");
    EXPECT_FALSE(console.WarningLogged);
    LogWarningToConsole(wtMinor, "Sound", "no device");
    EXPECT_TRUE(console.WarningLogged);
    EXPECT_EQ(console.Text(), "Sound: no device");
    SetWarningConsole(nullptr);
    LogWarningToConsole(wtMinor, "Sound", "nobody listens");  // nothing to write to: nothing happens
    EXPECT_EQ(console.Text(), "Sound: no device");
    EXPECT_TRUE(console.Memo1->isReadOnly());
}

TEST_F(Language, ALoadsWarningsStandBetweenItsLinesAndAWarningShowsTheConsole)
{
    const std::filesystem::path quiet = WriteFile(Folder, "quiet.wrl", "#VRML V2.0 utf8\nShape { geometry Box { } }\n");
    Start({quiet.string()});
    EXPECT_EQ(Main->Console->Text(), "--- Loading " + quiet.string() + " ---\n--- Loading done ---");
    EXPECT_FALSE(Main->Console->isVisible());

    const std::filesystem::path noisy = WriteFile(Folder, "noisy.wrl",
                                                  "#VRML V2.0 utf8\nShape { geometry Box { } }\n"
                                                  "Group { children [ USE Missing ] }\n");
    ASSERT_TRUE(Main->LoadScene(noisy.string(), true));
    Step(1);
    const std::string text = Main->Console->Text();
    const std::size_t begin = text.find("--- Loading " + noisy.string() + " ---");
    const std::size_t end = text.rfind("--- Loading done ---");
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::string between = text.substr(begin, end - begin);
    EXPECT_NE(between.find("\nVRML/X3D: "), std::string::npos) << text;
    EXPECT_TRUE(Main->Console->WarningLogged);
    EXPECT_TRUE(Main->Console->isVisible());
}

}  // namespace
}  // namespace viewertest

#include "foundation/localize.h"

#include <gtest/gtest.h>

#include "foundation/code_page.h"
#include "tests/foundation/string_printers.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::ScratchFolder;

const CPlStringW kDataFolder = Utf8ToWide(MIRVALE_TEST_DATA_DIR "/lng");

CPlStringW Wide(const char* utf8)
{
    return Utf8ToWide(CPlStringA(utf8));
}

class CFakeControl final : public IPlLocControl {
public:
    void SetCaption(const CPlStringW& text) override { Caption = text; }
    void SetHint(const CPlStringW& text) override { Hint = text; }
    CPlStringW Caption = u"designed caption";
    CPlStringW Hint = u"designed hint";
};

// A localisation object over the test language files, with "de.lng" loaded.
class Localize : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loc.Init(kDataFolder));
        ASSERT_TRUE(loc.SetLanguageById(1031));
    }
    CPlLocalize loc;
};

TEST(LocalizeCatalogue, ListsTheLanguageFilesSortedByName)
{
    CPlLocalize loc;
    ASSERT_TRUE(loc.Init(kDataFolder));
    std::vector<CPlStringW> names;
    for (const CPlLocFileInfo& entry : loc.Catalogue())
        names.push_back(entry.Path.ExtractFileName());
    EXPECT_EQ(names, (std::vector<CPlStringW>{u"de.lng", u"en.lng", u"nomain.lng", u"ru.lng"}));
    EXPECT_EQ(loc.Catalogue()[0].Path, kDataFolder + u"/de.lng");

    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    for (const char* name : {"zz.lng", "Mm.LNG", "aa.lng", "b.lng.txt"})
        dir.Write(name, "[Main]\r\nLanguage=x\r\n");
    CPlLocalize other;
    ASSERT_TRUE(other.Init(Utf8ToWide(dir.Path())));
    names.clear();
    for (const CPlLocFileInfo& entry : other.Catalogue())
        names.push_back(entry.Path.ExtractFileName());
    EXPECT_EQ(names, (std::vector<CPlStringW>{u"aa.lng", u"Mm.LNG", u"zz.lng"}));
}

TEST(LocalizeCatalogue, MainSectionsDescribeTheLanguages)
{
    CPlLocalize loc;
    ASSERT_TRUE(loc.Init(kDataFolder));
    const std::vector<CPlLocFileInfo>& files = loc.Catalogue();
    ASSERT_EQ(files.size(), 4u);

    EXPECT_EQ(files[0].LanguageName, u"Deutsch");
    EXPECT_EQ(files[0].LanguageId, 1031);
    EXPECT_EQ(files[0].IdToken, u"de");
    EXPECT_EQ(files[0].CodePage, 1252);
    EXPECT_EQ(files[0].DefaultCountry, u"Deutschland");
    EXPECT_EQ(files[0].HelpFile, u"mirvale_de.pdf");
    EXPECT_EQ(files[0].WhatsNewFile, u"neu_de.txt");
    EXPECT_EQ(files[0].Credits, Wide("Übersetzung: A. Muster\r\nKorrektur: B. Beispiel "));

    EXPECT_EQ(files[1].LanguageName, u"English");
    EXPECT_EQ(files[1].LanguageId, 1033);  // "0x409"
    EXPECT_EQ(files[1].IdToken, u"en");
    EXPECT_EQ(files[1].CodePage, 65001);

    EXPECT_TRUE(files[2].LanguageName.IsEmpty());
    EXPECT_EQ(files[2].LanguageId, 0);
    EXPECT_EQ(files[2].CodePage, 0);

    // The name comes before "Encoding", so it is read in the ANSI code page; the country
    // after it in the named one.
    EXPECT_EQ(files[3].LanguageName, AnsiToWide(CPlStringA("\xD0\xF3\xF1\xF1\xEA\xE8\xE9")));
    EXPECT_EQ(files[3].DefaultCountry, Wide("Россия"));
    EXPECT_EQ(files[3].LanguageId, 0);  // "abc"
    EXPECT_EQ(files[3].CodePage, 1251);

    EXPECT_EQ(loc.CountNamedLanguages(), 3);
    CPlStringW name = u"untouched";
    int id = -1;
    ASSERT_TRUE(loc.GetNamedLanguage(2, name, id));
    EXPECT_EQ(id, 0);
    EXPECT_FALSE(loc.GetNamedLanguage(3, name, id));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(loc.FindLanguageById(1033), &files[1]);
    EXPECT_EQ(loc.FindLanguageById(7), nullptr);
}

TEST(LocalizeCatalogue, WithoutALanguageEveryTextIsItsDefault)
{
    CPlLocalize loc;
    EXPECT_FALSE(loc.Init(u"/nonexistent/Language"));
    EXPECT_FALSE(loc.SetLanguageById(1031));
    EXPECT_FALSE(loc.SetLanguage(0));
    EXPECT_EQ(loc.GetText(0, 1, u"Open"), u"Open");
    EXPECT_EQ(loc.GetMessageText(1, u"Open"), u"Open");
    EXPECT_EQ(loc.FindSection("Messages"), -1);
    EXPECT_EQ(loc.GetLanguageId(), 0);
    EXPECT_EQ(loc.GetLanguageFileName(), u"mva_en.lng");
    EXPECT_TRUE(loc.GetHelpFile().IsEmpty());
    EXPECT_TRUE(loc.GetWhatsNewFile().IsEmpty());
    EXPECT_TRUE(loc.GetCredits().IsEmpty());
    EXPECT_EQ(loc.MessagesSection, -1);
}

TEST_F(Localize, ItemTextsAreUnescapedAndCutAtTheComment)
{
    struct Row {
        int item;
        const char* text;  // UTF-8; the default "default" when it is null
    };
    const Row rows[] = {
        {1, "Datei öffnen"},
        {12, "Open"},
        {13, nullptr},  // only a comment
        {14, "Line one\r\nLine two"},
        {15, "A \r\n"},
        {16, "spaced"},  // "Item 16"
        {31, "hex"},  // "Item0x1F"
        {17, nullptr},  // "item17" is not an item key
        {-3, nullptr},
        {18, "second"},
        {19, nullptr},  // empty text
        {2000000000, "far away"},
        {2000000001, nullptr},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(loc.GetMessageText(row.item, u"default"), row.text ? Wide(row.text) : CPlStringW(u"default"))
            << row.item;
    }
}

TEST_F(Localize, WellKnownAndNamedSectionsAreFound)
{
    EXPECT_EQ(loc.GetLanguageId(), 1031);
    EXPECT_EQ(loc.GetLanguageFileName(), u"de.lng");
    EXPECT_EQ(loc.GetHelpFile(), u"mirvale_de.pdf");
    EXPECT_EQ(loc.MessagesSection, 1);
    EXPECT_EQ(loc.LibrarySection, 3);
    // A repeated section: the well-known index points to the last, the search finds the first.
    EXPECT_EQ(loc.PrintDlgSection, 4);
    EXPECT_EQ(loc.FindSection("PrintDlg"), 2);
    EXPECT_EQ(loc.GetText(loc.PrintDlgSection, 1, u""), u"Zweiter Druckdialog");
    EXPECT_EQ(loc.FindSection("Main"), 0);
    EXPECT_EQ(loc.FindSection("printdlg"), -1);
    EXPECT_EQ(loc.GetText(loc.FindSection("CalculatorDlg"), 2, u"Calculator"), u"Rechner");
    EXPECT_EQ(loc.GetLibraryText(5, u"Bed"), u"Bett");
    EXPECT_EQ(loc.MainMenuSection, -1);
    EXPECT_EQ(loc.GetText(loc.MainMenuSection, 1, u"&File"), u"&File");
    EXPECT_EQ(loc.GetText(99, 1, u"out of range"), u"out of range");
}

TEST_F(Localize, SwitchingLanguagesResetsTheSectionsOfTheOldOne)
{
    ASSERT_TRUE(loc.SetLanguageById(1033));
    EXPECT_EQ(loc.GetMessageText(1, u""), u"Open file");
    EXPECT_EQ(loc.GetLibraryText(5, u""), Wide("Bed ⅛"));
    EXPECT_EQ(loc.PrintDlgSection, -1);
    EXPECT_EQ(loc.GetText(loc.PrintDlgSection, 1, u"Print"), u"Print");

    // The 8-bit file of another code page is read with it.
    ASSERT_TRUE(loc.SetLanguage(3));
    EXPECT_EQ(loc.GetMessageText(1, u""), Wide("Открыть"));
    EXPECT_FALSE(loc.SetLanguage(4));
    EXPECT_EQ(loc.CurrentLanguage(), 3);
}

TEST(LocalizeLoading, AFailedLanguageChangeKeepsThePreviousLanguage)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    dir.Write("a.lng", "[Main]\r\nLanguage=A\r\nLanguageID=1\r\n[Messages]\r\nItem1=from a\r\n");
    dir.Write("b.lng", "[Main]\r\nLanguage=B\r\nLanguageID=2\r\n");
    CPlLocalize loc;
    ASSERT_TRUE(loc.Init(Utf8ToWide(dir.Path())));
    ASSERT_TRUE(loc.SetLanguage(0));
    ASSERT_EQ(loc.MessagesSection, 1);
    // The file has gone, or has lost its sections, since the catalogue was built.
    std::filesystem::remove(dir / "b.lng");
    EXPECT_FALSE(loc.SetLanguage(1));
    dir.Write("b.lng", "no sections at all");
    EXPECT_FALSE(loc.SetLanguageById(2));
    EXPECT_EQ(loc.CurrentLanguage(), 0);
    EXPECT_EQ(loc.GetMessageText(1, u"default"), u"from a");
    EXPECT_EQ(loc.MessagesSection, 1);
    // The current language is not read again.
    std::filesystem::remove(dir / "a.lng");
    EXPECT_TRUE(loc.SetLanguage(0));
    EXPECT_EQ(loc.GetMessageText(1, u"default"), u"from a");
}

TEST(LocalizeLoading, AFileWithoutMainStillLoadsItsSections)
{
    CPlLocalize loc;
    ASSERT_TRUE(loc.Init(kDataFolder));
    ASSERT_TRUE(loc.SetLanguage(2));
    EXPECT_EQ(loc.GetMessageText(1, u""), u"no main section");
    EXPECT_EQ(loc.GetLanguageId(), 0);
    EXPECT_EQ(loc.GetLanguageFileName(), u"nomain.lng");
}

TEST_F(Localize, ControlsTakeFoundTextsAndKeepTheirDesignOtherwise)
{
    CFakeControl button;
    EXPECT_TRUE(loc.LocalizeButton(loc.PrintDlgSection, 1, button));
    EXPECT_EQ(button.Caption, u"Zweiter Druckdialog");

    CFakeControl hinted;
    const int firstPrint = loc.FindSection("PrintDlg");
    EXPECT_TRUE(loc.LocalizeToolButtonHint(firstPrint, 1, hinted));
    EXPECT_EQ(hinted.Hint, u"Drucken  Vorschau");
    EXPECT_EQ(hinted.Caption, u"designed caption");
    EXPECT_TRUE(loc.LocalizeMenuItem(firstPrint, 1, hinted));
    EXPECT_EQ(hinted.Caption, u"&Drucken && Vorschau");

    CFakeControl missing;
    EXPECT_FALSE(loc.LocalizeLabel(loc.MessagesSection, 13, missing));
    EXPECT_FALSE(loc.LocalizeSpeedButtonHint(loc.MainMenuSection, 1, missing));
    EXPECT_EQ(missing.Caption, u"designed caption");
    EXPECT_EQ(missing.Hint, u"designed hint");
}

TEST(LocalizeText, HelpersEscapeAndStrip)
{
    EXPECT_EQ(StripAmpersands(u"&Save && Close"), u"Save  Close");
    EXPECT_EQ(UnescapeLocText(u"a\\nb#c\\n", true), u"a\r\nb");
    EXPECT_EQ(UnescapeLocText(u"a\\nb#c", false), u"a\r\nb#c");
    EXPECT_EQ(UnescapeLocText(u"\\\\n", false), u"\\\r\n");
    EXPECT_EQ(EscapeNewlines(u"one\r\ntwo\nthree"), u"one\\ntwo\nthree");
    EXPECT_EQ(UnescapeLocText(EscapeNewlines(u"x\r\ny"), false), u"x\r\ny");

    struct Row {
        const char16_t* name;
        int codePage;
    };
    const Row rows[] = {
        {u"windows-1250", 1250}, {u"iso-8859-1", 1252}, {u"windows-874", 874}, {u"gb2312", 20936},    {u"big5", 10002},
        {u"utf-8", 65001},       {u"utf-7", 65000},     {u"UTF-8", 0},         {u"windows-1252 ", 0}, {u"", 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CodePageFromEncodingName(row.name), row.codePage) << WideToUtf8(CPlStringW(row.name));
    EXPECT_EQ(CodePageFromEncodingName(nullptr), 0);
}

}  // namespace

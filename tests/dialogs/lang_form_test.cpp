// The language dialog over a program folder of the test's own: its countries file, its
// language files and the settings it writes.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>

#include "dialogs/lang_form.h"
#include "foundation/localize.h"
#include "foundation/program_folders.h"
#include "tests/core/core_test_support.h"
#include "tests/dialogs/shipped_texts.h"

using namespace mirvale_test;

namespace {

const char* const kTwoCountries = "[Countries]\r\nCZ=Czech Republic\r\nUS=United States\r\n";

std::string Language(const char* name, const char* id, const char* country, const char* title)
{
    std::string text = std::string("[Main]\r\nEncoding=utf-8\r\nLanguage=") + name + "\r\nLanguageID=" + id
        + "\r\nDefCountry=" + country + "\r\n";
    if (title != nullptr)
        text += std::string("[LanguagesDlg]\r\nItem1=") + title + "\r\nItem5=Vyberte zemi.\r\n";
    return text;
}

class LangForm : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        m_savedFolder = GetProgramFolder();
        m_savedTexts = *CPlLocalize::GetInstance();
        SetProgramFolder(Wide(root / "program"));
        std::filesystem::create_directories(root / "program/Language");
    }
    void TearDown() override
    {
        form.reset();
        *CPlLocalize::GetInstance() = m_savedTexts;
        SetProgramFolder(m_savedFolder);
        CoreTest::TearDown();
    }

    // The language files and countries of the program folder; the language of the id current.
    void Install(const char* countries, int currentLanguage, const char* czechTitle = "Vyberte jazyk")
    {
        if (countries != nullptr)
            root.Write("program/Language/countries.ini", countries);
        root.Write("program/Language/a_en.lng", Language("English", "0x409;en", "US", nullptr));
        root.Write("program/Language/b_cs.lng", Language("Cestina", "0x405;cs", "CZ", czechTitle));
        CPlLocalize& texts = *CPlLocalize::GetInstance();
        texts = CPlLocalize();
        ASSERT_TRUE(texts.Init(Wide(root / "program/Language")));
        ASSERT_TRUE(texts.SetLanguageById(currentLanguage));
        form = std::make_unique<TFormLang>();
        form->relocalize = [this](int id) { relocalized.push_back(id); };
        form->Localize();
    }
    void Show()
    {
        form->show();
        QCoreApplication::processEvents();
    }
    QStringList Countries() const
    {
        QStringList names;
        for (int i = 0; i < form->CbCountry->count(); ++i)
            names << form->CbCountry->itemText(i);
        return names;
    }

    std::unique_ptr<TFormLang> form;
    std::vector<int> relocalized;

private:
    CPlStringW m_savedFolder;
    CPlLocalize m_savedTexts;
};

TEST_F(LangForm, CountriesInFileOrderAndOkStoresTheChosenCode)
{
    CPlOptions::GetInstance()->Country = u"CZ";
    Install(kTwoCountries, 0x409);
    Show();
    EXPECT_EQ(Countries(), (QStringList{QStringLiteral("Czech Republic"), QStringLiteral("United States")}));
    form->CbCountry->setCurrentIndex(1);
    form->BtnOK->click();
    EXPECT_EQ(form->result(), 1);
    EXPECT_EQ(Narrow(CPlOptions::GetInstance()->Country), "US");
    EXPECT_TRUE(helper.boxes.empty());
}

TEST_F(LangForm, CountryProposal)
{
    struct SRow {
        const char* country;
        int language;
        int selected;
    };
    const SRow rows[] = {
        {"", 0x409, 1},  // the language's DefCountry US
        {"", 0x405, 0},  // CZ
        {"CZ", 0x409, 0},  // the setting wins over the language
        {"cz", 0x409, -1},  // codes compare with their case
        {"DE", 0x405, -1},  // not in the file
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::string(row.country) + " " + std::to_string(row.language));
        CPlOptions::GetInstance()->Country = Wide(row.country);
        Install(kTwoCountries, row.language);
        Show();
        EXPECT_EQ(form->CbCountry->currentIndex(), row.selected);
    }
}

TEST_F(LangForm, OkWithoutACountryAsksAndStaysOpen)
{
    CPlOptions::GetInstance()->Country = u"cz";
    Install(kTwoCountries, 0x409);
    Show();
    form->BtnOK->click();
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].text, "Please select your country.");
    EXPECT_EQ(helper.boxes[0].caption, "Error");
    EXPECT_EQ(helper.boxes[0].flags, kPlMsgIconError);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Narrow(CPlOptions::GetInstance()->Country), "cz");
    EXPECT_TRUE(relocalized.empty());
}

TEST_F(LangForm, WithoutACountriesFileOkTakesTheLanguageAlone)
{
    CPlOptions::GetInstance()->Country.clear();
    Install(nullptr, 0x409);
    Show();
    EXPECT_EQ(form->CbCountry->count(), 0);
    EXPECT_FALSE(form->LoadCountries());
    form->LsLang->setCurrentRow(0);
    form->BtnOK->click();
    EXPECT_TRUE(helper.boxes.empty());
    EXPECT_EQ(form->result(), 1);
    EXPECT_TRUE(CPlOptions::GetInstance()->Country.IsEmpty());
    EXPECT_EQ(relocalized, std::vector<int>{0x405});
    // A file installed later is found at the next showing.
    root.Write("program/Language/countries.ini", kTwoCountries);
    Show();
    EXPECT_EQ(form->CbCountry->count(), 2);
}

TEST_F(LangForm, LanguagesSortedWithTheCurrentOneSelected)
{
    Install(kTwoCountries, 0x405);
    Show();
    ASSERT_EQ(form->LsLang->count(), 2);
    EXPECT_TRUE(form->LsLang->isEnabled());
    EXPECT_EQ(form->LsLang->item(0)->text(), QStringLiteral("Cestina"));
    EXPECT_EQ(form->LsLang->item(1)->text(), QStringLiteral("English"));
    EXPECT_EQ(form->LsLang->currentRow(), 0);
    form->LsLang->setCurrentRow(1);
    form->BtnOK->click();
    EXPECT_EQ(relocalized, std::vector<int>{0x409});
}

TEST_F(LangForm, TranslatedTitleKeepsTheEnglishOne)
{
    const struct {
        const char* title;
        const char* shown;
    } rows[] = {
        {"Vyberte jazyk", "Vyberte jazyk / Select the Language"},
        {"Select the Language", "Select the Language"},
        {"", "Select the Language"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        Install(kTwoCountries, 0x405, row.title);
        EXPECT_EQ(form->windowTitle().toStdString(), row.shown);
    }
}

TEST(LangFormTexts, TheShippedEnglishTextsAreTheDialogsOwn)
{
    TFormLang own;
    ExpectShippedEnglishTexts("LanguagesDlg",
                              {{1, own.windowTitle()}, {2, own.LbLang->text()}, {4, own.LbCountry->text()}});
}

TEST_F(LangForm, TheStartPromptAsksOnceAfterShowing)
{
    CPlOptions::GetInstance()->Country.clear();
    Install(kTwoCountries, 0x405);
    form->CountryPrompt = true;
    Show();
    EXPECT_TRUE(helper.boxes.empty()) << "not before the delay";
    ASSERT_TRUE(QTest::qWaitFor([this] { return !helper.boxes.empty(); }, 2000));
    EXPECT_EQ(helper.boxes[0].text, "Vyberte zemi.");
    EXPECT_EQ(helper.boxes[0].caption, "Mirvale");
    EXPECT_EQ(helper.boxes[0].flags, kPlMsgIconInformation);
    EXPECT_FALSE(form->CountryPrompt);
    form->hide();
    Show();
    QTest::qWait(300);
    EXPECT_EQ(helper.boxes.size(), 1u);
}

TEST_F(LangForm, WithoutNamedLanguagesTheListOnlyHints)
{
    root.Write("program/Language/countries.ini", kTwoCountries);
    CPlLocalize::GetInstance()->operator=(CPlLocalize());
    form = std::make_unique<TFormLang>();
    form->relocalize = [this](int id) { relocalized.push_back(id); };
    Show();
    EXPECT_FALSE(form->LsLang->isEnabled());
    ASSERT_EQ(form->LsLang->count(), 2);
    EXPECT_EQ(form->LsLang->item(0)->text(), QStringLiteral("No translations available. Install the program"));
    form->CbCountry->setCurrentIndex(0);
    form->BtnOK->click();
    EXPECT_EQ(Narrow(CPlOptions::GetInstance()->Country), "CZ");
    EXPECT_TRUE(relocalized.empty());
}

}  // namespace

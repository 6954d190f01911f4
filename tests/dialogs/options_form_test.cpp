// The options dialog on the settings object, offscreen: what it shows, what OK writes
// back, the colour chooser of its swatches and the floor texture's way into the
// favourites.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogs/image_box.h"
#include "dialogs/options_form.h"
#include "foundation/localize.h"
#include "foundation/program_folders.h"
#include "tests/core/core_test_support.h"
#include "tests/dialogs/shipped_texts.h"

using namespace mirvale_test;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class OptionsForm : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        helper.documents = root / "documents/";
        ResetDataFolderCache();
        form = std::make_unique<TFormOptions>(*core);
    }
    void TearDown() override
    {
        form.reset();
        CoreTest::TearDown();
    }
    void Show()
    {
        form->show();
        QCoreApplication::processEvents();
    }
    void Ok() { form->BtnOK->click(); }
    std::string Favorites() const { return root / "documents/UserTextureLib/Favorites"; }

    std::unique_ptr<TFormOptions> form;
};

TEST_F(OptionsForm, IntervalsKeepTheirMagnitudeAndTheBoxDecidesTheSign)
{
    struct SRow {
        const char* name;
        int setting;
        bool shownTicked;
        const char* shownText;
        bool tick;
        const char* typed;  // null: left as shown
        int stored;
    };
    const SRow rows[] = {
        {"off at 5, ticked", -5, false, "5", true, nullptr, 5},
        {"ticked with 0", 5, true, "5", true, "0", 1},
        {"unticked with 0", 5, true, "5", false, "0", 0},
        {"0 shows off", 0, false, "0", false, nullptr, 0},
        {"fraction cut", 5, true, "5", true, "2.7", 2},
        {"negative typed", 5, true, "5", true, "-3", 3},
        {"empty keeps the magnitude", -7, false, "7", true, "", 7},
        {"unreadable keeps the magnitude", 7, true, "7", false, "abc", -7},
        {"beyond int keeps the magnitude", 7, true, "7", true, "3000000000", 7},
        {"beyond int unticked keeps the magnitude", 7, true, "7", false, "-99999999999", -7},
        {"largest int", 7, true, "7", true, "2147483647", 2147483647},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CPlOptions& options = *CPlOptions::GetInstance();
        options.AutoSaveInterval = row.setting;
        options.AutoCheckVersionInterval = row.setting;
        Show();
        for (auto [box, edit] :
             {std::pair{form->ChkAutoSave, form->EdAutoSave}, std::pair{form->ChkCheckVersion, form->EdCheckVersion}}) {
            EXPECT_EQ(box->isChecked(), row.shownTicked);
            EXPECT_EQ(edit->isEnabled(), row.shownTicked);
            EXPECT_EQ(edit->text().toStdString(), row.shownText);
            if (box->isChecked() != row.tick)
                box->click();
            EXPECT_EQ(edit->isEnabled(), row.tick);
            if (row.typed != nullptr)
                edit->setText(QString::fromUtf8(row.typed));
        }
        Ok();
        EXPECT_EQ(options.AutoSaveInterval, row.stored);
        EXPECT_EQ(options.AutoCheckVersionInterval, row.stored);
    }
}

// A number too large for a real is refused: the dialog stays open with the message and
// the settings stay as they were until the entry is mended.
TEST_F(OptionsForm, AnIntervalTooLargeForARealKeepsTheDialogOpen)
{
    CPlOptions& options = *CPlOptions::GetInstance();
    options.AutoSaveInterval = 7;
    options.AutoCheckVersionInterval = 7;
    Show();
    form->EdAutoSave->setText(QStringLiteral("1e999"));
    helper.boxes.clear();
    Ok();
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].text, "\"1e999\" is not a valid number.");
    EXPECT_EQ(options.AutoSaveInterval, 7);
    form->EdAutoSave->setText(QStringLiteral("9"));
    Ok();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(options.AutoSaveInterval, 9);
}

TEST_F(OptionsForm, DefaultUnitOfNoUnitIsWrittenAsCm)
{
    const struct {
        const char* setting;
        int shown;
        const char* stored;
    } rows[] = {{"xyz", 1, "cm"}, {"", 1, "cm"}, {"\"", 2, "\""}, {"km", 7, "km"}, {"CM", 1, "cm"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.setting);
        CPlOptions::GetInstance()->DefaultUnit = row.setting;
        Show();
        EXPECT_EQ(form->CbDefUnit->currentIndex(), row.shown);
        Ok();
        EXPECT_EQ(std::string(CPlOptions::GetInstance()->DefaultUnit), row.stored);
    }
}

TEST_F(OptionsForm, SwitchesRoundTripAndCancelKeepsTheSettings)
{
    CPlOptions& options = *CPlOptions::GetInstance();
    bool* const settings[] = {&options.ConvertFeetInEdit,
                              &options.AutoOpenLastProject,
                              &options.Autosize,
                              &options.OpenInBestFit,
                              &options.NewProjectsWithWizard,
                              &options.MoveNonSelected,
                              &options.RotatedMeasLineCaption,
                              &options.ShowUserLibCaptions,
                              &options.UseIntegratedCalc,
                              &options.AntiAliasing,
                              &options.MainWndBackground,
                              &options.ExpIn100,
                              &options.ExpAddText};
    QCheckBox* const boxes[] = {form->ChkConvertFeet,     form->ChkAutoOpenLast,        form->ChkAutosize,
                                form->ChkOpenBestFit,     form->ChkNewProjectWizard,    form->ChkMoveNonSelected,
                                form->ChkMeasLineRotated, form->ChkShowUserLibCaptions, form->ChkUseCalculator,
                                form->ChkAntiAlias,       form->ChkBackground,          form->ChkExport100,
                                form->ChkExpAddText};
    for (size_t i = 0; i < std::size(settings); ++i)
        *settings[i] = i % 2 == 0;
    Show();
    for (size_t i = 0; i < std::size(boxes); ++i) {
        EXPECT_EQ(boxes[i]->isChecked(), i % 2 == 0) << boxes[i]->objectName().toStdString();
        boxes[i]->click();
    }
    form->BtnCancel->click();
    for (size_t i = 0; i < std::size(settings); ++i)
        EXPECT_EQ(*settings[i], i % 2 == 0) << boxes[i]->objectName().toStdString() << " after Cancel";
    Show();
    for (QCheckBox* box : boxes)
        box->click();
    Ok();
    for (size_t i = 0; i < std::size(settings); ++i)
        EXPECT_EQ(*settings[i], i % 2 != 0) << boxes[i]->objectName().toStdString();
}

TEST_F(OptionsForm, SwatchColoursAndStylesFromTheChooser)
{
    CPlOptions& options = *CPlOptions::GetInstance();
    options.DefLineColor = 0;
    options.DefFillColor = 0xD9FFFF;
    options.DefFillStyle = 2;
    options.DefWallFillStyle = 0;
    Show();
    std::vector<std::string> titles;
    std::vector<uint32_t> hatches;
    helper.colorChoice = [&](CPlColorDialogParams& params) {
        titles.push_back(Narrow(params.Title));
        hatches.push_back(params.HatchColor);
        params.Color = 0x0000FF;
        params.FillStyle = 4;
    };
    form->ImgColorClick(form->ImgColor);
    form->ImgColorClick(form->ImgWallColor);
    helper.colorAnswers = {1};  // Cancel
    form->ImgColorClick(form->ImgTextColor);
    EXPECT_EQ(titles, (std::vector<std::string>{"Line:", "Wall color:", "Caption:"}));
    EXPECT_EQ(hatches, (std::vector<uint32_t>{kPlColorDiffers, kPlColorDiffers, kPlColorDiffers}));
    // The fill's hatch follows the new line colour at once.
    const QImage& fill = form->ImgFill->Control().Image();
    bool red = false;
    for (int y = 0; y < fill.height() && !red; ++y)
        for (int x = 0; x < fill.width() && !red; ++x)
            red = fill.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(red) << "the hatched fill swatch is drawn in the new line colour";
    Ok();
    EXPECT_EQ(options.DefLineColor, 0x0000FF);
    EXPECT_EQ(options.DefWallColor, 0x0000FF);
    EXPECT_EQ(options.DefWallFillStyle, 4);
    EXPECT_EQ(options.DefFillStyle, 2);
    EXPECT_EQ(options.DefTextColor, 0) << "cancelled";
}

TEST_F(OptionsForm, FloorTextureLandsInTheFavourites)
{
    const std::string chosen = WritePicture("wood.png");
    const std::string chosenBytes = ReadFile(chosen);
    const struct {
        const char* name;
        const char* existing;  // bytes of a file "wood.png" already there; null: none
        bool uniqueName;
    } rows[] = {
        {"no file of that name", nullptr, false},
        {"the same file", "same", false},
        {"another file of that name", "other bytes", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(Favorites());
        if (row.existing != nullptr) {
            std::filesystem::create_directories(Favorites());
            std::ofstream(Favorites() + "/wood.png", std::ios::binary)
                << (std::string(row.existing) == "same" ? chosenBytes : std::string(row.existing));
        }
        CPlOptions::GetInstance()->FloorAppear.clear();
        Show();
        helper.colorChoice = [&](CPlColorDialogParams& params) {
            EXPECT_TRUE(params.OfferAppearance);
            params.Appearance.texture = Wide(chosen);
            params.Appearance.color = 0x336699;
        };
        form->ImgColorClick(form->ImgFloorColor);
        const std::string target = Narrow(form->FloorAppearance.texture);
        EXPECT_EQ(target.rfind(Favorites() + "/", 0), 0u) << target;
        EXPECT_EQ(ReadFile(target), chosenBytes);
        if (row.uniqueName) {
            EXPECT_NE(target, Favorites() + "/wood.png");
            EXPECT_EQ(ReadFile(Favorites() + "/wood.png"), row.existing) << "the other file stays";
        } else {
            EXPECT_EQ(target, Favorites() + "/wood.png");
        }
        Ok();
        CPlAppearance stored;
        stored.FromText(CPlOptions::GetInstance()->FloorAppear, nullptr);
        EXPECT_EQ(Narrow(stored.texture), target);
        EXPECT_EQ(stored.color, 0x336699u);
    }
}

TEST_F(OptionsForm, FloorAppearanceIsReadIntoAResetOne)
{
    CPlAppearance textured;
    textured.texture = Wide(WritePicture("tile.png"));
    textured.color = 0x224466;
    CPlOptions::GetInstance()->FloorAppear = textured.ToText(nullptr);
    Show();
    EXPECT_EQ(form->FloorAppearance.texture, textured.texture);
    form->BtnCancel->click();
    CPlOptions::GetInstance()->FloorAppear.clear();
    Show();
    CPlAppearance reset;
    EXPECT_TRUE(form->FloorAppearance.texture.IsEmpty());
    EXPECT_EQ(form->FloorAppearance.color, reset.color);
    Ok();
    EXPECT_EQ(CPlOptions::GetInstance()->FloorAppear, reset.ToText(nullptr));
}

TEST_F(OptionsForm, CaptionFonts)
{
    CPlOptions& options = *CPlOptions::GetInstance();
    options.DefCaptionFont = u"Tahoma|8|238|0|0";
    options.DefCaptionPrintFont = u"Tahoma|10|238|0|0";
    Show();
    EXPECT_EQ(form->LbCaptionFont->text().toStdString(), "Caption font: Tahoma 8pt");
    EXPECT_EQ(form->LbCaptionPrintFont->text().toStdString(), "Print: Tahoma 10pt");
    bool accept = true;
    form->chooseFont = [&accept](CPlFont& font) {
        if (!accept)
            return false;
        font.Face = u"DejaVu Sans";
        font.Size = 12;
        font.Bold = true;
        return true;
    };
    form->BtnFont->click();
    accept = false;
    form->BtnPrintFont->click();
    EXPECT_EQ(form->LbCaptionFont->text().toStdString(), "Caption font: DejaVu Sans 12pt");
    Ok();
    CPlFont expected;
    expected.Face = u"DejaVu Sans";
    expected.Size = 12;
    expected.Bold = true;
    EXPECT_EQ(options.DefCaptionFont, expected.ToText());
    CPlFont print;
    print.FromText(u"Tahoma|10|238|0|0");
    EXPECT_EQ(options.DefCaptionPrintFont, print.ToText()) << "cancelled font dialog";
}

TEST_F(OptionsForm, TheShippedEnglishTextsAreTheDialogsOwn)
{
    ExpectShippedEnglishTexts("OptionsDlg",
                              {{1, form->windowTitle()},
                               {2, form->GroupBoxColors->title()},
                               {3, form->LbLine->text()},
                               {6, form->ChkAutosize->text()},
                               {9, form->GroupBoxExport->title()},
                               {11, form->GroupBoxGeneral->title()},
                               {16, form->ChkAutoOpenLast->text()},
                               {18, form->GroupBoxAppearance->title()},
                               {22, form->ChkAutoSave->text()},
                               {25, form->LbDays->text()},
                               {26, form->ChkShowUserLibCaptions->text()},
                               {28, form->ChkConvertFeet->text()},
                               {29, form->ChkMeasLineRotated->text()}});
}

TEST_F(OptionsForm, LocalizedFeetSwitchNamesItsShortcut)
{
    CPlLocalize saved = *CPlLocalize::GetInstance();
    std::filesystem::create_directories(root / "lang");
    root.Write("lang/x.lng",
               "[Main]\r\nEncoding=utf-8\r\nLanguage=X\r\nLanguageID=0x405;cs\r\n[OptionsDlg]\r\nItem1=Volby\r\n"
               "Item28=Palce jako stopy\r\n[Messages]\r\nItem1=Budiz\r\n");
    CPlLocalize& texts = *CPlLocalize::GetInstance();
    texts = CPlLocalize();
    ASSERT_TRUE(texts.Init(Wide(root / "lang")));
    ASSERT_TRUE(texts.SetLanguageById(0x405));
    form->Localize();
    EXPECT_EQ(form->windowTitle().toStdString(), "Volby");
    EXPECT_EQ(form->ChkConvertFeet->text().toStdString(), "Palce jako stopy (Shift+F)");
    EXPECT_EQ(form->BtnOK->text().toStdString(), "Budiz");
    EXPECT_EQ(form->ChkAntiAlias->text().toStdString(), "Antialiasing") << "missing items keep the caption";
    *CPlLocalize::GetInstance() = saved;
}

}  // namespace

// The colour and material chooser offscreen: what a filling shows, what typing into its
// edits gives, what OK returns, the colours of the project, the favourites file and the
// tile designer.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "dialogs/color_select_form.h"
#include "dialogs/image_box.h"
#include "document/color_use.h"
#include "document/length_units.h"
#include "foundation/format_settings.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

// Types the text as the user does: the old text selected and replaced key by key.
void Type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ColorSelect : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        CPlFormatSettings::SetOverride(CPlFormatSettings{});
        form = std::make_unique<TFormColorSelect>();
        form->LoadFavorites(Wide(root.Path() + "/fav/Favorites/conf.ini"), CPlStringW());
    }
    void TearDown() override
    {
        form.reset();
        CPlFormatSettings::ClearOverride();
        CoreTest::TearDown();
    }
    // A plain colour with transparency and style, as the object dialog's fill asks.
    static CPlColorDialogParams Plain(uint32_t colour, int transparency = 0)
    {
        CPlColorDialogParams params;
        params.Color = static_cast<int32_t>(colour);
        params.Transparency = transparency;
        params.OfferTransparency = true;
        params.OfferStyle = true;
        return params;
    }
    // An appearance, as a room floor asks.
    static CPlColorDialogParams Surface(const CPlAppearance& appearance, int mode = 0)
    {
        CPlColorDialogParams params;
        params.Color = static_cast<int32_t>(appearance.color);
        params.Appearance = appearance;
        params.OfferAppearance = true;
        params.OfferTexture = true;
        params.Texture = appearance.texture;
        params.OfferTransparency = true;
        params.Options = mode;
        return params;
    }
    void Show(const CPlColorDialogParams& params)
    {
        form->FillFromParams(params);
        form->FormShow();
    }
    CPlColorDialogParams Ok(CPlColorDialogParams params)
    {
        form->ReadToParams(params);
        return params;
    }
    // The centre of cell i of a grid.
    static void ClickCell(TFormColorSelect& chooser, CPlImageBox* grid, int i)
    {
        chooser.ImgStdMouseDown(grid, (i % 10) * 20 + 10, (i / 10) * 20 + 10);
    }

    std::unique_ptr<TFormColorSelect> form;
};

TEST_F(ColorSelect, TheUndefinedColourShowsQuestionMarksAndComesBackUnchanged)
{
    Show(Plain(kPlColorDiffers));
    for (QLineEdit* edit : {form->EdH, form->EdS, form->EdB, form->EdHTML})
        EXPECT_EQ(edit->text(), QStringLiteral("?")) << edit->objectName().toStdString();
    EXPECT_EQ(static_cast<uint32_t>(Ok(Plain(0)).Color), kPlColorDiffers);
}

TEST_F(ColorSelect, TransparencyEditReadsBackClamped)
{
    struct Row {
        int filled;
        const char* shown;
        const char* typed;  // null: left alone
        int returned;
    };
    const Row rows[] = {
        {-1, "?", nullptr, -1}, {40, "40", nullptr, 40}, {40, "40", "", 0},
        {40, "40", "250", 100}, {40, "40", "-5", 0},     {40, "40", "abc", 0},
    };
    for (const Row& row : rows) {
        Show(Plain(0x123456, row.filled));
        EXPECT_EQ(form->EdTransp->text().toStdString(), row.shown);
        if (row.typed != nullptr)
            Type(form->EdTransp, QString::fromLatin1(row.typed));
        EXPECT_EQ(Ok(Plain(0)).Transparency, row.returned) << (row.typed ? row.typed : "untouched");
    }
}

TEST_F(ColorSelect, HtmlEditTakesOnlySixHexDigits)
{
    struct Row {
        const char* typed;
        uint32_t colour;
    };
    const Row rows[] = {
        {"FF8000", 0x0080FF}, {"ff8000", 0x0080FF}, {"0000Ff", 0xFF0000},
        {"FF800", 0x123456},  {"FF80G0", 0x123456}, {"xFF8000", 0x123456},
    };
    for (const Row& row : rows) {
        Show(Plain(0x123456));
        Type(form->EdHTML, QString::fromLatin1(row.typed));
        EXPECT_EQ(static_cast<uint32_t>(Ok(Plain(0)).Color), row.colour) << row.typed;
    }
}

TEST_F(ColorSelect, HtmlTextOfAColourIsLowerCaseRedFirst)
{
    EXPECT_EQ(ColorToHtml(0x0080FF), CPlStringW(u"ff8000"));
    EXPECT_EQ(ColorToHtml(kPlColorDiffers), CPlStringW(u"?"));
}

TEST_F(ColorSelect, ValueEditsClampToTheirModel)
{
    Show(Plain(0x0000FF));  // pure red: hue 0, saturation 100, lightness 50
    Type(form->EdH, QStringLiteral("400"));
    EXPECT_EQ(form->H, 360);
    EXPECT_EQ(form->EdH->text(), QStringLiteral("400"));  // the edit being typed in keeps its text
    EXPECT_EQ(form->CurrentColor, 0x0000FFu);

    form->RbRGB->click();
    EXPECT_EQ(form->LbH->text(), QStringLiteral("R:"));
    EXPECT_EQ(form->LbS->text(), QStringLiteral("G:"));
    EXPECT_EQ(form->LbB->text(), QStringLiteral("B:"));
    Type(form->EdS, QStringLiteral("300"));
    EXPECT_EQ(form->CurrentColor, 0x00FFFFu);
    Type(form->EdB, QStringLiteral("-7"));
    EXPECT_EQ(form->CurrentColor, 0x00FFFFu);
    form->RbHSB->click();
}

// The "HSB" fields are hue, saturation and lightness (B 100 is white, B 50 with S 100 the
// pure hue), so #ffffd9 is 60, 100, 92. Greys, pure hues and near-white colours show those
// values, come back exactly through the RGB fields and the HTML field, and keep their HSB
// fields across both models.
TEST_F(ColorSelect, EveryShownColourRoundTripsThroughItsFields)
{
    struct Row {
        uint32_t colour;  // red in the low byte
        const char* html;
        int h, s, b;
    };
    const Row rows[] = {
        {0x000000, "000000", 0, 0, 0},      {0xFFFFFF, "ffffff", 0, 0, 100},    {0x808080, "808080", 0, 0, 50},
        {0x7F7F7F, "7f7f7f", 0, 0, 49},     {0xC0C0C0, "c0c0c0", 0, 0, 75},     {0xFEFEFE, "fefefe", 0, 0, 99},
        {0x0000FF, "ff0000", 0, 100, 50},   {0x00FF00, "00ff00", 120, 100, 50}, {0xFF0000, "0000ff", 240, 100, 50},
        {0x00FFFF, "ffff00", 60, 100, 50},  {0xFF00FF, "ff00ff", 300, 100, 50}, {0xFFFF00, "00ffff", 180, 100, 50},
        {0x0080FF, "ff8000", 30, 100, 50},  {0xD9FFFF, "ffffd9", 60, 100, 92},  {0xFAFFFF, "fffffa", 60, 100, 99},
        {0xFFF8F0, "f0f8ff", 208, 100, 97},
    };
    auto fields = [this] { return std::vector<QString>{form->EdH->text(), form->EdS->text(), form->EdB->text()}; };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.html);
        Show(Plain(row.colour));
        const std::vector<QString> hsb = {QString::number(row.h), QString::number(row.s), QString::number(row.b)};
        EXPECT_EQ(fields(), hsb);
        EXPECT_EQ(form->EdHTML->text(), QString::fromLatin1(row.html));

        form->RbRGB->click();
        const std::vector<QString> rgb = {QString::number(row.colour & 0xFF), QString::number((row.colour >> 8) & 0xFF),
                                          QString::number((row.colour >> 16) & 0xFF)};
        EXPECT_EQ(fields(), rgb);
        for (QLineEdit* edit : {form->EdH, form->EdS, form->EdB})
            Type(edit, edit->text());
        EXPECT_EQ(form->CurrentColor, row.colour);
        form->RbHSB->click();
        EXPECT_EQ(fields(), hsb);

        Type(form->EdHTML, QString::fromLatin1(row.html).toUpper());
        EXPECT_EQ(form->CurrentColor, row.colour);
        EXPECT_EQ(fields(), hsb);
        EXPECT_EQ(static_cast<uint32_t>(Ok(Plain(0)).Color), row.colour);
    }
}

TEST_F(ColorSelect, HueSliderNeverGivesMoreThan359)
{
    Show(Plain(0x0000FF));
    form->ImgHMouseDown(form->ImgH, form->ImgH->width() + 40, 1);
    form->ImgHMouseUp();
    EXPECT_EQ(form->H, 359);
    form->ImgHMouseDown(form->ImgH, -30, 1);
    form->ImgHMouseUp();
    EXPECT_EQ(form->H, 0);
}

TEST_F(ColorSelect, CaptionAndTextureLabelFollowTitleAndMode)
{
    struct Row {
        const char16_t* title;
        int mode;
        const char* caption;
        const char* texture;
    };
    const Row rows[] = {
        {u"Fill:", 0, "Fill - Color Picker", "Texture (3D):"},
        {u"", 0, "Color Picker", "Texture (3D):"},
        {u"a:b:", kPlColorModeNo3DWord, "ab - Color Picker", "Texture:"},
    };
    for (const Row& row : rows) {
        CPlColorDialogParams params = Plain(0);
        params.Title = row.title;
        params.OfferTexture = true;
        params.Options = row.mode;
        Show(params);
        EXPECT_EQ(form->windowTitle().toStdString(), row.caption);
        EXPECT_EQ(form->LbTexture->text().toStdString(), row.texture);
    }
}

TEST_F(ColorSelect, TilesAreOfferedOnlyForAnAppearanceWithoutModeBit8)
{
    CPlAppearance appearance;
    Show(Surface(appearance));
    EXPECT_FALSE(form->ChkTiling->isHidden());
    Show(Surface(appearance, kPlColorModeNoTiles));
    EXPECT_TRUE(form->ChkTiling->isHidden());
    Show(Plain(0));
    EXPECT_TRUE(form->ChkTiling->isHidden());
    EXPECT_TRUE(form->LbTexture->isHidden());
    EXPECT_FALSE(form->EdTransp->isHidden());
}

TEST_F(ColorSelect, PaletteClickChoosesItsColour)
{
    Show(Plain(0));
    ClickCell(*form, form->ImgStd, 1);  // FF0000 of the first row
    EXPECT_EQ(form->CurrentColor, 0x0000FFu);
    EXPECT_EQ(form->SelectedStd, 1);
    EXPECT_EQ(form->EdHTML->text(), QStringLiteral("ff0000"));
    ClickCell(*form, form->ImgStd, 49);
    EXPECT_EQ(form->CurrentColor, 0xFFFFFFu);
}

// The chooser as the window runs it, answering the core's colour dialog with a script.
class ChooserHelper : public RecordingHelper {
public:
    using RecordingHelper::RecordingHelper;
    int ChooseColor(CPlColorDialogParams& params) override
    {
        form->FillFromParams(params);
        form->FormShow();
        if (script)
            script(*form);
        form->ReadToParams(params);
        return kPlDialogOk;
    }
    TFormColorSelect* form = nullptr;
    std::function<void(TFormColorSelect&)> script;
};

TEST_F(ColorSelect, ProjectColoursListTheLatestChoicesFirst)
{
    ChooserHelper chooser(root);
    chooser.form = form.get();
    SetAppHelperCallback(&chooser);
    const int cells[] = {1, 5, 9};  // FF0000, 00B050, 7030A0
    for (int cell : cells) {
        chooser.script = [cell](TFormColorSelect& f) { ClickCell(f, f.ImgStd, cell); };
        uint32_t colour = 0x808080;
        ASSERT_TRUE(core->RunColorDialog(u"Line:", &colour, nullptr, 1, nullptr, nullptr, 0, nullptr, 0));
        EXPECT_EQ(colour, kPlStandardPalette[cell]);
        // Each choice gets a tick of its own.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Show(Plain(0x808080));
    ASSERT_GE(form->ProjectColors.Count(), 3);
    EXPECT_EQ(form->ProjectColors.items[0].appearance.color, kPlStandardPalette[9]);
    EXPECT_EQ(form->ProjectColors.items[1].appearance.color, kPlStandardPalette[5]);
    EXPECT_EQ(form->ProjectColors.items[2].appearance.color, kPlStandardPalette[1]);

    ClickCell(*form, form->ImgLastUsed, 1);
    EXPECT_EQ(form->CurrentColor, kPlStandardPalette[5]);
    EXPECT_EQ(form->SelectedProject, 1);

    // Twelve entries: a click on the 15th cell does nothing.
    form->ProjectColors.items.resize(12);
    ClickCell(*form, form->ImgLastUsed, 14);
    EXPECT_EQ(form->CurrentColor, kPlStandardPalette[5]);
    EXPECT_EQ(form->SelectedProject, 1);
    SetAppHelperCallback(&helper);
}

TEST_F(ColorSelect, FavouritesFileHoldsTheEntriesAndReadsBackEqual)
{
    QString nextName = QStringLiteral("Sky");
    form->askName = [&nextName](const QString& caption, QString& name) {
        EXPECT_EQ(caption, QStringLiteral("Add Color"));
        name = nextName;
        return true;
    };
    Show(Plain(0x0000FF, 25));
    form->BtnFavColorAddClick();
    nextName = QStringLiteral("a|b");
    ClickCell(*form, form->ImgStd, 5);
    form->BtnFavColorAddClick();
    ASSERT_EQ(form->Favorites.Count(), 2);
    Ok(Plain(0));

    const std::string path = root.Path() + "/fav/Favorites/conf.ini";
    const std::string text = ReadFile(path);
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("[MaterialList]\r\n"), std::string::npos);
    EXPECT_NE(text.find("Version=720\r\n"), std::string::npos);
    EXPECT_NE(text.find("ItemName1=Sky|25|\r\n"), std::string::npos);
    EXPECT_NE(text.find("ItemAppear1="), std::string::npos);

    TFormColorSelect again;
    again.LoadFavorites(Wide(path), CPlStringW());
    ASSERT_EQ(again.Favorites.Count(), 2);
    EXPECT_EQ(again.Favorites.items[0].name, CPlStringW(u"Sky"));
    EXPECT_EQ(again.Favorites.items[1].name, CPlStringW(u"a|b"));
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(again.Favorites.items[i].appearance.IsEqual(form->Favorites.items[i].appearance)) << i;
}

TEST_F(ColorSelect, FavouriteChangesReachTheFileWithoutAnOk)
{
    form->askName = [](const QString&, QString& name) {
        name = QStringLiteral("Kept");
        return true;
    };
    Show(Plain(0x00FF00));
    form->BtnFavColorAddClick();  // and then Cancel: nothing read back
    TFormColorSelect again;
    again.LoadFavorites(form->Favorites.path, CPlStringW());
    ASSERT_EQ(again.Favorites.Count(), 1);
    EXPECT_EQ(again.Favorites.items[0].name, CPlStringW(u"Kept"));

    form->askName = [](const QString&, QString&) { return false; };
    form->BtnFavColorAddClick();
    EXPECT_EQ(form->Favorites.Count(), 1);
}

TEST_F(ColorSelect, The31stFavouriteReplacesThe30th)
{
    int n = 0;
    form->askName = [&n](const QString&, QString& name) {
        name = QString::number(++n);
        return true;
    };
    Show(Plain(0));
    for (int i = 0; i < 31; ++i)
        form->BtnFavColorAddClick();
    ASSERT_EQ(form->Favorites.Count(), 30);
    EXPECT_EQ(form->Favorites.items[28].name, CPlStringW(u"29"));
    EXPECT_EQ(form->Favorites.items[29].name, CPlStringW(u"31"));
}

TEST_F(ColorSelect, RemovingAFavouriteMovesTheOthersUp)
{
    int n = 0;
    form->askName = [&n](const QString&, QString& name) {
        name = QString::number(++n);
        return true;
    };
    Show(Plain(0));
    for (int i = 0; i < 3; ++i)
        form->BtnFavColorAddClick();
    form->BtnFavColorRemoveClick();  // no selection: nothing
    EXPECT_EQ(form->Favorites.Count(), 3);
    ClickCell(*form, form->ImgFavorite, 0);
    EXPECT_EQ(form->SelectedFavorite, 0);
    EXPECT_TRUE(form->BtnFavColorRemove->isEnabled());
    form->BtnFavColorRemoveClick();
    ASSERT_EQ(form->Favorites.Count(), 2);
    EXPECT_EQ(form->Favorites.items[0].name, CPlStringW(u"2"));
    EXPECT_EQ(form->Favorites.items[1].name, CPlStringW(u"3"));
    EXPECT_EQ(form->SelectedFavorite, -1);
    EXPECT_FALSE(form->BtnFavColorRemove->isEnabled());
}

TEST_F(ColorSelect, AFavouriteTextureIsCopiedBesideTheFileOnce)
{
    const std::string picture = WritePicture("wood.png");
    form->askName = [](const QString&, QString& name) {
        name = QStringLiteral("Wood");
        return true;
    };
    CPlColorDialogParams params = Plain(0x336699);
    params.OfferTexture = true;
    params.Texture = Wide(picture);
    Show(params);
    form->BtnFavColorAddClick();
    Ok(params);
    Ok(params);
    const std::filesystem::path folder = root.Path() + "/fav/Favorites";
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        pictures += entry.path().extension() == ".png" ? 1 : 0;
    EXPECT_EQ(pictures, 1);
    const std::string copied = Narrow(form->Favorites.items[0].appearance.texture);
    EXPECT_EQ(std::filesystem::path(copied).parent_path(), folder);
}

class TileDesigner : public ColorSelect {
protected:
    void ShowTiles(CPlAppearance appearance, int unit = kPlUnitCm, int mode = 0)
    {
        form->UnitIndex = unit;
        appearance.tiles = 1;
        Show(Surface(appearance, mode));
    }
};

TEST_F(TileDesigner, DefaultTileSizeIsAThirdOfAMetreInTheProjectUnit)
{
    struct Row {
        int unit;
        double size;
    };
    const Row rows[] = {
        {kPlUnitCm, 33.3}, {kPlUnitInch, 12.0}, {kPlUnitMm, 333.0}, {kPlUnitM, 0.33}, {kPlUnitFt, 1.09}};
    for (const Row& row : rows) {
        ShowTiles(CPlAppearance(), row.unit);
        CPlAppearance read;
        form->ReadAppearance(read);
        EXPECT_DOUBLE_EQ(read.tileWidth, row.size) << UnitLongNames[row.unit];
        EXPECT_DOUBLE_EQ(read.tileHeight, row.size) << UnitLongNames[row.unit];
        EXPECT_EQ(form->LbTileWidthUnit->text().toStdString(), UnitLongNames[row.unit]);
    }
}

// A tile size typed beyond what the edits take gets the message and the chooser stays
// open (typed key by key, its first digit alone would make 1 cm tiles); corrected, OK
// takes it.
TEST_F(TileDesigner, ARefusedTileSizeKeepsTheChooserOpenWithTheMessage)
{
    CPlAppearance appearance;
    appearance.tileWidth = appearance.tileHeight = 40;
    for (QLineEdit* TFormColorSelect::*edit : {&TFormColorSelect::EdTileWidth, &TFormColorSelect::EdTileHeight}) {
        helper.boxes.clear();
        form->setResult(0);
        ShowTiles(appearance);
        if (form->ChkTileAspectLock->isChecked())
            form->ChkTileAspectLock->click();
        Type((*form).*edit, QStringLiteral("1e999"));
        form->BtnOK->click();
        EXPECT_NE(form->result(), 1) << "closed with a refused size";
        ASSERT_EQ(helper.boxes.size(), 1u);
        EXPECT_EQ(helper.boxes[0].text, "\"1e999\" is not a valid number.");
        Type((*form).*edit, QStringLiteral("50"));
        form->BtnOK->click();
        EXPECT_EQ(form->result(), 1);
        CPlAppearance read;
        form->ReadAppearance(read);
        EXPECT_DOUBLE_EQ(edit == &TFormColorSelect::EdTileWidth ? read.tileWidth : read.tileHeight, 50.0);
    }
}

TEST_F(TileDesigner, JointsLoadAndReadAsGreyLevels)
{
    CPlAppearance appearance;
    appearance.jointColor = 0xEF808080;
    ShowTiles(appearance);
    EXPECT_FALSE(form->ChkJoints->isChecked());
    EXPECT_EQ(form->EdJoint->text(), QStringLiteral("50"));
    form->ChkJoints->click();
    CPlAppearance read;
    form->ReadAppearance(read);
    EXPECT_EQ(read.jointColor, 0x00808080u);

    struct Row {
        const char* typed;
        uint32_t joint;
    };
    const Row rows[] = {{"100", 0x00FFFFFF}, {"0", 0x00000000}};
    for (const Row& row : rows) {
        Type(form->EdJoint, QString::fromLatin1(row.typed));
        form->ReadAppearance(read);
        EXPECT_EQ(read.jointColor, row.joint) << row.typed;
    }
}

TEST_F(TileDesigner, PatternListOrderDiffersFromTheStoredCodes)
{
    const int stored[] = {kPlTilePatternGrid, kPlTilePatternBricks, kPlTilePatternCheckered};
    for (int index = 0; index < 3; ++index) {
        CPlAppearance appearance;
        appearance.tilePattern = stored[index];
        ShowTiles(appearance);
        EXPECT_TRUE(form->RbDesign[index]->isChecked()) << index;
        CPlAppearance read;
        form->ReadAppearance(read);
        EXPECT_EQ(read.tilePattern, stored[index]);
    }
}

TEST_F(TileDesigner, ModeBit4OffersOnlyRightAngles)
{
    CPlAppearance appearance;
    appearance.tileAngle = 45;
    ShowTiles(appearance, kPlUnitCm, kPlColorModeRightAngles);
    CPlAppearance read;
    form->ReadAppearance(read);
    EXPECT_EQ(read.tileAngle, 0);
    EXPECT_TRUE(form->RbTile[1]->isHidden());
    EXPECT_TRUE(form->RbTile[3]->isHidden());
    EXPECT_EQ(form->RbTile[2]->y(), form->RbTile[0]->y());

    ShowTiles(appearance);
    form->ReadAppearance(read);
    EXPECT_EQ(read.tileAngle, 45);
    EXPECT_FALSE(form->RbTile[1]->isHidden());
    EXPECT_GT(form->RbTile[2]->y(), form->RbTile[0]->y());
}

TEST_F(TileDesigner, LibraryTextureShowsOneTileAndStoresThePicture)
{
    form->findTileSizes = [](const CPlStringW& key, SPlTextureTileSizes& sizes) {
        if (key != u"lib/tiles.png")
            return false;
        sizes = SPlTextureTileSizes{120.0, 30.0, 15.0};
        return true;
    };
    CPlAppearance appearance;
    appearance.textureKey = u"lib/tiles.png";
    appearance.tileWidth = 120.0;
    appearance.tileHeight = 60.0;
    ShowTiles(appearance);
    EXPECT_EQ(form->EdTileWidth->text(), QStringLiteral("30"));
    EXPECT_EQ(form->EdTileHeight->text(), QStringLiteral("15"));
    form->LockRatio = 2.0;
    Type(form->EdTileWidth, QStringLiteral("20"));
    EXPECT_DOUBLE_EQ(form->StoredTileWidth, 80.0);
    EXPECT_EQ(form->EdTileHeight->text(), QStringLiteral("10"));
}

TEST_F(TileDesigner, UnlockedSizesSetTheRatio)
{
    ShowTiles(CPlAppearance());
    form->ChkTileAspectLock->click();
    ASSERT_FALSE(form->ChkTileAspectLock->isChecked());
    EXPECT_TRUE(form->EdTileHeight->isEnabled());
    Type(form->EdTileHeight, QStringLiteral("20"));
    Type(form->EdTileWidth, QStringLiteral("40"));
    EXPECT_DOUBLE_EQ(form->LockRatio, 2.0);
    EXPECT_DOUBLE_EQ(form->TileRatio, 2.0);
    Type(form->EdTileWidth, QStringLiteral("x"));  // not a length: sizes stay
    EXPECT_DOUBLE_EQ(form->StoredTileWidth, 40.0);
    form->ChkTileAspectLock->click();
}

// The whole text at once, as a paste puts it into the edit.
void Paste(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QGuiApplication::clipboard()->setText(text);
    edit->paste();
}

TEST_F(TileDesigner, ATileSizeBeyondTheLengthRangeIsRefusedAsTextThatIsNoLength)
{
    ShowTiles(CPlAppearance());
    Type(form->EdTileWidth, QStringLiteral("40"));
    ASSERT_DOUBLE_EQ(form->StoredTileWidth, 40.0);
    for (const QString& typed : {QStringLiteral("1e999"), QStringLiteral("-1e999"), QStringLiteral("1e10"),
                                 QStringLiteral("21474837"), QStringLiteral("nan"), QStringLiteral("inf")}) {
        Paste(form->EdTileWidth, typed);
        ASSERT_EQ(form->EdTileWidth->text(), typed);
        EXPECT_DOUBLE_EQ(form->StoredTileWidth, 40.0) << typed.toStdString();
        EXPECT_DOUBLE_EQ(form->StoredTileHeight, 40.0) << typed.toStdString();
        EXPECT_EQ(form->EdTileHeight->text(), QStringLiteral("40")) << typed.toStdString();
    }
    // Typed key by key, the size is the last length the text read as on the way ("1"),
    // never the end of the range.
    Type(form->EdTileWidth, QStringLiteral("1e999"));
    EXPECT_DOUBLE_EQ(form->StoredTileWidth, 1.0);
    // The largest length that keeps its hundredths is still taken.
    Paste(form->EdTileWidth, QStringLiteral("21474836"));
    EXPECT_DOUBLE_EQ(form->StoredTileWidth, 21474836.0);
    form->ChkTileAspectLock->click();
    Paste(form->EdTileHeight, QStringLiteral("1e999"));
    EXPECT_DOUBLE_EQ(form->StoredTileHeight, 21474836.0);
    form->ChkTileAspectLock->click();
}

TEST_F(TileDesigner, CheckeredOffersTheSecondTile)
{
    CPlAppearance appearance;
    appearance.color = 0x0000FF;
    appearance.color2 = 0x00FF00;
    ShowTiles(appearance);
    EXPECT_TRUE(form->RbTileCheck2->isHidden());
    form->RbDesign[2]->click();
    EXPECT_FALSE(form->RbTileCheck2->isHidden());
    form->RbTileCheck2->click();
    EXPECT_EQ(form->CurrentColor, 0x00FF00u);
    ClickCell(*form, form->ImgStd, 49);
    CPlAppearance read;
    form->ReadAppearance(read);
    EXPECT_EQ(read.color, 0x0000FFu);
    EXPECT_EQ(read.color2, 0xFFFFFFu);
    form->RbDesign[0]->click();
    EXPECT_TRUE(form->RbTileCheck2->isHidden());
    EXPECT_TRUE(form->RbTileCheck1->isChecked());
    EXPECT_EQ(form->CurrentColor, 0x0000FFu);
}

TEST_F(TileDesigner, ClosingTheTilesNarrowsTheFormAndReopeningRestoresIt)
{
    ShowTiles(CPlAppearance());
    const int open = form->width();
    form->ChkTiling->click();
    EXPECT_EQ(form->width(), form->GroupTiling->x());
    form->ChkTiling->click();
    EXPECT_EQ(form->width(), open);
}

TEST_F(TileDesigner, ATextureChosenWithASizeSwitchesTheTilesOn)
{
    const std::string picture = WritePicture("brick.png");
    form->chooseTexture = [&picture](CPlStringW& texture, int& flags, CPlStringW& key, double& width) {
        texture = Wide(picture);
        flags = 0;
        key = u"";
        width = 25.0;
        return true;
    };
    CPlAppearance appearance;
    form->UnitIndex = kPlUnitCm;
    Show(Surface(appearance));
    ASSERT_FALSE(form->ChkTiling->isChecked());
    form->ImgTextureClick();
    EXPECT_TRUE(form->ChkTiling->isChecked());
    EXPECT_TRUE(form->PictureShown);
    CPlColorDialogParams back = Ok(Surface(appearance));
    EXPECT_EQ(back.Appearance.tiles, 1);
    EXPECT_DOUBLE_EQ(back.Appearance.tileWidth, 25.0);
    EXPECT_EQ(back.Appearance.texture, Wide(picture));
}

// ---- What the result preview, the style list and the texture pictures show

// The colours (RGB, no alpha) inside a rectangle of a picture.
QSet<QRgb> ColoursIn(const QImage& image, const QRect& rect)
{
    QSet<QRgb> colours;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            colours.insert(image.pixel(x, y) & 0xFFFFFF);
    return colours;
}

// Every row (or every column) of the rectangle is of one colour.
bool Uniform(const QImage& image, const QRect& rect, bool rows)
{
    const int outer = rows ? rect.height() : rect.width();
    const int inner = rows ? rect.width() : rect.height();
    for (int i = 0; i < outer; ++i) {
        const QRgb first = rows ? image.pixel(rect.left(), rect.top() + i) : image.pixel(rect.left() + i, rect.top());
        for (int j = 1; j < inner; ++j) {
            const QRgb here =
                rows ? image.pixel(rect.left() + j, rect.top() + i) : image.pixel(rect.left() + i, rect.top() + j);
            if (here != first)
                return false;
        }
    }
    return true;
}

constexpr QRgb kRed = 0xFF0000;  // the colour reference 0x0000FF as the picture holds it
constexpr QRgb kGreen = 0x00FF00;
constexpr QRgb kInk = 0x404040;

// A square picture, red with a green band of a quarter of its width in the middle.
std::string WriteBandPicture(const std::string& path)
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(QColor(kRed));
    for (int y = 0; y < 400; ++y)
        for (int x = 150; x < 250; ++x)
            image.setPixel(x, y, 0xFF000000 | kGreen);
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    return path;
}

TEST_F(ColorSelect, ResultPreviewFillsLikeThePlan)
{
    struct Row {
        int style;
        uint32_t hatch;
        bool colour, background, hatchInk;  // what the right half's inside holds
        const char* what;
    };
    const Row rows[] = {
        {0, kPlColorDiffers, true, false, false, "solid"},
        {1, kPlColorDiffers, false, true, false, "hollow shows no fill"},
        {2, kPlColorDiffers, true, true, false, "hatch lines alone without a hatch colour"},
        {2, 0x000000, true, false, true, "hatch colour over the colour"},
        {7, 0x000000, true, false, true, "diagonal cross"},
    };
    for (const Row& row : rows) {
        CPlColorDialogParams params = Plain(0x0000FF);
        params.HatchColor = row.hatch;
        Show(params);
        form->CbStyle->setCurrentIndex(row.style);
        const QImage& image = form->ImgResult->Control().Image();
        const int w = image.width(), h = image.height();
        const QSet<QRgb> inside = ColoursIn(image, QRect(w / 2 + 2, 6, w / 2 - 8, h - 12));
        const QRgb base = form->palette().color(QPalette::Base).rgb() & 0xFFFFFF;
        EXPECT_EQ(inside.contains(kRed), row.colour) << row.what;
        EXPECT_EQ(inside.contains(base), row.background) << row.what;
        EXPECT_EQ(inside.contains(0x000000), row.hatchInk) << row.what;
        if (row.style == 2) {
            EXPECT_TRUE(Uniform(image, QRect(w / 2 + 2, 6, w / 2 - 8, h - 12), true)) << "horizontal lines";
        }
        // The left half keeps the style the dialog was filled with: solid.
        EXPECT_EQ(ColoursIn(image, QRect(6, 6, w / 2 - 10, h - 12)), QSet<QRgb>{kRed}) << row.what;
    }
}

TEST_F(ColorSelect, StyleListDrawsTheStylesNotTheirNumbers)
{
    const auto draw = [this](int index) {
        QImage image(80, 30, QImage::Format_RGB32);
        QPainter painter(&image);
        form->CbStyleDrawItem(painter, image.rect(), index, false);
        return image;
    };
    const QRgb base = form->palette().color(QPalette::Base).rgb() & 0xFFFFFF;
    const QRect inside(6, 6, 68, 18);
    EXPECT_EQ(ColoursIn(draw(-1), QRect(0, 0, 80, 30)), QSet<QRgb>{base});
    // The eight fill patterns.
    EXPECT_EQ(ColoursIn(draw(0), inside), QSet<QRgb>{kInk});
    EXPECT_EQ(ColoursIn(draw(1), inside), QSet<QRgb>{base});
    EXPECT_TRUE(ColoursIn(draw(1), QRect(0, 0, 80, 30)).contains(kInk)) << "the outline";
    const QImage horizontal = draw(2), vertical = draw(3), diagonal = draw(4);
    EXPECT_TRUE(Uniform(horizontal, inside, true) && !Uniform(horizontal, inside, false));
    EXPECT_TRUE(Uniform(vertical, inside, false) && !Uniform(vertical, inside, true));
    EXPECT_FALSE(Uniform(diagonal, inside, true) || Uniform(diagonal, inside, false));
    for (int index = 2; index <= 7; ++index)
        EXPECT_GT(ColoursIn(draw(index), inside).size(), 1) << index;

    // The three line styles: a line through the middle, broken for dots and dash-dot.
    CPlColorDialogParams params = Plain(0);
    params.EightStyles = 0;
    Show(params);
    ASSERT_EQ(form->CbStyle->count(), 3);
    const auto middleRow = [](const QImage& image) { return ColoursIn(image, QRect(8, 15, 64, 1)); };
    EXPECT_FALSE(middleRow(draw(0)).contains(base));
    EXPECT_TRUE(middleRow(draw(1)).contains(base) && middleRow(draw(1)).size() > 1);
    EXPECT_TRUE(middleRow(draw(2)).contains(base) && middleRow(draw(2)).size() > 1);
    EXPECT_NE(middleRow(draw(1)), middleRow(draw(0)));
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(ColoursIn(draw(index), QRect(4, 4, 72, 6)), QSet<QRgb>{base}) << "above the line " << index;
}

TEST_F(ColorSelect, RealSizeSamplesShowOneOrTwoMetres)
{
    const std::string picture = WriteBandPicture(root.Path() + "/band.png");
    struct Row {
        int unit;
        double tileWidth;
        int flags;
        bool onlyBand;
        const char* what;
    };
    // The band is a quarter of the picture: a sample 400 cm wide shows just it in a
    // cell (1 m), 800 cm in the texture box (2 m).
    const Row cells[] = {
        {kPlUnitCm, 400.0, kPlTextureOptionPhysicalSize, true, "400 cm"},
        {kPlUnitM, 4.0, kPlTextureOptionPhysicalSize, true, "4 m"},
        {kPlUnitCm, 100.0, kPlTextureOptionPhysicalSize, false, "one metre is not cut"},
        {kPlUnitCm, 400.0, 0, false, "not a real-size sample"},
    };
    for (const Row& row : cells) {
        form->UnitIndex = row.unit;
        CPlMatTableItem item;
        item.appearance.texture = Wide(picture);
        item.appearance.textureOptions = row.flags;
        item.appearance.tileWidth = row.tileWidth;
        form->Favorites.items = {item};
        form->PaintSwatchGrid(form->ImgFavorite);
        const QSet<QRgb> cell = ColoursIn(form->ImgFavorite->Control().Image(), QRect(2, 2, 17, 17));
        EXPECT_EQ(cell == QSet<QRgb>{kGreen}, row.onlyBand) << row.what;
        EXPECT_TRUE(cell.contains(kGreen)) << row.what;
    }
    const Row boxes[] = {
        {kPlUnitCm, 800.0, kPlTextureOptionPhysicalSize, true, "800 cm"},
        {kPlUnitCm, 200.0, kPlTextureOptionPhysicalSize, false, "two metres are not cut"},
        {kPlUnitCm, 800.0, 0, false, "not a real-size sample"},
    };
    for (const Row& row : boxes) {
        CPlAppearance appearance;
        appearance.texture = Wide(picture);
        appearance.textureOptions = row.flags;
        appearance.tileWidth = row.tileWidth;
        appearance.tileHeight = row.tileWidth;
        form->UnitIndex = row.unit;
        appearance.tiles = 1;
        Show(Surface(appearance));
        ASSERT_TRUE(form->PictureShown) << row.what;
        const QImage& box = form->ImgTexture->Control().Image();
        const QSet<QRgb> shown = ColoursIn(box, QRect(4, 4, box.width() - 8, box.height() - 8));
        EXPECT_EQ(shown == QSet<QRgb>{kGreen}, row.onlyBand) << row.what;
    }
}

TEST_F(ColorSelect, ColourableTexturesCarryTheirMark)
{
    const std::string picture = WriteBandPicture(root.Path() + "/band.png");
    const QImage& icon = ColourableTextureIcon();
    // A paint spot of the mark, fully covered.
    ASSERT_EQ(qAlpha(icon.pixel(4, 4)), 255);
    const QRgb mark = icon.pixel(4, 4) & 0xFFFFFF;
    for (const int flags : {0, kPlTextureOptionTint, kPlTextureOptionBlend}) {
        CPlAppearance appearance;
        appearance.texture = Wide(picture);
        appearance.textureOptions = flags;
        Show(Surface(appearance));
        ASSERT_TRUE(form->PictureShown) << flags;
        // The picture fits 104 pixels high, right-aligned; its frame ends 2 pixels out.
        const QImage& box = form->ImgTexture->Control().Image();
        const int right = box.width() - 2 + 2, bottom = 2 + 104 + 2;
        const QRgb at = box.pixel(right - 12 + 4, bottom - 12 + 4) & 0xFFFFFF;
        EXPECT_EQ(at == mark, flags != 0) << flags;
    }
}

}  // namespace

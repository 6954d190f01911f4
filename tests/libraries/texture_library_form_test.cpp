#include "libraries/texture_library_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/length_units.h"
#include "drawing/pic_repos.h"
#include "foundation/file_refs.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "libraries/texture_library.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string SourceData()
{
    return std::string(MIRVALE_TEST_DATA_DIR) + "/../../data/";
}

// The shipped English file as the current language of a localisation of its own.
bool LoadEnglish(CPlLocalize& texts)
{
    if (!texts.Init(Wide(SourceData() + "Language")))
        return false;
    for (unsigned i = 0; i < texts.Catalogue().size(); ++i) {
        if (texts.Catalogue()[i].Path.ExtractFileName().EqualsNoCase(u"mva_en.lng")) {
            texts.SetLanguage(i);
            return true;
        }
    }
    return false;
}

TEST(TextureGrid, CellSizesAtTheDesignedBox)
{
    struct Row {
        int items;
        int captionHeight;
        int columns;
        int cellWidth;
        int cellHeight;
        bool scrolling;
        int imageHeight;
    };
    for (const Row& row : std::vector<Row>{{1, 15, 1, 148, 163, false, 233},
                                           {2, 15, 2, 148, 163, false, 233},
                                           {3, 15, 3, 148, 163, false, 233},
                                           {4, 15, 4, 143, 158, false, 233},
                                           {5, 15, 4, 139, 154, true, 2 * 154 + 4},
                                           {20, 15, 4, 139, 154, true, 774},
                                           {20, 0, 4, 139, 139, true, 5 * 139 + 4}}) {
        CPlTextureGridLayout grid;
        grid.Compute(row.items, 577, 233, row.captionHeight, 148, 128, 17);
        EXPECT_EQ(grid.columns, row.columns) << row.items;
        EXPECT_EQ(grid.cellWidth, row.cellWidth) << row.items;
        EXPECT_EQ(grid.cellHeight, row.cellHeight) << row.items;
        EXPECT_EQ(grid.scrolling, row.scrolling) << row.items;
        EXPECT_EQ(grid.imageHeight, row.imageHeight) << row.items;
    }
}

TEST(TextureGrid, TheGapBetweenCellsIsSplitBetweenItsNeighbours)
{
    CPlTextureGridLayout grid;
    grid.Compute(3, 577, 233, 15, 148, 128, 17);
    const CPlIntRect first = grid.GetCellRect(0);
    const CPlIntRect second = grid.GetCellRect(1);
    ASSERT_EQ(second.left - first.right, 4);
    int index = -1;
    for (int x = first.right; x < first.right + 2; ++x) {
        ASSERT_TRUE(grid.HitTestCell(x, 50, index));
        EXPECT_EQ(index, 0) << x;
    }
    for (int x = first.right + 2; x < second.left; ++x) {
        ASSERT_TRUE(grid.HitTestCell(x, 50, index));
        EXPECT_EQ(index, 1) << x;
    }
    EXPECT_TRUE(grid.HitTestCell(0, 0, index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(grid.HitTestCell(50, 200, index));
    EXPECT_FALSE(grid.HitTestCell(3 * 148 + 3, 50, index));
}

TEST(TextureGrid, DroppingMovesTheItemInFrontOfTheGap)
{
    struct Row {
        int from;
        int gap;
        std::vector<int> order;
        int landed;
    };
    for (const Row& row : std::vector<Row>{{0, 4, {1, 2, 3, 0, 4}, 3},
                                           {4, 1, {0, 4, 1, 2, 3}, 1},
                                           {2, 2, {0, 1, 2, 3, 4}, 2},
                                           {2, 3, {0, 1, 2, 3, 4}, 2},
                                           {1, 5, {0, 2, 3, 4, 1}, 4}}) {
        std::vector<int> items{0, 1, 2, 3, 4};
        EXPECT_EQ(MoveItemToGap(items, row.from, row.gap), row.landed);
        EXPECT_EQ(items, row.order);
    }
    EXPECT_FALSE(IsDragDistance(3, -2));
    EXPECT_TRUE(IsDragDistance(-3, 3));
}

TEST(TextureLibraryTexts, EveryTextIsInTheEnglishLanguageFile)
{
    CPlLocalize texts;
    ASSERT_TRUE(LoadEnglish(texts));
    CPlStringW found;
    for (const SPlDialogText& entry : TFormTextureLibrary::TextTable())
        EXPECT_TRUE(texts.LookupText(texts.FindSection(entry.section), entry.item, found))
            << entry.section << " " << entry.item;
    EXPECT_TRUE(texts.LookupText(texts.FindSection("Messages"), kPlProjectImagesLocIdx, found));
    EXPECT_EQ(found, u"Images in the Project");
    for (int item : {1, 2})
        EXPECT_TRUE(texts.LookupText(texts.FindSection("RenameDlg"), item, found)) << item;
}

class TextureWindowTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        helper.documents = root / "docs/Mirvale/";
        ResetDataFolderCache();
        SetProgramFolder(Wide(root / "prog/"));
        fs::create_directories(root / "prog");
        SetTextureLibraryProject(&core->m_project);
        Library().Build();
        CPlOptions::GetInstance()->TextureLibOptions.clear();
        picture = WritePicture("wood.png");
        form = std::make_unique<TFormTextureLibrary>(*core);
        form->askName = [this](const CPlStringW& caption, CPlStringW& text) {
            askedCaptions.push_back(Narrow(caption));
            if (names.empty())
                return false;
            text = Wide(names.front());
            names.pop_front();
            return true;
        };
    }
    void TearDown() override
    {
        form.reset();
        Library().Clear();
        SetTextureLibraryProject(nullptr);
        CoreTest::TearDown();
    }
    static CPlTextureLibrary& Library() { return *GetTextureLibrary(); }
    // A page of n textures, captioned, with a motto so that the logo panel shows.
    CPlTextureLibPage& AddPage(const char16_t* name, bool readOnly, int n)
    {
        CPlTextureLibPage page(readOnly);
        page.Name = name;
        page.Motto = u"Motto";
        for (int k = 0; k < n; ++k) {
            CPlTextureLibItem item;
            item.Name = u"T" + CPlStringW(k);
            item.Appearance.texture = Wide(picture);
            item.Appearance.textureKey = u"K" + CPlStringW(k);
            page.Items.push_back(item);
        }
        Library().Pages.push_back(page);
        return Library().Pages.back();
    }
    void Open(const CPlStringW& file = CPlStringW(), int flags = 0, double width = 0, const CPlStringW& key = {})
    {
        form->SetCurrentTexture(file, flags, width, key);
        form->FormShow();
    }
    // The middle of item k's cell.
    QPoint Cell(int k) const
    {
        const CPlIntRect r = form->GetCellRect(k);
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Press(int k, int button = 1)
    {
        const QPoint p = Cell(k);
        form->ImgThumbsMouseDown(button, p.x(), p.y());
    }
    int CurrentPageIndex() const
    {
        int sub = 0;
        return form->GetSelectedPageKey(sub);
    }

    std::unique_ptr<TFormTextureLibrary> form;
    std::string picture;
    std::deque<std::string> names;
    std::vector<std::string> askedCaptions;
};

TEST_F(TextureWindowTest, GridAtTheDesignedSize)
{
    for (int n : {3, 4, 20}) {
        AddPage(u"P", true, n);
    }
    Open();
    struct Row {
        int page;
        int cellWidth;
        int cellHeight;
        int imageHeight;
    };
    for (const Row& row : std::vector<Row>{{1, 148, 163, 233}, {2, 143, 158, 233}, {3, 139, 154, 774}}) {
        ASSERT_TRUE(form->SelectPage(row.page, 0));
        form->CbCategoryChange();
        EXPECT_EQ(form->ScrollBoxThumbs->width(), 577);
        EXPECT_EQ(form->ScrollBoxThumbs->height(), 233);
        EXPECT_EQ(form->m_grid.cellWidth, row.cellWidth) << row.page;
        EXPECT_EQ(form->m_grid.cellHeight, row.cellHeight) << row.page;
        EXPECT_EQ(form->GridImage().height(), row.imageHeight) << row.page;
    }
    // The painted grid shows the texture (grey, never enlarged) amid the picture area.
    constexpr int kCaptionHalf = 7;
    const QPoint inside = Cell(0);
    EXPECT_EQ(form->GridImage().pixelColor(inside.x(), inside.y() - kCaptionHalf), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(form->GridImage().pixelColor(1, 1), QColor(0xFA, 0xF3, 0xEE));
}

TEST_F(TextureWindowTest, OpensOnTheProjectImagesOrOnTheRememberedPage)
{
    AddPage(u"A", true, 2);
    AddPage(u"B", true, 2);
    // A size that the test's screen holds.
    CPlOptions::GetInstance()->TextureLibOptions = "4|20|792|500|2|";
    form = std::make_unique<TFormTextureLibrary>(*core);
    EXPECT_EQ(form->lastPageIndex, 2);
    EXPECT_EQ(form->width(), 792);
    Open();
    EXPECT_EQ(CurrentPageIndex(), 2);

    core->m_project.CreateTempFolder();
    const std::string temp = Narrow(core->m_project.GetTempFolder());
    fs::copy_file(picture, temp + "/plan.png");
    Open();
    EXPECT_EQ(CurrentPageIndex(), 0);
    EXPECT_EQ(Library().Pages[0].Items.size(), 1u);

    ASSERT_TRUE(form->SelectPage(1, 0));
    form->setGeometry(30, 40, 800, 470);
    form->FormClose();
    EXPECT_EQ(CPlOptions::GetInstance()->TextureLibOptions, "30|40|800|470|1|");
}

TEST_F(TextureWindowTest, ChoosingATiledItemGivesItsWidthInTheProjectUnit)
{
    CPlTextureLibPage& page = AddPage(u"Floors", true, 2);
    page.Items[1].TileWidthCm = 30.48;
    page.Items[1].Appearance.textureOptions = 5;
    page.Items[1].Link = u"?id";
    core->m_project.UnitName = "ft";
    core->m_project.UnitIndex = kPlUnitFt;
    Open(u"", 0, 0, u"K1");
    EXPECT_TRUE(form->currentLink == u"?id");
    ASSERT_TRUE(form->SelectPage(1, 0));
    form->CbCategoryChange();
    Press(1);
    CPlStringW file;
    CPlStringW key;
    double width = 0;
    int flags = 0;
    form->GetCurrentTexture(file, width, flags, key);
    EXPECT_EQ(Narrow(file), picture);
    EXPECT_DOUBLE_EQ(width, 1);
    EXPECT_EQ(flags, 5);
    EXPECT_EQ(Narrow(key), "K1");
    EXPECT_DOUBLE_EQ(form->tileWidthCm, 30.48);

    // A file loaded outside editing mode is no library texture: key and link go.
    form->choosePictures = [this](const CPlStringW&, bool) { return std::vector<CPlStringW>{Wide(picture)}; };
    form->BtnLoadFromFileClick();
    form->GetCurrentTexture(file, width, flags, key);
    EXPECT_TRUE(key.IsEmpty());
    EXPECT_EQ(flags, 0);
    EXPECT_TRUE(form->currentLink.IsEmpty());
}

TEST_F(TextureWindowTest, EditingItemsOfAUserPage)
{
    AddPage(u"Shipped", true, 1);
    AddPage(u"Mine", false, 5);
    core->m_project.UnitName = "\"";
    core->m_project.UnitIndex = kPlUnitInch;
    Open();
    form->BtnEditClick();
    ASSERT_TRUE(form->editMode);
    EXPECT_EQ(form->BtnEdit->text(), form->FinishText());
    EXPECT_EQ(CurrentPageIndex(), 2);
    CPlTextureLibPage& page = Library().Pages[2];

    // Dragging starts only beyond 5 px.
    Press(0);
    const QPoint start = Cell(0);
    form->ImgThumbsMouseMove(start.x() + 3, start.y() + 2, true);
    EXPECT_EQ(form->dragState, 1);
    form->ImgThumbsMouseMove(start.x() + 3, start.y() + 3, true);
    EXPECT_EQ(form->dragState, 2);
    const CPlIntRect target = form->GetCellRect(3);
    form->ImgThumbsMouseMove(target.right - 5, target.top + 10, true);
    form->ImgThumbsMouseUp(target.right - 5, target.top + 10);
    EXPECT_EQ(Narrow(page.Items[3].Name), "T0");
    EXPECT_EQ(form->selectedIndex, 3);
    EXPECT_EQ(form->dragState, 0);

    page.Items[3].Appearance.textureOptions = 3;
    form->UpdateItemFields();
    EXPECT_TRUE(form->ChkTiles->isChecked());
    form->ChkTiles->click();
    EXPECT_EQ(page.Items[3].Appearance.textureOptions, 2);
    form->EdTileWidth->setText(QStringLiteral("60"));
    EXPECT_DOUBLE_EQ(page.Items[3].TileWidthCm, 152.4);
    EXPECT_DOUBLE_EQ(page.Items[3].GetTileSizeInUnit(kPlUnitInch), 60);
    form->EdCaption->setText(QStringLiteral("Walnut"));
    EXPECT_EQ(Narrow(page.Items[3].Name), "Walnut");

    // "Finish" writes the user pages alone.
    form->BtnEditClick();
    EXPECT_FALSE(form->editMode);
    const std::string written = ReadBytes(root / "docs/Mirvale/UserTextures.mvtl");
    EXPECT_NE(written.find("Name=Mine"), std::string::npos);
    EXPECT_NE(written.find("Walnut|"), std::string::npos);
    EXPECT_EQ(written.find("Name=Shipped"), std::string::npos);
}

TEST_F(TextureWindowTest, ReadOnlyPagesTakeNoEdits)
{
    AddPage(u"Shipped", true, 2);
    Open();
    ASSERT_TRUE(form->SelectPage(1, 0));
    form->CbCategoryChange();
    Press(0, 2);
    EXPECT_FALSE(form->ItemMenuAllowed());
    // Editing without a user page asks for a new one; cancelled, none is made.
    form->BtnEditClick();
    EXPECT_EQ(askedCaptions, (std::vector<std::string>{"Add Page"}));
    EXPECT_EQ(Library().PageCount(), 2);
    ASSERT_TRUE(form->SelectPage(1, 0));
    form->BtnPageRemoveClick();
    names = {"Renamed"};
    form->BtnPageRenameClick();
    EXPECT_EQ(Library().PageCount(), 2);
    EXPECT_EQ(Narrow(Library().Pages[1].Name), "Shipped");
    EXPECT_FALSE(names.empty());
    Press(0);
    form->EdCaption->setText(QStringLiteral("x"));
    EXPECT_EQ(Narrow(Library().Pages[1].Items[0].Name), "T0");
}

TEST_F(TextureWindowTest, PageManagement)
{
    AddPage(u"Shipped", true, 1);
    Open();
    names = {"One", "", "Two"};
    form->BtnEditClick();  // no user page yet: the name prompt makes "One"
    ASSERT_EQ(Library().PageCount(), 3);
    EXPECT_EQ(Narrow(Library().Pages[2].Name), "One");
    EXPECT_EQ(CurrentPageIndex(), 2);
    form->BtnPageAddClick();
    form->BtnPageAddClick();
    ASSERT_EQ(Library().PageCount(), 5);
    EXPECT_TRUE(Library().Pages[3].Name.IsEmpty());
    EXPECT_EQ(CurrentPageIndex(), 4);
    form->BtnPageMoveDownClick();
    EXPECT_EQ(CurrentPageIndex(), 4);
    form->BtnPageMoveUpClick();
    EXPECT_EQ(Narrow(Library().Pages[3].Name), "Two");
    EXPECT_EQ(CurrentPageIndex(), 3);
    ASSERT_TRUE(form->SelectPage(2, 0));
    form->BtnPageMoveUpClick();
    EXPECT_EQ(Narrow(Library().Pages[2].Name), "One");
    ASSERT_TRUE(form->SelectPage(4, 0));
    form->BtnPageRemoveClick();
    EXPECT_EQ(Library().PageCount(), 4);
    EXPECT_EQ(CurrentPageIndex(), 3);
}

TEST_F(TextureWindowTest, UserTexturesFollowTheirItems)
{
    AddPage(u"Shipped", true, 0);
    AddPage(u"Mine", false, 0);
    AddPage(u"Other", false, 0);
    Open();
    ASSERT_TRUE(form->SelectPage(2, 0));
    form->BtnEditClick();
    form->choosePictures = [this](const CPlStringW&, bool several) {
        EXPECT_TRUE(several);
        return std::vector<CPlStringW>{Wide(picture), Wide(picture)};
    };
    form->BtnLoadFromFileClick();
    CPlTextureLibPage& mine = Library().Pages[2];
    ASSERT_EQ(mine.Items.size(), 2u);
    EXPECT_EQ(form->selectedIndex, 1);
    EXPECT_EQ(Narrow(mine.Items[0].Name), "wood");
    const std::string userFolder = Narrow(GetUserTextureLibFolder());
    const std::string first = Narrow(mine.Items[0].Appearance.texture);
    const std::string second = Narrow(mine.Items[1].Appearance.texture);
    EXPECT_EQ(first.rfind(userFolder, 0), 0u);
    EXPECT_NE(first, second);

    // Moved to another page, the file stays; removed from the last item using it, it goes.
    form->TransferToPageItem1Click(3);
    ASSERT_EQ(Library().Pages[3].Items.size(), 1u);
    EXPECT_EQ(Narrow(Library().Pages[3].Items[0].Appearance.texture), second);
    EXPECT_TRUE(fs::exists(second));
    form->selectedIndex = 0;
    form->Remove1Click();
    EXPECT_TRUE(mine.Items.empty());
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(picture));
}

TEST_F(TextureWindowTest, PastesWriteBaselineJpegFiles)
{
    AddPage(u"Mine", false, 0);
    Open();
    QImage clip(40, 30, QImage::Format_RGB32);
    clip.fill(QColor(200, 30, 30));
    QApplication::clipboard()->setImage(clip);
    form->TimerCheckClipboardTimer();
    EXPECT_TRUE(form->BtnPaste->isEnabled());
    form->BtnEditClick();
    form->BtnPasteClick();
    form->BtnPasteClick();
    CPlTextureLibPage& mine = Library().Pages[1];
    ASSERT_EQ(mine.Items.size(), 2u);
    EXPECT_EQ(Narrow(mine.Items[0].Name), "pasted");
    EXPECT_EQ(Narrow(mine.Items[1].Name).rfind("pasted_", 0), 0u);
    const std::string local = Narrow(GetLocalDataFolder());
    const std::string pasted = ReadBytes(local + "pasted.jpg");
    ASSERT_GT(pasted.size(), 4u);
    EXPECT_EQ(pasted.substr(0, 2), "\xFF\xD8");
    // Baseline (SOF0) with three colour components.
    const size_t sof = pasted.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    EXPECT_EQ(static_cast<unsigned char>(pasted[sof + 9]), 3);
    EXPECT_EQ(pasted.find("\xFF\xC2"), std::string::npos);
    QImage read(QString::fromStdString(local + "pasted.jpg"));
    EXPECT_EQ(read.size(), QSize(40, 30));

    // Outside editing mode the paste becomes the current texture in the project's folder.
    form->BtnEditClick();
    form->BtnPasteClick();
    CPlStringW file;
    CPlStringW key;
    double width = 0;
    int flags = 0;
    form->GetCurrentTexture(file, width, flags, key);
    EXPECT_EQ(Narrow(file.ExtractFileName()), "pasted.jpg");
    EXPECT_TRUE(IsPathInsideFolder(file, core->m_project.GetTempFolder()));

    QApplication::clipboard()->clear();
    form->TimerCheckClipboardTimer();
    EXPECT_FALSE(form->BtnPaste->isEnabled());
}

TEST_F(TextureWindowTest, SaveAsImageCopiesTheFileByteForByte)
{
    Open(Wide(picture));
    CPlStringW filter;
    const std::string target = root / "saved.png";
    form->chooseSaveFile = [&](const CPlStringW&, const CPlStringW& name, const CPlStringW& offered) {
        filter = offered;
        EXPECT_EQ(Narrow(name), "wood.png");
        return Wide(target);
    };
    form->BtnTextureSaveClick();
    EXPECT_EQ(Narrow(filter), ".png|*.png");
    EXPECT_EQ(ReadBytes(target), ReadBytes(picture));
}

TEST_F(TextureWindowTest, ClosingInEditingModeSavesTheUserPages)
{
    AddPage(u"Mine", false, 1);
    Open();
    form->BtnEditClick();
    form->done(QDialog::Rejected);
    EXPECT_FALSE(form->editMode);
    EXPECT_TRUE(fs::exists(root / "docs/Mirvale/UserTextures.mvtl"));
}

TEST_F(TextureWindowTest, EveryShippedTextureLoads)
{
    SetProgramFolder(Wide(SourceData()));
    SetBuiltInTexturesFolder(Wide(SourceData() + "textures"));
    CPlLocalize texts;
    ASSERT_TRUE(LoadEnglish(texts));
    CPlTextureLibrary shipped;
    shipped.Load(GetProgramFolder() + u"Textures.mvtl", true);
    shipped.FormPageTree();
    ASSERT_NE(shipped.FindPageByName(u"Decorations"), nullptr);
    int count = 0;
    std::function<void(const CPlTextureLibPage&)> check = [&](const CPlTextureLibPage& page) {
        CPlStringW text;
        if (page.LocIdx != 0) {
            EXPECT_TRUE(texts.LookupText(texts.FindSection("Messages"), page.LocIdx, text)) << page.LocIdx;
        }
        for (const CPlTextureLibItem& item : page.Items) {
            CPlPicBuf* loaded = LoadPicture(item.Appearance.texture.CStr(), false, false);
            EXPECT_NE(loaded, nullptr) << Narrow(item.Appearance.texture);
            if (loaded != nullptr)
                loaded->Release();
            ++count;
        }
        for (const CPlTextureLibPage& sub : page.SubPages)
            check(sub);
    };
    for (const CPlTextureLibPage& page : shipped.Pages)
        check(page);
    EXPECT_GT(count, 5);
}

}  // namespace

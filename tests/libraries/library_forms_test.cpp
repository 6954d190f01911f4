#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>
#include <deque>
#include <filesystem>

#include "core/application_core.h"
#include "project/floor.h"
#include "foundation/localize.h"
#include "libraries/import_listing_form.h"
#include "libraries/library_files_form.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

// File choosers answered from a script, in order.
std::function<CPlStringW(bool)> Scripted(std::deque<std::string>& answers)
{
    return [&answers](bool) {
        const std::string next = answers.empty() ? std::string() : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return Wide(next);
    };
}

class LibraryFilesFormTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        std::filesystem::create_directories(root / "prog");
        std::filesystem::create_directories(root / "docs");
        helper.documents = root / "docs/";
        ResetDataFolderCache();
        core->m_programFolder = Wide(root / "prog/");
        form = std::make_unique<TFormLibraryFiles>(*core);
        form->chooseFile = Scripted(answers);
        CPlOptions::GetInstance()->LibAddLibs = {u"/shared/z.mvl", u"/shared/a.mvl"};
    }
    void TearDown() override
    {
        form.reset();
        CoreTest::TearDown();
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < form->LsFiles->count(); ++i)
            out.push_back(form->LsFiles->item(i)->text().toStdString());
        return out;
    }

    std::deque<std::string> answers;
    std::unique_ptr<TFormLibraryFiles> form;
};

TEST_F(LibraryFilesFormTest, ProgramFolderFilesAndDuplicatesAreRefused)
{
    form->show();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"/shared/z.mvl", "/shared/a.mvl"}));
    std::string upper = root / "prog/Extra.mvl";
    answers = {upper, "\\shared\\A.MVL"};
    form->BtnAddClick();
    form->BtnAddClick();
    ASSERT_EQ(helper.boxes.size(), 2u);
    EXPECT_EQ(helper.boxes[0].text, "This library is loaded automatically.");
    EXPECT_EQ(helper.boxes[0].caption, "Error");
    EXPECT_EQ(helper.boxes[0].flags, kPlMsgIconError);
    EXPECT_EQ(helper.boxes[1].text, "The file is already in the list.");
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(LibraryFilesFormTest, AddedEntryIsSelectedAndOkWritesTheListInItsOrder)
{
    form->show();
    answers = {"/shared/b.mvl"};
    form->BtnAddClick();
    EXPECT_EQ(form->LsFiles->currentRow(), 2);
    form->BtnMoveUpClick();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"/shared/z.mvl", "/shared/b.mvl", "/shared/a.mvl"}));
    EXPECT_EQ(form->LsFiles->currentRow(), 1);
    form->BtnOKClick();
    EXPECT_EQ(CPlOptions::GetInstance()->LibAddLibs,
              (std::vector<CPlStringW>{u"/shared/z.mvl", u"/shared/b.mvl", u"/shared/a.mvl"}));

    form->hide();
    form->show();
    EXPECT_FALSE(form->IsModified());
    form->LsFiles->setCurrentRow(2);
    form->BtnRemoveClick();
    EXPECT_EQ(form->LsFiles->currentRow(), 1);  // the new last entry
    form->LsFiles->setCurrentRow(0);
    form->BtnRemoveClick();
    EXPECT_EQ(form->LsFiles->currentRow(), 0);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"/shared/b.mvl"}));
    // Cancel: the settings keep what OK wrote before.
    EXPECT_EQ(CPlOptions::GetInstance()->LibAddLibs.size(), 3u);
}

TEST_F(LibraryFilesFormTest, UserLibraryCopyFailureIsReported)
{
    root.Write("docs/UserLib.mvl", "[LibSetup]\r\n");
    core->LoadObjectLibrary();
    form->show();
    answers = {root / "copy.mvl", root / "no/such/copy.mvl"};
    form->BtnSaveUserLibClick();
    EXPECT_TRUE(std::filesystem::exists(root / "copy.mvl"));
    EXPECT_TRUE(helper.boxes.empty());
    form->BtnSaveUserLibClick();
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].text, "Cannot open file.");
}

class ImportListingFormTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        form = std::make_unique<TFormImportListing>(*core);
        form->chooseFile = [this] { return Wide(chosen); };
    }
    void TearDown() override
    {
        form.reset();
        CoreTest::TearDown();
    }
    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < form->LsImport->topLevelItemCount(); ++i)
            out.push_back(form->LsImport->topLevelItem(i)->text(column).toStdString());
        return out;
    }

    std::string chosen;
    std::unique_ptr<TFormImportListing> form;
};

TEST_F(ImportListingFormTest, PreviewShowsTheSampleFieldsAndKeepsTheirAttributes)
{
    core->m_project.SetUnit(kPlUnitM);
    form->show();
    EXPECT_EQ(form->CbUnit->currentIndex(), kPlUnitM);
    EXPECT_EQ(form->CbMapping->count(), kPlListAttributeCount);
    EXPECT_EQ(form->CbMapping->itemText(1).toStdString(), "Type / Caption");
    EXPECT_EQ(form->CbMapping->itemText(10).toStdString(), "Position (X,Y,Z)");
    chosen = root.Write("list.csv", "A;B;C\r\n1;2;3\r\n");
    form->BtnOpenSourceClick();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1.", "2.", "3."}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>(3, "- ignore -")));

    form->LsImport->setCurrentItem(form->LsImport->topLevelItem(1));
    form->CbMapping->setCurrentIndex(kPlListWidth);
    form->ChkHeading->click();
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Column(2)[1], "Width");
    form->LsImport->setCurrentItem(form->LsImport->topLevelItem(0));
    EXPECT_EQ(form->CbMapping->currentIndex(), 0);
    form->LsImport->setCurrentItem(form->LsImport->topLevelItem(1));
    EXPECT_EQ(form->CbMapping->currentIndex(), kPlListWidth);

    form->EdSeparators->setText(QStringLiteral(","));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1;2;3"}));

    // A second showing starts empty but keeps the separator and the heading option.
    form->hide();
    form->show();
    EXPECT_EQ(form->LsImport->topLevelItemCount(), 0);
    EXPECT_TRUE(form->EdSource->text().isEmpty());
    EXPECT_EQ(form->EdSeparators->text().toStdString(), ",");
    EXPECT_TRUE(form->ChkHeading->isChecked());
}

TEST_F(ImportListingFormTest, ProjectImportIsOneUndoStepAndLibraryImportSavesTheUserLibrary)
{
    std::filesystem::create_directories(root / "docs");
    helper.documents = root / "docs/";
    ResetDataFolderCache();
    core->m_programFolder = Wide(root / "prog/");
    core->LoadObjectLibrary();
    form->show();
    chosen = root.Write("list.csv", "Sofa;200\r\nChair;40\r\n");
    form->BtnOpenSourceClick();
    form->LsImport->setCurrentItem(form->LsImport->topLevelItem(0));
    form->CbMapping->setCurrentIndex(kPlListCaption);
    form->LsImport->setCurrentItem(form->LsImport->topLevelItem(1));
    form->CbMapping->setCurrentIndex(kPlListWidth);
    const size_t before = Floor().Parts.size();
    const int snapshots = Snapshots();
    ASSERT_TRUE(ApplyListingImport(*form, *core));
    EXPECT_EQ(Floor().Parts.size(), before + 2);
    EXPECT_EQ(Snapshots(), snapshots + 1);
    core->Undo();
    EXPECT_EQ(core->CurrentFloor().Parts.size(), before);

    form->OutputLibrary->setChecked(true);
    ASSERT_TRUE(ApplyListingImport(*form, *core));
    CPlUserLibrary reread;
    reread.LibraryFolder = Wide(root / "docs/");
    reread.ReloadUserLibrary();
    ASSERT_EQ(reread.GetPartCount(), 2);
    EXPECT_EQ(reread.Parts[0].Caption, u"Sofa");
    EXPECT_DOUBLE_EQ(reread.Parts[1].Width, 40);
}

TEST(ShippedLanguageTest, EnglishLanguageFileHoldsEveryDialogTextAsItsDefault)
{
    CPlLocalize texts;
    ASSERT_TRUE(texts.Init(GetProgramFolder() + u"Language"));
    unsigned english = 0;
    for (; english < texts.Catalogue().size(); ++english) {
        if (texts.Catalogue()[english].Path.ExtractFileName().EqualsNoCase(u"mva_en.lng"))
            break;
    }
    ASSERT_LT(english, texts.Catalogue().size());
    texts.SetLanguage(english);
    ASSERT_EQ(texts.GetLanguageFileName(), u"mva_en.lng");
    EXPECT_EQ(texts.Catalogue()[english].LanguageName, u"English");
    // The import listing's entries lose every colon, which the object dialog's labels have.
    // The main menu's items are the menu's captions (tests/app/window_texts_test.cpp
    // compares those), which the dialogs take without their "&" marks.
    const struct {
        const std::vector<SPlDialogText>* table;
        bool withoutColons;
    } tables[] = {{&TFormLibraryFiles::TextTable(), false}, {&TFormImportListing::TextTable(), true}};
    for (const auto& [table, withoutColons] : tables) {
        for (const SPlDialogText& entry : *table) {
            if (std::string(entry.section) == "MainMenu")
                continue;
            CPlStringW found;
            EXPECT_TRUE(texts.LookupText(texts.FindSection(entry.section), entry.item, found))
                << entry.section << " " << entry.item;
            CPlStringW own(entry.text);
            if (withoutColons) {
                found = found.ReplaceAll(u":", u"");
                own = own.ReplaceAll(u":", u"");
            }
            EXPECT_EQ(found, own) << entry.section << " " << entry.item;
        }
    }
}

}  // namespace

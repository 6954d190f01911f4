// The user-library browser of the object properties dialog over a core of the test's own:
// listing a page, storing the dialog's object, renaming, page removal and moves, export.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialog_text.h"
#include "dialogs/prop_advanced_form.h"
#include "dialogs/prop_form.h"
#include "dialogs/thumb_select_form.h"
#include "document/length_units.h"
#include "project/project.h"
#include "foundation/format_settings.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

class PropLibrary : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        CPlFormatSettings::SetOverride(CPlFormatSettings{});
        std::filesystem::create_directories(root / "lib");
        CPlUserLibrary& library = core->m_userLibrary;
        library.LibraryFolder = Wide(root / "lib/");
        library.Pages.clear();
        library.Parts.clear();
        library.FirstUserPart = 0;
        picker = std::make_unique<TFormThumbSelect>(core.get());
        advanced = std::make_unique<TFormPropAdvanced>(*picker);
        form = std::make_unique<TFormProp>(*core, *advanced, *picker);
        form->askText = [this](const QString&, QString& text) {
            ++prompts;
            if (typed.empty())
                return false;
            text = QString::fromStdString(typed);
            return true;
        };
    }
    void TearDown() override
    {
        form.reset();
        advanced.reset();
        picker.reset();
        CPlFormatSettings::ClearOverride();
        CoreTest::TearDown();
    }
    void Pages(std::initializer_list<const char16_t*> names)
    {
        for (const char16_t* name : names)
            core->m_userLibrary.Pages.push_back(CPlLibraryPage::FromName(name, false));
    }
    int Object(const char16_t* caption, int page, double width = 60, double depth = 40)
    {
        CPlPart part;
        part.Type = EPlPartType::Rectangle;
        part.Caption = caption;
        part.UserLibID = page;
        part.Width = width;
        part.Height = depth;
        part.Present = true;
        core->m_userLibrary.Parts.push_back(part);
        return core->m_userLibrary.GetPartCount() - 1;
    }
    void Open(int page = 0)
    {
        form->SetMode(kPlPropBrowseLibrary);
        form->LastPage = page;
        form->LoadLibraryFromCore();
    }
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> rows;
        for (int row = 0; row < form->CatList->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = form->CatList->topLevelItem(row);
            rows.push_back((item->text(0) + QStringLiteral(" | ") + item->text(1)).toStdString());
        }
        return rows;
    }
    std::vector<int> PagesOf() const
    {
        std::vector<int> pages;
        for (const CPlPart& part : form->Library.Parts)
            pages.push_back(part.Present ? part.UserLibID : -1);
        return pages;
    }
    std::vector<std::string> PageNames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < form->CbUserLibPage->count(); ++i)
            names.push_back(form->CbUserLibPage->itemText(i).toStdString());
        return names;
    }

    std::unique_ptr<TFormThumbSelect> picker;
    std::unique_ptr<TFormPropAdvanced> advanced;
    std::unique_ptr<TFormProp> form;
    std::string typed;
    int prompts = 0;
};

TEST_F(PropLibrary, ListsThePageSortedWithSizesInTheProjectUnit)
{
    core->m_project.SetUnit(kPlUnitM);
    Pages({u"Mine", u"Other"});
    Object(u"Table", 0, 100, 80);
    Object(u"Elsewhere", 1);
    Object(u"Bench", 0, 100.5, 40);
    Object(u"Gone", 0);
    core->m_userLibrary.Parts.back().Present = false;
    Object(u"", 0, 100, 100);
    Open();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Bench | 1.01 x 0.4", "Object 5 | 1 x 1", "Table | 1 x 0.8"}));
    EXPECT_FALSE(form->BtnPageMoveUp->isEnabledTo(form->GroupBoxCatalogue));
    EXPECT_TRUE(form->BtnPageMoveDown->isEnabledTo(form->GroupBoxCatalogue));
}

TEST_F(PropLibrary, RemovingTheOnlyPageLeavesTheDefaultPage)
{
    Pages({u"Mine"});
    Object(u"Chair", 0);
    Open();
    helper.boxAnswers = {kPlMsgResultYes};
    form->BtnPageRemoveClick();
    EXPECT_EQ(PageNames(), std::vector<std::string>{"User Library"});
    EXPECT_EQ(PagesOf(), std::vector<int>{-1});
    EXPECT_TRUE(form->LibraryChanged);
}

struct SPageRemoval {
    int page;
    std::vector<int> pagesAfter;  // page of each object after the removal, -1 removed
    std::vector<std::string> namesAfter;
};

class PropLibraryPageRemoval : public PropLibrary, public ::testing::WithParamInterface<SPageRemoval> { };

TEST_P(PropLibraryPageRemoval, AnsweredNoMovesTheObjects)
{
    Pages({u"A", u"B", u"C"});
    Object(u"a", 0);
    Object(u"b", 1);
    Object(u"c", 2);
    Open(GetParam().page);
    helper.boxAnswers = {kPlMsgResultNo};
    form->BtnPageRemoveClick();
    EXPECT_EQ(PagesOf(), GetParam().pagesAfter);
    EXPECT_EQ(PageNames(), GetParam().namesAfter);
}

// The middle page's objects go to the page that followed it (now at its index), the
// last page's to the one before.
INSTANTIATE_TEST_SUITE_P(Pages, PropLibraryPageRemoval,
                         ::testing::Values(SPageRemoval{1, {0, 1, 1}, {"A", "C"}},
                                           SPageRemoval{2, {0, 1, 1}, {"A", "B"}},
                                           SPageRemoval{0, {0, 0, 1}, {"B", "C"}}));

TEST_F(PropLibrary, CancelledRemovalChangesNothing)
{
    Pages({u"A", u"B"});
    Object(u"a", 0);
    Open();
    helper.boxAnswers = {kPlMsgResultCancel};
    form->BtnPageRemoveClick();
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(form->LibraryChanged);
}

TEST_F(PropLibrary, MovingAPageTakesItsObjectsAlong)
{
    Pages({u"A", u"B"});
    Object(u"a", 0);
    Object(u"b", 1);
    Open(1);
    form->BtnPageMoveDownClick(false);
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"A", "B"}));
    form->BtnPageMoveDownClick(true);
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(PagesOf(), (std::vector<int>{1, 0}));
    EXPECT_EQ(form->CbUserLibPage->currentIndex(), 0);
}

TEST_F(PropLibrary, SaveWithAnEmptyCaptionAsksForAName)
{
    Pages({u"A"});
    Open();
    form->LoadFromPart(CPlPart(), false);
    form->EdCaption->clear();
    form->BtnSaveClick();
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].text, "Caption (name) of the object cannot be blank!");
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(form->Library.GetPartCount(), 0);
    typed = "Shelf";
    form->BtnSaveClick();
    ASSERT_EQ(form->Library.GetPartCount(), 1);
    EXPECT_EQ(Narrow(form->Library.Parts[0].Caption), "Shelf");
    EXPECT_TRUE(std::filesystem::exists(root / "lib/UserLib.mvl"));
}

TEST_F(PropLibrary, ClashAnsweredYesOverwritesAndMovesToTheCurrentPage)
{
    core->m_project.SetUnit(kPlUnitM);
    Pages({u"A", u"B"});
    Object(u"Chair", 0);
    Object(u"Desk", 1);
    Open(1);
    CPlPart part;
    part.Type = EPlPartType::Rectangle;
    part.Width = 0.5;
    part.Height = 0.5;
    form->LoadFromPart(part, false);
    form->EdCaption->setText(QStringLiteral("chair"));
    helper.boxAnswers = {kPlMsgResultNo};
    form->BtnSaveClick();
    EXPECT_EQ(Narrow(form->Library.Parts[0].Caption), "Chair");
    helper.boxAnswers = {kPlMsgResultYes};
    form->BtnSaveClick();
    ASSERT_EQ(form->Library.GetPartCount(), 2);
    EXPECT_EQ(Narrow(form->Library.Parts[0].Caption), "chair");
    EXPECT_EQ(form->Library.Parts[0].UserLibID, 1);
    // Stored in centimetres.
    EXPECT_DOUBLE_EQ(form->Library.Parts[0].Width, 50.0);
    EXPECT_EQ(Listed().size(), 2u);
}

TEST_F(PropLibrary, RenamingToTheSameNameInOtherLettersChangesNothing)
{
    Pages({u"A"});
    const int chair = Object(u"Chair", 0);
    Object(u"Desk", 0);
    Open();
    form->SelectObjects({chair});
    typed = "CHAIR";
    form->Rename1Click();
    EXPECT_EQ(Narrow(form->Library.Parts[chair].Caption), "Chair");
    EXPECT_FALSE(form->LibraryChanged);
    typed = "desk";
    helper.boxAnswers = {kPlMsgResultYes};
    form->SelectObjects({chair});
    form->Rename1Click();
    EXPECT_EQ(Narrow(form->Library.Parts[chair].Caption), "desk");
    EXPECT_EQ(PagesOf(), (std::vector<int>{0, -1}));
}

TEST_F(PropLibrary, RemovingSelectsTheNextListedObject)
{
    Pages({u"A"});
    Object(u"a", 0);
    const int b = Object(u"b", 0);
    const int c = Object(u"c", 0);
    Open();
    form->SelectObjects({b});
    form->RemoveObject1Click();
    EXPECT_EQ(form->ListedObjects(), (std::vector<int>{0, c}));
    ASSERT_EQ(form->CatList->selectedItems().size(), 1);
    EXPECT_EQ(form->CatList->selectedItems().front()->text(0), QStringLiteral("c"));
}

TEST_F(PropLibrary, ExportNamesStayInTheFolderAndDoNotOverwriteEachOther)
{
    Pages({u"A"});
    const int first = Object(u"../Lamp", 0);
    const int second = Object(u"../Lamp", 0);
    Open();
    const std::string out = root / "out";
    std::filesystem::create_directories(out);
    form->chooseFolder = [&] { return QString::fromStdString(out); };
    form->SelectObjects({first, second});
    form->BtnLibExportClick();
    EXPECT_TRUE(std::filesystem::exists(out + "/.._Lamp.mvo"));
    EXPECT_TRUE(std::filesystem::exists(out + "/.._Lamp (2).mvo"));
    EXPECT_FALSE(std::filesystem::exists(root / "Lamp.mvo"));
    CPlProject project;
    ASSERT_TRUE(project.Load(Wide(out + "/.._Lamp.mvo")));
    ASSERT_EQ(project.GetCurrentFloor()->Parts.size(), 1u);
    EXPECT_DOUBLE_EQ(project.GetCurrentFloor()->Parts[0].PosX, (500 - 60) * 0.5);
}

TEST_F(PropLibrary, FailedExportIsReported)
{
    Pages({u"A"});
    const int lamp = Object(u"Lamp", 0);
    Open();
    form->chooseExportFile = [&](const QString&) { return QString::fromStdString(root / "missing/dir/Lamp.mvo"); };
    form->SelectObjects({lamp});
    form->BtnLibExportClick();
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].caption, "Error");
}

}  // namespace

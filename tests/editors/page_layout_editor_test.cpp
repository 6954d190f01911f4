#include "editors/page_layout_editor.h"

#include "tests/core/core_test_support.h"

namespace mirvale_test {
namespace {

// A4 at 600 dpi, 100 px out of reach on every side: 4960 × 7015 px of paper.
SPlPageMetrics A4Metrics()
{
    return {4760, 6815, 600, 600, 100, 100, 100, 100};
}

class PageLayoutEditor : public CoreTest {
protected:
    void SetUp() override
    {
        InstallPageLayoutEditor();
        CoreTest::SetUp();
        core->m_project.Width = 500;
        core->m_project.Height = 300;
        AddObject(EPlPartType::Rectangle, 10, 10, 50, 50);
        core->m_project.Modified = false;
    }
    void TearDown() override
    {
        CoreTest::TearDown();
        RegisterPageLayoutEditorMaker(nullptr);
    }

    CPlPageLayoutEditor& Editor() { return static_cast<CPlPageLayoutEditor&>(*core->m_pageLayoutEditor); }
    bool Enter(const std::string& file, const SPlPageMetrics& metrics = A4Metrics())
    {
        return core->SetPageLayoutEditorMode(true, false, Wide(file), metrics) == 1;
    }
    const CPlPart* PageArea()
    {
        for (const CPlPart& part : Floor().Parts) {
            if (part.Present && part.Type == EPlPartType::PageArea)
                return &part;
        }
        return nullptr;
    }
};

TEST_F(PageLayoutEditor, NewLayoutIsThePrintersPaperWithAPageArea)
{
    CPlOptions::GetInstance()->DefaultUnit = "cm";
    ASSERT_TRUE(Enter(root / "new.mvp"));
    const CPlProject& layout = core->m_project;
    EXPECT_EQ(layout.UnitIndex, kPlUnitMm);
    EXPECT_DOUBLE_EQ(layout.Width, 209.97);
    EXPECT_DOUBLE_EQ(layout.Height, 296.97);
    for (double space : layout.SpaceAround)
        EXPECT_EQ(space, 0.0);
    EXPECT_NEAR(layout.BaseZoom, 72 / 25.4, 1e-12);
    EXPECT_EQ(Floor().RoomWalls.wallCount, 4);
    const CPlPart* area = PageArea();
    ASSERT_NE(area, nullptr);
    EXPECT_DOUBLE_EQ(area->PosX, 4.23);
    EXPECT_DOUBLE_EQ(area->PosY, 40);
    EXPECT_DOUBLE_EQ(area->Width, layout.Width - 8.46);
    EXPECT_DOUBLE_EQ(area->Height, layout.Height - 80);
    EXPECT_EQ(area->LineColor, 0u);
    EXPECT_EQ(area->AppearFill.color, 0xEFFFFFFFu);
    EXPECT_DOUBLE_EQ(core->m_zoom, 10.0);
    EXPECT_NEAR(Editor().UnitsPerPixel(), 25.4 / 600, 1e-12);
    EXPECT_EQ(Editor().GetName(), u"Page Layout Editor");
    EXPECT_TRUE(Editor().IsCommandAllowed(25));
    EXPECT_FALSE(Editor().IsCommandAllowed(103));
}

TEST_F(PageLayoutEditor, ImperialDefaultUnitsMakeAnInchLayout)
{
    for (const char* unit : {"ft", "\"", "yd"}) {
        CPlOptions::GetInstance()->DefaultUnit = unit;
        ASSERT_TRUE(Enter(root / "new.mvp"));
        EXPECT_EQ(core->m_project.UnitIndex, kPlUnitInch) << unit;
        EXPECT_DOUBLE_EQ(core->m_project.Width, 8.27) << unit;
        core->LeaveSpecialEditor(true);
    }
}

TEST_F(PageLayoutEditor, CtrlEnterSavesAPackageAndTheProjectReturnsUnchanged)
{
    const std::string file = root / "layout.mvp";
    ASSERT_TRUE(Enter(file));
    core->RecordUndo(true);
    AddObject(EPlPartType::Label, 20, 20, 30, 10);
    EXPECT_TRUE(core->m_pageLayoutEditor->OnCommandKey(kPlKeyEnter, kPlCtrlBit));
    EXPECT_FALSE(core->m_pageLayoutEditor->IsActive());
    EXPECT_DOUBLE_EQ(core->m_project.Width, 500);
    EXPECT_EQ(Floor().Parts.size(), 1u);
    EXPECT_FALSE(core->m_project.IsModified());
    EXPECT_NE(ReadBytes(file).rfind("\xEF\xBB\xBF", 0), 0u) << "a package, not plain text";

    // Opened again, the saved layout keeps its objects and its page area.
    ASSERT_TRUE(Enter(file));
    int labels = 0;
    int areas = 0;
    for (const CPlPart& part : Floor().Parts) {
        labels += part.Present && part.Type == EPlPartType::Label;
        areas += part.Present && part.Type == EPlPartType::PageArea;
    }
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(areas, 1);
    // Starting again while active changes nothing.
    core->m_project.Width = 123;
    EXPECT_TRUE(Editor().StartEditing(Wide(root / "other.mvp"), A4Metrics()));
    EXPECT_DOUBLE_EQ(core->m_project.Width, 123);
    EXPECT_EQ(Editor().LayoutFile(), Wide(file));
}

TEST_F(PageLayoutEditor, EscAsksWhenChangedAndNoKeepsTheMode)
{
    const std::string file = root / "layout.mvp";
    ASSERT_TRUE(Enter(file));
    EXPECT_FALSE(core->m_pageLayoutEditor->OnCommandKey(kPlKeyEnter, 0));
    core->RecordUndo(true);
    helper.boxAnswers.push_back(kPlMsgResultNo);
    EXPECT_TRUE(core->m_pageLayoutEditor->OnCommandKey(kPlKeyEsc, 0));
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].text, "Project was modified. Do you really want to lose all changes?");
    EXPECT_TRUE(core->m_pageLayoutEditor->IsActive());

    helper.boxAnswers.push_back(kPlMsgResultYes);
    EXPECT_TRUE(core->m_pageLayoutEditor->OnCommandKey(kPlKeyEsc, 0));
    EXPECT_FALSE(core->m_pageLayoutEditor->IsActive());
    EXPECT_FALSE(std::filesystem::exists(file)) << "discarding writes nothing";
    EXPECT_DOUBLE_EQ(core->m_project.Width, 500);
}

TEST_F(PageLayoutEditor, UndoTellsWhetherThePaperSizeChanged)
{
    ASSERT_TRUE(Enter(root / "layout.mvp"));
    core->RecordUndo(true);
    core->m_project.Width = 297;
    core->RecordUndo(true);
    CPlPart& area = Floor().Parts[static_cast<size_t>(PageArea() - Floor().Parts.data())];
    area.PosX += 5;
    EXPECT_EQ(core->m_pageLayoutEditor->Undo(), 0) << "moving an object";
    EXPECT_EQ(core->m_pageLayoutEditor->Undo(), 1) << "the paper size";
    EXPECT_DOUBLE_EQ(core->m_project.Width, 209.97);
    EXPECT_EQ(core->m_pageLayoutEditor->Redo(), 1);
    EXPECT_DOUBLE_EQ(core->m_project.Width, 297);
}

TEST_F(PageLayoutEditor, FailedSaveIsReportedAndTheModeStays)
{
    ASSERT_TRUE(Enter(root / "missing-folder/layout.mvp"));
    EXPECT_EQ(core->LeaveSpecialEditor(false), 0);
    EXPECT_TRUE(core->m_pageLayoutEditor->IsActive());
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_NE(helper.boxes[0].text.find("missing-folder/layout.mvp"), std::string::npos);
    // Discarding still brings the project back.
    core->LeaveSpecialEditor(true);
    EXPECT_FALSE(core->m_pageLayoutEditor->IsActive());
    EXPECT_DOUBLE_EQ(core->m_project.Width, 500);
}

}  // namespace
}  // namespace mirvale_test

// Copy, cut and paste of objects through the clipboard text.

#include "core/application_core.h"
#include "document/length_units.h"
#include "project/floor.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

class ClipboardTest : public CoreTest {
protected:
    int Present()
    {
        int count = 0;
        for (const CPlPart& part : Floor().Parts)
            count += part.Present ? 1 : 0;
        return count;
    }
    // A complex object of three members at (0, 0), 300 wide, on the current floor.
    int AddGroupOfThree()
    {
        for (int i = 0; i < 3; ++i)
            AddObject(EPlPartType::Rectangle, 100.0 * i, 0, 100, 50);
        Select({0, 1, 2});
        core->GroupSelection();
        return core->m_currentPart;
    }
};

TEST_F(ClipboardTest, CopyOfAnUntitledCentimetreProjectStartsWithTheRoomSection)
{
    AddObject(EPlPartType::Rectangle, 10, 20, 30, 40);
    Select({0});
    core->m_project.SetUnit(kPlUnitCm);
    const std::string text = Narrow(core->CopySelection());
    EXPECT_EQ(
        text.rfind("[Mirvale Clipboard]\r\n\r\n[Room]\r\nUnit=cm\r\nCurrentFloor=0\r\nProjectFile=\r\n\r\n[Part1]\r\n",
                   0),
        0u)
        << text;
}

TEST_F(ClipboardTest, CopyWithoutACurrentObjectIsEmpty)
{
    AddObject(EPlPartType::Rectangle, 10, 20, 30, 40);
    Floor().Parts[0].Selected = true;
    EXPECT_TRUE(core->CopySelection().IsEmpty());
}

TEST_F(ClipboardTest, AComplexObjectTravelsAsItsMembersAndRegroups)
{
    const int group = AddGroupOfThree();
    ASSERT_GE(group, 0);
    const std::string text = Narrow(core->CopySelection());
    for (const char* section : {"[Part1]", "[Part1.1]", "[Part1.2]", "[Part1.3]"})
        EXPECT_NE(text.find(section), std::string::npos) << section;
    EXPECT_EQ(text.find("[Part2]"), std::string::npos);

    helper.cursor = CPlDPoint(400, 300);
    ASSERT_TRUE(core->PasteText(Wide(text)));
    ASSERT_EQ(Present(), 2);
    const CPlPart& pasted = Floor().Parts[core->m_currentPart];
    EXPECT_EQ(pasted.Type, EPlPartType::Complex);
    EXPECT_EQ(pasted.SubParts.size(), 3u);
    EXPECT_EQ(pasted.GroupID, 2) << "numbered after the floor's complex object";
    EXPECT_TRUE(pasted.Selected);
    // Copied from this floor: centred under the pointer and following it.
    const CPlDRect bounds = Floor().Parts[core->m_currentPart].GetBounds(1.0);
    EXPECT_DOUBLE_EQ((bounds.left + bounds.right) / 2, 400);
    EXPECT_DOUBLE_EQ((bounds.top + bounds.bottom) / 2, 300);
    EXPECT_EQ(core->m_mouseMode, kPlMouseModePlacing);
    EXPECT_TRUE(helper.Called("SetStatusText Click or press Enter to fix the object."));
}

TEST_F(ClipboardTest, CentimetresPastedIntoMetresAreDividedByAHundred)
{
    AddObject(EPlPartType::Rectangle, 300, 200, 80, 60);
    Floor().Parts[0].ZHeight = 75;
    Floor().Parts[0].PosZ = 10;
    Select({0});
    core->m_project.SetUnit(kPlUnitCm);
    std::string text = Narrow(core->CopySelection());
    // Copied on another floor index: the stored position is kept.
    const size_t floorKey = text.find("CurrentFloor=0");
    ASSERT_NE(floorKey, std::string::npos);
    text.replace(floorKey, 14, "CurrentFloor=3");
    core->ResetProject();
    core->m_currentPart = -1;
    core->m_project.SetUnit(kPlUnitM);
    core->m_project.SubUnitMoves = true;
    ASSERT_TRUE(core->PasteText(Wide(text)));
    const CPlPart& part = Floor().Parts[core->m_currentPart];
    EXPECT_DOUBLE_EQ(part.Width, 0.8);
    EXPECT_DOUBLE_EQ(part.Height, 0.6);
    EXPECT_DOUBLE_EQ(part.ZHeight, 0.75);
    EXPECT_DOUBLE_EQ(part.PosX, 3);
    EXPECT_DOUBLE_EQ(part.PosY, 2);
    EXPECT_DOUBLE_EQ(part.PosZ, 0.1);
    EXPECT_EQ(core->m_mouseMode, kPlMouseModeNormal);
    EXPECT_TRUE(core->m_undoArmed) << "nothing follows the pointer, so undo is armed again";
}

TEST_F(ClipboardTest, ForeignOrEmptyTextsChangeNothing)
{
    AddObject(EPlPartType::Rectangle, 0, 0, 10, 10);
    const char* texts[] = {"hello", "", "[Other]\r\nUnit=cm\r\n[Part1]\r\nType=Rectangle\r\n",
                           "[Mirvale Clipboard]\r\n\r\n[Room]\r\nUnit=cm\r\n"};
    for (const char* text : texts) {
        const int before = Snapshots();
        EXPECT_FALSE(core->PasteText(Wide(text))) << text;
        EXPECT_EQ(Snapshots(), before) << text;
        EXPECT_EQ(Floor().Parts.size(), 1u) << text;
        EXPECT_FALSE(core->m_project.IsModified()) << text;
        EXPECT_TRUE(core->m_undoArmed) << text;
    }
}

TEST_F(ClipboardTest, ALockedObjectPastesUnlockedOnTheActiveLayer)
{
    AddObject(EPlPartType::Rectangle, 0, 0, 10, 10);
    Floor().Parts[0].Locked = 1;
    Floor().Parts[0].AppTag = 2;
    Floor().Parts[0].Caption = Wide("Küche ☕");
    Select({0});
    const CPlStringW text = core->CopySelection();
    ASSERT_TRUE(core->PasteText(text));
    const CPlPart& part = Floor().Parts[core->m_currentPart];
    EXPECT_EQ(core->m_currentPart, 1);
    EXPECT_EQ(part.Locked, 0);
    EXPECT_EQ(part.AppTag, 0);
    EXPECT_EQ(Narrow(part.Caption), "Küche ☕");
    EXPECT_FALSE(Floor().Parts[0].Selected);
    EXPECT_EQ(Floor().Parts[0].Locked, 1);
}

TEST_F(ClipboardTest, CutThenUndoGivesTheObjectsBackInPlace)
{
    for (int i = 0; i < 3; ++i)
        AddObject(EPlPartType::Rectangle, 100.0 * i, 0, 10, 10);
    Select({1});
    EXPECT_FALSE(core->CutSelection().IsEmpty());
    EXPECT_FALSE(Floor().Parts[1].Present);
    EXPECT_EQ(core->m_currentPart, -1);
    core->Undo();
    ASSERT_TRUE(Floor().Parts[1].Present);
    EXPECT_DOUBLE_EQ(Floor().Parts[1].PosX, 100);
}

TEST_F(ClipboardTest, PasteAndPlacingUndoInOneStep)
{
    AddObject(EPlPartType::Rectangle, 0, 0, 10, 10);
    Select({0});
    const CPlStringW text = core->CopySelection();
    const int before = Snapshots();
    ASSERT_TRUE(core->PasteText(text));
    core->OnMouseUp(kPlButtonLeft, 0, 0, 0);
    EXPECT_EQ(Snapshots(), before + 1);
    core->Undo();
    EXPECT_EQ(Present(), 1);
}

}  // namespace

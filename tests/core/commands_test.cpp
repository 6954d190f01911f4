// The commands the core carries out on the floor and on the selection, and which
// commands it offers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/command_ids.h"
#include "foundation/localize.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

class CommandsTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        core->m_zoom = 1.0;
    }
    double X(int index) { return Floor().Parts[index].PosX; }
    double Y(int index) { return Floor().Parts[index].PosY; }
};

// A mode that is active and answers nothing itself.
class PlainMode : public IPlSpecialEditor {
public:
    using IPlSpecialEditor::IPlSpecialEditor;
};

}  // namespace

TEST_F(CommandsTest, DistributingSpreadsTheEdgesAndSnappingPacksThem)
{
    const int a = AddObject(EPlPartType::Rectangle, 0, 0, 40, 10);
    const int c = AddObject(EPlPartType::Rectangle, 300, 20, 40, 10);
    const int b = AddObject(EPlPartType::Rectangle, 50, 40, 40, 10);
    Select({a, c, b});
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdDistributeHorizontally));
    EXPECT_DOUBLE_EQ(X(a), 0);
    EXPECT_DOUBLE_EQ(X(b), 150);
    EXPECT_DOUBLE_EQ(X(c), 300);
    EXPECT_EQ(Snapshots(), 2);
    core->Undo();
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdSnapHorizontally));
    EXPECT_DOUBLE_EQ(X(a), 0);
    EXPECT_DOUBLE_EQ(X(b), 40);
    EXPECT_DOUBLE_EQ(X(c), 80);
}

TEST_F(CommandsTest, EqualKeysKeepTheFloorOrder)
{
    const int first = AddObject(EPlPartType::Rectangle, 10, 0, 30, 30);
    const int second = AddObject(EPlPartType::Rectangle, 0, 10, 20, 20);
    const int third = AddObject(EPlPartType::Rectangle, 0, 70, 20, 20);
    Select({first, second, third});
    core->ExecuteCommand(kPlCmdSnapVertically);  // snap vertically: tops 0, 10, 70
    EXPECT_DOUBLE_EQ(Y(first), 0);
    EXPECT_DOUBLE_EQ(Y(second), 30);
    EXPECT_DOUBLE_EQ(Y(third), 50);
    core->Undo();
    Floor().Parts[first].PosY = 10;  // now first and second share the top 10
    core->ExecuteCommand(kPlCmdSnapVertically);
    EXPECT_DOUBLE_EQ(Y(first), 10);
    EXPECT_DOUBLE_EQ(Y(second), 40) << "the earlier object comes first";
}

TEST_F(CommandsTest, DistributingOneObjectChangesNothing)
{
    const int only = AddObject(EPlPartType::Rectangle, 30, 0, 10, 10);
    Select({only});
    core->DistributeSelection(7);
    EXPECT_DOUBLE_EQ(X(only), 30);
    EXPECT_EQ(Snapshots(), 1);
}

TEST_F(CommandsTest, AligningFollowsTheSelectionOrTheRoom)
{
    const int a = AddObject(EPlPartType::Rectangle, 20, 30, 40, 10);
    const int b = AddObject(EPlPartType::Rectangle, 100, 80, 20, 10);
    Select({a, b});
    core->ExecuteCommand(kPlCmdAlignRight);  // right
    EXPECT_DOUBLE_EQ(X(a), 80);
    EXPECT_DOUBLE_EQ(X(b), 100);
    core->ExecuteCommand(kPlCmdAlignBottom);  // bottom
    EXPECT_DOUBLE_EQ(Y(a), 80);

    CPlOptions::GetInstance()->AlignWithRespectToRoom = true;
    core->m_project.SpaceAround[0] = 100;  // left margin wider than the right one (60)
    core->ExecuteCommand(kPlCmdAlignHorizontalCenter);  // horizontal centre of the widened area: (-100 + 560) / 2
    EXPECT_DOUBLE_EQ(X(a) + 20, 230);
    EXPECT_DOUBLE_EQ(X(b) + 10, 230);
    core->ExecuteCommand(kPlCmdAlignLeft);  // left edge of the room itself
    EXPECT_DOUBLE_EQ(X(a), 0);
}

TEST_F(CommandsTest, RemoveSkipsPageAreasAndClearsTheSelection)
{
    const int box = AddObject(EPlPartType::Rectangle, 0, 0, 10, 10);
    const int page = AddObject(EPlPartType::PageArea, 0, 0, 100, 100);
    Select({page, box});
    core->m_mouseMode = kPlMouseModePlacing;
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdRemove));
    EXPECT_FALSE(Floor().Parts[box].Present);
    EXPECT_TRUE(Floor().Parts[page].Present);
    EXPECT_EQ(core->m_currentPart, -1);
    EXPECT_EQ(core->m_mouseMode, kPlMouseModeNormal);
    EXPECT_TRUE(core->m_project.IsModified());
}

TEST_F(CommandsTest, RemovingAllOfAKindRecordsOneStepOnlyWhenSomethingGoes)
{
    AddObject(EPlPartType::Label, 0, 0, 10, 10);
    AddObject(EPlPartType::Label, 20, 0, 10, 10);
    const int line = AddObject(EPlPartType::MeasLine, 0, 0, 10, 10);
    core->ExecuteCommand(kPlCmdRemoveAllLabels);
    EXPECT_EQ(Snapshots(), 2);
    EXPECT_FALSE(Floor().Parts[0].Present);
    EXPECT_FALSE(Floor().Parts[1].Present);
    EXPECT_TRUE(Floor().Parts[line].Present);
    core->ExecuteCommand(kPlCmdRemoveAllLabels);
    EXPECT_EQ(Snapshots(), 2) << "no labels left: no undo step";
    core->ExecuteCommand(kPlCmdRemoveAllObjects);
    EXPECT_TRUE(Floor().Parts.empty());
    EXPECT_EQ(Floor().PartCount, 0);
}

TEST_F(CommandsTest, LockTogglesAgainstTheCurrentObject)
{
    const int a = AddObject(EPlPartType::Rectangle, 0, 0, 10, 10);
    const int b = AddObject(EPlPartType::Rectangle, 20, 0, 10, 10);
    Select({a, b});
    struct Case {
        int current;
        int command;
        int expected;
    };
    for (const Case& c : {Case{1, 104, 0}, Case{2, 104, 1}, Case{0, 105, 2}, Case{2, 105, 0}}) {
        Floor().Parts[b].Locked = c.current;
        core->ExecuteCommand(c.command);
        EXPECT_EQ(Floor().Parts[a].Locked, c.expected) << c.current << " then " << c.command;
        EXPECT_EQ(Floor().Parts[b].Locked, c.expected);
    }
}

TEST_F(CommandsTest, PlacingOnAHiddenLayerShowsIt)
{
    Floor().ViewLayers.AddLayer(u"Two");
    Floor().ViewLayers.SetLayerVisible(1, false);
    const int a = AddObject(EPlPartType::Rectangle, 0, 0, 10, 10);
    Select({a});
    core->PlaceToLayer(1);
    EXPECT_EQ(Floor().Parts[a].Layer, 1);
    EXPECT_TRUE(Floor().ViewLayers.IsLayerVisible(1));
    EXPECT_TRUE(helper.Called("RefreshLayersWindow"));
}

TEST_F(CommandsTest, CancelledLabelLeavesNothing)
{
    helper.dialogAnswers = {kPlDialogCancel};
    EXPECT_EQ(core->AddLabel(false), kPlDialogCancel);
    for (const CPlPart& part : Floor().Parts)
        EXPECT_FALSE(part.Present);
    EXPECT_EQ(Snapshots(), 1);
    EXPECT_FALSE(core->m_project.IsModified());
}

TEST_F(CommandsTest, ConfirmedLabelFollowsTheMouseOrStaysWhereClicked)
{
    core->m_zoom = 2.0;
    helper.cursor = {200, 100};
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdAddLabel));
    ASSERT_EQ(core->m_currentPart, 0);
    const CPlPart& label = Floor().Parts[0];
    EXPECT_TRUE(label.Present);
    EXPECT_EQ(label.Type, EPlPartType::Label);
    EXPECT_DOUBLE_EQ(label.PosX, 100);
    EXPECT_DOUBLE_EQ(label.PosY, 50);
    EXPECT_DOUBLE_EQ(label.ZHeight, 1.0);
    EXPECT_EQ(core->m_heldPart, 0);
    EXPECT_EQ(core->m_mouseMode, kPlMouseModePlacing);
    EXPECT_FALSE(core->m_undoArmed) << "placing ends with the re-arming call";
    EXPECT_TRUE(helper.Called("SetPlanCursor 9"));

    core->m_mouseMode = kPlMouseModeNormal;
    core->RecordUndo(true);
    core->m_mousePos = {40, 60};
    helper.cursor = {0, 0};
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdAddLabelHere));
    const CPlPart& here = Floor().Parts[1];
    EXPECT_DOUBLE_EQ(here.PosX, 20) << "the position of the click that opened the menu";
    EXPECT_EQ(core->m_mouseMode, kPlMouseModeNormal);
    EXPECT_TRUE(core->m_undoArmed);
}

TEST_F(CommandsTest, ToggledSettingsRepaint)
{
    const bool grid = CPlOptions::GetInstance()->ShowGrid;
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdShowGrid));
    EXPECT_NE(CPlOptions::GetInstance()->ShowGrid, grid);
    EXPECT_TRUE(helper.Called("RedrawPlan"));
    const bool room = CPlOptions::GetInstance()->AlignWithRespectToRoom;
    core->ExecuteCommand(kPlCmdAlignOrDistributeRelativeToRoom);
    EXPECT_NE(CPlOptions::GetInstance()->AlignWithRespectToRoom, room);
    EXPECT_TRUE(helper.Called("UpdateSelectionCommands"));
}

TEST_F(CommandsTest, WhatsNewOpensOnlyAFileOfTheProgramFolder)
{
    core->m_programFolder = Wide(root.Path() + "/");
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdWhatsNew));
    EXPECT_TRUE(helper.opened.empty()) << "no such file";
    root.Write("whatsnew.txt", "news");
    core->ExecuteCommand(kPlCmdWhatsNew);
    EXPECT_EQ(helper.opened, (std::vector<std::string>{root / "whatsnew.txt"}));
}

TEST_F(CommandsTest, WhatsNewIgnoresANameWithAFolderPart)
{
    // A language that names a file outside the program folder.
    const std::string languages = root / "Language";
    std::filesystem::create_directory(languages);
    std::ofstream(languages + "/zz_test.lng", std::ios::binary)
        << "[Main]\r\nLanguage=Test\r\nLanguageID=1\r\nWhatsnew=../outside.txt\r\n";
    CPlLocalize& texts = *CPlLocalize::GetInstance();
    const size_t entry = texts.Catalogue().size();
    ASSERT_TRUE(texts.Init(Wide(languages)));
    ASSERT_TRUE(texts.SetLanguage(static_cast<unsigned>(entry)));
    ASSERT_EQ(texts.GetWhatsNewFile(), u"../outside.txt");

    std::filesystem::create_directory(root / "program");
    root.Write("outside.txt", "elsewhere");
    root.Write("program/whatsnew.txt", "news");
    core->m_programFolder = Wide(root / "program/");
    core->ExecuteCommand(kPlCmdWhatsNew);
    EXPECT_EQ(helper.opened, (std::vector<std::string>{root / "program/whatsnew.txt"}));
}

TEST_F(CommandsTest, UnknownCommandsAreNotHandledAndTheActiveModeGoesFirst)
{
    for (int id : {0, 8, 56, 9999})
        EXPECT_FALSE(core->ExecuteCommand(id)) << id;
    ASSERT_EQ(core->SetWallEditorMode(true, false, false), 1);
    helper.calls.clear();
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdEditWalls));
    EXPECT_FALSE(helper.Called("SwitchEditorMode 1 enter")) << "walls are edited already";
}

TEST_F(CommandsTest, DimensionThisWallMeasuresTheWallUnderThePointer)
{
    SetWalls({{0, 0, 400, 0}, {400, 0, 400, 300}, {400, 300, 0, 300}, {0, 300, 0, 0}});
    core->RebuildFloorPlan();
    const auto wallDimensions = [&] {
        int count = 0;
        for (const CPlPart& part : Floor().Parts)
            count += part.Present && part.Type == EPlPartType::MeasLine && part.AppTag == 1 ? 1 : 0;
        return count;
    };
    core->m_mousePos = {200, 150};  // the middle of the room, on no wall
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdDimensionThisWall));
    EXPECT_EQ(wallDimensions(), 0);
    core->m_mousePos = {200, 0};
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdDimensionThisWall));
    EXPECT_GE(wallDimensions(), 1);
}

TEST_F(CommandsTest, FloorColorColoursTheRoomUnderThePointer)
{
    // Two rooms side by side; the pointer picks the right-hand one, at zoom 2.
    SetWalls({{0, 0, 400, 0}, {400, 0, 400, 300}, {400, 300, 0, 300}, {0, 300, 0, 0}, {200, 0, 200, 300}});
    core->m_zoom = 2.0;
    core->RebuildFloorPlan();
    core->m_mousePos = {600, 300};
    const int room = core->RoomAtMousePos();
    ASSERT_GE(room, 0);
    helper.colorChoice = [](CPlColorDialogParams& params) { params.Appearance.color = 0x3366CC; };
    EXPECT_TRUE(core->IsCommandEnabled(kPlCmdFloorColor));
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdFloorColor));
    for (size_t index = 0; index < core->m_floorPlan->rooms.size(); ++index)
        EXPECT_EQ(core->m_floorPlan->rooms[index].floorAppearance.color == 0x3366CCu, static_cast<int>(index) == room)
            << index;

    core->m_mousePos = {900, 300};  // outside the walls
    EXPECT_FALSE(core->IsCommandEnabled(kPlCmdFloorColor));
    helper.colorChoice = [](CPlColorDialogParams& params) { params.Appearance.color = 0x112233; };
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdFloorColor));
    for (const auto& kept : core->m_floorPlan->rooms)
        EXPECT_NE(kept.floorAppearance.color, 0x112233u) << "no room there, nothing coloured";
}

TEST_F(CommandsTest, FollowTheLinkOpensTheCurrentObjectsLinkAfterTheQuestion)
{
    const int linked = AddObject(EPlPartType::Rectangle, 0, 0, 10, 10);
    Floor().Parts[linked].FileLink = u"https://example.org/sofa";
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdFollowTheLink));
    EXPECT_TRUE(helper.boxes.empty()) << "without a current object nothing is asked";
    Select({linked});
    helper.boxAnswers.push_back(kPlMsgResultYes);
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdFollowTheLink));
    EXPECT_EQ(helper.boxes.size(), 1u);
    ASSERT_EQ(helper.opened.size(), 1u);
    EXPECT_EQ(helper.opened[0], "https://example.org/sofa");
}

TEST_F(CommandsTest, OfferedCommandsFollowTheSelection)
{
    const int polygon = AddObject(EPlPartType::Polygon, 0, 0, 10, 10);
    const int complex = AddObject(EPlPartType::Complex, 50, 0, 10, 10);
    const int page = AddObject(EPlPartType::PageArea, 0, 50, 10, 10);
    struct Case {
        std::vector<int> selection;
        int command;
        bool expected;
    };
    core->m_mousePos = {-50, -50};  // outside the room
    const Case cases[] = {
        {{}, kPlCmdRemove, false},
        {{polygon}, kPlCmdRemove, true},
        {{polygon}, kPlCmdGroupCreateComplexObjectMenu, false},
        {{polygon, complex}, kPlCmdGroupCreateComplexObjectMenu, true},
        {{complex}, kPlCmdUngroup, true},
        {{polygon}, kPlCmdUngroup, false},
        {{polygon}, kPlCmdEditPolygonPoints, true},
        {{polygon, complex}, kPlCmdEditPolygonPoints, false},
        {{page}, kPlCmdDuplicateObject, false},
        {{polygon}, kPlCmdDuplicateObject, true},
        {{polygon}, kPlCmdPlaceToLayer, false},  // one layer only
        {{polygon}, kPlCmdFollowTheLink, false},  // no link
        {{}, kPlCmdAddLabelHere, true},
        {{}, kPlCmdProjectProperties, true},
        {{}, kPlCmdFloorColor, false},  // no room under the mouse
        {{}, 4242, false},
    };
    for (const Case& c : cases) {
        for (CPlPart& part : Floor().Parts)
            part.Selected = false;
        Select(c.selection);
        EXPECT_EQ(core->IsCommandEnabled(c.command), c.expected) << c.command;
    }
    core->m_mousePos = {100, 100};
    EXPECT_TRUE(core->IsCommandEnabled(kPlCmdFloorColor)) << "inside the room of the new project";
    Select({polygon});
    Floor().Parts[polygon].Locked = 1;
    bool mark = false;
    EXPECT_TRUE(core->IsCommandEnabled(kPlCmdLock, &mark));
    EXPECT_TRUE(mark);
    EXPECT_TRUE(core->IsCommandEnabled(kPlCmdLockSize, &mark));
    EXPECT_FALSE(mark);
}

TEST_F(CommandsTest, WallModeTakesTheSelectionAwayFromTheOfferedCommands)
{
    const int a = AddObject(EPlPartType::Rectangle, 0, 0, 10, 10);
    Select({a});
    ASSERT_TRUE(core->IsCommandEnabled(kPlCmdLock));
    core->SetWallEditorMode(true, false, false);
    EXPECT_FALSE(core->IsCommandEnabled(kPlCmdLock));
    EXPECT_FALSE(core->IsCommandEnabled(kPlCmdRemove));
    EXPECT_TRUE(core->IsCommandEnabled(kPlCmdEditWalls));
    core->SetWallEditorMode(false, false, false);
    PlainMode mode(*core);
    mode.BeginEditing();
    EXPECT_TRUE(core->IsCommandEnabled(kPlCmdRemove)) << "a mode that answers nothing leaves it to the core";
    mode.EndEditing(false);
}

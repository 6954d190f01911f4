// The floor's object slots, member grouping and reading rules.
#include <gtest/gtest.h>

#include "tests/project/project_test_support.h"

using namespace mirvale_test;

namespace {

class FloorTest : public DocumentTest {
protected:
    bool LoadText(CPlProject& project, const std::string& text)
    {
        WriteBytes(root / "in.mvp", text);
        return project.Load(Wide(root / "in.mvp"));
    }
};

CPlPart& Add(CPlFloor& floor, EPlPartType type, int group)
{
    CPlPart& part = AddObject(floor, type, 0, 0, 10, 10, u"");
    part.GroupID = group;
    return part;
}

}  // namespace

TEST_F(FloorTest, GroupSubPartsMovesMembersIntoTheirComplexObject)
{
    CPlFloor floor;
    Add(floor, EPlPartType::Complex, 7);
    Add(floor, EPlPartType::Rectangle, 7).Caption = u"a";
    Add(floor, EPlPartType::Rectangle, 0).Caption = u"alone";
    Add(floor, EPlPartType::Rectangle, 7).Caption = u"b";
    floor.GroupSubParts();
    ASSERT_EQ(floor.PartCount, 2);
    ASSERT_EQ(floor.Parts.size(), 2u);
    EXPECT_EQ(floor.Parts[0].Type, EPlPartType::Complex);
    EXPECT_EQ(floor.Parts[0].GroupID, 1);
    ASSERT_EQ(floor.Parts[0].SubParts.size(), 2u);
    EXPECT_EQ(Narrow(floor.Parts[0].SubParts[1].Caption), "b");
    EXPECT_EQ(floor.Parts[0].SubParts[0].GroupID, 7);
    EXPECT_EQ(Narrow(floor.Parts[1].Caption), "alone");
    EXPECT_EQ(floor.Parts[1].GroupID, 0);
}

// The floor's objects after reading, as "C<members>" for a complex object and "R" for
// any other, separated by blanks.
std::string TopLevelShape(const CPlFloor& floor)
{
    std::string shape;
    for (const CPlPart& part : floor.Parts) {
        if (!shape.empty())
            shape += ' ';
        if (part.Type == EPlPartType::Complex) {
            shape += 'C';
            shape += std::to_string(part.SubParts.size());
        } else {
            shape += 'R';
        }
    }
    return shape;
}

TEST_F(FloorTest, NumberGroupingServesOnlyFlatTextsAndNeverNumberZero)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        // No GroupID on either object: both are 0, and 0 belongs to no complex object.
        {"[Part1]\r\nType=ComplexObject\r\n\r\n[Part2]\r\nType=Rectangle\r\nGroupID=0\r\n", "C0 R"},
        {"[Part1]\r\nType=ComplexObject\r\n\r\n[Part2]\r\nType=Rectangle\r\n", "C0 R"},
        // A flat older text: the members follow their complex object with its number.
        {"[Part1]\r\nType=ComplexObject\r\nGroupID=7\r\n\r\n[Part2]\r\nType=Rectangle\r\nGroupID=7\r\n\r\n"
         "[Part3]\r\nType=Rectangle\r\n\r\n[Part4]\r\nType=Rectangle\r\nGroupID=7\r\n",
         "C2 R"},
        // A text with member sections: a top-level object keeps its place whatever
        // number it carries.
        {"[Part1]\r\nType=ComplexObject\r\nGroupID=2\r\n\r\n[Part1.1]\r\nType=Rectangle\r\nGroupID=2\r\n\r\n"
         "[Part2]\r\nType=Rectangle\r\nGroupID=2\r\n",
         "C1 R"},
        // A member whose owner is no complex object stays at the top level, even when an
        // earlier complex object has its number.
        {"[Part1]\r\nType=ComplexObject\r\nGroupID=3\r\n\r\n[Part2]\r\nType=Rectangle\r\n\r\n"
         "[Part2.1]\r\nType=Rectangle\r\nGroupID=3\r\n",
         "C0 R R"},
    };
    for (const auto& [objects, shape] : cases) {
        CPlProject project;
        ASSERT_TRUE(
            LoadText(project, "[Room]\r\nFileVersion=720\r\n\r\n[Floor]\r\n\r\n" + objects + "\r\n[EndFloor]\r\n"));
        EXPECT_EQ(TopLevelShape(*project.GetFloor(0)), shape) << objects;
        project.DeleteTempFolder();
    }
}

TEST_F(FloorTest, AddPartReusesFreeSlotsUnlessForced)
{
    CPlFloor floor;
    for (int i = 0; i < 3; ++i)
        Add(floor, EPlPartType::Rectangle, 0);
    floor.Parts[1].Present = false;
    int index = -1;
    floor.AddPart(&index, false);
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(floor.Parts[1].Present);
    floor.AddPart(&index, true);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(floor.PartCount, 4);
}

// Deletions of every kind between insertions: the slot each insertion takes is the first
// free one, found here by a scan over all slots as the floor once did on every insertion.
TEST_F(FloorTest, InsertionsTakeTheFirstFreeSlotWhateverFreedIt)
{
    CPlFloor floor;
    floor.ViewLayers.AddLayer(u"Furniture");
    unsigned seed = 2024;
    const auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % range);
    };
    const auto firstFree = [&floor] {
        for (size_t i = 0; i < floor.Parts.size(); ++i)
            if (!floor.Parts[i].Present)
                return static_cast<int>(i);
        return static_cast<int>(floor.Parts.size());
    };
    CPlFloor snapshot = floor;
    int reused = 0;
    for (int step = 0; step < 4000; ++step) {
        const int size = static_cast<int>(floor.Parts.size());
        const int action = size < 20 ? 0 : next(14);
        SCOPED_TRACE("step " + std::to_string(step) + ", action " + std::to_string(action));
        if (action <= 5) {
            const int expected = firstFree();
            reused += expected < size;
            int index = -1;
            CPlPart* part = floor.AddPart(&index, false);
            ASSERT_EQ(index, expected);
            ASSERT_EQ(part, &floor.Parts[index]);
            // Now and then the slot handed out is left unused.
            if (next(5) != 0) {
                part->Present = true;
                part->Layer = next(2);
            }
        } else if (action == 6) {
            AddObject(floor, EPlPartType::Rectangle, 0, 0, 10, 10, u"").Layer = next(2);
        } else if (action == 7) {
            floor.Parts[next(size)].Present = false;
        } else if (action == 8) {
            // The whole object replaced by a copy of a free slot.
            floor.Parts[next(size)] = CPlPart();
        } else if (action == 9) {
            // Moved to the end, as the ordering commands move objects.
            const int from = next(size);
            CPlPart moved = std::move(floor.Parts[from]);
            floor.Parts.erase(floor.Parts.begin() + from);
            floor.Parts.push_back(std::move(moved));
        } else if (action == 10) {
            std::swap(floor.Parts[next(size)], floor.Parts[next(size)]);
        } else if (action == 11) {
            if (next(2) == 0) {
                snapshot = floor;
            } else {
                floor = snapshot;  // undo
            }
        } else if (action == 12) {
            // The same number of slots in another order, in a vector of its own.
            std::vector<CPlPart> order;
            for (int i = size - 1; i >= 0; --i)
                order.push_back(floor.Parts[i]);
            floor.Parts = std::move(order);
        } else if (next(8) == 0) {
            floor.DeleteLayer(1);
            floor.ViewLayers.AddLayer(u"Furniture");
        } else {
            floor.GroupSubParts();
        }
        floor.PartCount = static_cast<int>(floor.Parts.size());
    }
    EXPECT_GT(reused, 300);
}

TEST_F(FloorTest, SavingSkipsFreeSlotsAndDefaultRoomWalls)
{
    CPlProject project;
    CPlFloor& floor = *project.GetFloor(0);
    for (int i = 0; i < 3; ++i)
        Add(floor, EPlPartType::Rectangle, 0);
    floor.Parts[1].Present = false;
    ASSERT_TRUE(project.Save(Wide(root / "slots.mvp"), false));
    std::string bytes = FileBytes(root / "slots.mvp");
    EXPECT_NE(bytes.find("[Part2]"), std::string::npos);
    EXPECT_EQ(bytes.find("[Part3]"), std::string::npos);
    EXPECT_EQ(bytes.find("[RoomWalls]"), std::string::npos);
    EXPECT_EQ(bytes.find("BkgScan="), std::string::npos);
    EXPECT_NE(bytes.find("WallsContour=0xEF404040\r\n"), std::string::npos);
}

TEST_F(FloorTest, ObjectsOnMissingLayersLandOnLayerZero)
{
    CPlProject project;
    ASSERT_TRUE(LoadText(project,
                         "[Room]\r\nFileVersion=720\r\n\r\n[Floor]\r\n\r\n[ViewLayers]\r\nCount=2\r\n"
                         "Layer00=1|\r\nLayer01=1|B\r\n\r\n[Part1]\r\nType=Rectangle\r\nLayer=5\r\n\r\n"
                         "[Part2]\r\nType=Rectangle\r\nLayer=-1\r\n\r\n[Part3]\r\nType=Rectangle\r\n"
                         "Layer=1\r\n\r\n[EndFloor]\r\n"));
    CPlFloor& floor = *project.GetFloor(0);
    ASSERT_EQ(floor.PartCount, 3);
    EXPECT_EQ(floor.Parts[0].Layer, 0);
    EXPECT_EQ(floor.Parts[1].Layer, 0);
    EXPECT_EQ(floor.Parts[2].Layer, 1);
}

TEST_F(FloorTest, OlderFilesTakeLibraryDefaults)
{
    LibraryPartDefaults.assign(5, SPlLibraryPartDefault{});
    LibraryPartDefaults[3] = {40, 200};
    for (const auto& [version, transparency, emissive] :
         std::vector<std::tuple<int, int, int>>{{350, 40, 200}, {400, 0, 0}}) {
        CPlProject project;
        ASSERT_TRUE(LoadText(project,
                             "[Room]\r\nFileVersion=" + std::to_string(version)
                                 + "\r\n\r\n[Floor]\r\n\r\n[Part1]\r\nType=Library\r\nLibObjID=3\r\n\r\n"
                                   "[Part2]\r\nType=Library\r\nLibObjID=9\r\n\r\n[EndFloor]\r\n"));
        CPlFloor& floor = *project.GetFloor(0);
        ASSERT_EQ(floor.PartCount, 2);
        EXPECT_EQ(floor.Parts[0].AppearFill.transparency, transparency) << version;
        EXPECT_EQ(floor.Parts[0].EmissiveColor, emissive) << version;
        EXPECT_EQ(floor.Parts[1].EmissiveColor, 0) << version;
    }
    LibraryPartDefaults.clear();
}

TEST_F(FloorTest, FloorKeysAndDefaultSizes)
{
    CPlProject project;
    ASSERT_TRUE(LoadText(project,
                         "[Room]\r\nFileVersion=720\r\n\r\n[Floor]\r\nPrintArea=1|2|3|4|1\r\n"
                         "BkgScan=1|2|3|4\r\n\r\n[Floor]\r\nPrintArea=9|9|9\r\n\r\n[EndFloor]\r\n\r\n[Part1]\r\n"
                         "Type=Rectangle\r\n"));
    CPlFloor& floor = *project.GetFloor(0);
    EXPECT_EQ(floor.PrintArea[3], 4.0);
    EXPECT_TRUE(floor.PrintAreaFlag);
    EXPECT_EQ(floor.BkgScanRect[2], 3.0);
    EXPECT_TRUE(floor.BkgScanFile.IsEmpty());
    EXPECT_EQ(floor.PartCount, 0);  // sections after EndFloor are not this floor's
    EXPECT_TRUE(floor.RoomWalls.isDefaultRoom);

    floor.SetDefaultSizes(10);
    EXPECT_EQ(floor.WallThickness, 1.0);
    EXPECT_EQ(floor.WallZHeight, 26.5);
    EXPECT_EQ(floor.FloorThickness, 3.0);
    floor.SetDefaultSizes(0.1);
    EXPECT_DOUBLE_EQ(floor.WallZHeight, 2650.0);
}

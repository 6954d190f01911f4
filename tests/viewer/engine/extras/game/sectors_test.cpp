// Sectors and waypoints: the way between sectors and the sector of a point.
#include "viewer/engine/extras/game/sectors.h"

#include <gtest/gtest.h>

namespace {

// Sectors 0 .. count - 1, each a unit box at x = its index; Join(a, b)
// adds a waypoint between two of them.
class SectorsTest : public ::testing::Test {
protected:
    void MakeSectors(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* sector = new TSector;
            sector->Boxes.push_back(Box3D({float(i), 0, 0}, {float(i) + 1, 1, 1}));
            Sectors.Add(sector);
        }
    }
    TWaypoint* Join(int a, int b)
    {
        auto* waypoint = new TWaypoint;
        waypoint->Position = {float(b), 0.5f, 0.5f};
        waypoint->Sectors.Add(Sectors[a]);
        waypoint->Sectors.Add(Sectors[b]);
        Sectors[a]->Waypoints.Add(waypoint);
        Sectors[b]->Waypoints.Add(waypoint);
        Waypoints.Add(waypoint);
        return waypoint;
    }

    TSectorList Sectors{true};
    TWaypointList Waypoints{true};
    TWaypointList Way{false};
};

}  // namespace

TEST_F(SectorsTest, WayAlongAChainListsTheWaypointsInOrder)
{
    MakeSectors(3);
    TWaypoint* ab = Join(0, 1);
    TWaypoint* bc = Join(1, 2);
    ASSERT_TRUE(TSectorList::FindWay(Sectors[0], Sectors[2], Way));
    ASSERT_EQ(Way.Count(), 2);
    EXPECT_EQ(Way[0], ab);
    EXPECT_EQ(Way[1], bc);

    ASSERT_TRUE(TSectorList::FindWay(Sectors[2], Sectors[1], Way));
    ASSERT_EQ(Way.Count(), 1);
    EXPECT_EQ(Way[0], bc);
}

TEST_F(SectorsTest, NoWayGivesFalseAndAnEmptyList)
{
    MakeSectors(4);
    Join(0, 1);
    Join(2, 3);
    Way.Add(Waypoints.Count() > 0 ? Waypoints[0] : nullptr);
    EXPECT_FALSE(TSectorList::FindWay(Sectors[0], Sectors[3], Way));
    EXPECT_EQ(Way.Count(), 0);
    EXPECT_FALSE(TSectorList::FindWay(Sectors[0], Sectors[0], Way));
    EXPECT_FALSE(TSectorList::FindWay(nullptr, Sectors[1], Way));
    EXPECT_FALSE(TSectorList::FindWay(Sectors[1], nullptr, Way));
    EXPECT_EQ(Way.Count(), 0);
}

TEST_F(SectorsTest, LoopsInTheGraphEndTheSearch)
{
    MakeSectors(4);
    Join(0, 1);
    Join(1, 2);
    Join(2, 0);
    TWaypoint* toEnd = Join(2, 3);
    ASSERT_TRUE(TSectorList::FindWay(Sectors[0], Sectors[3], Way));
    EXPECT_EQ(Way[Way.Count() - 1], toEnd);
}

TEST_F(SectorsTest, PointBelongsToTheFirstSectorHoldingIt)
{
    MakeSectors(2);
    // Sector 1 gets a second box overlapping sector 0.
    Sectors[1]->Boxes.push_back(Box3D({0, 0, 0}, {0.5f, 1, 1}));
    EXPECT_EQ(Sectors.SectorWithPoint({0.25f, 0.5f, 0.5f}), Sectors[0]);
    EXPECT_EQ(Sectors.SectorWithPoint({1.5f, 0.5f, 0.5f}), Sectors[1]);
    EXPECT_EQ(Sectors.SectorWithPoint({5, 0.5f, 0.5f}), nullptr);
    EXPECT_TRUE(Sectors[1]->IsPointInside({0.25f, 0.5f, 0.5f}));
}

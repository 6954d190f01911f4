// The handles of the selected objects and what dragging each of them does to its object.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

class PartSelectionTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        core->m_zoom = 1.0;
    }
    const std::vector<CPlSelSymbol>& Handles()
    {
        core->RebuildSelectionHandles();
        return core->m_selection.Handles();
    }
    CPlPartSelection& Selection() { return core->m_selection; }
    // One drag step of the handle of that type from its place to (x, y).
    bool Drag(int index, int type, double x, double y, int snap = 0)
    {
        core->RebuildSelectionHandles();
        for (int i = 0; i < Selection().GetHandleCount(); ++i) {
            const CPlSelSymbol& h = Selection().Handles()[i];
            if (h.objectIndex == index && h.type == type) {
                Selection().SetCurrentIndex(i);
                Selection().BeginDrag(CPlDPoint(h.x, h.y));
                return Selection().DragTo(Floor(), x, y, core->m_zoom, snap, nullptr);
            }
        }
        ADD_FAILURE() << "no handle of type " << type;
        return false;
    }
};

}  // namespace

TEST_F(PartSelectionTest, RotatableRectangleGetsSevenResizeHandlesAndARotationHandleAtP1)
{
    const int box = AddObject(EPlPartType::Rectangle, 0, 0, 100, 50);
    Select({box});
    const auto& handles = Handles();
    ASSERT_EQ(handles.size(), 8u);
    const int types[] = {0, 2, 3, 4, 5, 6, 7, kPlHandleRotate};
    const int xy[][2] = {{50, -4}, {104, 25}, {104, 54}, {50, 54}, {-4, 54}, {-4, 25}, {-4, -4}, {104, -4}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(handles[i].type, types[i]) << i;
        EXPECT_EQ(handles[i].x, xy[i][0]) << i;
        EXPECT_EQ(handles[i].y, xy[i][1]) << i;
        EXPECT_EQ(handles[i].color, i < 7 ? 0xFFFFFFu : 0x64FF64u) << i;
        EXPECT_FALSE(handles[i].disabled) << i;
        EXPECT_EQ(handles[i].objectIndex, box);
    }
    EXPECT_EQ(Selection().ObjectCount(), 1);
}

TEST_F(PartSelectionTest, LocksAndLabelsGreyTheHandlesTheyForbid)
{
    struct Case {
        EPlPartType type;
        int locked;
        bool resizeGrey;
        bool rotationGrey;
    };
    const Case cases[] = {
        {EPlPartType::Rectangle, 2, true, false},
        {EPlPartType::Rectangle, 1, true, true},
        {EPlPartType::Label, 0, true, false},
    };
    for (const Case& c : cases) {
        Floor().Parts.clear();
        const int index = AddObject(c.type, 0, 0, 100, 50);
        Floor().Parts[index].Locked = c.locked;
        Select({index});
        const auto& handles = Handles();
        ASSERT_EQ(handles.size(), 8u);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(handles[i].disabled, c.resizeGrey) << EnumNumber(c.type) << "/" << c.locked << " handle " << i;
        EXPECT_EQ(handles[7].type, c.locked == 1 ? 1 : kPlHandleRotate);
        EXPECT_EQ(handles[7].disabled, c.rotationGrey) << EnumNumber(c.type) << "/" << c.locked;
    }
}

TEST_F(PartSelectionTest, DoorHandlesTreatItsDepthAsItsWidth)
{
    const int door = AddObject(EPlPartType::Door, 0, 0, 80, 10);
    Select({door});
    const auto& handles = Handles();
    ASSERT_EQ(handles.size(), 8u);
    EXPECT_EQ(handles[3].type, 4);
    EXPECT_EQ(handles[3].y, 84);
    EXPECT_EQ(handles[1].y, 40);
}

TEST_F(PartSelectionTest, LinesAndAnglesGetTheirEndHandles)
{
    const int line = AddObject(EPlPartType::Line, 10, 10, 1, 100);
    const int angle = AddObject(EPlPartType::Angle, 200, 0, 50, 50);
    Select({line, angle});
    const auto& handles = Handles();
    ASSERT_EQ(handles.size(), 5u);
    EXPECT_EQ(handles[0].type, 0);
    EXPECT_EQ(handles[1].type, 4);
    EXPECT_EQ(handles[2].type, 4);
    EXPECT_EQ(handles[3].type, 5);
    EXPECT_EQ(handles[4].type, 6);
    EXPECT_EQ(Selection().ObjectCount(), 2);
}

TEST_F(PartSelectionTest, ResizingKeepsTheAspectOfALogoAndMovesTheTopEdgeOfARectangle)
{
    const int logo = AddObject(EPlPartType::Logo, 0, 0, 100, 50);
    Select({logo});
    ASSERT_TRUE(Drag(logo, 2, 124, 25));
    EXPECT_DOUBLE_EQ(Floor().Parts[logo].Width, 120);
    EXPECT_DOUBLE_EQ(Floor().Parts[logo].Height, 60);
    EXPECT_DOUBLE_EQ(Floor().Parts[logo].PosX, 0);

    Floor().Parts[logo].Selected = false;
    const int box = AddObject(EPlPartType::Rectangle, 0, 0, 100, 50);
    Select({box});
    ASSERT_TRUE(Drag(box, 0, 50, -14));
    EXPECT_DOUBLE_EQ(Floor().Parts[box].Height, 60);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].Width, 100);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosY, -10);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosX, 0);
}

TEST_F(PartSelectionTest, SideHandlePastTheOppositeEdgeChangesNothing)
{
    const int box = AddObject(EPlPartType::Rectangle, 0, 0, 100, 50);
    Select({box});
    EXPECT_FALSE(Drag(box, 2, -40, 25));
    EXPECT_DOUBLE_EQ(Floor().Parts[box].Width, 100);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].Height, 50);
}

TEST_F(PartSelectionTest, EveryStepComputesFromTheStartOfTheDrag)
{
    const int box = AddObject(EPlPartType::Rectangle, 0, 0, 100, 50);
    Select({box});
    ASSERT_TRUE(Drag(box, 2, 124, 25));
    // A second step of the same drag: the total displacement counts, not the last step.
    ASSERT_TRUE(Selection().DragTo(Floor(), 114, 25, 1.0, 0, nullptr));
    EXPECT_DOUBLE_EQ(Floor().Parts[box].Width, 110);
}

TEST_F(PartSelectionTest, RotationSnapsToOneDecimalAndMagneticAngles)
{
    struct Case {
        double target;
        double expected;
    };
    const Case cases[] = {{44, 45}, {41.96, 45}, {358.2, 0}, {10, 10}, {100, 100}, {93, 90}};
    for (const Case& c : cases) {
        Floor().Parts.clear();
        const int box = AddObject(EPlPartType::Rectangle, 0, 0, 100, 50);
        Select({box});
        // The pointer's angle about the centre plus the diagonal's towards P1 gives the
        // rotation of the rotation handle.
        const double diagonal = std::acos(100 / std::sqrt(100.0 * 100 + 50 * 50));
        const double a = c.target * M_PI / 180 - diagonal;
        ASSERT_TRUE(Drag(box, kPlHandleRotate, 50 + 200 * std::cos(a), 25 + 200 * std::sin(a)));
        const CPlPart& part = Floor().Parts[box];
        EXPECT_NEAR(part.Rotation, c.expected, 1e-9) << c.target;
        const CPlDRect bounds = Floor().Parts[box].GetBounds(1.0);
        EXPECT_NEAR((bounds.left + bounds.right) / 2, 50, 1) << "turned about its centre";
        EXPECT_NEAR((bounds.top + bounds.bottom) / 2, 25, 1);
    }
}

TEST_F(PartSelectionTest, ShiftDraggedLineEndBecomesHorizontal)
{
    const int line = AddObject(EPlPartType::Line, 0, 0, 1, 100);
    Floor().Parts[line].Rotation = 180;  // from (0, 0) up to (0, -100)
    Select({line});
    const double a = 3 * M_PI / 180;
    ASSERT_TRUE(Drag(line, 4, 100 * std::cos(a), -100 * std::sin(a), 1));
    const CPlPart& part = Floor().Parts[line];
    EXPECT_NEAR(part.Rotation, 270, 1e-9);
    EXPECT_NEAR(part.Height, 100 * std::cos(a), 1e-9) << "the horizontal distance";
    EXPECT_DOUBLE_EQ(part.PosX, 0);
    EXPECT_DOUBLE_EQ(part.PosY, 0);
}

TEST_F(PartSelectionTest, ObjectsWithoutSizeNeverGetNonFiniteValues)
{
    const int flat = AddObject(EPlPartType::Logo, 0, 0, 0, 50);  // keeps its aspect when it has one
    Select({flat});
    ASSERT_TRUE(Drag(flat, 4, 0, 64));
    const CPlPart& part = Floor().Parts[flat];
    EXPECT_DOUBLE_EQ(part.Height, 60);
    EXPECT_TRUE(std::isfinite(part.Width));
    EXPECT_TRUE(std::isfinite(part.PosX) && std::isfinite(part.PosY));

    const int dot = AddObject(EPlPartType::Rectangle, 10, 10, 0, 0);
    Floor().Parts[flat].Selected = false;
    Select({dot});
    Drag(dot, kPlHandleRotate, 200, 10);
    EXPECT_DOUBLE_EQ(Floor().Parts[dot].Rotation, 0);
    EXPECT_DOUBLE_EQ(Floor().Parts[dot].PosX, 10);
    EXPECT_DOUBLE_EQ(Floor().Parts[dot].PosY, 10);
}

// Handle records and handle sets: hit boxes, the cursor of each handle, the choice
// between overlapping handles and how they are drawn.
#include <gtest/gtest.h>

#include <string>

#include "objects/selection_handles.h"
#include "tests/drawing/recording_dc.h"

namespace {

CPlSelSymbol Handle(int x, int y, int type = 0, double angle = 0)
{
    CPlSelSymbol handle({x, y});
    handle.type = type;
    handle.angle = angle;
    return handle;
}

}  // namespace

TEST(SelSymbol, CursorFollowsTheTypeAndTheTurnInStepsOf45Degrees)
{
    struct Case {
        int type;
        double angle;
        int kind;
    };
    const Case cases[] = {
        {0, 0, 5},
        {0, 22, 5},
        {0, 23, 7},
        {0, -90, 6},
        {0, 45, 7},
        {0, 90, 6},
        {0, -720, 5},
        {2, 0, 6},
        {1, 0, 7},
        {3, 0, 8},
        {4, 0, 5},
        {7, 0, 8},
        {kPlHandleMove, 30, 4},
        {kPlHandleRotate, 0, 13},
        {kPlHandleRotateOpening, 0, 13},
        {kPlHandlePolygonPoint, 0, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Handle(0, 0, c.type, c.angle).GetCursorKind(), c.kind) << c.type << " at " << c.angle;
    CPlSelSymbol grey = Handle(0, 0, kPlHandleRotate);
    grey.disabled = true;
    EXPECT_EQ(grey.GetCursorKind(), 0);
}

TEST(SelSymbol, HitBoxReachesSizePlusTwoInclusive)
{
    const CPlSelSymbol handle = Handle(100, 50);
    EXPECT_TRUE(handle.IsNear(106, 44));
    EXPECT_TRUE(handle.IsNear(94, 56));
    EXPECT_FALSE(handle.IsNear(107, 50));
    EXPECT_FALSE(handle.IsNear(100, 43));
    EXPECT_DOUBLE_EQ(handle.DistanceSquared(103, 54), 25);
}

TEST(SelectionHolder, NearestHandleWinsAndTiesGoToTheLaterOne)
{
    CPlSelectionHolder set;
    set.Add(Handle(0, 0, 0));
    set.Add(Handle(8, 0, 2));
    set.Add(Handle(20, 0, 4));
    EXPECT_EQ(set.HitTest(4, 0), 6) << "equal distance: the later handle, type 2";
    EXPECT_EQ(set.CurrentIndex(), 1);
    EXPECT_EQ(set.HitTest(1, 1), 5);
    EXPECT_EQ(set.CurrentIndex(), 0);
    EXPECT_EQ(set.HitTest(50, 50), 0);
    EXPECT_EQ(set.CurrentIndex(), -1);
    EXPECT_EQ(set.CurrentObjectIndex(), -1);
    EXPECT_DOUBLE_EQ(set.CurrentHandlePos().x, 0);
    EXPECT_FALSE(set.IsOverCurrent(0, 0));
}

TEST(SelectionHolder, DragKeepsTheCurrentHandleWhereverThePointerGoes)
{
    CPlSelectionHolder set;
    set.Add(Handle(0, 0, 0));
    set.Add(Handle(30, 0, 2));
    ASSERT_EQ(set.HitTest(30, 1), 6);
    set.BeginDrag(CPlDPoint(30, 1));
    EXPECT_TRUE(set.IsDragging());
    EXPECT_EQ(set.HitTest(0, 0), 6) << "no new search while dragging";
    EXPECT_EQ(set.CurrentIndex(), 1);
    EXPECT_DOUBLE_EQ(set.DragStart().y, 1);
    set.EndDrag();
    EXPECT_EQ(set.HitTest(0, 0), 5);
}

TEST(SelectionHolder, DisabledHandleBecomesCurrentButOffersNoDrag)
{
    CPlSelectionHolder set;
    CPlSelSymbol grey = Handle(10, 10, 2);
    grey.disabled = true;
    set.Add(grey);
    EXPECT_EQ(set.HitTest(10, 10), 0);
    EXPECT_EQ(set.CurrentIndex(), 0);
}

TEST(SelectionHolder, DrawsEachShapeInItsColourAndHidesOpeningRotationWhileDragging)
{
    CPlSelectionHolder set;
    CPlSelSymbol square = Handle(10, 20, 0);
    CPlSelSymbol grey = Handle(30, 20, 2);
    grey.disabled = true;
    CPlSelSymbol circle = Handle(50, 20, 4);
    circle.shape = kPlHandleCircle;
    circle.color = 0x123456;
    CPlSelSymbol rotation = Handle(70, 20, kPlHandleRotateOpening);
    rotation.shape = kPlHandleLineAndCircle;
    CPlSelSymbol triangle = Handle(90, 20, kPlHandleRotate);
    triangle.shape = kPlHandleTriangle;
    for (const CPlSelSymbol& h : {square, grey, circle, rotation, triangle})
        set.Add(h);
    set.SetHighlight(0);
    set.SetHighlightColor(0x80FF80);

    mirvale_test::CPlRecordingDC dc;
    set.Draw(dc, 100, 200);
    const auto rects = dc.CallsNamed("Rectangle");
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], "Rectangle(108,218,112,222)");
    EXPECT_EQ(dc.CallsNamed("Ellipse").size(), 2u);
    EXPECT_EQ(dc.CallsNamed("Line").at(0), "Line(150,220,170,220)");
    EXPECT_EQ(dc.CallsNamed("Polygon").at(0), "Polygon(190 217;187 222;193 222)");
    const auto brushes = dc.CallsNamed("SelectBrush");
    auto used = [&](const std::string& colour) {
        for (const std::string& call : brushes) {
            if (call.find(colour) != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(used("0x80FF80")) << "the highlighted handle";
    EXPECT_TRUE(used("0xC0C0C0")) << "the disabled one";
    EXPECT_TRUE(used("0x123456"));

    set.BeginDrag(CPlDPoint());
    dc.ClearCalls();
    set.Draw(dc, 0, 0);
    EXPECT_TRUE(dc.CallsNamed("Line").empty()) << "the opening's rotation handle is hidden";
    EXPECT_EQ(dc.CallsNamed("Polygon").size(), 1u) << "an object's rotation handle stays";
}

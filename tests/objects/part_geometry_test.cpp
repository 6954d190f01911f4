#include <cmath>
#include <gtest/gtest.h>

#include "document/length_units.h"
#include "foundation/number_text.h"
#include "objects/part.h"
#include "tests/objects/objects_test_support.h"

namespace {

using mirvale_test::PartTest;

class PartGeometryTest : public PartTest { };

CPlPart Shape(EPlPartType type, double x, double y, double w, double h, double rotation = 0.0)
{
    CPlPart part;
    part.Present = true;
    part.Type = type;
    part.PosX = x;
    part.PosY = y;
    part.Width = w;
    part.Height = h;
    part.Rotation = rotation;
    return part;
}

void ExpectCorners(const CPlPart& part, std::initializer_list<CPlDPoint> expected, double zoom = 1.0)
{
    CPlDPoint corners[4];
    part.GetCorners(corners, zoom, false);
    int i = 0;
    for (const CPlDPoint& p : expected) {
        EXPECT_NEAR(corners[i].x, p.x, 1e-9) << "corner " << i;
        EXPECT_NEAR(corners[i].y, p.y, 1e-9) << "corner " << i;
        ++i;
    }
}

TEST_F(PartGeometryTest, RotatedRectangleCorners)
{
    ExpectCorners(Shape(EPlPartType::Rectangle, 100, 100, 200, 50, 90),
                  {CPlDPoint(100, 100), CPlDPoint(100, 300), CPlDPoint(50, 300), CPlDPoint(50, 100)});
    ExpectCorners(Shape(EPlPartType::Rectangle, 10, 20, 30, 40),
                  {CPlDPoint(20, 40), CPlDPoint(80, 40), CPlDPoint(80, 120), CPlDPoint(20, 120)}, 2.0);
}

TEST_F(PartGeometryTest, RoundingFlagMovesHalfAwayFromZero)
{
    CPlPart part = Shape(EPlPartType::Rectangle, -1.2, 0, 2.4, 1.0);
    CPlDPoint corners[4];
    part.GetCorners(corners, 1.0, true);
    EXPECT_DOUBLE_EQ(corners[0].x, -1.7);
    EXPECT_DOUBLE_EQ(corners[0].y, 0.0);
    EXPECT_DOUBLE_EQ(corners[1].x, 1.7);
    EXPECT_DOUBLE_EQ(corners[3].y, 1.5);
}

TEST_F(PartGeometryTest, DoorOccupiesTheSquareOfItsLeaf)
{
    CPlPart door = Shape(EPlPartType::Door, 0, 0, 80, 5);
    ExpectCorners(door, {CPlDPoint(0, 0), CPlDPoint(80, 0), CPlDPoint(80, 80), CPlDPoint(0, 80)});
    EXPECT_TRUE(door.HitTest(40, 70, 1.0, false, 0));
    EXPECT_FALSE(door.HitTest(40, 90, 1.0, false, 0));
}

TEST_F(PartGeometryTest, LineIsHitWithinThreePixels)
{
    CPlPart line = Shape(EPlPartType::Line, 100, 100, 100, 300);
    CPlDPoint corners[4];
    line.GetCorners(corners, 1.0, false);
    EXPECT_EQ(corners[1].x, corners[0].x);
    EXPECT_EQ(corners[1].y, corners[0].y);
    EXPECT_EQ(corners[2].x, corners[3].x);
    EXPECT_EQ(corners[2].y, corners[3].y);
    CPlDRect bounds = line.GetBounds(1.0);
    EXPECT_NEAR(bounds.right - bounds.left, 0.0001, 1e-12);
    EXPECT_NEAR(bounds.bottom - bounds.top, 300.0, 1e-9);

    struct Row {
        double x;
        bool hit;
    } rows[] = {{102, true}, {98, true}, {104, false}, {96, false}, {100, true}};
    for (const Row& row : rows)
        EXPECT_EQ(line.HitTest(row.x, 250, 1.0, false, 0), row.hit) << row.x;
    // With the rectangle flag the line counts as its footprint.
    EXPECT_TRUE(line.HitTest(150, 250, 1.0, true, 0));
}

TEST_F(PartGeometryTest, TiltChangesTheFootprint)
{
    CPlPart box = Shape(EPlPartType::Rectangle, 0, 0, 100, 50);
    box.ZHeight = 80;
    box.Rotation3D = 90;
    CPlDRect bounds = box.GetBounds(1.0);
    EXPECT_NEAR(bounds.top, 0, 1e-9);
    EXPECT_NEAR(bounds.bottom, 80, 1e-9);

    box.Rotation3D = 180;
    bounds = box.GetBounds(1.0);
    EXPECT_NEAR(bounds.top, -50, 1e-9);
    EXPECT_NEAR(bounds.bottom, 0, 1e-9);
    EXPECT_TRUE(box.HitTest(50, -25, 1.0, false, 0));
    EXPECT_FALSE(box.HitTest(50, 25, 1.0, false, 0));

    box.Rotation3D = 225;  // shifted by N + M
    bounds = box.GetBounds(1.0);
    EXPECT_NEAR(bounds.bottom, 0, 1e-9);
    EXPECT_NEAR(bounds.top, -(80 + 50) * std::sqrt(0.5), 1e-9);

    // Not tiltable: a library object keeps its plain footprint.
    CPlPart chair = Shape(EPlPartType::Library, 0, 0, 100, 50);
    chair.Rotation3D = 90;
    EXPECT_NEAR(chair.GetBounds(1.0).bottom, 50, 1e-9);
}

TEST_F(PartGeometryTest, TriangleIsHitOnTheSideOfItsRightAngle)
{
    CPlPart triangle = Shape(EPlPartType::Triangle, 0, 0, 100, 100);
    EXPECT_TRUE(triangle.HitTest(5, 5, 1.0, false, 0));
    EXPECT_FALSE(triangle.HitTest(95, 95, 1.0, false, 0));
    // Tilted over, the triangle lies above its width axis, the right angle still at the
    // reference corner.
    triangle.Rotation3D = 180;
    EXPECT_TRUE(triangle.HitTest(5, -5, 1.0, false, 0));
    EXPECT_FALSE(triangle.HitTest(95, -95, 1.0, false, 0));
    EXPECT_FALSE(triangle.HitTest(5, 5, 1.0, false, 0));
}

TEST_F(PartGeometryTest, ToleranceWidensOrShrinksTheRectangle)
{
    CPlPart box = Shape(EPlPartType::Rectangle, 0, 0, 100, 100);
    // Tolerance 0 at zoom 2: three pixels are 1.5 plan units.
    EXPECT_TRUE(box.HitTest(2 * -1.4, 100, 2.0, false, 0));
    EXPECT_FALSE(box.HitTest(2 * -1.6, 100, 2.0, false, 0));
    EXPECT_TRUE(box.HitTest(2 * 101.4, 100, 2.0, false, 0));
    // A negative tolerance shrinks it.
    EXPECT_FALSE(box.HitTest(0.5, 50, 1.0, false, -1));
    EXPECT_TRUE(box.HitTest(1.5, 50, 1.0, false, -1));
    CPlPart line = Shape(EPlPartType::Line, 0, 0, 100, 100);
    for (double x : {-0.5, 0.0, 0.5, 2.0})
        EXPECT_FALSE(line.HitTest(x, 50, 1.0, false, -1)) << x;
}

TEST_F(PartGeometryTest, RoundShapesAreHitInsideTheirEllipse)
{
    CPlPart ellipse = Shape(EPlPartType::Ellipse, 0, 0, 200, 100);
    EXPECT_TRUE(ellipse.HitTest(100, 50, 1.0, false, 0));
    EXPECT_TRUE(ellipse.HitTest(199, 50, 1.0, false, 0));
    EXPECT_FALSE(ellipse.HitTest(5, 5, 1.0, false, 0));
    EXPECT_TRUE(ellipse.HitTest(5, 5, 1.0, true, 0));
    // A library object with a round basic shape is tested as that shape.
    CPlPart table = Shape(EPlPartType::Library, 0, 0, 100, 100);
    table.LibObjID = 26;
    EXPECT_FALSE(table.HitTest(3, 3, 1.0, false, 0));
    // A flat shape answers by its widened rectangle, without dividing by zero.
    CPlPart flat = Shape(EPlPartType::Circle, 0, 0, 0, 100);
    EXPECT_TRUE(flat.HitTest(1, 50, 1.0, false, 0));
}

TEST_F(PartGeometryTest, PolygonIsHitInsideItsOutline)
{
    CPlPart polygon = Shape(EPlPartType::Polygon, 0, 0, 100, 200);
    // An L in thousandths of the width and depth.
    for (auto [x, y] : {std::pair{0, 0}, {1000, 0}, {1000, 500}, {500, 500}, {500, 1000}, {0, 1000}})
        polygon.Polygon.Points.emplace_back(x, y);
    EXPECT_TRUE(polygon.HitTest(25, 150, 1.0, false, 0));
    EXPECT_FALSE(polygon.HitTest(75, 150, 1.0, false, 0));
    EXPECT_TRUE(polygon.HitTest(75, 150, 1.0, true, 0));
    // Stood upright, its plan outline is the whole rectangle.
    polygon.ZHeight = 200;
    polygon.Rotation3D = 90;
    EXPECT_TRUE(polygon.HitTest(75, 150, 1.0, false, 0));
}

TEST_F(PartGeometryTest, AngleIsHitOnItsArmsOnly)
{
    CPlPart angle = Shape(EPlPartType::Angle, 100, 90, 10, 10);
    angle.Angle = 90;
    // Vertex (100, 100), arm 1 to (110, 100), arm 2 to (100, 90).
    EXPECT_TRUE(angle.HitTest(105, 100, 1.0, false, 1));
    EXPECT_TRUE(angle.HitTest(100, 95, 1.0, false, 1));
    EXPECT_FALSE(angle.HitTest(106, 94, 1.0, false, 1));
}

TEST_F(PartGeometryTest, ComplexObjectIsHitThroughItsMembers)
{
    CPlPart complex = Shape(EPlPartType::Complex, 100, 100, 200, 100);
    complex.ZHeight = 50;
    // A member in thousandths of the width: x 0..250, y 0..250 is 50 x 50 plan units.
    CPlPart member = Shape(EPlPartType::Rectangle, 0, 0, 250, 250);
    complex.SubParts.push_back(member);
    EXPECT_TRUE(complex.HitTest(120, 120, 1.0, false, 0));
    EXPECT_FALSE(complex.HitTest(250, 180, 1.0, false, 0));
    EXPECT_FALSE(complex.HitTest(400, 120, 1.0, false, 0));
    complex.Rotation = 90;  // the member now lies left of the corner
    EXPECT_TRUE(complex.HitTest(80, 120, 1.0, false, 0));
    EXPECT_FALSE(complex.HitTest(120, 120, 1.0, false, 0));
    // A tilted member uses the height the complex object's frame gives it: 1000 of the
    // member's ZHeight is the whole 50 of the complex object, here 100 / 1000 * 50 = 5
    // plan units, turned into the plan depth by the tilt.
    complex.Rotation = 0;
    complex.SubParts[0].ZHeight = 100;
    complex.SubParts[0].Rotation3D = 90;
    EXPECT_TRUE(complex.HitTest(120, 104, 1.0, false, 0.5));
    EXPECT_FALSE(complex.HitTest(120, 106, 1.0, false, 0.5));
}

TEST_F(PartGeometryTest, ScreenCornersAreCachedPerZoom)
{
    CPlPart box = Shape(EPlPartType::Rectangle, 10.2, 20.5, 30, 40);
    SPlWindowPoint* corners = box.GetScreenCorners(0.4, -0.6, 1.0);
    EXPECT_EQ(corners[0].x, 11);  // 10.6
    EXPECT_EQ(corners[0].y, 20);  // 19.9
    EXPECT_EQ(box.CachedZoom, 1.0);
    EXPECT_EQ(corners, box.ScreenCorners);

    box.PosX = 500;  // without invalidation the cache still answers
    EXPECT_EQ(box.GetScreenCorners(0, 0, 1.0)[0].x, 10);
    box.InvalidateCache();
    EXPECT_EQ(box.GetScreenCorners(0, 0, 1.0)[0].x, 500);
    EXPECT_EQ(box.GetScreenCorners(0, 0, 2.0)[0].x, 1000);

    // The bounds and the hit test leave the cache alone.
    box.PosX = 0;
    box.GetBounds(1.0);
    box.HitTest(0, 0, 1.0, false, 0);
    EXPECT_EQ(box.CachedZoom, 2.0);
}

TEST_F(PartGeometryTest, ScreenRectangles)
{
    CPlPart line = Shape(EPlPartType::Line, 10, 10, 0, 0);
    CPlIntRect rect = line.GetScreenRect(5, 5, 1.0);
    EXPECT_EQ(rect.left, 15);
    EXPECT_EQ(rect.right, 16);
    EXPECT_EQ(rect.bottom, 16);

    // A door leaf of 80 at zoom 1.5 sweeps a square of 240 pixels.
    CPlPart door = Shape(EPlPartType::Library, 100, 100, 80, 10);
    door.LibObjID = 195;
    rect = door.GetScreenRectWithSwing(0, 0, 1.5);
    EXPECT_NEAR(rect.right - rect.left, 240, 1);
    EXPECT_NEAR(rect.bottom - rect.top, 240, 1);
    EXPECT_NEAR((rect.left + rect.right) / 2.0, 150 + 60, 1);
    for (int32_t id : {199, 246, 0}) {
        door.LibObjID = id;
        door.InvalidateCache();
        CPlIntRect plain = door.GetScreenRect(0, 0, 1.5);
        CPlIntRect swing = door.GetScreenRectWithSwing(0, 0, 1.5);
        EXPECT_EQ(swing.left, plain.left) << id;
        EXPECT_EQ(swing.right, plain.right) << id;
        EXPECT_EQ(swing.top, plain.top) << id;
        EXPECT_EQ(swing.bottom, plain.bottom) << id;
    }
}

TEST_F(PartGeometryTest, FarAwayCornersStayInsideTheIntegerRange)
{
    CPlPart box = Shape(EPlPartType::Rectangle, 1e11, -1e11, 10, 10);
    SPlWindowPoint* corners = box.GetScreenCorners(0, 0, 1000.0);
    EXPECT_EQ(corners[0].x, INT32_MAX);
    EXPECT_EQ(corners[0].y, INT32_MIN);
}

TEST_F(PartGeometryTest, InvalidateCacheReachesDirectMembersOnly)
{
    CPlPart complex = Shape(EPlPartType::Complex, 0, 0, 100, 100);
    CPlPart member = Shape(EPlPartType::Complex, 0, 0, 100, 100);
    member.SubParts.push_back(Shape(EPlPartType::Rectangle, 0, 0, 10, 10));
    complex.SubParts.push_back(member);
    complex.GetScreenCorners(0, 0, 2.0);
    complex.SubParts[0].GetScreenCorners(0, 0, 2.0);
    complex.SubParts[0].SubParts[0].GetScreenCorners(0, 0, 2.0);
    complex.InvalidateCache();
    EXPECT_EQ(complex.CachedZoom, 0.0);
    EXPECT_EQ(complex.SubParts[0].CachedZoom, 0.0);
    EXPECT_EQ(complex.SubParts[0].SubParts[0].CachedZoom, 2.0);
}

TEST_F(PartGeometryTest, AngleFromPointsGivesThePointsBack)
{
    CPlPart angle = Shape(EPlPartType::Angle, 0, 0, 1, 1);
    angle.SetAngleFromPoints(CPlDPoint(100, 100), CPlDPoint(110, 100), CPlDPoint(100, 90), 0, false);
    EXPECT_NEAR(angle.Rotation, 0, 1e-9);
    EXPECT_NEAR(angle.Angle, 90, 1e-9);
    EXPECT_NEAR(angle.Width, 10, 1e-9);
    EXPECT_NEAR(angle.Height, 10, 1e-9);
    EXPECT_NEAR(angle.PosX, 100, 1e-9);
    EXPECT_NEAR(angle.PosY, 90, 1e-9);
}

// Vertex and arm directions (degrees, arm 1 from +x towards +y, the opening towards -y):
// the angle object placed from the three points yields them again.
TEST_F(PartGeometryTest, AngleGeometryReproducesThePointsInEveryQuadrant)
{
    const double kDeg = 3.14159265358979323846 / 180.0;
    struct Row {
        double rotation;
        double opening;
    } rows[] = {{0, 45}, {30, 90}, {0, 135}, {60, 170}, {10, 200}, {120, 260}, {0, 300}, {200, 330}};
    for (const Row& row : rows) {
        const CPlDPoint v(500, 400);
        const double length = 50;
        const CPlDPoint a(v.x + length * std::cos(row.rotation * kDeg), v.y + length * std::sin(row.rotation * kDeg));
        const double arm2 = row.rotation - row.opening;  // counter-clockwise on the screen
        const CPlDPoint b(v.x + length * std::cos(arm2 * kDeg), v.y + length * std::sin(arm2 * kDeg));

        CPlPart angle = Shape(EPlPartType::Angle, 0, 0, 1, 1);
        angle.SetAngleFromPoints(v, a, b, 0, false);
        EXPECT_NEAR(angle.Angle, row.opening, 0.1) << row.rotation << "/" << row.opening;

        CPlDPoint fv, fa, fb;
        angle.GetAngleGeometry(fv, fa, fb);
        const double c = std::cos(angle.Rotation * kDeg);
        const double s = std::sin(angle.Rotation * kDeg);
        auto world = [&](const CPlDPoint& f) {
            const double u = f.x * angle.Width;
            const double w = f.y * angle.Height;
            return CPlDPoint(angle.PosX + u * c - w * s, angle.PosY + u * s + w * c);
        };
        const CPlDPoint pv = world(fv), pa = world(fa), pb = world(fb);
        EXPECT_NEAR(pv.x, v.x, 0.1) << row.rotation << "/" << row.opening;
        EXPECT_NEAR(pv.y, v.y, 0.1) << row.rotation << "/" << row.opening;
        EXPECT_NEAR(pa.x, a.x, 0.1) << row.rotation << "/" << row.opening;
        EXPECT_NEAR(pa.y, a.y, 0.1) << row.rotation << "/" << row.opening;
        EXPECT_NEAR(pb.x, b.x, 0.1) << row.rotation << "/" << row.opening;
        EXPECT_NEAR(pb.y, b.y, 0.1) << row.rotation << "/" << row.opening;
    }
}

TEST_F(PartGeometryTest, SnappedArmTurnsToFortyFiveDegreeSteps)
{
    const double kDeg = 3.14159265358979323846 / 180.0;
    const CPlDPoint v(100, 100);
    const CPlDPoint a(100 + 10 * std::cos(350 * kDeg), 100 + 10 * std::sin(350 * kDeg));
    CPlPart angle = Shape(EPlPartType::Angle, 0, 0, 1, 1);
    angle.SetAngleFromPoints(v, a, CPlDPoint(100, 90), 4, true);
    EXPECT_NEAR(angle.Rotation, 0, 1e-9);
    EXPECT_NEAR(angle.Width, 10, 1e-9) << "the arm keeps its length";

    // Snapped onto an axis, the arm keeps only its length along it.
    const CPlDPoint near(100 + 10 * std::cos(10 * kDeg), 100 - 10 * std::sin(10 * kDeg));
    angle.SetAngleFromPoints(v, CPlDPoint(120, 100), near, 6, true);
    EXPECT_NEAR(angle.Angle, 0, 1e-9);
    EXPECT_NEAR(angle.Width, RoundToCent(10 * std::cos(10 * kDeg)), 1e-9);
}

TEST_F(PartGeometryTest, ScaleMultipliesAboutTheOriginAndLeavesMembers)
{
    CPlPart complex = Shape(EPlPartType::Complex, 10.5, 20, 30.333, 40);
    complex.ZHeight = 50;
    complex.Font = std::make_unique<CPlFont>();
    complex.AppearFill.tileHeight = 10;
    complex.BaseAppearFill.Edit().tileHeight = 5;
    CPlPart member = Shape(EPlPartType::Rectangle, 100, 200, 300, 400);
    complex.SubParts.push_back(member);
    complex.GetScreenCorners(0, 0, 1.0);

    complex.Scale(2, 1, 1, false);
    EXPECT_EQ(complex.PosX, 21.0);
    EXPECT_DOUBLE_EQ(complex.Width, 60.67);
    EXPECT_EQ(complex.Height, 40.0);
    EXPECT_EQ(complex.Font->Size, 11.0);
    EXPECT_EQ(complex.SubParts[0].PosX, 100.0);
    EXPECT_EQ(complex.SubParts[0].Width, 300.0);
    EXPECT_EQ(complex.CachedZoom, 0.0);
    EXPECT_EQ(complex.AppearFill.tileHeight, 10.0);

    complex.Scale(1, 2, 3, true);
    EXPECT_EQ(complex.Font->Size, 22.0);
    EXPECT_EQ(complex.ZHeight, 150.0);
    EXPECT_EQ(complex.AppearFill.tileHeight, 20.0);
    EXPECT_EQ(complex.BaseAppearFill->tileHeight, 10.0);
}

TEST_F(PartGeometryTest, ScaleRoundsPositionsByTheProjectRule)
{
    CPlProjectUnits units;
    units.SubUnitMoves = false;
    core.units = &units;
    CPlPart box = Shape(EPlPartType::Rectangle, 10.3, 20.6, 10, 10);
    box.PosZ = 1.4;
    box.Scale(1, 1, 1, false);
    EXPECT_EQ(box.PosX, 10.0);
    EXPECT_EQ(box.PosY, 21.0);
    EXPECT_EQ(box.PosZ, 1.0);
}

TEST_F(PartGeometryTest, SetSizeKeepsMembersInPlace)
{
    CPlPart complex = Shape(EPlPartType::Complex, 0, 0, 200, 100);
    complex.SubParts.push_back(Shape(EPlPartType::Rectangle, 100, 200, 300, 400));
    complex.SetSize(400, 100);
    EXPECT_EQ(complex.Width, 400.0);
    EXPECT_EQ(complex.Height, 100.0);
    EXPECT_EQ(complex.SubParts[0].PosX, 100.0);
    EXPECT_EQ(complex.SubParts[0].PosY, 100.0);
    EXPECT_EQ(complex.SubParts[0].Height, 200.0);
    EXPECT_EQ(complex.SubParts[0].Width, 300.0);

    // Sizes that are not positive become the smallest size of the project.
    CPlProjectUnits units;
    units.BaseZoom = 10;
    core.units = &units;
    CPlPart flat = Shape(EPlPartType::Rectangle, 0, 0, 0, 50);
    flat.SetSize(-5, 20);
    EXPECT_EQ(flat.Width, 0.1);
    EXPECT_EQ(flat.Height, 20.0);
}

}  // namespace

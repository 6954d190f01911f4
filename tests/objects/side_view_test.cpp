// The conversions between plan values and side-view values of placed objects.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "objects/part.h"
#include "objects/part_types.h"
#include "objects/side_view.h"

namespace {

CPlPart Box(EPlPartType type, double x, double y, double z, double w, double d, double h, double r, double t)
{
    CPlPart part;
    part.Type = type;
    part.PosX = x;
    part.PosY = y;
    part.PosZ = z;
    part.Width = w;
    part.Height = d;
    part.ZHeight = h;
    part.Rotation = r;
    part.Rotation3D = t;
    part.Present = true;
    return part;
}

void ExpectSamePlace(const CPlPart& a, const CPlPart& b, const std::string& where)
{
    EXPECT_NEAR(a.PosX, b.PosX, 1e-9) << where;
    EXPECT_NEAR(a.PosY, b.PosY, 1e-9) << where;
    EXPECT_NEAR(a.PosZ, b.PosZ, 1e-9) << where;
    EXPECT_NEAR(a.Width, b.Width, 1e-9) << where;
    EXPECT_NEAR(a.Height, b.Height, 1e-9) << where;
    EXPECT_NEAR(a.ZHeight, b.ZHeight, 1e-9) << where;
    EXPECT_NEAR(a.Rotation, b.Rotation, 1e-9) << where;
    EXPECT_NEAR(a.Rotation3D, b.Rotation3D, 1e-9) << where;
}

TEST(SideViewConversion, BackToPlanRestoresEveryObjectOnEverySide)
{
    const double rotations[] = {0, 90, 180, 270, 89.96, 359.96};
    const double tilts[] = {0, 15};
    const EPlPartType types[] = {EPlPartType::Rectangle, EPlPartType::Line, EPlPartType::MeasLine};
    for (EPlPartType type : types) {
        for (int side = 0; side < 4; ++side) {
            for (double r : rotations) {
                for (double t : tilts) {
                    const CPlPart plan = Box(type, 130, 75, 12, 80, 60, 90, r, t);
                    CPlPart part = plan;
                    PartPlanToSide(part, 700, 500, 250, side);
                    PartSideToPlan(part, 700, 500, 250, side);
                    ExpectSamePlace(part, plan,
                                    "type " + std::to_string(EnumNumber(type)) + " side " + std::to_string(side) + " R "
                                        + std::to_string(r) + " T " + std::to_string(t));
                }
            }
        }
    }
}

TEST(SideViewConversion, SideValuesOfAnObjectSeenFromEachSide)
{
    // X 100, Y 50, W 80, D 60, Z 0, H 90 in a 700 x 500 plan, reference height 250.
    struct SCase {
        int side;
        double rotation;
        double posX, posZ, width, zHeight;
    } cases[] = {
        {2, 0, 180, 50, 80, 60},  // from the bottom: plan x as it is
        {0, 0, 600, 50, 80, 60},  // from the top: mirrored, right end = 700 - left
        {1, 0, 110, 100, 60, 80},  // from the left: plan y, depth along x
        {3, 0, 450, 100, 60, 80},  // from the right: mirrored plan y
        {2, 90, 100, 50, 60, 80},  // turned: the footprint is 60 wide in x, left of X
        {2, 180, 100, -10, 80, 60},
    };
    for (const SCase& c : cases) {
        CPlPart part = Box(EPlPartType::Rectangle, 100, 50, 0, 80, 60, 90, c.rotation, 0);
        PartPlanToSide(part, 700, 500, 250, c.side);
        const std::string where = "side " + std::to_string(c.side) + " R " + std::to_string(c.rotation);
        EXPECT_DOUBLE_EQ(part.PosX, c.posX) << where;
        EXPECT_DOUBLE_EQ(part.PosY, 250) << where;
        EXPECT_DOUBLE_EQ(part.Width, c.width) << where;
        EXPECT_DOUBLE_EQ(part.Height, 90) << where;
        EXPECT_DOUBLE_EQ(part.PosZ, c.posZ) << where;
        EXPECT_DOUBLE_EQ(part.ZHeight, c.zHeight) << where;
        EXPECT_DOUBLE_EQ(part.Rotation, 180) << where;
        EXPECT_DOUBLE_EQ(part.SavedRotation, c.rotation) << where;
    }
}

TEST(SideViewConversion, TiltShowsAsATurnOnlyOnTheSideFaces)
{
    // Seen from the left an unturned object shows its face 1: the tilt becomes the turn
    // in the view and the far end rises.
    CPlPart side = Box(EPlPartType::Rectangle, 100, 50, 20, 80, 60, 90, 0, 15);
    PartPlanToSide(side, 700, 500, 250, 1);
    EXPECT_DOUBLE_EQ(side.Rotation, 195);
    EXPECT_DOUBLE_EQ(side.Rotation3D, 0);
    EXPECT_NEAR(side.PosX, 110 - 60 * (1 - std::cos(15 * M_PI / 180)), 1e-12);
    EXPECT_NEAR(side.PosY, 230 + 60 * std::sin(15 * M_PI / 180), 1e-12);
    // From the front the tilt stays a tilt, from the back it is seen mirrored.
    CPlPart front = Box(EPlPartType::Rectangle, 100, 50, 20, 80, 60, 90, 0, 15);
    PartPlanToSide(front, 700, 500, 250, 0);
    EXPECT_DOUBLE_EQ(front.Rotation, 180);
    EXPECT_DOUBLE_EQ(front.Rotation3D, 15);
    CPlPart back = Box(EPlPartType::Rectangle, 100, 50, 20, 80, 60, 90, 0, 15);
    PartPlanToSide(back, 700, 500, 250, 2);
    EXPECT_DOUBLE_EQ(back.Rotation3D, -15);
    CPlPart right = Box(EPlPartType::Rectangle, 100, 50, 20, 80, 60, 90, 0, 15);
    PartPlanToSide(right, 700, 500, 250, 3);
    EXPECT_DOUBLE_EQ(right.Rotation, 165);
    EXPECT_DOUBLE_EQ(right.Rotation3D, 0);
}

TEST(SideViewConversion, TurningInTheViewBecomesTiltOrIsDropped)
{
    // A turn of 10 degrees in a view of face 1 is a tilt of 10; in a view of face 0 the
    // plan keeps no trace of it.
    CPlPart seen = Box(EPlPartType::Rectangle, 100, 50, 0, 80, 60, 90, 0, 0);
    PartPlanToSide(seen, 700, 500, 250, 1);
    seen.Rotation = 190;
    PartSideToPlan(seen, 700, 500, 250, 1);
    EXPECT_NEAR(seen.Rotation3D, 10, 1e-12);
    EXPECT_DOUBLE_EQ(seen.Rotation, 0);
    CPlPart front = Box(EPlPartType::Rectangle, 100, 50, 0, 80, 60, 90, 0, 0);
    PartPlanToSide(front, 700, 500, 250, 0);
    front.Rotation = 190;
    PartSideToPlan(front, 700, 500, 250, 0);
    EXPECT_DOUBLE_EQ(front.Rotation3D, 0);
    EXPECT_DOUBLE_EQ(front.Rotation, 0);
}

TEST(SideViewConversion, SizesEditedInTheViewReachThePlan)
{
    // From the left of an unturned object: widening changes its plan depth, heightening
    // its 3D height, raising it its elevation.
    CPlPart part = Box(EPlPartType::Rectangle, 100, 50, 0, 80, 60, 90, 0, 0);
    PartPlanToSide(part, 700, 500, 250, 1);
    part.Width += 20;
    part.Height += 30;
    part.PosY -= 40;
    PartSideToPlan(part, 700, 500, 250, 1);
    EXPECT_DOUBLE_EQ(part.Height, 80);
    EXPECT_DOUBLE_EQ(part.ZHeight, 120);
    EXPECT_DOUBLE_EQ(part.PosZ, 40);
    EXPECT_DOUBLE_EQ(part.PosY, 30) << "the left end moved out by the widening";
    EXPECT_DOUBLE_EQ(part.Width, 80);
    EXPECT_DOUBLE_EQ(part.PosX, 100);
}

TEST(SideViewConversion, QuarterTurnsAllowForRounding)
{
    struct SCase {
        double angle;
        bool quarter;
    } cases[] = {{89.96, true},  {90.9, true}, {359.96, true}, {-270, true},
                 {89.94, false}, {45, false},  {720.02, true}};
    for (const SCase& c : cases)
        EXPECT_EQ(IsQuarterTurn(c.angle), c.quarter) << c.angle;
    EXPECT_DOUBLE_EQ(NormaliseSideAngle(-90), 270);
    EXPECT_DOUBLE_EQ(NormaliseSideAngle(360), 0);
}

TEST(SideViewConversion, ComplexObjectKeepsOnlyMembersAtQuarterTurnsFarOnesFirst)
{
    CPlPart complex = Box(EPlPartType::Complex, 0, 0, 0, 200, 100, 50, 0, 0);
    // Members in thousandths of the complex object's box.
    CPlPart near = Box(EPlPartType::Rectangle, 0, 600, 0, 500, 400, 1000, 0, 0);
    CPlPart turned = Box(EPlPartType::Rectangle, 0, 0, 0, 500, 500, 1000, 30, 0);
    CPlPart far = Box(EPlPartType::Rectangle, 500, 0, 0, 500, 300, 1000, 90, 0);
    complex.SubParts = {near, turned, far};
    ComplexPartToSide(complex, 2);
    ASSERT_EQ(complex.SubParts.size(), 2u) << "the member at 30 degrees cannot be seen from the side";
    // Seen from the bottom the members nearer to the top (smaller plan y) come first.
    EXPECT_LT(complex.SubParts[0].PosZ + complex.SubParts[0].ZHeight,
              complex.SubParts[1].PosZ + complex.SubParts[1].ZHeight);
    EXPECT_DOUBLE_EQ(complex.SubParts[0].SavedRotation, 90);
}

TEST(SideViewConversion, ComplexObjectWithoutSizeStaysFinite)
{
    for (double width : {0.0, 100.0}) {
        for (double depth : {0.0, 100.0}) {
            CPlPart complex = Box(EPlPartType::Complex, 0, 0, 0, width, depth, 0, 0, 0);
            complex.SubParts = {Box(EPlPartType::Rectangle, 100, 200, 0, 500, 400, 1000, 0, 0)};
            ComplexPartToSide(complex, 1);
            ASSERT_EQ(complex.SubParts.size(), 1u);
            const CPlPart& member = complex.SubParts[0];
            for (double value : {member.PosX, member.PosY, member.Width, member.Height, member.PosZ, member.ZHeight})
                EXPECT_TRUE(std::isfinite(value)) << width << " x " << depth;
        }
    }
}

TEST(SideViewConversion, SavedRotationTravelsWithCopies)
{
    CPlPart part;
    part.SavedRotation = 90;
    CPlPart copy = part;
    EXPECT_DOUBLE_EQ(copy.SavedRotation, 90);
    copy.ResetToDefaults();
    EXPECT_DOUBLE_EQ(copy.SavedRotation, 0);
}

}  // namespace

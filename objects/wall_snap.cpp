#include <cmath>
#include <numbers>

#include "document/length_units.h"
#include "foundation/angles.h"
#include "objects/part.h"
#include "objects/part_core.h"
#include "objects/part_types.h"

namespace {

CPlDPoint Lerp(const CPlDPoint& a, const CPlDPoint& b, double t)
{
    return CPlDPoint((1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y);
}

// Windows and the library doors sit flush with a wall face like windows.
bool IsWindowLike(const CPlPart& part)
{
    return part.Type == EPlPartType::Window || part.LibObjID == kPlLibWindowLike || part.LibObjID == kPlLibSimpleDoor
        || IsDoorLibraryNumber(part.LibObjID);
}

bool IsDoorLike(const CPlPart& part)
{
    return part.Type == EPlPartType::Door && !IsWindowLike(part);
}

int32_t LinkedWallIndex(int32_t wallLink)
{
    return wallLink == -1 ? -1 : (wallLink & 0xFFFF);
}

int32_t LinkedSide(int32_t wallLink)
{
    return (wallLink >> 16) & 0xFFFF;
}

// Keeps t inside the run, the object running from t along the wall (forwards) or
// towards the wall's start (not forwards). An object longer than its run starts where the
// run starts and reaches beyond its other end: were it pushed back from that end, the
// point it is found by would lie off its wall, nearer another one, and every snap (each
// open of its project) would carry it further.
double KeepInRun(double t, const SPlSnapWall& wall, double width, bool forwards)
{
    const double length = wall.length;
    if (forwards) {
        t = std::max(t, wall.runStart);
        if ((wall.runEnd - t) * length < width)
            t = std::max(wall.runEnd - width / length, wall.runStart);
    } else {
        t = std::min(t, wall.runEnd);
        if ((t - wall.runStart) * length < width)
            t = std::min(wall.runStart + width / length, wall.runEnd);
    }
    return t;
}

bool IsRightAngle(double degrees)
{
    const double a = NormalizeAngle360(degrees);
    for (double right : {0.0, 90.0, 180.0, 270.0, 360.0})
        if (std::fabs(a - right) < 1e-7)
            return true;
    return false;
}

}  // namespace

void CPlPart::SnapToWalls(const IPlSnapWalls& walls)
{
    if (!SnapToWall)
        return;
    CPlDPoint c[4];
    GetCorners(c, 1.0, false);
    const bool doorLike = IsDoorLike(*this);
    const CPlDPoint probe = doorLike ? c[3] : CPlDPoint(PosX, PosY);
    const CPlDPoint reference = doorLike ? c[1] : c[2];
    double t = 0.0;
    const int32_t index = walls.FindSnapWall(probe, WallRotation, reference, &t);
    SPlSnapWall wall;
    if (index < 0 || !walls.GetSnapWall(index, wall)) {
        WallLink = -1;
        return;
    }
    WallLink = index;
    WallRotation = wall.angle;

    if (IsWindowLike(*this)) {
        const int32_t side = (Rotation <= -90 || (Rotation > 90 && Rotation <= 270)) ? 180 : 0;
        const CPlDPoint position = side == 0 ? Lerp(wall.corners[2], wall.corners[3], KeepInRun(t, wall, Width, true))
                                             : Lerp(wall.corners[0], wall.corners[1], KeepInRun(t, wall, Width, false));
        PosX = position.x;
        PosY = position.y;
        Rotation = wall.angle + side;
        Height = wall.thickness;
        const CPlProjectUnits* units = CurrentPartCore().CurrentProjectUnits();
        if (std::fabs(Height) < 1e-7)
            Height = 1.0 / (units && units->BaseZoom > 0 ? units->BaseZoom : 1.0);
        if (units && IsRightAngle(Rotation)) {
            units->RoundPoint(PosX, PosY, kPlRoundPosition);
            units->RoundValue(Height, kPlRoundPosition);
        }
        WallLink = index | (side << 16);
    } else if (doorLike) {
        const double d = Rotation - wall.angle + 360;
        const double u = 90 * (d < 0 ? std::floor(d / 90 - 0.5) : std::floor(d / 90 + 0.5));
        const int32_t side = static_cast<int32_t>(std::fmod(u + 720, 360.0) + 360) % 360;
        Rotation = NormalizeAngle360(wall.angle + u);
        const CPlDPoint b = Lerp(wall.corners[2], wall.corners[3], KeepInRun(t, wall, Width, side < 180));
        // The door's square stands against the wall, its hinge where the side puts it.
        const double th = wall.thickness;
        double across = 0.0, along = 0.0;
        switch (side) {
        case 0: across = -Width; break;
        case 90:
            along = Width;
            across = th;
            break;
        case 180: across = th + Width; break;
        default: along = -Width; break;
        }
        const double cs = std::cos(wall.angle * kDegree);
        const double sn = std::sin(wall.angle * kDegree);
        PosX = b.x + along * cs - across * sn;
        PosY = b.y + along * sn + across * cs;
        WallLink = index | (side << 16);
    }
    InvalidateCache();
}

SPlWallOpening CPlPart::GetWallOpening(const IPlSnapWalls& walls, int32_t wallIndex, bool clip) const
{
    SPlWallOpening opening;
    SPlSnapWall linked, wall;
    if (!SnapToWall || !Present || !walls.GetSnapWall(LinkedWallIndex(WallLink), linked)
        || !walls.GetSnapWall(wallIndex, wall) || wall.runKey != linked.runKey)
        return opening;
    const int32_t side = LinkedSide(WallLink);
    CPlDPoint reference(PosX, PosY);
    double width = Width;
    if (IsWindowLike(*this)) {
        if (side > 90)
            width = -width;
    } else if (IsDoorLike(*this)) {
        CPlDPoint c[4];
        GetCorners(c, 1.0, false);
        reference = side <= 90 ? c[3] : side == 180 ? c[2] : c[0];
    }
    double tLeft = 0.0, sLeft = 0.0, tRight = 0.0, sRight = 0.0;
    walls.ProjectOnLine(wall.corners[0], wall.corners[1], reference, &tLeft, &sLeft);
    walls.ProjectOnLine(wall.corners[2], wall.corners[3], reference, &tRight, &sRight);
    double start = (sRight < sLeft ? tRight : tLeft) * wall.length;
    double end = start + width;
    if (end < start)
        std::swap(start, end);
    if (clip && (start >= wall.length || end <= 0))
        return opening;
    opening.start = start;
    opening.end = end;
    opening.bottom = PosZ;
    opening.top = PosZ + ZHeight;
    return opening;
}

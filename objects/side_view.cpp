#include "objects/side_view.h"

#include <cmath>
#include <utility>
#include <vector>

#include "objects/part.h"
#include "objects/part_types.h"

namespace {

constexpr double kAngleEpsilon = 1e-7;

double Radians(double degrees)
{
    return degrees * M_PI / 180.0;
}

// The object's face that the side looks at: 0 its front, counted as the side numbers.
int FaceSeenFromSide(double planRotation, int side, bool rounded)
{
    const double turned = NormaliseSideAngle(-planRotation) + (rounded ? 0.05 : 0.0);
    const int q = static_cast<int>(std::trunc(turned)) / 90;
    return ((side - q + 4) % 4 + 4) % 4;
}

bool IsLineType(const CPlPart& part)
{
    return part.Type == EPlPartType::Line || part.Type == EPlPartType::MeasLine;
}

// A ratio of two sizes; a zero or broken divisor leaves sizes as they are.
double SafeRatio(double numerator, double denominator)
{
    const double r = numerator / denominator;
    return std::isfinite(r) && r != 0.0 ? r : 1.0;
}

}  // namespace

double NormaliseSideAngle(double angle)
{
    if (!std::isfinite(angle))
        return 0.0;
    // Far outside one turn the remainder is exact and keeps the loop short.
    if (std::fabs(angle) > 3600.0)
        angle = std::fmod(angle, 360.0);
    while (angle < 0.0)
        angle += 360.0;
    while (angle >= 360.0)
        angle -= 360.0;
    return angle;
}

int SideAngleQuarter(double angle)
{
    return static_cast<int>(std::trunc(NormaliseSideAngle(angle) + 0.05));
}

bool IsQuarterTurn(double angle)
{
    return SideAngleQuarter(angle) % 90 == 0;
}

void PartPlanToSide(CPlPart& part, double planWidth, double planHeight, double refHeight, int side)
{
    const double X = part.PosX, Y = part.PosY, Z = part.PosZ;
    const double W = part.Width, D = part.Height, H = part.ZHeight;
    const double R = part.Rotation, T = part.Rotation3D;
    if (IsLineType(part)) {
        part.PosZ = Y;
        part.PosY = refHeight - (Z + D);
        return;
    }
    // The footprint on the plan: left, top, extent in x, extent in y.
    double x0 = X, y0 = Y, w = W, d = D;
    switch (SideAngleQuarter(R)) {
    case 90:
        x0 = X - D;
        w = D;
        d = W;
        break;
    case 180:
        x0 = X - W;
        y0 = Y - D;
        break;
    case 270:
        y0 = Y - W;
        w = D;
        d = W;
        break;
    default: break;
    }
    part.SavedRotation = R;
    part.Rotation = 180.0;
    bool tiltShift = false;
    if (std::fabs(T) >= kAngleEpsilon) {
        switch (FaceSeenFromSide(R, side, false)) {
        case 1:
            part.Rotation = 180.0 + T;
            part.Rotation3D = 0.0;
            tiltShift = true;
            break;
        case 2: part.Rotation3D = -T; break;
        case 3:
            part.Rotation = 180.0 - T;
            part.Rotation3D = 0.0;
            break;
        default: break;
        }
    }
    part.PosY = refHeight - Z;
    part.Height = H;
    switch (side) {
    case kPlSideTop:
        part.PosX = planWidth - x0;
        part.PosZ = y0;
        part.Width = w;
        part.ZHeight = d;
        break;
    case kPlSideLeft:
        part.PosX = y0 + d;
        part.PosZ = x0;
        part.Width = d;
        part.ZHeight = w;
        break;
    case kPlSideRight:
        part.PosX = planHeight - y0;
        part.PosZ = x0;
        part.Width = d;
        part.ZHeight = w;
        break;
    default:
        part.PosX = x0 + w;
        part.PosZ = y0;
        part.Width = w;
        part.ZHeight = d;
        break;
    }
    if (tiltShift) {
        const double theta = Radians(T);
        part.PosX -= part.Width * (1.0 - std::cos(theta));
        part.PosY += part.Width * std::sin(theta);
    }
}

void PartSideToPlan(CPlPart& part, double planWidth, double planHeight, double refHeight, int side)
{
    if (IsLineType(part)) {
        const double sideY = part.PosY;
        part.PosY = part.PosZ;
        part.PosZ = refHeight - (sideY + part.Height);
        return;
    }
    double x = part.PosX;
    double y = part.PosY;
    if (std::fabs(part.Rotation3D) >= kAngleEpsilon || std::fabs(part.Rotation - 180.0) >= kAngleEpsilon) {
        switch (FaceSeenFromSide(part.SavedRotation, side, false)) {
        case 1: {
            part.Rotation3D = part.Rotation - 180.0;
            const double theta = Radians(part.Rotation3D);
            x += part.Width * (1.0 - std::cos(theta));
            y -= part.Width * std::sin(theta);
            break;
        }
        case 2: part.Rotation3D = -part.Rotation3D; break;
        case 3: part.Rotation3D = 180.0 - part.Rotation; break;
        default: break;
        }
    }
    const double Ws = part.Width, Zs = part.PosZ, ZHs = part.ZHeight;
    part.PosZ = refHeight - y;
    part.ZHeight = part.Height;
    switch (side) {
    case kPlSideTop:
        part.PosX = planWidth - x;
        part.PosY = Zs;
        part.Width = Ws;
        part.Height = ZHs;
        break;
    case kPlSideLeft:
        part.PosY = x - Ws;
        part.PosX = Zs;
        part.Height = Ws;
        part.Width = ZHs;
        break;
    case kPlSideRight:
        part.PosY = planHeight - x;
        part.PosX = Zs;
        part.Height = Ws;
        part.Width = ZHs;
        break;
    default:
        part.PosX = x - Ws;
        part.PosY = Zs;
        part.Width = Ws;
        part.Height = ZHs;
        break;
    }
    part.Rotation = part.SavedRotation;
    switch (SideAngleQuarter(part.Rotation)) {
    case 90:
        part.PosX += part.Width;
        std::swap(part.Width, part.Height);
        break;
    case 180:
        part.PosX += part.Width;
        part.PosY += part.Height;
        break;
    case 270:
        part.PosY += part.Height;
        std::swap(part.Width, part.Height);
        break;
    default: break;
    }
}

void ComplexPartToSide(CPlPart& complex, int side)
{
    const int q = SideAngleQuarter(-complex.Rotation) / 90;
    const int face = ((side - q + 4) % 4 + 4) % 4;
    CPlPart frame;
    frame.Width = complex.Width;
    frame.Height = complex.Height;
    frame.ZHeight = complex.ZHeight;
    frame.Rotation = complex.Rotation;
    PartPlanToSide(frame, 1000.0, 1000.0, 1000.0, side);
    const double s = SafeRatio(frame.Height, frame.Width);
    const double r = SafeRatio(complex.Width, complex.Height);

    std::vector<CPlPart> members;
    members.reserve(complex.SubParts.size());
    for (CPlPart& member : complex.SubParts) {
        const int quarter = SideAngleQuarter(member.Rotation);
        if (quarter % 90 != 0)
            continue;
        if (quarter == 0 || quarter == 180 || quarter == 360)
            member.Height *= r;
        else
            member.Width *= r;
        member.PosY *= r;
        PartPlanToSide(member, 1000.0, 1000.0, 1000.0, face);
        member.SavedRotation += complex.Rotation;
        member.Height *= s;
        member.PosY *= s;
        member.PosX -= 1000.0;
        member.PosY -= 1000.0 * s;
        // Far members first: nearer ones are drawn over them.
        const bool farIsLarger = face == 0 || face == 1;
        const double depth = member.PosZ + member.ZHeight;
        auto at = members.end();
        while (at != members.begin()) {
            const double before = (at - 1)->PosZ + (at - 1)->ZHeight;
            if (farIsLarger ? !(depth > before) : !(depth < before))
                break;
            --at;
        }
        members.insert(at, std::move(member));
    }
    complex.SubParts = std::move(members);
}

#include "editors/wall_dialog_values.h"

#include <cmath>

#include "foundation/angles.h"
#include "foundation/feet_inches.h"
#include "walls/wall.h"

namespace {

double RoundToHundredths(double value)
{
    return std::round(value * 100.0) / 100.0;
}

}  // namespace

int DialAngle(int x, int y, bool shift)
{
    int angle = 0;
    const double r2 = static_cast<double>(x) * x + static_cast<double>(y) * y;
    if (r2 > 0.0) {
        const double k = -y / std::sqrt(r2);
        const double degrees = k < -1.0 ? 180.0 : k > 1.0 ? 0.0 : std::acos(k) * 180.0 / kPi;
        angle = static_cast<int>(std::trunc(degrees));
        if (x < 0)
            angle = -angle;
    }
    return shift ? ((angle + 382) / 45) * 45 % 360 : (angle + 360) % 360;
}

void WallLengthAndRotation(const CPlDPoint& a, const CPlDPoint& b, double& length, double& rotation)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double l = std::sqrt(dx * dx + dy * dy);
    double r = 0.0;
    if (l > 0.0) {
        const double k = std::fmax(-1.0, std::fmin(1.0, -dy / l));
        r = std::acos(k) * 180.0 / kPi;
        if (dx < 0.0)
            r = -r;
    }
    length = RoundToHundredths(l);
    rotation = RoundToHundredths(r);
}

CPlDPoint WallEndFromLength(const CPlDPoint& start, double length, double rotation)
{
    const double a = std::trunc(rotation) * kPi / 180.0;
    return CPlDPoint(start.x + length * std::sin(a), start.y - length * std::cos(a));
}

bool MakeWallFromDialog(const SPlWallDialogTexts& texts, CPlWall& wall)
{
    bool ok[6] = {};
    const double x1 = ParseLength(texts.fromX, 0.0, &ok[0]);
    const double y1 = ParseLength(texts.fromY, 0.0, &ok[1]);
    const double x2 = ParseLength(texts.toX, 0.0, &ok[2]);
    const double y2 = ParseLength(texts.toY, 0.0, &ok[3]);
    const double thickness = ParseLength(texts.thickness, 0.0, &ok[4]);
    const double h1 = std::fabs(ParseLength(texts.fromHeight, 0.0, &ok[5]));
    for (bool given : ok)
        if (!given)
            return false;
    // A wall without thickness cannot be drawn or built.
    if (!(thickness > 0.0) || (x1 == x2 && y1 == y2))
        return false;
    bool endGiven = false;
    double h2 = std::fabs(ParseLength(texts.toHeight, 0.0, &endGiven));
    if (!endGiven)
        h2 = h1;
    wall.Set(x1, y1, x2, y2, texts.alignment, thickness, h1, h2);
    wall.lineStyle = texts.lineStyle;
    wall.fillStyle = texts.fillStyle;
    return true;
}

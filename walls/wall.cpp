#include "walls/wall.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "foundation/feet_inches.h"
#include "foundation/number_text.h"
#include "foundation/options.h"
#include "foundation/string_tokenizer.h"

namespace {

// A stored real number; text that does not read as a plan number leaves the field.
void ReadReal(const CPlStringW& token, double& field)
{
    field = ScanPlanNumber(token, field);
}

void ReadInt(const CPlStringW& token, int32_t& field)
{
    field = token.ToInt(field);
}

void AppendReal(CPlStringA& text, double value)
{
    text += FormatDoubleA(value);
    text += '|';
}

void AppendInt(CPlStringA& text, int32_t value)
{
    text += CPlStringA(static_cast<int>(value));
    text += '|';
}

}  // namespace

bool WallEndsInOrder(const CPlDPoint& a, const CPlDPoint& b)
{
    return a.x < b.x || (a.x == b.x && a.y <= b.y);
}

CPlWall::CPlWall()
{
    Init();
}

void CPlWall::Init()
{
    start = CPlDPoint();
    end = CPlDPoint();
    corners.fill(CPlDPoint());
    outline.fill(CPlDPoint());
    rightAppearance = -1;
    leftAppearance = -1;
    runKey = 0;
    lineStyle = 0;
    fillStyle = CPlOptions::GetInstance()->DefWallFillStyle;
    ResetJoins();
    // Creators follow with Set or FromText; a text that ends early must still leave a
    // defined body, so these get the defaults of a new floor and of a wall whose ends
    // coincide.
    alignment = kPlWallBodyRight;
    thickness = kPlDefaultWallThickness;
    startHeight = kPlDefaultWallHeight;
    endHeight = kPlDefaultWallHeight;
    angle = 0.0;
    dirX = 1.0;
    dirXPerLength = 1.0;
    dirY = 0.0;
    dirYPerLength = 0.0;
    length = 1.0;
}

void CPlWall::Set(double x1, double y1, double x2, double y2, int32_t bodyAlignment, double bodyThickness,
                  double heightAtStart, double heightAtEnd)
{
    start.x = x1;
    start.y = y1;
    end.x = x2;
    end.y = y2;
    alignment = bodyAlignment;
    thickness = bodyThickness;
    startHeight = heightAtStart;
    endHeight = heightAtEnd;
    UpdateDirection();
}

void CPlWall::UpdateDirection()
{
    if (!WallEndsInOrder(start, end)) {
        std::swap(start.x, end.x);
        std::swap(start.y, end.y);
        std::swap(startHeight, endHeight);
        std::swap(rightAppearance, leftAppearance);
    }

    double dx = end.x - start.x;
    const double dy = end.y - start.y;
    double q = dx * dx + dy * dy;
    if (q == 0.0) {
        dx = 1.0;
        q = 1.0;
    }
    dirXPerLength = dx / q;
    dirYPerLength = dy / q;
    length = std::sqrt(q);
    dirX = dx / length;
    dirY = dy / length;
    // Rounding can push the cosine just outside its range, where acos has no value.
    if (dirX > 1.0)
        dirX = 1.0;
    if (dirX < -1.0)
        dirX = -1.0;
    angle = std::acos(dirX) * 180.0 / std::numbers::pi;
    if (dirY < 0.0)
        angle = -angle;

    const double theta = angle * std::numbers::pi / 180.0;
    const CPlDPoint w(-thickness * std::sin(theta), thickness * std::cos(theta));
    const CPlDPoint half(w.x / 2, w.y / 2);
    switch (alignment) {
    case kPlWallBodyRight:
        corners[0] = CPlDPoint(start.x, start.y);
        corners[1] = CPlDPoint(end.x, end.y);
        corners[2] = CPlDPoint(start.x - w.x, start.y - w.y);
        corners[3] = CPlDPoint(end.x - w.x, end.y - w.y);
        break;
    case kPlWallBodyCentred:
        corners[0] = CPlDPoint(start.x + half.x, start.y + half.y);
        corners[1] = CPlDPoint(end.x + half.x, end.y + half.y);
        corners[2] = CPlDPoint(start.x - half.x, start.y - half.y);
        corners[3] = CPlDPoint(end.x - half.x, end.y - half.y);
        break;
    case kPlWallBodyLeft:
        corners[0] = CPlDPoint(start.x + w.x, start.y + w.y);
        corners[1] = CPlDPoint(end.x + w.x, end.y + w.y);
        corners[2] = CPlDPoint(start.x, start.y);
        corners[3] = CPlDPoint(end.x, end.y);
        break;
    default:
        // An alignment no dialog produces (read from a file) keeps the corners it had.
        break;
    }
}

CPlStringA CPlWall::ToText() const
{
    CPlStringA text;
    AppendReal(text, start.x);
    AppendReal(text, start.y);
    AppendReal(text, end.x);
    AppendReal(text, end.y);
    AppendInt(text, alignment);
    AppendReal(text, thickness);
    AppendReal(text, startHeight);
    AppendReal(text, endHeight);
    AppendInt(text, rightAppearance);
    AppendInt(text, leftAppearance);
    AppendInt(text, lineStyle);
    AppendInt(text, fillStyle);
    return text;
}

void CPlWall::FromText(const CPlStringW& text)
{
    endHeight = -1.0;
    rightAppearance = -1;
    leftAppearance = -1;
    lineStyle = 0;
    fillStyle = 0;

    CPlStringTokenizer tokens(text, u'|');
    for (int field = 1; field <= 12 && tokens.HasMoreTokens(); ++field) {
        const CPlStringW token = tokens.NextToken();
        switch (field) {
        case 1: ReadReal(token, start.x); break;
        case 2: ReadReal(token, start.y); break;
        case 3: ReadReal(token, end.x); break;
        case 4: ReadReal(token, end.y); break;
        case 5: ReadInt(token, alignment); break;
        case 6: ReadReal(token, thickness); break;
        case 7: ReadReal(token, startHeight); break;
        case 8: ReadReal(token, endHeight); break;
        case 9: ReadInt(token, rightAppearance); break;
        case 10: ReadInt(token, leftAppearance); break;
        case 11: ReadInt(token, lineStyle); break;
        case 12: ReadInt(token, fillStyle); break;
        }
    }
    // Older files store a single height.
    if (endHeight == -1.0)
        endHeight = startHeight;
    UpdateDirection();
}

CPlStringW CPlWall::GetDisplayText() const
{
    CPlStringW text(u"[");
    text += FormatLength(start.x, 4, false);
    text += u"; ";
    text += FormatLength(start.y, 4, false);
    text += u"] -> [";
    text += FormatLength(end.x, 4, false);
    text += u"; ";
    text += FormatLength(end.y, 4, false);
    text += u"]";
    return text;
}

double CPlWall::DistanceToEdge(const CPlDPoint& p, const CPlDPoint& q, double x, double y, double& t) const
{
    t = (x - p.x) * dirXPerLength + (y - p.y) * dirYPerLength;
    if (t < 0.0) {
        t = 0.0;
        return std::hypot(x - p.x, y - p.y);
    }
    if (t > 1.0) {
        t = 1.0;
        return std::hypot(x - q.x, y - q.y);
    }
    return std::fabs((x - p.x) * dirY - (y - p.y) * dirX);
}

double CPlWall::DistanceTo(double x, double y, double& t) const
{
    double tRight = 0.0;
    double tLeft = 0.0;
    const double right = std::floor(DistanceToEdge(corners[2], corners[3], x, y, tRight) * 10000 + 0.5);
    const double left = std::floor(DistanceToEdge(corners[0], corners[1], x, y, tLeft) * 10000 + 0.5);
    if (left < right) {
        t = tLeft;
        return left;
    }
    t = tRight;
    return right;
}

double CPlWall::HeightAt(double x, double y) const
{
    if (x == start.x && y == start.y)
        return startHeight;
    if (x == end.x && y == end.y)
        return endHeight;
    const double f = std::hypot(x - start.x, y - start.y);
    return (endHeight * f + (length - f) * startHeight) / length;
}

double CPlWall::MaxHeight() const
{
    return startHeight > endHeight ? startHeight : endHeight;
}

CPlDPoint ProjectPointOnLine(const CPlDPoint& a, const CPlDPoint& b, double x, double y, double* t, double* s)
{
    double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double q = dx * dx + dy * dy;
    if (q == 0.0) {
        dx = 1.0;
        q = 1.0;
    }
    const double position = (x - a.x) * dx / q + (y - a.y) * dy / q;
    if (t)
        *t = position;
    const auto round = [](double v) { return std::floor(v * 100000 + 0.5) * 0.00001; };
    const CPlDPoint projected(round((1 - position) * a.x + position * b.x),
                              round((1 - position) * a.y + position * b.y));
    if (s)
        *s = ((x - a.x) * dx - (y - a.y) * dy) / std::sqrt(q);
    return projected;
}

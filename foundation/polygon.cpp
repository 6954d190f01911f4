#include "foundation/polygon.h"

#include <algorithm>
#include <string>

#include "foundation/number_text.h"
#include "foundation/segments.h"
#include "foundation/string_tokenizer.h"

namespace {

constexpr double kBoxExtreme = 16777215.0;  // 2^24 - 1

void TakeIn(CPlDRect& box, const CPlDPoint& p)
{
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
}

// The token as bytes for the C scanner; a unit outside ASCII ends the scan there.
std::string ScanBytes(const CPlStringW& token)
{
    std::string bytes;
    bytes.reserve(token.size());
    for (char16_t unit : token) {
        if (unit == 0 || unit >= 0x80)
            break;
        bytes.push_back(static_cast<char>(unit));
    }
    return bytes;
}

}  // namespace

void CPlDPolygon::Clear()
{
    Orientation = 0;
    Points.clear();
    Flags.clear();
}

void CPlDPolygon::Translate(double dx, double dy)
{
    for (CPlDPoint& p : Points) {
        p.x += dx;
        p.y += dy;
    }
}

void CPlDPolygon::Scale(double fx, double fy)
{
    for (CPlDPoint& p : Points) {
        p.x *= fx;
        p.y *= fy;
    }
}

void CPlDPolygon::Rotate(double degrees)
{
    const CPlDRect box = BoundingBox();
    const CPlDPoint pivot(box.left, box.top);
    for (CPlDPoint& p : Points) {
        CPlDPoint offset = DPointSub(p, pivot);
        DPointRotate(offset, degrees);
        const CPlDPoint turned = DPointAdd(pivot, offset);
        p.x = turned.x;
        p.y = turned.y;
    }
}

void CPlDPolygon::Mirror(bool horizontal)
{
    const CPlDRect box = BoundingBox();
    if (Points.size() < 3 || box.left >= box.right || box.top >= box.bottom)
        return;
    for (CPlDPoint& p : Points) {
        if (horizontal)
            p.x = box.right - p.x + box.left;
        else
            p.y = box.bottom - p.y + box.top;
    }
    if (Orientation == 1)
        Orientation = 2;
    else if (Orientation == 2)
        Orientation = 1;
}

double CPlDPolygon::Area(bool* negative) const
{
    const size_t n = Points.size();
    if (n < 3)
        return 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const CPlDPoint& p = Points[i];
        const CPlDPoint& q = Points[(i + 1) % n];
        sum += p.x * q.y - p.y * q.x;
    }
    if (negative)
        *negative = sum < 0;
    return (sum < 0 ? -sum : sum) / 2;
}

double CPlDPolygon::Perimeter() const
{
    const size_t n = Points.size();
    if (n < 3)
        return 0.0;
    double length = 0.0;
    for (size_t i = 0; i < n; ++i)
        length += DPointDistance(Points[i], Points[(i + 1) % n]);
    return length;
}

CPlDPoint CPlDPolygon::Centroid() const
{
    const size_t n = Points.size();
    if (n < 3 || Area() == 0)
        return CPlDPoint();
    double sum = 0.0, cx = 0.0, cy = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const CPlDPoint& p = Points[i];
        const CPlDPoint& q = Points[(i + 1) % n];
        const double c = p.x * q.y - q.x * p.y;
        sum += c;
        cx += (p.x + q.x) * c;
        cy += (p.y + q.y) * c;
    }
    return CPlDPoint(cx / (3 * sum), cy / (3 * sum));
}

CPlDRect CPlDPolygon::BoundingBox() const
{
    CPlDRect box(kBoxExtreme, kBoxExtreme, -kBoxExtreme, -kBoxExtreme);
    for (const CPlDPoint& p : Points)
        TakeIn(box, p);
    return box;
}

CPlDPoint CPlDPolygon::CurvePoint(int i, float t) const
{
    const int n = Count();
    const int h = (i + n - 1) % n;
    const int j = (i + 1) % n;
    const int k = (i + 2) % n;
    CPlDPoint c1, c2, out;
    CurveControlPoints(c1, c2, Points[h], Points[i], Points[j], Points[k], FlagAt(h), FlagAt(j));
    BezierPoint(out, Points[i], c1, c2, Points[j], t);
    return out;
}

CPlDRect CPlDPolygon::CurveBoundingBox() const
{
    if (Flags.size() < Points.size())
        return BoundingBox();
    CPlDRect box(kBoxExtreme, kBoxExtreme, -kBoxExtreme, -kBoxExtreme);
    for (int i = 0; i < Count(); ++i) {
        TakeIn(box, Points[i]);
        if (Flags[i]) {
            for (float t : {0.25f, 0.5f, 0.75f})
                TakeIn(box, CurvePoint(i, t));
        }
    }
    return box;
}

bool CPlDPolygon::Contains(const CPlDPoint& p) const
{
    const int n = Count();
    if (n <= 2)
        return false;
    CPlDRect box = CurveBoundingBox();
    if (!DRectContains(box, p))
        return false;
    const bool curves = FlagsCount();
    const CPlDPoint rayEnd(box.right + 50, p.y);

    // A segment crosses only when its ends lie on different sides of the ray's line, an
    // end on the line counting with the smaller y: a vertex on the ray then counts once
    // where the outline passes through it, and twice or not at all where it only touches.
    int crossings = 0;
    auto test = [&](const CPlDPoint& s, const CPlDPoint& e) {
        if ((s.y > p.y) == (e.y > p.y))
            return;
        double t = 0, u = 0;
        if (DSegmentIntersect(p, rayEnd, s, e, t, u) && t > -1e-7 && t < 1 + 1e-7)
            ++crossings;
    };
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        if (curves && Flags[i]) {
            // Chords through the curve points at the quarters; the curve ends exactly at
            // point j, so the last chord does too and meets the next edge there.
            CPlDPoint from = Points[i];
            for (float t : {0.25f, 0.5f, 0.75f}) {
                const CPlDPoint to = CurvePoint(i, t);
                test(from, to);
                from = to;
            }
            test(from, Points[j]);
        } else {
            test(Points[i], Points[j]);
        }
    }
    return crossings % 2 == 1;
}

bool CPlDPolygon::ContainsOrVertex(const CPlDPoint& p) const
{
    for (const CPlDPoint& vertex : Points) {
        if (DPointEquals(vertex, p))
            return true;
    }
    return Contains(p);
}

bool CPlDPolygon::FindNearestEdge(const CPlDPoint& p, double maxDistance, int* edge) const
{
    const int n = Count();
    const bool curves = FlagsCount();
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        double d = 0.0;
        double t = -1.0;  // a zero-length straight edge leaves it outside (0, 1)
        if (curves && Flags[i]) {
            // Five chords up to 5/6; the last sixth of the curve is not measured.
            CPlDPoint from = Points[i];
            for (int k = 1; k <= 5; ++k) {
                const float end = static_cast<float>(k) / 6.0f;
                const CPlDPoint to = CurvePoint(i, end);
                double unused = 0.0;
                const double chord = DistancePointToSegment(from, to, p, unused);
                if (k == 1 || chord < d) {
                    d = chord;
                    t = end;
                }
                from = to;
            }
        } else {
            d = DistancePointToSegment(Points[i], Points[j], p, t);
        }
        if (t > 0 && t < 1 && d <= maxDistance && (best < 0 || d < bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    if (edge)
        *edge = best;
    return best >= 0;
}

CPlDPoint CPlDPolygon::PointOnEdge(int i, double t) const
{
    if (FlagsCount() && Flags[i])
        return CurvePoint(i, static_cast<float>(t));
    const CPlDPoint& a = Points[i];
    const CPlDPoint& b = Points[(i + 1) % Points.size()];
    return CPlDPoint(a.x * (1 - t) + b.x * t, a.y * (1 - t) + b.y * t);
}

bool CPlDPolygon::RemoveDuplicatePoints()
{
    const size_t n = Points.size();
    const bool curves = FlagsCount();
    std::vector<CPlDPoint> points;
    std::vector<bool> flags;
    for (size_t i = 0; i < n; ++i) {
        if (DPointDiffers(Points[i], Points[(i + 1) % n])) {
            points.push_back(Points[i]);
            if (curves)
                flags.push_back(Flags[i]);
        }
    }
    Points = std::move(points);
    Flags = std::move(flags);
    return Points.size() > 2;
}

CPlStringW CPlDPolygon::ToText() const
{
    CPlStringW text;
    text.Format(u"%u|%i|", static_cast<unsigned>(Points.size()), Orientation);
    for (int i = 0; i < Count(); ++i) {
        text += FormatDoubleW(Points[i].x);
        text += u';';
        text += FormatDoubleW(Points[i].y);
        text += FlagAt(i) ? u";1|" : u";0|";
    }
    return text;
}

bool CPlDPolygon::FromText(const CPlStringW& text)
{
    if (text.IsEmpty())
        return false;
    CPlStringTokenizer tokens(text, u'|');
    // The count is only a hint for the room to reserve: it is outside data, so it is
    // held to what the text could possibly hold ("0;0;0|" per point) rather than trusted.
    const int count = tokens.NextToken().ToInt(0);
    if (count > 0) {
        const size_t room = std::min(static_cast<size_t>(count), text.size() / 6);
        Points.reserve(Points.size() + room);
        Flags.reserve(Flags.size() + room);
    }
    if (tokens.HasMoreTokens())
        Orientation = tokens.NextToken().ToInt(0);

    bool appended = false;
    while (tokens.HasMoreTokens()) {
        const std::string bytes = ScanBytes(tokens.NextToken());
        // "x;y;flag" as "%lf;%lf;%d" reads it; a point whose numbers are no finite
        // numbers or do not fit is passed over like one that does not read.
        const char* cursor = bytes.c_str();
        double x = 0, y = 0;
        int flag = 0;
        if (ScanFiniteDouble(cursor, x) && *cursor++ == ';' && ScanFiniteDouble(cursor, y) && *cursor++ == ';'
            && ScanDecimalInt(cursor, flag)) {
            Points.emplace_back(x, y);
            Flags.push_back(flag > 0);
            appended = true;
        }
    }
    return appended;
}

// The drawn symbol of each sub-type: door and window fronts, compass roses and the
// panel lines of library item 246; and the sash blocks of windows.
#include <cmath>

#include "drawing/drawing_context.h"
#include "drawing/footprint.h"
#include "objects/part.h"
#include "objects/part_drawing.h"

namespace {

constexpr uint32_t kGlass = 0xF8F8E8;
constexpr uint32_t kHandleFill = 0xC8C8C8;
constexpr uint32_t kHandleOutline = 0x707070;

// A box in pixels; fractions address x + fx w, y + fy h.
struct SPreviewBox {
    double x;
    double y;
    double w;
    double h;

    int X(double f) const { return TruncToInt(x + f * w + 0.5); }
    int Y(double f) const { return TruncToInt(y + f * h + 0.5); }
    void Rect(CPlDC& dc, double x1, double y1, double x2, double y2) const { dc.Rectangle(X(x1), Y(y1), X(x2), Y(y2)); }
    void Line(CPlDC& dc, double x1, double y1, double x2, double y2) const { dc.Line(X(x1), Y(y1), X(x2), Y(y2)); }
    // Ellipse in the square around the centre, right and bottom one pixel larger.
    void Circle(CPlDC& dc, double cx, double cy, double radius) const
    {
        const int px = X(cx);
        const int py = Y(cy);
        const int r = TruncToInt(radius);
        dc.Ellipse(px - r, py - r, px + r + 1, py + r + 1);
    }
};

uint32_t FillOrHollow(CPlDC& dc, uint32_t colour)
{
    dc.PushBrush(IsHollowColor(colour) ? kPlBrushHollow : kPlBrushSolid, colour, 0, 255);
    return colour;
}

bool IsDoorFront(const CPlPart& part)
{
    const int32_t id = part.LibObjID;
    return part.Type == EPlPartType::Door || (id >= 195 && id <= 200) || (id >= 263 && id <= 266);
}

int DoorLeafCount(int32_t id)
{
    if (id == 197 || id == 198 || id == 200)
        return 2;
    if (id == 263 || id == 264)
        return 3;
    if (id == 265 || id == 266)
        return 4;
    return 1;
}

struct SFractionRect {
    double x1;
    double y1;
    double x2;
    double y2;
};

std::vector<SFractionRect> DoorPanes(int subType)
{
    switch (subType) {
    case 1: return {{0.4, 0.1, 0.6, 0.6}};
    case 2: return {{0.2, 0.1, 0.8, 0.7}};
    case 3: return {{0.12, 0.05, 0.88, 0.95}};
    case 4: return {{0.12, 0.05, 0.88, 0.62}, {0.12, 0.67, 0.88, 0.95}};
    case 5: {
        std::vector<SFractionRect> panes;
        const double xs[3][2] = {{0.2, 0.38}, {0.42, 0.58}, {0.62, 0.8}};
        const double ys[3][2] = {{0.1, 0.22}, {0.24, 0.37}, {0.39, 0.52}};
        for (const auto& y : ys)
            for (const auto& x : xs)
                panes.push_back({x[0], y[0], x[1], y[1]});
        return panes;
    }
    case 6: return {{0.12, 0.05, 0.88, 0.52}};
    case 7: return {{0.4, 0.05, 0.6, 0.95}};
    case 8: return {{0.6, 0.05, 0.8, 0.95}};
    case 9: return {{0.6, 0.1, 0.8, 0.6}};
    case 10: return {{0.2, 0.1, 0.4, 0.6}, {0.6, 0.1, 0.8, 0.6}};
    case 11: return {{0.2, 0.07, 0.8, 0.22}, {0.2, 0.27, 0.8, 0.42}, {0.2, 0.47, 0.8, 0.62}, {0.2, 0.67, 0.8, 0.82}};
    case 12: return {{0.2, 0.07, 0.8, 0.22}, {0.2, 0.27, 0.8, 0.42}, {0.2, 0.47, 0.8, 0.62}};
    case 13: return {{0.16, 0.07, 0.84, 1}};
    case 14: return {{0.16, 0, 0.84, 1}};
    case 15: return {{0, 0, 1, 1}};
    default: return {};
    }
}

// One handle on the leaf box; s = 1 mirrors it towards the leaf's left edge.
void DrawDoorHandle(CPlDC& dc, const SPreviewBox& leaf, int handleType, double s)
{
    auto m = [s](double f) { return std::fabs(s - f); };
    dc.PushBrush(kPlBrushSolid, kHandleFill, 0, 255);
    auto lever = [&] {
        dc.PushPen(kPlPenSolid, 0, 0x000000, 255);
        leaf.Line(dc, m(0.92), 0.53, m(0.82), 0.53);
        dc.PopPen();
    };
    auto withOutline = [&](auto draw) {
        dc.PushPen(kPlPenSolid, 0, kHandleOutline, 255);
        draw();
        dc.PopPen();
    };
    switch (handleType) {
    case 1:
        withOutline([&] { leaf.Rect(dc, m(0.89), 0.5, m(0.94), 0.6); });
        lever();
        break;
    case 2:
        withOutline([&] { leaf.Circle(dc, m(0.92), 0.53, 0.025 * leaf.w); });
        lever();
        break;
    case 3:
        withOutline([&] {
            leaf.Rect(dc, m(0.89), 0.5, m(0.95), 0.6);
            leaf.Circle(dc, m(0.91), 0.535, 0.055 * leaf.w);
        });
        break;
    case 4: withOutline([&] { leaf.Circle(dc, m(0.91), 0.535, 0.055 * leaf.w); }); break;
    case 5:
    case 6: {
        const double top = handleType == 5 ? 0.5 : 0.45;
        const double bottom = handleType == 5 ? 0.6 : 0.65;
        dc.PushPen(kPlPenSolid, 0, 0x000000, 255);
        leaf.Line(dc, m(0.9), top, m(0.9), bottom);
        dc.PopPen();
        break;
    }
    case 7: withOutline([&] { leaf.Rect(dc, 0.1, 0.55, 0.9, 0.62); }); break;
    case 8: withOutline([&] { leaf.Rect(dc, m(0.85), 0.45, m(0.95), 0.55); }); break;
    default: break;
    }
    dc.PopBrush();
}

void DrawDoorFront(const CPlPart& part, CPlDC& dc, const SPreviewBox& box)
{
    FillOrHollow(dc, part.AppearFill.color);
    dc.PushPen(kPlPenSolid, 0, 0x000000, 255);
    const int leaves = DoorLeafCount(part.LibObjID);
    std::vector<SPreviewBox> leafBoxes;
    double x = box.x;
    for (int k = 0; k < leaves; ++k) {
        SPreviewBox leaf{x, box.y, box.w / leaves, box.h};
        leafBoxes.push_back(leaf);
        leaf.Rect(dc, 0, 0, 1, 1);
        dc.PushBrush(kPlBrushSolid, kGlass, 0, 255);
        for (const SFractionRect& pane : DoorPanes(part.SubType))
            leaf.Rect(dc, pane.x1, pane.y1, pane.x2, pane.y2);
        dc.PopBrush();
        x = std::trunc(x + box.w / leaves);
    }
    if (part.LibObjID == 200 && leaves >= 2) {
        DrawDoorHandle(dc, leafBoxes[leaves - 1], part.HandleType, 1.0);
        DrawDoorHandle(dc, leafBoxes[leaves - 2], part.HandleType, 0.0);
    } else {
        DrawDoorHandle(dc, leafBoxes.back(), part.HandleType, 0.0);
    }
    dc.PopPen();
    dc.PopBrush();
}

void DrawWindowFront(const CPlPart& part, CPlDC& dc, const SPreviewBox& box)
{
    const bool hollow = IsHollowColor(part.AppearFill.color);
    dc.PushBrush(hollow ? kPlBrushHollow : kPlBrushSolid, part.LineColor, 0, 255);
    dc.PushPen(kPlPenSolid, 0, 0x000000, 255);
    box.Rect(dc, 0, 0, 1, 1);
    FillOrHollow(dc, part.AppearFill.color);
    const int sub = part.SubType;
    auto rows = [&](double a, double b, std::initializer_list<std::pair<double, double>> ys) {
        for (const auto& y : ys)
            box.Rect(dc, a, y.first, b, y.second);
    };
    if (sub == 0) {
        box.Rect(dc, 0, 0, 1, 1);
    } else if (sub == 6) {
        rows(0.12, 0.88, {{0.05, 0.27}, {0.32, 0.95}});
    } else if (sub == 7) {
        rows(0.12, 0.88, {{0.05, 0.68}, {0.73, 0.95}});
    } else if (sub == 8) {
        rows(0.12, 0.88, {{0.05, 0.48}, {0.53, 0.95}});
    } else if (sub == 9) {
        rows(0.12, 0.88, {{0.05, 0.27}, {0.32, 0.68}, {0.73, 0.95}});
    } else if (sub >= 1 && sub <= 11) {
        double sashes[8];
        int count = 0;
        part.GetWindowSashes(sashes, count);
        for (int i = 1; i + 1 < count; i += 2) {
            const double a = sashes[i];
            const double b = sashes[i + 1];
            if (sub == 10)
                rows(a, b, {{0.05, 0.48}, {0.53, 0.95}});
            else if (sub == 11)
                rows(a, b, {{0.05, 0.27}, {0.32, 0.68}, {0.73, 0.95}});
            else
                rows(a, b, {{0.05, 0.95}});
        }
    }
    dc.PopBrush();
    dc.PopPen();
    dc.PopBrush();
}

void DrawCompassRose(CPlPart& part, CPlDC& dc, double x, double y, double zoom)
{
    const SPlWindowPoint* q = part.GetScreenCorners(x, y, zoom);
    auto at = [q](int a, int b, int c, int d) {
        SPlWindowPoint p;
        MapQuadPoint(p, q, a, b, c, d);
        return p;
    };
    const bool canFill = !IsHollowColor(part.LineColor);
    auto filled = [&](const SPlWindowPoint* points, int count) {
        if (canFill) {
            dc.PushBrush(kPlBrushSolid, part.LineColor, 0, 255);
            dc.Polygon(points, count);
            dc.PopBrush();
        } else {
            dc.Polygon(points, count);
        }
    };
    auto circle = [&](SPlWindowPoint c, int r) { dc.Ellipse(c.x - r, c.y - r, c.x + r, c.y + r); };
    dc.PushBrush(kPlBrushHollow, 0, 0, 255);
    const SPlWindowPoint centre = at(1, 2, 1, 2);
    auto spokes = [&] {
        dc.LineBetween(at(0, 1, 1, 2), centre);
        dc.LineBetween(at(1, 1, 1, 2), centre);
        dc.LineBetween(at(1, 2, 1, 1), centre);
    };
    switch (part.SubType) {
    case 1: {
        circle(centre, TruncToInt(zoom * part.Width * 0.5 + 0.5));
        spokes();
        const SPlWindowPoint needle[3] = {at(5, 12, 1, 2), at(7, 12, 1, 2), at(1, 2, 0, 1)};
        filled(needle, 3);
        break;
    }
    case 2: {
        circle(centre, TruncToInt(zoom * part.Width * 7.0 / 16.0 + 0.5));
        spokes();
        const SPlWindowPoint left[3] = {at(2, 5, 1, 2), at(1, 2, 0, 1), centre};
        dc.Polygon(left, 3);
        const SPlWindowPoint right[3] = {at(1, 2, 0, 1), centre, at(3, 5, 1, 2)};
        filled(right, 3);
        break;
    }
    case 3: {
        circle(centre, TruncToInt(zoom * part.Width * 7.0 / 16.0 + 0.5));
        spokes();
        dc.LineBetween(at(1, 2, 0, 1), at(1, 2, 1, 16));
        const SPlWindowPoint n1[4] = {at(7, 17, 1, 2), at(7, 17, 1, 16), at(9, 19, 1, 16), at(9, 19, 1, 2)};
        filled(n1, 4);
        const SPlWindowPoint n2[4] = {at(10, 19, 1, 2), at(10, 19, 1, 16), at(10, 17, 1, 16), at(10, 17, 1, 2)};
        filled(n2, 4);
        break;
    }
    default: {
        circle(at(1, 2, 3, 5), TruncToInt(zoom * part.Width / 6.0));
        const SPlWindowPoint needle[4] = {at(1, 2, 0, 1), at(9, 16, 1, 1), at(1, 2, 15, 16), at(7, 16, 1, 1)};
        filled(needle, 4);
        dc.LineBetween(at(1, 2, 0, 1), at(1, 2, 15, 16));
        const SPlWindowPoint a = at(1, 6, 3, 5);
        const SPlWindowPoint b = at(5, 6, 3, 5);
        dc.LineBetween(a, b);
        dc.SetPixel(b.x, b.y, part.LineColor);
        break;
    }
    }
    dc.PopBrush();
}

}  // namespace

void CPlPart::GetWindowSashes(double fractions[8], int& count) const
{
    static const double kOne[] = {0, 0.12, 0.88, 1};
    static const double kTwo[] = {0, 0.08, 0.45, 0.55, 0.92, 1};
    static const double kThree[] = {0, 0.05, 0.30, 0.35, 0.66, 0.71, 0.95, 1};
    static const double kFour[] = {0, 0.05, 0.66, 0.71, 0.95, 1};
    static const double kFive[] = {0, 0.05, 0.30, 0.35, 0.95, 1};
    static const double kTen[] = {0, 0.12, 0.44, 0.56, 0.88, 1};
    static const double kOther[] = {0, 1};
    const double* list = kOther;
    count = 2;
    switch (SubType) {
    case 0: count = 0; return;
    case 1:
    case 6:
    case 7:
    case 8:
    case 9:
        list = kOne;
        count = 4;
        break;
    case 2:
        list = kTwo;
        count = 6;
        break;
    case 3:
        list = kThree;
        count = 8;
        break;
    case 4:
        list = kFour;
        count = 6;
        break;
    case 5:
        list = kFive;
        count = 6;
        break;
    case 10:
    case 11:
        list = kTen;
        count = 6;
        break;
    default: break;
    }
    for (int i = 0; i < count; ++i)
        fractions[i] = list[i];
}

void CPlPart::DrawPreview(CPlDC& dc, double x, double y, double zoom, bool planDepth)
{
    if (Type == EPlPartType::Compass) {
        DrawCompassRose(*this, dc, x, y, zoom);
        return;
    }
    const SPreviewBox box{std::trunc(x), std::trunc(y), zoom * Width, zoom * (planDepth ? Height : ZHeight)};
    if (IsDoorFront(*this)) {
        DrawDoorFront(*this, dc, box);
        return;
    }
    if (Type == EPlPartType::Window) {
        DrawWindowFront(*this, dc, box);
        return;
    }
    FillOrHollow(dc, AppearFill.color);
    dc.PushPen(kPlPenSolid, 0, 0x000000, 255);
    box.Rect(dc, 0, 0, 1, 1);
    if (LibObjID == 246 && (SubType == 1 || SubType == 2)) {
        dc.PushPen(SubType == 1 ? kPlPenDash : kPlPenSolid, 0, 0x000000, 255);
        for (double f : {0.25, 0.5, 0.75})
            box.Line(dc, 0, f, 1, f);
        dc.PopPen();
    }
    dc.PopPen();
    dc.PopBrush();
}

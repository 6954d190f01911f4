// Objects set in or on a wall (windows, sliding, folding and swing doors, a garage door,
// items shown by a heavy edge), staircases with their steps and walking arrow, and the
// picture objects. For an object set in a wall the footprint is the piece of wall it
// occupies: v < 0 lies behind the wall, v > 1 in front of it.

#include "drawing/draw_helpers.h"
#include "drawing/drawing_services.h"
#include "drawing/footprint.h"
#include "drawing/pic_repos.h"
#include "drawing/plan_symbols.h"
#include "drawing/symbol_part.h"
#include "foundation/options.h"

namespace {

using S = CPlPlanSymbolPainter;

// The folding doors' panels zigzag between the wall line and a line 7/16 of the opening
// width away from it: behind the wall and in front of it.
SPlFrac FoldBehind(S& s)
{
    return {TruncToInt(-7.0 * s.W()), TruncToInt(16.0 * s.H())};
}

SPlFrac FoldInFront(S& s)
{
    return {TruncToInt(10.0 * s.H() + 7.0 * s.W()), TruncToInt(16.0 * s.H())};
}

void DoubleSwingLeaves(S& s)
{
    // The leaves open at right angles behind the wall, half the opening each; the arcs'
    // control points lie three eighths of the opening behind the wall.
    SPlFrac a{TruncToInt(-10.0 * s.W()), TruncToInt(20.0 * s.H())};
    SPlFrac b{TruncToInt(-9.0 * s.W()), TruncToInt(24.0 * s.H())};
    s.Curve({s.P(0, a), s.P({3, 8}, a), s.P(kHalf, b), s.P(kHalf, 0)});
    s.Line(s.C(0), s.P(0, a));
    s.Curve({s.P(1, a), s.P({5, 8}, a), s.P(kHalf, b), s.P(kHalf, 0)});
    s.Line(s.C(1), s.P(1, a));
}

void DoorLeaf(S& s, int32_t id)
{
    switch (id) {
    case 195: s.Block({-1, 2}, kHalf, {-3, 10}, 0); break;
    case 196: s.Block({-1, 2}, kHalf, 1, {13, 10}); break;
    case 199: s.Block({-1, 2}, kHalf, {3, 7}, {4, 7}); break;
    case 197: s.Stroke({s.C(0), s.P({1, 4}, FoldBehind(s)), s.P(kHalf, 0)}); break;
    case 198: s.Stroke({s.C(3), s.P({1, 4}, FoldInFront(s)), s.P(kHalf, 1)}); break;
    case 263: {
        SPlFrac a = FoldBehind(s);
        s.Polyline({s.C(0), s.P({1, 6}, a), s.P({1, 3}, 0), s.P(kHalf, a)});
        break;
    }
    case 264: {
        SPlFrac b = FoldInFront(s);
        s.Polyline({s.C(3), s.P({1, 6}, b), s.P({1, 3}, 1), s.P(kHalf, b)});
        break;
    }
    case 265: {
        SPlFrac a = FoldBehind(s);
        s.Polyline({s.C(0), s.P({1, 8}, a), s.P({1, 4}, 0), s.P({3, 8}, a), s.P(kHalf, 0)});
        break;
    }
    case 266: {
        SPlFrac b = FoldInFront(s);
        s.Polyline({s.C(3), s.P({1, 8}, b), s.P({1, 4}, 1), s.P({3, 8}, b), s.P(kHalf, 1)});
        break;
    }
    case 200: DoubleSwingLeaves(s); break;
    default: break;
    }
}

// The opening cut into the wall in the current floor's colours, then the leaf; a door
// without a line colour draws its leaf in the wall colour.
void WallOpening(S& s, int32_t id)
{
    SPlFloorColors colors;
    bool haveFloor = CurrentDrawingServices().GetCurrentFloorColors(colors);
    const SPlFloorColors* floor = haveFloor ? &colors : nullptr;
    CPlDC& dc = s.Dc();
    DrawWindowQuad(dc, s.Corners(), s.LineColor(), s.Part().GetLineStyle() != 0, floor);
    if (id == 106)
        return;
    bool wallPen = !s.LineColorSet() && floor != nullptr;
    if (wallPen)
        dc.PushPen(kPlPenSolid, 0, floor->wallsColor, 255);
    DoorLeaf(s, id);
    if (wallPen)
        dc.PopPen();
}

void StraightFlight(S& s, int steps)
{
    s.Outline();
    for (int k = steps - 1; k >= 1; --k)
        s.Line(s.P({k, steps}, 0), s.P({k, steps}, 1));
    s.Polygon({s.P({1, 16}, kHalf), s.P({15, 16}, kHalf), s.P({8, 9}, {2, 5}), s.P({8, 9}, {3, 5}),
               s.P({15, 16}, kHalf), s.P({1, 16}, kHalf)});
}

// The arrow up from the front, turning left with its head at u = 1/16, or right.
void TurnLeftArrow(S& s)
{
    s.Stroke({s.P(kHalf, {15, 16}), s.P(kHalf, kHalf), s.P({1, 16}, kHalf), s.P({1, 8}, {7, 16}), s.P({1, 8}, {9, 16}),
              s.P({1, 16}, kHalf)});
}

void TurnRightArrow(S& s)
{
    s.Stroke({s.P(kHalf, {15, 16}), s.P(kHalf, kHalf), s.P({15, 16}, kHalf), s.P({7, 8}, {7, 16}), s.P({7, 8}, {9, 16}),
              s.P({15, 16}, kHalf)});
}

void FanFrom(S& s, SPlWindowPoint from, std::initializer_list<SPlWindowPoint> to)
{
    for (const SPlWindowPoint& point : to)
        s.Line(from, point);
}

void SpiralQuarter(S& s)
{
    s.Polygon({s.C(0), s.C(1), s.C(2), s.P({5, 8}, 1), s.P(kHalf, kHalf), s.P(0, kHalf)});
    for (int k = 8; k >= 1; --k)
        s.Line(s.P({k, 16}, kHalf), s.P({k, 16}, 0));
}

void SlantedBlock(S& s)
{
    if (s.W() > s.H()) {
        double d = s.W() - s.H();
        int32_t w = TruncToInt(s.W());
        s.Polygon({s.P(0, 1), s.P({TruncToInt(d), w}, 1), s.C(1), s.P({TruncToInt(s.W() - d), w}, 0)});
    } else {
        double d = s.H() - s.W();
        int32_t h = TruncToInt(s.H());
        s.Polygon({s.P(0, 1), s.P(1, {TruncToInt(d), h}), s.C(1), s.P(0, {TruncToInt(s.H() - d), h})});
    }
}

// Outline, then the heavy edge when the object has a line colour.
void HeavyEdge(S& s, int penStyle, int from, int to)
{
    s.Outline();
    if (s.LineColorSet())
        s.WithPen(penStyle, 3, s.LineColor(), [&] { s.Line(s.C(from), s.C(to)); });
}

// The picture's top-left corner on corner 0, turned with the object.
void DrawObjectPicture(S& s, CPlPicBuf* picture)
{
    IPlSymbolPart& part = s.Part();
    double zoom = s.Zoom();
    int x = TruncToInt(s.OffsetX() + zoom * part.GetPosX() + 0.5);
    int y = TruncToInt(s.OffsetY() + zoom * part.GetPosY() + 0.5);
    int width = TruncToInt(zoom * s.W() + 0.5);
    int height = TruncToInt(zoom * s.H() + 0.5);
    s.Dc().DrawPicture(x, y, width, height, s.Rotation(), picture, true);
}

void FramedPicture(S& s, CPlPicBuf* picture)
{
    DrawObjectPicture(s, picture);
    s.Polyline({s.C(0), s.C(1), s.C(2), s.C(3), s.C(0)});
}

void PictureWithOverlay(S& s)
{
    IPlSymbolPart& part = s.Part();
    if (CPlPicBuf* picture = part.GetPicture()) {
        FramedPicture(s, picture);
        return;
    }
    s.Outline();
    CPlStringW overlay = part.GetOverlayTexture();
    if (overlay.empty() || !CPlOptions::GetInstance()->AntiAliasing)
        return;
    // Loaded once and kept by the object; a file that cannot be read is tried again at
    // the next painting.
    if (part.GetOverlayPicture() == nullptr)
        part.SetOverlayPicture(LoadPicture(overlay.CStr(), false, true));
    if (CPlPicBuf* picture = part.GetOverlayPicture())
        FramedPicture(s, picture);
}

}  // namespace

bool DrawPlanSymbolOpenings(CPlPlanSymbolPainter& s, int32_t id)
{
    switch (id) {
    case 106:
    case 195:
    case 196:
    case 197:
    case 198:
    case 199:
    case 200:
    case 263:
    case 264:
    case 265:
    case 266: WallOpening(s, id); return true;
    case 246:
        // The garage door: a narrow spike from near the front edge to the back edge.
        s.Outline();
        s.Polygon({s.P({7, 15}, {7, 8}), s.P({8, 15}, {7, 8}), s.P(kHalf, 0)});
        return true;
    case 65:
    case 149: StraightFlight(s, 10); return true;
    case 160:
    case 161: StraightFlight(s, 5); return true;
    case 147:
    case 154:
        s.Outline();
        FanFrom(s, s.C(3), {s.P({25, 64}, 0), s.C(1), s.P(1, {39, 64})});
        TurnLeftArrow(s);
        return true;
    case 148:
    case 155:
        s.Outline();
        FanFrom(s, s.C(2), {s.P({39, 64}, 0), s.C(0), s.P(0, {39, 64})});
        TurnRightArrow(s);
        return true;
    case 156:
    case 158:
        s.Polygon({s.C(3), s.C(0), s.P({25, 64}, 0), s.P({51, 64}, {13, 64}), s.P(1, {39, 64}), s.C(2)});
        FanFrom(s, s.C(3), {s.P({25, 64}, 0), s.P({51, 64}, {13, 64}), s.P(1, {39, 64})});
        TurnLeftArrow(s);
        return true;
    case 157:
    case 159:
        s.Polygon({s.C(2), s.C(1), s.P({39, 64}, 0), s.P({13, 64}, {13, 64}), s.P(0, {39, 64}), s.C(3)});
        FanFrom(s, s.C(2), {s.P({39, 64}, 0), s.P({13, 64}, {13, 64}), s.P(0, {39, 64})});
        TurnRightArrow(s);
        return true;
    case 811: SpiralQuarter(s); return true;
    case 173: SlantedBlock(s); return true;
    case 93:
    case 272:
    case 273: HeavyEdge(s, kPlSymbolThickPen, 2, 3); return true;
    case 123:
    case 182:
    case 257:
    case 261: HeavyEdge(s, kPlSymbolThickPen, 0, 3); return true;
    case 170:
    case 184: HeavyEdge(s, kPlSymbolThickDottedPen, 1, 2); return true;
    case 258:
    case 262: HeavyEdge(s, kPlSymbolThickDottedPen, 0, 3); return true;
    case 171:
        if (CPlPicBuf* picture = s.Part().GetPicture()) {
            DrawObjectPicture(s, picture);
            return true;
        }
        return false;
    case 267: PictureWithOverlay(s); return true;
    default: return false;
    }
}

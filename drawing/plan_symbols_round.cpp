// Symbols whose character lies in circles, ellipses and curves: round, oval, octagonal
// and racetrack tables, quarter- and half-round pieces, bathtubs, basins and toilets,
// corner baths, rings. A circular arc is one cubic segment whose control points lie at
// 0.552 of the radius along the tangents; discs stay round in any footprint.

#include <cstdlib>

#include "drawing/footprint.h"
#include "drawing/plan_symbols.h"

namespace {

using S = CPlPlanSymbolPainter;

void Octagon(S& s, int32_t id)
{
    s.Polygon({s.P({3, 10}, 0), s.P({7, 10}, 0), s.P(1, {3, 10}), s.P(1, {7, 10}), s.P({7, 10}, 1), s.P({3, 10}, 1),
               s.P(0, {7, 10}), s.P(0, {3, 10})});
    s.Line(s.P({3, 10}, 0), s.P({7, 10}, 1));
    s.Line(s.P({7, 10}, 0), s.P({3, 10}, 1));
    s.Line(s.P(1, {3, 10}), s.P(0, {7, 10}));
    s.Line(s.P(1, {7, 10}), s.P(0, {3, 10}));
    if (id == 107)
        s.Disc(s.Radius(s.W() / 7.0), s.Centre());
}

void RoundTable(S& s, int32_t id)
{
    s.Disc(s.Radius(s.W() / 2.0), s.Centre());
    if (id == 95)
        s.Block(kHalf, {7, 8}, {7, 15}, {8, 15});
    s.Disc(s.Radius(s.W() / 4.0), s.Centre());
}

void RoundTableWithRim(S& s, int32_t id)
{
    // A handle reaching a sixth of the width beyond the right side.
    if (id == 96)
        s.Block(kHalf, {7, 6}, {4, 9}, {5, 9});
    s.Disc(s.Radius(s.W() / 2.0), s.Centre());
    s.Disc(s.Radius(3.0 * s.W() / 8.0), s.Centre());
}

void FrontDisc(S& s, int32_t id)
{
    s.Front([&] { s.Disc(s.Radius(s.W() / 2.0), s.Centre()); });
    if (id == 81)
        s.Line(s.P({5, 32}, {1, 6}), s.P({7, 8}, {1, 6}));
}

void QuarterRound(S& s)
{
    s.PathStart(s.C(1));
    s.PathLineTo(s.C(2));
    s.PathBezierTo(s.P({448, 1000}, 1), s.P(0, {552, 1000}), s.C(0));
    s.PathLineTo(s.C(1));
    s.PathEnd();
}

void HalfRound(S& s)
{
    s.PathStart(s.C(1));
    s.PathLineTo(s.C(2));
    s.PathBezierTo(s.P({448, 1000}, 1), s.P(0, {776, 1000}), s.P(0, kHalf));
    s.PathBezierTo(s.P(0, {224, 1000}), s.P({448, 1000}, 0), s.C(1));
    s.PathEnd();
}

// The round ends of ids 44 and 112: the radius is half the shorter plan side, in whole
// plan units, so the fractions are whole-number ratios of plan sizes.
struct SRoundEnds {
    bool wide;  // W > H: the ends are left and right
    int32_t r;
    int32_t k;
    int32_t d;
    int32_t farStraight;  // trunc(long side − r)
    int32_t farControl;  // trunc(long side − k)
};

SRoundEnds RoundEnds(S& s)
{
    SRoundEnds e{};
    e.wide = s.W() > s.H();
    double shorter = e.wide ? s.H() : s.W();
    double longer = e.wide ? s.W() : s.H();
    e.r = TruncToInt(shorter / 2.0);
    e.k = TruncToInt(0.22 * shorter);
    e.d = TruncToInt(longer);
    e.farStraight = TruncToInt(longer - e.r);
    e.farControl = TruncToInt(longer - e.k);
    return e;
}

void RacetrackTable(S& s)
{
    SRoundEnds e = RoundEnds(s);
    SPlWindowPoint a, b, e2, f;
    if (e.wide) {
        a = s.P({e.r, e.d}, 0);
        b = s.P({e.farStraight, e.d}, 0);
        e2 = s.P({e.farStraight, e.d}, 1);
        f = s.P({e.r, e.d}, 1);
        s.PathStart(a);
        s.PathLineTo(b);
        s.PathBezierTo(s.P({e.farControl, e.d}, 0), s.P(1, {224, 1000}), s.P(1, kHalf));
        s.PathBezierTo(s.P(1, {776, 1000}), s.P({e.farControl, e.d}, 1), e2);
        s.PathLineTo(f);
        s.PathBezierTo(s.P({e.k, e.d}, 1), s.P(0, {776, 1000}), s.P(0, kHalf));
        s.PathBezierTo(s.P(0, {224, 1000}), s.P({e.k, e.d}, 0), a);
        s.PathEnd();
    } else {
        a = s.P(0, {e.r, e.d});
        b = s.P(0, {e.farStraight, e.d});
        e2 = s.P(1, {e.farStraight, e.d});
        f = s.P(1, {e.r, e.d});
        s.PathStart(a);
        s.PathLineTo(b);
        s.PathBezierTo(s.P(0, {e.farControl, e.d}), s.P({224, 1000}, 1), s.P(kHalf, 1));
        s.PathBezierTo(s.P({776, 1000}, 1), s.P(1, {e.farControl, e.d}), e2);
        s.PathLineTo(f);
        s.PathBezierTo(s.P(1, {e.k, e.d}), s.P({776, 1000}, 0), s.P(kHalf, 0));
        s.PathBezierTo(s.P({224, 1000}, 0), s.P(0, {e.k, e.d}), a);
        s.PathEnd();
    }
    // Dotted lines where the round ends begin.
    if (s.LineColorSet()) {
        s.WithDottedPen([&] {
            s.Line(a, f);
            s.Line(b, e2);
        });
    }
}

void TableWithOneRoundEnd(S& s)
{
    SRoundEnds e = RoundEnds(s);
    s.PathStart(s.C(0));
    if (e.wide) {
        s.PathLineTo(s.P({e.farStraight, e.d}, 0));
        s.PathBezierTo(s.P({e.farControl, e.d}, 0), s.P(1, {224, 1000}), s.P(1, kHalf));
        s.PathBezierTo(s.P(1, {776, 1000}), s.P({e.farControl, e.d}, 1), s.P({e.farStraight, e.d}, 1));
        s.PathLineTo(s.C(3));
    } else {
        s.PathLineTo(s.P(0, {e.farStraight, e.d}));
        s.PathBezierTo(s.P(0, {e.farControl, e.d}), s.P({224, 1000}, 1), s.P(kHalf, 1));
        s.PathBezierTo(s.P({776, 1000}, 1), s.P(1, {e.farControl, e.d}), s.P(1, {e.farStraight, e.d}));
        s.PathLineTo(s.C(1));
    }
    s.PathLineTo(s.C(0));
    s.PathEnd();
}

void PoolTable(S& s)
{
    s.WithBrush(kPlSymbolBlack, [&] { s.Outline(); });
    s.Block({1, 32}, {31, 32}, {1, 16}, {15, 16});
    int32_t r = s.Radius(s.W() / 50.0);
    s.Disc(r, s.P({1, 32}, {1, 16}));
    s.Disc(r, s.P({31, 32}, {1, 16}));
    s.Disc(r, s.P({31, 32}, {15, 16}));
    s.Disc(r, s.P({1, 32}, {15, 16}));
    s.Disc(r, s.P(kHalf, {1, 16}));
    s.Disc(r, s.P(kHalf, {15, 16}));
}

void Bathtub(S& s)
{
    s.RoundedOutline();
    s.DiscPlus(s.Radius(s.H() / 22.0), s.P({7, 8}, kHalf));
    s.Curve({s.P(kHalf, {1, 16}), s.P(1, {1, 16}), s.P({31, 32}, 0), s.P({31, 32}, kHalf), s.P({31, 32}, 1),
             s.P(1, {15, 16}), s.P(kHalf, {15, 16})});
    s.Curve({s.P(kHalf, {15, 16}), s.P({1, 8}, {15, 16}), s.P({1, 32}, {7, 8}), s.P({1, 32}, kHalf),
             s.P({1, 32}, {1, 8}), s.P({1, 8}, {1, 16}), s.P(kHalf, {1, 16})});
}

void OvalBathtub(S& s)
{
    s.RoundedOutline();
    s.DiscPlus(s.Radius(s.H() / 22.0), s.P({3, 4}, {1, 4}));
    s.Curve({s.P(kHalf, {1, 16}), s.P(1, {1, 16}), s.P({15, 16}, 0), s.P({15, 16}, kHalf), s.P({15, 16}, 1),
             s.P(1, {15, 16}), s.P(kHalf, {15, 16})});
    s.Curve({s.P(kHalf, {15, 16}), s.P(0, {15, 16}), s.P({1, 16}, 1), s.P({1, 16}, kHalf), s.P({1, 16}, 0),
             s.P(0, {1, 16}), s.P(kHalf, {1, 16})});
}

// The horizontal and vertical half-axes of the corner pieces drawn with Pie, whose box
// is axis-aligned on the screen: exact for rotations that are multiples of 90°.
void CornerHalfAxes(S& s, double& a, double& b)
{
    int f = TruncToInt(s.Rotation()) % 180;
    double w;
    if (f < 45 || f > 135)
        w = (f < 90 ? f : 180 - f) / 90.0;
    else
        w = 1.0 - std::abs(f - 90) / 90.0;
    a = (1.0 - w) * s.W() + w * s.H();
    b = (1.0 - w) * s.H() + w * s.W();
}

void CornerBath(S& s)
{
    double a = 0.0;
    double b = 0.0;
    CornerHalfAxes(s, a, b);
    CPlDC& dc = s.Dc();
    float start = static_cast<float>(s.Rotation());
    double z = s.Zoom();
    SPlWindowPoint c0 = s.C(0);
    SPlWindowPoint c1 = s.C(1);
    SPlWindowPoint c3 = s.C(3);
    dc.Pie(TruncToInt(c0.x - z * a), TruncToInt(c0.y - z * b), TruncToInt(c0.x + z * a), TruncToInt(c0.y + z * b),
           c3.x - 1, c3.y, c1.x, c1.y - 1, start, 90.0f);
    // The basin.
    SPlWindowPoint m = s.P({1, 16}, {1, 16});
    SPlWindowPoint p = s.P({1, 16}, {15, 16});
    SPlWindowPoint q = s.P({15, 16}, {1, 16});
    double ia = 0.85 * z * a;
    double ib = 0.85 * z * b;
    dc.Pie(TruncToInt(m.x - ia), TruncToInt(m.y - ib), TruncToInt(m.x + ia), TruncToInt(m.y + ib), p.x - 1, p.y, q.x,
           q.y - 1, start, 90.0f);
    s.DiscPlus(s.Radius(s.H() / 22.0), s.P({11, 16}, {1, 4}));
}

void Washbasin(S& s)
{
    s.RoundedOutline();
    s.DiscPlus(s.Radius(s.W() / 22.0), s.P(kHalf, {5, 8}));
    s.Curve({s.P(kHalf, {5, 16}), s.P({7, 8}, {5, 16}), s.P({15, 16}, {5, 16}), s.P({15, 16}, kHalf), s.P({15, 16}, 1),
             s.P(1, {15, 16}), s.P(kHalf, {15, 16})});
    s.Curve({s.P(kHalf, {15, 16}), s.P(0, {15, 16}), s.P({1, 16}, 1), s.P({1, 16}, kHalf), s.P({1, 16}, {5, 16}),
             s.P({1, 8}, {5, 16}), s.P(kHalf, {5, 16})});
    s.Block({7, 15}, {8, 15}, {1, 8}, kHalf);
}

// The bowl of a toilet, widest at v = shoulder.
void ToiletBowl(S& s, SPlFrac shoulder, SPlFrac backInset)
{
    s.PathStart(s.P(1, shoulder));
    s.PathLineTo(s.P({backInset.d - backInset.n, backInset.d}, 0));
    s.PathLineTo(s.P(backInset, 0));
    s.PathLineTo(s.P(0, shoulder));
    s.PathBezierTo(s.P({-1, 6}, {4, 5}), s.P({1, 5}, 1), s.P(kHalf, 1));
    s.PathBezierTo(s.P({4, 5}, 1), s.P({7, 6}, {4, 5}), s.P(1, shoulder));
    s.PathEnd();
}

void ToiletWithCistern(S& s)
{
    ToiletBowl(s, kHalf, {1, 4});
    s.Oval({3, 16}, {13, 16}, {7, 16}, {7, 8});
    s.RoundedBlock(0, 1, 0, {3, 16});
}

void ToiletWithoutCistern(S& s)
{
    ToiletBowl(s, {3, 8}, {1, 8});
    s.Oval({3, 16}, {13, 16}, {3, 8}, {7, 8});
}

void CornerBathRoundedFront(S& s)
{
    // One curve of five segments; the straight ones have their control points on their
    // end points.
    SPlWindowPoint start = s.P({1, 6}, 1);
    SPlWindowPoint corner = s.P(1, {1, 6});
    s.Dc().BeginPath();
    s.Curve({start, start, s.C(3), s.C(3), s.C(3), s.C(0), s.C(0), s.C(0), s.C(1), s.C(1), s.C(1), corner, corner,
             s.P(1, {2, 3}), s.P({2, 3}, 1), start});
    s.PathEnd();
    s.Curve({s.P({1, 16}, {5, 6}), s.P({1, 16}, {2, 5}), s.P({2, 5}, {1, 16}), s.P({5, 6}, {1, 16}),
             s.P({7, 8}, {1, 16}), s.P({15, 16}, {1, 8}), s.P({15, 16}, {1, 6})});
    s.Curve({s.P({15, 16}, {1, 6}), s.P({15, 16}, {3, 5}), s.P({3, 5}, {15, 16}), s.P({1, 6}, {15, 16}),
             s.P({1, 8}, {15, 16}), s.P({1, 16}, {7, 8}), s.P({1, 16}, {5, 6})});
    s.DiscPlus(s.Radius(s.H() / 22.0), s.P({3, 5}, {3, 5}));
}

void RoundTableWithLeaves(S& s)
{
    s.Block(0, {1, 4}, {7, 16}, {9, 16});
    s.Disc(s.Radius(s.H() / 2.0), s.Centre());
    s.Block(kHalf, {7, 8}, {7, 16}, {9, 16});
    s.Disc(s.Radius(s.W() / 4.0), s.Centre());
}

void OvalWithCentreDot(S& s)
{
    s.Oval();
    if (s.LineColorSet())
        s.WithBrush(kPlSymbolBlack, [&] { s.Dot(s.Centre()); });
}

void Chessboard(S& s)
{
    s.Outline();
    s.WithBrush(s.LineColor(), [&] {
        for (int j = 0; j < 8; ++j) {
            for (int i = 0; i < 8; ++i) {
                if ((i + j) % 2 == 1)
                    s.Block({i, 8}, {i + 1, 8}, {j, 8}, {j + 1, 8});
            }
        }
    });
}

void ShellBasin(S& s)
{
    s.Polygon({s.C(0), s.C(1), s.P(1, kHalf), s.P({7, 8}, {7, 8}), s.P({3, 4}, 1), s.P({1, 4}, 1), s.P({1, 8}, {7, 8}),
               s.P(0, kHalf)});
    s.Polygon({s.P({2, 5}, {1, 6}), s.P({3, 5}, {1, 6}), s.P({4, 5}, kHalf), s.P({5, 6}, {3, 4}), s.P({3, 4}, {7, 8}),
               s.P({1, 4}, {7, 8}), s.P({1, 6}, {3, 4}), s.P({1, 5}, kHalf)});
    s.DiscPlus(s.Radius(s.W() / 30.0), s.P(kHalf, {3, 8}));
}

void EllipticRing(S& s)
{
    // The outer and inner ellipse in one path; the alternate fill rule makes the ring.
    s.PathStart(s.P(0, kHalf));
    s.PathBezierTo(s.P(0, {224, 1000}), s.P({224, 1000}, 0), s.P(kHalf, 0));
    s.PathBezierTo(s.P({776, 1000}, 0), s.P(1, {224, 1000}), s.P(1, kHalf));
    s.PathBezierTo(s.P(1, {776, 1000}), s.P({776, 1000}, 1), s.P(kHalf, 1));
    s.PathBezierTo(s.P({224, 1000}, 1), s.P(0, {776, 1000}), s.P(0, kHalf));
    s.PathLineTo(s.P({1, 10}, kHalf));
    s.PathBezierTo(s.P({1, 10}, {1, 4}), s.P({1, 4}, {1, 10}), s.P(kHalf, {1, 10}));
    s.PathBezierTo(s.P({3, 4}, {1, 10}), s.P({9, 10}, {1, 4}), s.P({9, 10}, kHalf));
    s.PathBezierTo(s.P({9, 10}, {3, 4}), s.P({3, 4}, {9, 10}), s.P(kHalf, {9, 10}));
    s.PathBezierTo(s.P({1, 4}, {9, 10}), s.P({1, 10}, {3, 4}), s.P({1, 10}, kHalf));
    s.PathLineTo(s.P(0, kHalf));
    s.PathEnd();
    // Paints over the seam between the two ellipses.
    if (s.LineColorSet() && s.FillColorSet())
        s.WithPen(kPlPenSolid, 1, s.FillColor(), [&] { s.Line(s.P({1, 10}, kHalf), s.P(0, kHalf)); });
}

void CurvedBand(S& s)
{
    s.PathStart(s.C(3));
    s.PathLineTo(s.P(0, {9, 10}));
    s.PathBezierTo(s.P({3, 5}, {9, 10}), s.P({9, 10}, {3, 5}), s.P({9, 10}, 0));
    s.PathLineTo(s.C(1));
    s.PathBezierTo(s.P(1, {2, 3}), s.P({2, 3}, 1), s.C(3));
    s.PathEnd();
}

void ConcaveCorner(S& s)
{
    s.PathStart(s.C(3));
    s.PathLineTo(s.C(0));
    s.PathLineTo(s.C(1));
    s.PathBezierTo(s.P({1, 3}, 0), s.P(0, {1, 3}), s.C(3));
    s.PathEnd();
}

void QuarterRoundAtC1(S& s)
{
    double a = 0.0;
    double b = 0.0;
    CornerHalfAxes(s, a, b);
    int32_t ha = TruncToInt(s.Zoom() * a);
    int32_t hb = TruncToInt(s.Zoom() * b);
    SPlWindowPoint c0 = s.C(0);
    SPlWindowPoint c1 = s.C(1);
    SPlWindowPoint c2 = s.C(2);
    s.Dc().Pie(c1.x - ha, c1.y - hb, c1.x + ha + 1, c1.y + hb + 1, c0.x, c0.y, c2.x, c2.y,
               static_cast<float>(s.Rotation() + 90.0), 90.0f);
    s.Line(s.P({4, 5}, 0), s.P(1, {1, 5}));
}

}  // namespace

bool DrawPlanSymbolRound(CPlPlanSymbolPainter& s, int32_t id)
{
    switch (id) {
    case 25:
    case 101:
    case 107: Octagon(s, id); return true;
    case 26:
    case 95:
    case 99: RoundTable(s, id); return true;
    case 27:
    case 96:
    case 97:
    case 98: RoundTableWithRim(s, id); return true;
    case 33:
    case 81: FrontDisc(s, id); return true;
    case 39:
    case 114:
    case 259: QuarterRound(s); return true;
    case 40:
    case 126:
    case 186:
    case 260: HalfRound(s); return true;
    case 44: RacetrackTable(s); return true;
    case 45: PoolTable(s); return true;
    case 46: Bathtub(s); return true;
    case 47: OvalBathtub(s); return true;
    case 48: CornerBath(s); return true;
    case 49: Washbasin(s); return true;
    case 50: ToiletWithCistern(s); return true;
    case 51: ToiletWithoutCistern(s); return true;
    case 80: CornerBathRoundedFront(s); return true;
    case 94: RoundTableWithLeaves(s); return true;
    case 102:
        s.Oval();
        s.Oval({1, 6}, {5, 6}, {1, 6}, {5, 6});
        return true;
    case 103:
        s.Oval({1, 8}, {7, 8}, {1, 5}, {3, 5});
        s.Oval(0, 1, kHalf, 1);
        s.Block({4, 9}, {5, 9}, 0, {5, 8});
        return true;
    case 104:
        s.Disc(s.Radius(s.W() / 2.0), s.Centre());
        s.Disc(s.Radius(s.W() / 12.0), s.Centre());
        return true;
    case 112: TableWithOneRoundEnd(s); return true;
    case 120:
    case 177: OvalWithCentreDot(s); return true;
    case 151: Chessboard(s); return true;
    case 192: ShellBasin(s); return true;
    case 248:
        s.Oval();
        s.Dot(s.Centre());
        return true;
    case 249:
        s.Oval();
        s.Oval({1, 4}, {3, 4}, {1, 4}, {3, 4});
        return true;
    case 250:
        s.Oval();
        s.WithDottedPen([&] { s.Oval({1, 4}, {3, 4}, {1, 4}, {3, 4}); });
        return true;
    case 251: EllipticRing(s); return true;
    case 253: CurvedBand(s); return true;
    case 256: ConcaveCorner(s); return true;
    case 813: QuarterRoundAtC1(s); return true;
    default: return false;
    }
}

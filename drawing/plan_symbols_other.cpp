// The remaining symbols: plants and a bush, a car and an aeroplane, pianos, a laptop, a
// turntable, a drum set, fans and stars, grids, stripes and keyboards, crosses, pyramids
// seen from above, and plain shapes marked by lines.

#include "drawing/footprint.h"
#include "drawing/plan_symbols.h"

namespace {

using S = CPlPlanSymbolPainter;

void Gable(S& s)
{
    // The midpoint of the back edge in whole pixels, truncated toward zero.
    SPlWindowPoint c0 = s.C(0);
    SPlWindowPoint c1 = s.C(1);
    SPlWindowPoint m;
    m.x = static_cast<int32_t>((static_cast<int64_t>(c0.x) + c1.x) / 2);
    m.y = static_cast<int32_t>((static_cast<int64_t>(c0.y) + c1.y) / 2);
    s.Outline();
    s.Stroke({s.C(2), m, s.C(3)});
}

void WhiteCross(S& s)
{
    s.Outline();
    s.WithPen(kPlPenSolid, 1, kPlSymbolWhite, [&] {
        s.Block({1, 64}, {63, 64}, {1, 32}, {31, 32});
        s.Line(s.P(kHalf, 0), s.P(kHalf, 1));
        s.Line(s.P({1, 64}, kHalf), s.P({63, 64}, kHalf));
    });
}

void Slats(S& s)
{
    s.Block(0, 1, {1, 5}, {4, 5});
    for (int k = 18; k >= 0; --k)
        s.Line(s.P({k, 20}, 0), s.P({k, 20}, 1));
    s.Line(s.P(0, 0), s.P({15, 16}, 0));
    s.Line(s.P(0, 1), s.P({15, 16}, 1));
}

void Grid(S& s)
{
    s.Outline();
    for (int k = 3; k <= 13; k += 2)
        s.Line(s.P({1, 16}, {k, 16}), s.P({15, 16}, {k, 16}));
    for (int k = 15; k >= 1; --k)
        s.Line(s.P({k, 16}, {13, 16}), s.P({k, 16}, {3, 16}));
}

void Plant(S& s, int32_t id)
{
    if (id == 152) {
        int32_t r = s.Radius((s.W() + s.H()) / 4.0);
        SPlWindowPoint c = s.Centre();
        s.WithBrush(kPlSymbolTerracotta, [&] { s.Dc().Ellipse(c.x - r + 1, c.y - r + 2, c.x + r - 1, c.y + r); });
    }
    s.Polygon({s.P(kHalf, 0), s.P({2, 3}, {1, 3}), s.P(kHalf, kHalf), s.P({1, 3}, {1, 3})});
    s.Polygon({s.P(kHalf, kHalf), s.P({3, 4}, {2, 3}), s.P({3, 4}, 1), s.P(kHalf, {3, 4})});
    s.Polygon({s.P({2, 3}, {1, 3}), s.P(kHalf, kHalf), s.P({3, 4}, {2, 3}), s.P(1, {2, 5})});
    s.Polygon({s.P(kHalf, kHalf), s.P({1, 4}, {2, 3}), s.P({1, 4}, 1), s.P(kHalf, {3, 4})});
    s.Polygon({s.P(kHalf, kHalf), s.P({1, 4}, {2, 3}), s.P(0, {2, 5}), s.P({1, 3}, {1, 3})});
}

void Bush(S& s)
{
    // Each point scales separately in u and v, so the outline stays jagged at any aspect.
    static constexpr int kPoints[28][2] = {{33, 64}, {32, 48}, {30, 64}, {18, 61}, {20, 54}, {15, 60}, {7, 53},
                                           {18, 42}, {4, 48},  {0, 33},  {6, 16},  {19, 24}, {9, 12},  {19, 4},
                                           {31, 0},  {34, 10}, {37, 1},  {48, 4},  {44, 11}, {51, 8},  {59, 16},
                                           {43, 27}, {61, 18}, {64, 31}, {62, 46}, {51, 43}, {59, 52}, {51, 60}};
    SPlWindowPoint points[28];
    for (int i = 0; i < 28; ++i)
        points[i] = s.P({kPoints[i][0], 64}, {kPoints[i][1], 64});
    s.Dc().Polygon(points, 28);
}

void Car(S& s)
{
    s.Polygon({s.C(0), s.P({19, 20}, 0), s.P(1, {1, 5}), s.P(1, {4, 5}), s.P({19, 20}, 1), s.C(3)});
    s.Block({7, 10}, 1, {1, 5}, {4, 5});
    s.WithBrush(kPlSymbolGrey, [&] {
        // The cabin with a rounded rear.
        s.Dc().BeginPath();
        s.Curve({s.P({1, 6}, {1, 15}), s.P({1, 16}, {1, 15}), s.P({1, 16}, {14, 15}), s.P({1, 6}, {14, 15})});
        s.Polyline({s.P({1, 6}, {14, 15}), s.P({2, 3}, {14, 15}), s.P({7, 10}, {4, 5}), s.P({7, 10}, {1, 5}),
                    s.P({2, 3}, {1, 15}), s.P({1, 6}, {1, 15})});
        s.PathEnd();
        s.Polygon({s.P({1, 6}, {1, 15}), s.P({2, 3}, {1, 15}), s.P({9, 16}, {1, 5}), s.P({1, 3}, {1, 5})});
        s.Line(s.P({2, 3}, {1, 15}), s.P({2, 3}, 0));
        s.Polygon({s.P({1, 6}, {14, 15}), s.P({2, 3}, {14, 15}), s.P({9, 16}, {4, 5}), s.P({1, 3}, {4, 5})});
        s.Line(s.P({2, 3}, {14, 15}), s.P({2, 3}, 1));
        s.Line(s.P({2, 5}, 0), s.P({2, 5}, 1));
    });
    s.Block({1, 3}, {9, 16}, {1, 5}, {4, 5});
    s.Line(s.P({1, 16}, 0), s.P({1, 16}, 1));
    s.Polygon({s.P({29, 32}, {1, 32}), s.P({15, 16}, {1, 32}), s.P({31, 32}, {1, 6}), s.P({29, 32}, {1, 6})});
    s.Polygon({s.P({29, 32}, {31, 32}), s.P({15, 16}, {31, 32}), s.P({31, 32}, {5, 6}), s.P({29, 32}, {5, 6})});
}

void FinnedBlock(S& s)
{
    s.Polygon({s.C(0), s.P({4, 5}, 0), s.P({4, 5}, 1), s.C(3)});
    s.Block(kHalf, {4, 5}, {1, 4}, {3, 4});
    s.Block(kHalf, 1, {15, 31}, {16, 31});
    s.Polygon(
        {s.P({1, 6}, {1, 4}), s.P({9, 16}, {1, 16}), s.P({5, 8}, kHalf), s.P({9, 16}, {15, 16}), s.P({1, 6}, {3, 4})});
    s.Block({9, 16}, {5, 8}, {3, 8}, {5, 8});
}

void Aeroplane(S& s)
{
    s.Polygon({s.P({5, 8}, 0), s.P({3, 4}, 0), s.P({4, 5}, {1, 5}), s.P({4, 5}, kHalf), s.P({1, 3}, kHalf),
               s.P(kHalf, {2, 5}), s.P(kHalf, {3, 20})});
    s.Polygon({s.P({5, 8}, 1), s.P({3, 4}, 1), s.P({4, 5}, {4, 5}), s.P({4, 5}, kHalf), s.P({1, 3}, kHalf),
               s.P(kHalf, {3, 5}), s.P(kHalf, {17, 20})});
    s.Polygon({s.P({1, 50}, {3, 10}), s.P({1, 7}, {3, 10}), s.P({5, 32}, {2, 5}), s.P({5, 32}, {3, 5}),
               s.P({1, 7}, {7, 10}), s.P({1, 50}, {7, 10})});
    s.Polygon({s.P(0, kHalf), s.P({3, 4}, {7, 16}), s.P({15, 16}, {15, 32}), s.P(1, kHalf), s.P({15, 16}, {17, 32}),
               s.P({3, 4}, {9, 16})});
    s.Polygon({s.P({13, 27}, {15, 32}), s.P({16, 27}, {15, 32}), s.P({17, 27}, {10, 21}), s.P({17, 27}, {11, 21}),
               s.P({16, 27}, {17, 32}), s.P({13, 27}, {17, 32})});
    s.Line(s.P({31, 32}, {2, 5}), s.P({31, 32}, {3, 5}));
}

void Star(S& s)
{
    s.Block({7, 15}, {8, 15}, 0, 1);
    s.Block(0, 1, {7, 15}, {8, 15});
    s.Polygon({s.P({9, 32}, {5, 16}), s.P({5, 16}, {9, 32}), s.P({11, 16}, {21, 32}), s.P({21, 32}, {11, 16})});
    s.Polygon({s.P({9, 32}, {21, 32}), s.P({5, 16}, {11, 16}), s.P({11, 16}, {5, 16}), s.P({21, 32}, {9, 32})});
}

void UprightPiano(S& s)
{
    s.Outline();
    s.Block(0, 1, {2, 5}, {3, 5});
    s.Block({1, 16}, {15, 16}, {3, 5}, 1);
    s.Line(s.P({15, 16}, {31, 32}), s.P({1, 16}, {31, 32}));
}

void GrandPiano(S& s)
{
    s.PathStart(s.P(0, {1, 4}));
    s.PathLineTo(s.P(0, 1));
    s.PathLineTo(s.C(2));
    s.PathLineTo(s.P(1, {2, 3}));
    s.PathLineTo(s.P({7, 10}, {2, 5}));
    s.PathLineTo(s.P({2, 3}, {1, 4}));
    s.PathBezierTo(s.P({2, 3}, {1, 8}), s.P({3, 5}, 0), s.P({1, 3}, 0));
    s.PathBezierTo(s.P({1, 8}, 0), s.P(0, {1, 8}), s.P(0, {1, 4}));
    s.PathEnd();
    s.Block(0, 1, {4, 5}, {7, 8});
    s.Block({1, 16}, {15, 16}, {7, 8}, 1);
    s.Line(s.P({15, 16}, {63, 64}), s.P({1, 16}, {63, 64}));
}

void Turntable(S& s)
{
    s.Outline();
    SPlWindowPoint platter = s.P({15, 32}, kHalf);
    s.Disc(s.Radius(2.0 * s.H() / 5.0), platter);
    int32_t small = s.Radius(s.H() / 16.0);
    s.Disc(small, platter);
    s.Disc(small, s.P({1, 8}, {1, 6}));
    s.Disc(small, s.P({1, 8}, {1, 3}));
    s.Disc(small, s.P({1, 8}, kHalf));
    s.Polygon({s.P({13, 16}, {1, 8}), s.P({7, 8}, {3, 16}), s.P({9, 16}, {3, 4}), s.P(kHalf, {11, 16})});
}

void Laptop(S& s)
{
    s.Outline();
    s.Line(s.P(0, {2, 5}), s.P(1, {2, 5}));
    for (SPlFrac v : {SPlFrac{3, 4}, SPlFrac{11, 16}, SPlFrac{5, 8}, SPlFrac{9, 16}, kHalf})
        s.Line(s.P({1, 12}, v), s.P({11, 12}, v));
    for (int k = 11; k >= 1; --k)
        s.Line(s.P({k, 12}, {3, 4}), s.P({k, 12}, kHalf));
    s.WithBrush(kPlSymbolBlack, [&] {
        s.Block({1, 8}, {7, 8}, {1, 16}, {5, 16});
        s.Block({4, 9}, {5, 9}, {13, 16}, {15, 16});
    });
}

void BarWithTwoSpikes(S& s)
{
    s.Block(0, 1, 0, {2, 5});
    s.Polygon({s.P({1, 4}, {2, 5}), s.P({1, 4}, 1), s.P({9, 32}, {31, 32}), s.P({1, 4}, {3, 4}), s.P({7, 32}, {31, 32}),
               s.P({1, 4}, 1)});
    s.Polygon({s.P({3, 8}, {2, 5}), s.P({3, 8}, 1), s.P({13, 32}, {31, 32}), s.P({3, 8}, {3, 4}),
               s.P({11, 32}, {31, 32}), s.P({3, 8}, 1)});
}

void DrumSet(S& s)
{
    s.Block({1, 3}, {2, 3}, 0, kHalf);
    s.Polygon({s.P({1, 4}, {1, 8}), s.P({5, 12}, {1, 16}), s.P({9, 20}, {7, 16}), s.P({17, 60}, kHalf)});
    s.Polygon({s.P({8, 15}, {1, 32}), s.P({3, 4}, {3, 32}), s.P({7, 10}, kHalf), s.P(kHalf, {7, 16})});
    double h = s.H();
    s.Disc(s.Radius(7.0 * h / 32.0), s.P({7, 10}, {3, 4}));
    s.Disc(s.Radius(7.0 * h / 32.0), s.P({3, 10}, {3, 4}));
    s.Disc(s.Radius(7.0 * h / 32.0), s.P({1, 5}, {7, 32}));
    s.Disc(s.Radius(h / 32.0), s.P({1, 5}, {7, 32}));
    s.Disc(s.Radius(9.0 * h / 32.0), s.P({17, 20}, {13, 32}));
    s.Disc(s.Radius(h / 20.0), s.P({17, 20}, {13, 32}));
    s.Disc(s.Radius(3.0 * h / 16.0), s.P({2, 15}, {5, 8}));
    s.Disc(s.Radius(h / 32.0), s.P({2, 15}, {5, 8}));
}

void Diagonals(S& s)
{
    s.Outline();
    s.Line(s.C(0), s.C(2));
    s.Line(s.C(1), s.C(3));
}

void Fan(S& s)
{
    // Crossed quads: each shows as two triangles meeting at the centre.
    s.Polygon({s.P({2, 5}, 0), s.P({3, 5}, 1), s.P({2, 5}, 1), s.P({3, 5}, 0)});
    s.Polygon({s.P(0, {2, 5}), s.P(1, {3, 5}), s.P(1, {2, 5}), s.P(0, {3, 5})});
    s.Disc(s.Radius((s.W() + s.H()) / 20.0), s.Centre());
}

void CrossWithKeys(S& s)
{
    s.Block({7, 15}, {8, 15}, 0, 1);
    s.Block(0, 1, {7, 15}, {8, 15});
    s.Block({3, 8}, {5, 8}, {3, 8}, {9, 16});
    s.Block({1, 8}, {7, 8}, {9, 16}, {3, 4});
    for (int k = 13; k >= 3; --k)
        s.Line(s.P({k, 16}, {3, 4}), s.P({k, 16}, {9, 16}));
    s.Line(s.P({27, 32}, {21, 32}), s.P({5, 32}, {21, 32}));
}

void DiscWithKeys(S& s)
{
    s.Disc(s.Radius(2.0 * (s.W() + s.H()) / 9.0), s.Centre());
    s.Block({1, 4}, {3, 4}, 0, {5, 16});
    s.Block(0, 1, {5, 16}, {3, 4});
    for (int k = 15; k >= 1; --k)
        s.Line(s.P({k, 16}, {3, 4}), s.P({k, 16}, {5, 16}));
    s.Line(s.P({29, 32}, {19, 32}), s.P({3, 32}, {19, 32}));
}

void Comb(S& s)
{
    s.Block(0, 1, 0, kHalf);
    for (int k = 14; k >= 0; k -= 2)
        s.Block({k, 15}, {k + 1, 15}, kHalf, 1);
}

void BlockWithLegs(S& s, int g)
{
    s.Block(0, 1, 0, {3, 4});
    for (int j = 0; j < g; j += 4)
        s.Block({g - j - 1, g}, {g - j, g}, {3, 4}, 1);
}

void BarsAndBlocks(S& s)
{
    s.Block({1, 4}, {7, 20}, 0, 1);
    s.Block({81, 100}, {91, 100}, 0, 1);
    s.Block({1, 5}, {97, 100}, {3, 20}, {17, 20});
    s.Block({93, 100}, 1, {2, 5}, {3, 5});
    s.Block(0, {1, 5}, {1, 4}, {3, 4});
    s.Block({3, 20}, {3, 10}, {1, 10}, {9, 10});
    s.Line(s.P({11, 50}, {1, 4}), s.P({11, 50}, {9, 20}));
    s.Line(s.P({11, 50}, {11, 20}), s.P({11, 50}, {3, 4}));
}

void BarsBlocksAndDisc(S& s)
{
    s.Block({1, 5}, {3, 10}, 0, 1);
    s.Block({4, 5}, {9, 10}, 0, 1);
    s.Block({3, 20}, {19, 20}, {3, 20}, {17, 20});
    s.Block({93, 100}, 1, {2, 5}, {3, 5});
    s.Line(s.P({1, 50}, 0), s.P({1, 50}, 1));
    // A real radius, truncated only at the box.
    SPlWindowPoint c = s.P({3, 20}, kHalf);
    double r = 0.16 * s.Zoom() * s.W();
    s.Dc().Ellipse(TruncToInt(c.x - r), TruncToInt(c.y - r), TruncToInt(c.x + r + 1), TruncToInt(c.y + r + 1));
    s.Line(s.P({4, 25}, {1, 10}), s.P({4, 25}, {2, 5}));
    s.Line(s.P({4, 25}, {3, 5}), s.P({4, 25}, {9, 10}));
}

void BlockWithOval(S& s, int32_t id)
{
    s.Block(0, 1, {1, 3}, {7, 8});
    s.Block({9, 19}, {10, 19}, 0, {1, 4});
    s.Oval({3, 10}, {7, 10}, {1, 8}, 1);
    if (id == 168)
        s.Polygon({s.P({2, 5}, kHalf), s.P({3, 5}, {3, 4}), s.P({3, 5}, kHalf), s.P({2, 5}, {3, 4})});
}

void BlockOnLegs(S& s)
{
    s.Block({1, 8}, {1, 4}, kHalf, 1);
    s.Block({3, 4}, {7, 8}, kHalf, 1);
    s.Block({4, 9}, {5, 9}, 0, kHalf);
    s.Block(0, 1, kHalf, {5, 6});
}

void LegsBlockAndOval(S& s, int32_t id)
{
    if (id == 189) {
        s.Polygon({s.P({1, 4}, 0), s.P({3, 7}, 0), s.P({6, 13}, {4, 5}), s.P({1, 4}, {4, 5})});
        s.Polygon({s.P({4, 7}, 0), s.P({3, 4}, 0), s.P({3, 4}, {4, 5}), s.P({7, 13}, {4, 5})});
    } else {
        s.Block({3, 10}, kHalf, 0, {4, 5});
        s.Block(kHalf, {7, 10}, 0, {4, 5});
        s.Polygon({s.P({9, 32}, {1, 5}), s.P({23, 32}, {1, 5}), s.P({3, 4}, {4, 5}), s.P({1, 4}, {4, 5})});
    }
    s.Block(0, 1, {11, 15}, {19, 20});
    s.Block({9, 19}, {10, 19}, {3, 5}, {7, 10});
    s.Oval({3, 10}, {7, 10}, {13, 20}, 1);
    if (id == 190)
        s.Polygon({s.P({2, 5}, {4, 5}), s.P({3, 5}, {9, 10}), s.P({3, 5}, {4, 5}), s.P({2, 5}, {9, 10})});
}

void GridInBlock(S& s)
{
    s.Outline();
    s.Block(0, 1, {1, 6}, {7, 8});
    for (int k = 10; k <= 18; ++k)
        s.Line(s.P({1, 4}, {k, 24}), s.P({7, 8}, {k, 24}));
    SPlWindowPoint pixel = s.P({1, 4}, {3, 4});
    s.Dc().SetPixel(pixel.x, pixel.y, s.LineColor());
    for (int k = 4; k <= 14; ++k)
        s.Line(s.P({k, 16}, {5, 12}), s.P({k, 16}, {3, 4}));
}

void LampWithRays(S& s)
{
    s.WithHollowBrush([&] {
        s.WithPen(kPlPenSolid, 2, s.LineColor(), [&] {
            s.Polygon({s.P({7, 30}, {9, 19}), s.P(kHalf, 1), s.P({23, 30}, {9, 19}), s.P({13, 15}, {9, 19}),
                       s.P({19, 30}, {7, 19}), s.P({11, 30}, {7, 19}), s.P({2, 15}, {9, 19})});
        });
        s.Polygon({s.P({13, 30}, 0), s.P({17, 30}, 0), s.P(kHalf, {4, 19})});
        s.Polygon({s.P(0, {3, 38}), s.P({2, 15}, {1, 19}), s.P({1, 6}, {5, 19})});
        s.Polygon({s.P(1, {3, 38}), s.P({13, 15}, {1, 19}), s.P({5, 6}, {5, 19})});
    });
}

void Pyramid(S& s, int32_t id)
{
    s.Outline();
    auto inner = [&] {
        s.Block({1, 4}, {3, 4}, {1, 4}, {3, 4});
        s.Line(s.C(0), s.P({1, 4}, {1, 4}));
        s.Line(s.C(1), s.P({3, 4}, {1, 4}));
        s.Line(s.C(2), s.P({3, 4}, {3, 4}));
        s.Line(s.C(3), s.P({1, 4}, {3, 4}));
    };
    if (id == 269)
        s.WithDottedPen(inner);
    else
        inner();
}

}  // namespace

bool DrawPlanSymbolOther(CPlPlanSymbolPainter& s, int32_t id)
{
    switch (id) {
    case 20: Gable(s); return true;
    case 43: WhiteCross(s); return true;
    case 52: Slats(s); return true;
    case 53:
        s.Outline();
        s.Line(s.C(2), s.C(0));
        return true;
    case 61: Grid(s); return true;
    case 66:
        s.Block(0, {1, 8}, {1, 16}, {3, 4});
        s.Block({1, 8}, {13, 16}, 0, 1);
        s.Block({13, 16}, 1, {1, 8}, kHalf);
        s.Block({3, 16}, {11, 16}, {1, 8}, {3, 4});
        return true;
    case 68:
    case 152: Plant(s, id); return true;
    case 69: Bush(s); return true;
    case 70: Car(s); return true;
    case 71:
        s.Outline();
        s.Block({11, 16}, {23, 32}, 0, 1);
        s.Block({13, 16}, {7, 8}, {1, 3}, {2, 3});
        return true;
    case 72: FinnedBlock(s); return true;
    case 73: Aeroplane(s); return true;
    case 74: Star(s); return true;
    case 75: UprightPiano(s); return true;
    case 77: GrandPiano(s); return true;
    case 85: s.Polygon({s.C(1), s.C(2), s.P(0, {7, 10}), s.P(0, {3, 10})}); return true;
    case 86: Turntable(s); return true;
    case 89: Laptop(s); return true;
    case 91: BarWithTwoSpikes(s); return true;
    case 105: DrumSet(s); return true;
    case 121:
    case 178: Diagonals(s); return true;
    case 130:
        s.Outline();
        s.Curve({s.P({1, 3}, {3, 16}), s.P({2, 5}, {3, 16}), s.P(kHalf, {3, 16}), s.P(kHalf, kHalf), s.P(kHalf, {7, 8}),
                 s.P({2, 5}, {7, 8}), s.P({1, 3}, {7, 8})});
        s.Line(s.P(kHalf, kHalf), s.P({3, 4}, kHalf));
        return true;
    case 131:
        s.Outline();
        s.Stroke(
            {s.P({1, 3}, {3, 16}), s.P(kHalf, {3, 16}), s.P(kHalf, {7, 8}), s.P({1, 3}, {7, 8}), s.P(kHalf, {7, 8})});
        s.Line(s.P(kHalf, kHalf), s.P({3, 4}, kHalf));
        return true;
    case 132:
        s.Outline();
        s.Stroke({s.P(kHalf, {3, 16}), s.P({7, 15}, kHalf), s.P({8, 15}, {2, 5}), s.P(kHalf, {7, 8})});
        s.Line(s.P({15, 31}, {3, 4}), s.P(kHalf, {7, 8}));
        s.Line(s.P({8, 15}, {3, 4}), s.P(kHalf, {7, 8}));
        return true;
    case 134: Fan(s); return true;
    case 135: CrossWithKeys(s); return true;
    case 136: DiscWithKeys(s); return true;
    case 139:
        s.Outline();
        s.Line(s.P({1, 8}, 0), s.P({1, 8}, 1));
        s.Block({1, 8}, 1, {3, 8}, {5, 8});
        return true;
    case 141: Comb(s); return true;
    case 142:
        s.Outline();
        for (int k = 31; k >= 1; --k)
            s.Line(s.P({k, 32}, 0), s.P({k, 32}, 1));
        return true;
    case 143: BlockWithLegs(s, 13); return true;
    case 162: BlockWithLegs(s, 17); return true;
    case 150:
        s.Block(0, 1, 0, {4, 5});
        s.WithBrush(kPlSymbolBlack, [&] {
            s.Polygon({s.P({3, 16}, 1), s.P({13, 16}, 1), s.P({3, 4}, {4, 5}), s.P({1, 4}, {4, 5})});
        });
        return true;
    case 165: BarsAndBlocks(s); return true;
    case 166: BarsBlocksAndDisc(s); return true;
    case 167:
    case 168: BlockWithOval(s, id); return true;
    case 169: BlockOnLegs(s); return true;
    case 189:
    case 190: LegsBlockAndOval(s, id); return true;
    case 201: GridInBlock(s); return true;
    case 226: LampWithRays(s); return true;
    case 247:
        s.Outline();
        s.WithDottedPen([&] {
            s.Line(s.C(0), s.C(2));
            s.Line(s.C(1), s.C(3));
        });
        return true;
    case 252:
        s.Outline();
        s.WithDottedPen([&] {
            s.Line(s.P({1, 10}, 0), s.P({1, 10}, 1));
            s.Line(s.P({9, 10}, 0), s.P({9, 10}, 1));
        });
        return true;
    case 254:
        s.Outline();
        s.WithDottedPen([&] { s.Line(s.P({9, 10}, 0), s.P({9, 10}, 1)); });
        return true;
    case 255:
        s.Outline();
        s.Line(s.P({9, 10}, 0), s.P({9, 10}, 1));
        return true;
    case 268:
    case 269: Pyramid(s, id); return true;
    case 270:
        s.Block({1, 3}, {2, 3}, 0, 1);
        s.Block({5, 12}, {7, 12}, 0, {2, 5});
        s.Block(0, 1, {2, 5}, {7, 8});
        return true;
    case 271:
        s.Oval({1, 4}, {3, 4}, 0, 1);
        s.Block({5, 12}, {7, 12}, {1, 8}, kHalf);
        s.Block({1, 6}, {5, 6}, kHalf, {2, 3});
        s.Block(0, 1, {2, 3}, {7, 8});
        return true;
    case 399: s.Outline(); return true;
    default: return false;
    }
}

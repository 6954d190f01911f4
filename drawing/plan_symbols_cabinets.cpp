// Box-shaped furniture and fittings: cabinets whose front strip takes the front colour,
// appliances with handles standing out in front of the front edge (v beyond 1), hobs,
// sinks with draining boards, corner and L-shaped units, frames and shelves.

#include "drawing/plan_symbols.h"

namespace {

using S = CPlPlanSymbolPainter;

void Cabinet(S& s, SPlFrac strip)
{
    s.Outline();
    s.FrontStrip(strip);
}

// A cabinet of two doors: the joint runs through the front strip.
void TwoDoorCabinet(S& s, SPlFrac strip)
{
    Cabinet(s, strip);
    s.Line(s.P(kHalf, strip), s.P(kHalf, 1));
}

void OutlineAndLine(S& s, SPlWindowPoint from, SPlWindowPoint to)
{
    s.Outline();
    s.Line(from, to);
}

void Hob(S& s, int32_t id)
{
    s.Outline();
    s.WithBrush(kPlSymbolBlack, [&] {
        int32_t small = s.Radius(s.W() / 7.0);
        int32_t large = s.Radius(s.W() / 6.0);
        s.DiscPlus(small, s.P({1, 4}, {1, 4}));
        s.DiscPlus(small, s.P({3, 4}, {3, 4}));
        s.DiscPlus(large, s.P({3, 4}, {1, 4}));
        s.DiscPlus(large, s.P({1, 4}, {3, 4}));
    });
    if (id != 225)
        return;
    // The two diagonals of each burner's square.
    s.WithPen(kPlPenSolid, 2, kPlSymbolBlack, [&] {
        s.Line(s.P({1, 12}, {1, 12}), s.P({5, 12}, {5, 12}));
        s.Line(s.P({5, 12}, {1, 12}), s.P({1, 12}, {5, 12}));
        s.Line(s.P({11, 12}, {11, 12}), s.P({7, 12}, {7, 12}));
        s.Line(s.P({7, 12}, {11, 12}), s.P({11, 12}, {7, 12}));
        s.Line(s.P({11, 12}, {1, 12}), s.P({7, 12}, {5, 12}));
        s.Line(s.P({7, 12}, {1, 12}), s.P({11, 12}, {5, 12}));
        s.Line(s.P({1, 12}, {11, 12}), s.P({5, 12}, {7, 12}));
        s.Line(s.P({5, 12}, {11, 12}), s.P({1, 12}, {7, 12}));
    });
}

void Rings(S& s)
{
    SPlWindowPoint centre = s.P(kHalf, kHalf);
    s.DiscPlus(s.Radius(s.H() / 4.0), centre);
    s.DiscPlus(s.Radius(s.H() / 8.0), centre);
}

// The draining board's ribs at v = 2/12 to 10/12.
void Ribs(S& s)
{
    for (int k = 2; k <= 10; ++k)
        s.Line(s.P({5, 8}, {k, 12}), s.P({15, 16}, {k, 12}));
}

void Dishwasher(S& s)
{
    s.Outline();
    s.Block({1, 16}, {1, 3}, {1, 16}, {15, 16});
    s.Block({7, 16}, {15, 16}, {7, 16}, {15, 16});
    for (int n : {13, 11, 9})
        s.Line(s.P({n, 16}, {7, 16}), s.P({n, 16}, {15, 16}));
    for (int n : {13, 11, 9})
        s.Line(s.P({7, 16}, {n, 16}), s.P({15, 16}, {n, 16}));
}

void Oven(S& s)
{
    s.Polygon({s.C(0), s.C(1), s.P(1, {2, 3}), s.P(0, {2, 3})});
    s.Block({1, 6}, {4, 5}, kHalf, 1);
    s.Line(s.P(0, {1, 8}), s.P(1, {1, 8}));
}

void ApplianceWithPanel(S& s)
{
    s.Outline();
    s.Block({1, 16}, {15, 16}, 0, {15, 16});
    s.Block({1, 8}, {7, 8}, {1, 16}, {7, 8});
    s.Line(s.P(kHalf, 0), s.P(kHalf, {1, 16}));
    s.Block(0, {1, 16}, {1, 3}, {2, 3});
    s.Block({15, 16}, 1, {5, 11}, {6, 11});
}

void LUnitLeft(S& s)
{
    s.Polygon({s.P({3, 4}, 0), s.C(1), s.C(2), s.C(3), s.P(0, {7, 10}), s.P({7, 10}, {7, 10}), s.P({3, 4}, {2, 5})});
    s.Polygon({s.P({21, 100}, 0), s.P({39, 100}, 0), s.P({39, 100}, {9, 20}), s.P({23, 50}, {7, 10}),
               s.P({23, 50}, {22, 25}), s.P({21, 100}, {22, 25})});
    s.Block({21, 100}, {39, 100}, {17, 100}, {9, 20});
    s.Block({2, 3}, {4, 5}, {4, 5}, {19, 20});
    s.DiscPlus(s.Radius(s.W() * 5.0 / 43.0), s.P({1, 3}, {4, 5}));
    s.Line(s.P(0, {22, 25}), s.P(1, {22, 25}));
}

void LUnitRight(S& s)
{
    s.Polygon({s.P({1, 4}, 0), s.C(0), s.C(3), s.C(2), s.P(1, {7, 10}), s.P({3, 10}, {7, 10}), s.P({1, 4}, {2, 5})});
    s.Polygon({s.P({79, 100}, 0), s.P({61, 100}, 0), s.P({61, 100}, {9, 20}), s.P({27, 50}, {7, 10}),
               s.P({27, 50}, {22, 25}), s.P({79, 100}, {22, 25})});
    s.Block({61, 100}, {79, 100}, {17, 100}, {9, 20});
    s.Block({1, 5}, {1, 3}, {4, 5}, {19, 20});
    s.DiscPlus(s.Radius(s.W() * 5.0 / 43.0), s.P({2, 3}, {4, 5}));
    s.Line(s.P(1, {22, 25}), s.P(0, {22, 25}));
}

void LUnitWithTallLeft(S& s)
{
    s.Polygon({s.P({3, 5}, 0), s.C(1), s.C(2), s.C(3), s.P(0, {7, 10}), s.P({1, 3}, {7, 10}), s.P({3, 5}, {2, 5})});
    s.Block({1, 3}, {14, 25}, {4, 5}, {19, 20});
    s.Block({3, 50}, {3, 20}, {3, 4}, {19, 20});
    s.Line(s.P(0, {22, 25}), s.P(1, {22, 25}));
    s.Polygon({s.P({3, 4}, 0), s.C(1), s.P(1, {57, 100}), s.P({4, 5}, {57, 100}), s.P({3, 4}, {1, 5})});
}

void LUnitWithTallRight(S& s)
{
    s.Polygon({s.P({2, 5}, 0), s.C(0), s.C(3), s.C(2), s.P(1, {7, 10}), s.P({2, 3}, {7, 10}), s.P({2, 5}, {2, 5})});
    s.Block({11, 25}, {2, 3}, {4, 5}, {19, 20});
    s.Block({17, 20}, {47, 50}, {3, 4}, {19, 20});
    s.Line(s.P(0, {22, 25}), s.P(1, {22, 25}));
    s.Polygon({s.P({1, 4}, 0), s.C(0), s.P(0, {57, 100}), s.P({1, 5}, {57, 100}), s.P({1, 4}, {1, 5})});
}

}  // namespace

bool DrawPlanSymbolCabinets(CPlPlanSymbolPainter& s, int32_t id)
{
    switch (id) {
    case 21:
    case 202:
    case 203:
    case 205:
    case 206:
    case 217: Cabinet(s, {15, 16}); return true;
    case 22:
    case 204: TwoDoorCabinet(s, {15, 16}); return true;
    case 209:
    case 210:
    case 211:
    case 212:
    case 215:
    case 216:
    case 231:
    case 232:
    case 234: Cabinet(s, {7, 8}); return true;
    case 213:
    case 214:
    case 233: TwoDoorCabinet(s, {7, 8}); return true;
    case 207:
    case 208:
        Cabinet(s, {15, 16});
        s.WithBrush(kPlSymbolPaleGrey, [&] { s.Block({3, 8}, {5, 8}, 1, {33, 32}); });
        return true;
    case 67:
    case 116:
        // The strip shows only in the front colour.
        s.Outline();
        if (s.FrontColorEnabled())
            s.FrontStrip({15, 16});
        s.WithBrush(kPlSymbolLightGrey, [&] { s.Block({3, 8}, {5, 8}, 1, {17, 16}); });
        return true;
    case 82:
    case 220:
        OutlineAndLine(s, s.P(0, {7, 8}), s.P(1, {7, 8}));
        s.Block({3, 4}, {6, 7}, 1, {17, 16});
        return true;
    case 88:
        s.Outline();
        s.Block({3, 4}, {6, 7}, 1, {17, 16});
        return true;
    case 810:
        s.Outline();
        s.DiscPlus(s.Radius(s.W() / 22.0), s.P(kHalf, {1, 8}));
        s.Block({3, 8}, {5, 8}, 1, {33, 32});
        return true;
    case 818:
        // A handle on the right side.
        s.Outline();
        s.Block(1, {33, 32}, {7, 8}, {31, 32});
        return true;
    case 100:
    case 124:
    case 145:
    case 146:
    case 183: OutlineAndLine(s, s.P(kHalf, 0), s.P(kHalf, 1)); return true;
    case 133:
    case 153: OutlineAndLine(s, s.P(0, {7, 8}), s.P(1, {7, 8})); return true;
    case 809: OutlineAndLine(s, s.P(0, {1, 8}), s.P(1, {1, 8})); return true;
    case 92:
    case 117:
    case 804:
    case 805:
    case 807:
        s.Outline();
        s.Block({1, 16}, {15, 16}, {1, 16}, {15, 16});
        return true;
    case 808:
    case 812:
    case 814:
        s.Outline();
        s.Block({1, 16}, {15, 16}, 0, 1);
        if (id == 814)
            s.DiscPlus(s.Radius(s.W() / 22.0), s.P({3, 16}, {1, 8}));
        return true;
    case 144:
        s.Block(0, 1, 0, {79, 80});
        s.Line(s.P(kHalf, 0), s.P(kHalf, {79, 80}));
        s.Block({1, 8}, {15, 32}, {79, 80}, 1);
        return true;
    case 193:
        s.Block(0, 1, {3, 5}, 1);
        s.Block(0, {1, 32}, 0, 1);
        s.Block({31, 32}, 1, 0, 1);
        return true;
    case 194:
        s.Block(0, 1, {1, 8}, {7, 8});
        s.Block(0, {1, 16}, 0, 1);
        s.Block({15, 16}, 1, 0, 1);
        return true;
    case 191:
        s.Block(0, 1, 0, {2, 3});
        s.WithBrush(kPlSymbolWhite, [&] { s.Block({1, 16}, {15, 16}, {1, 6}, 1); });
        return true;
    case 87:
        s.Block(0, {5, 16}, 0, {15, 16});
        s.Block({11, 16}, 1, 0, {15, 16});
        s.Block({27, 80}, {53, 80}, 0, 1);
        return true;
    case 163:
    case 164:
        s.Block(0, 1, 0, {3, 4});
        s.Block({1, 8}, {7, 8}, {3, 4}, 1);
        return true;
    case 54:
    case 224:
    case 225: Hob(s, id); return true;
    case 55:
    case 218:
        s.Outline();
        s.Stroke({s.C(1), s.P({1, 4}, kHalf), s.P({3, 4}, kHalf), s.C(3)});
        if (id == 218)
            s.FrontStrip({15, 16});
        return true;
    case 56:
    case 219:
        s.Outline();
        s.Line(s.C(0), s.C(2));
        s.Line(s.C(1), s.C(3));
        Rings(s);
        if (id == 219)
            s.FrontStrip({15, 16});
        return true;
    case 57:
        s.Outline();
        Rings(s);
        return true;
    case 58:
        s.Outline();
        s.Block({1, 8}, kHalf, {1, 6}, {5, 6});
        Ribs(s);
        return true;
    case 59:
        s.Outline();
        s.Block({1, 16}, {9, 32}, {1, 6}, {5, 6});
        s.Block({11, 32}, {9, 16}, {1, 6}, {5, 6});
        Ribs(s);
        return true;
    case 64: Dishwasher(s); return true;
    case 60:
        s.Polygon({s.P(0, kHalf), s.P(1, kHalf), s.C(2), s.C(3)});
        s.Polygon({s.P(0, kHalf), s.P(1, kHalf), s.P({3, 4}, 0), s.P({1, 4}, 0)});
        return true;
    case 63: Oven(s); return true;
    case 222:
        s.Outline();
        s.Block({3, 8}, {5, 8}, 0, {1, 3});
        s.Line(s.P({5, 8}, {1, 3}), s.C(2));
        s.Line(s.P({3, 8}, {1, 3}), s.C(3));
        return true;
    case 223:
        s.Outline();
        s.Block({3, 8}, {5, 8}, 0, {1, 3});
        return true;
    case 41: s.Polygon({s.C(0), s.C(1), s.P(1, {9, 16}), s.P({9, 16}, {9, 16}), s.P({9, 16}, 1), s.C(3)}); return true;
    case 42:
        s.Polygon(
            {s.C(0), s.C(1), s.P(1, {9, 16}), s.P({13, 16}, {9, 16}), s.P({9, 16}, {13, 16}), s.P({9, 16}, 1), s.C(3)});
        return true;
    case 109:
        s.Polygon({s.C(0), s.C(1), s.P(1, {18, 25}), s.P({104, 191}, {18, 25}), s.P({44, 191}, {19, 20}),
                   s.P({44, 191}, 1), s.C(3)});
        return true;
    case 110:
        s.Polygon({s.C(1), s.C(0), s.P(0, {18, 25}), s.P({87, 191}, {18, 25}), s.P({147, 191}, {19, 20}),
                   s.P({147, 191}, 1), s.C(2)});
        return true;
    case 111:
        s.Polygon({s.C(0), s.P({71, 107}, 0), s.P(1, {124, 163}), s.P({145, 214}, 1), s.P({115, 214}, {111, 163}),
                   s.P({30, 107}, {80, 163}), s.P(0, {80, 163})});
        return true;
    case 115:
        // The front-left corner cut off.
        s.Polygon({s.C(0), s.C(1), s.C(2), s.P({17, 37}, 1), s.P(0, {20, 37})});
        return true;
    case 227:
    case 245:
        s.Polygon({s.C(0), s.C(1), s.P(1, {17, 29}), s.P({33, 58}, {5, 29}), s.P({5, 29}, {33, 58}), s.P({17, 29}, 1),
                   s.C(3)});
        return true;
    case 228:
    case 229:
    case 230:
        s.Polygon({s.C(0), s.C(1), s.P(1, {43, 76}), s.P({43, 76}, 1), s.C(3)});
        s.Front([&] {
            s.Polygon({s.P({41, 76}, {37, 38}), s.P({37, 38}, {41, 76}), s.P(1, {43, 76}), s.P({43, 76}, 1)});
        });
        return true;
    case 243:
        s.Polygon({s.C(0), s.C(1), s.P(1, {59, 88}), s.P({35, 59}, {59, 88}), s.P({57, 118}, {63, 88}),
                   s.P({23, 59}, {75, 88}), s.P({43, 118}, 1), s.C(3)});
        return true;
    case 244:
        s.Polygon({s.C(1), s.C(0), s.P(0, {59, 88}), s.P({24, 59}, {59, 88}), s.P({61, 118}, {63, 88}),
                   s.P({36, 59}, {75, 88}), s.P({37, 59}, 1), s.C(2)});
        return true;
    case 801:
        s.Block({1, 16}, {15, 16}, 0, 1);
        s.Block({1, 8}, {7, 8}, {1, 16}, {15, 16});
        s.Block(0, {1, 16}, {1, 3}, {2, 3});
        s.Block({15, 16}, 1, {5, 11}, {6, 11});
        return true;
    case 806: ApplianceWithPanel(s); return true;
    case 803:
        s.Polygon({s.P({7, 8}, 0), s.C(1), s.C(2), s.C(3), s.P(0, {7, 8}), s.P({7, 8}, {7, 8})});
        s.Block(0, {2, 3}, {13, 16}, {7, 8});
        return true;
    case 815: LUnitLeft(s); return true;
    case 819: LUnitRight(s); return true;
    case 816: LUnitWithTallLeft(s); return true;
    case 820: LUnitWithTallRight(s); return true;
    default: return false;
    }
}

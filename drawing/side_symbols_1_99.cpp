// Side symbols 1 to 99: cabinet sides and fronts, beds and seats, lamps and stands,
// appliances with knobs and round doors, tables, plants and the simple figures that
// many objects share (triangles, half discs, diagonals).

#include "drawing/side_symbols.h"

namespace {

using Side = CPlSideSymbolPainter;

void ArmchairFront(Side& s)
{
    s.Block({1, 6}, {5, 6}, 0, 1);
    s.Block(0, {1, 6}, {3, 10}, 1);
    s.Block({5, 6}, 1, {3, 10}, 1);
}

void BodyOnLegsFront(Side& s)
{
    s.Block(0, {1, 10}, {1, 2}, 1);
    s.Block({9, 10}, 1, {1, 2}, 1);
    s.FrontBlock(0, 1, 0, {4, 7});
}

// The swivel chairs: star base, column, back and seat.
void SwivelChairFront(Side& s)
{
    s.Block(0, 1, {9, 10}, 1);
    s.Block({7, 16}, {9, 16}, {1, 4}, 1);
    s.Block(0, 1, 0, {2, 5});
    s.Block(0, 1, {3, 5}, {13, 20});
}

void SwivelChairSideBackLeft(Side& s)
{
    s.Block(0, 1, {9, 10}, 1);
    s.Block({7, 16}, {9, 16}, {3, 5}, 1);
    s.Block(0, {1, 16}, 0, {3, 5});
    s.Block(0, {1, 10}, 0, {2, 5});
    s.Block(0, 1, {3, 5}, {13, 20});
}

void SwivelChairSideBackRight(Side& s)
{
    s.Block(0, 1, {9, 10}, 1);
    s.Block({7, 16}, {9, 16}, {3, 5}, 1);
    s.Block({15, 16}, 1, 0, {3, 5});
    s.Block({9, 10}, 1, 0, {2, 5});
    s.Block(0, 1, {3, 5}, {13, 20});
}

void SwivelChairArms(Side& s)
{
    s.Block(0, {1, 10}, {1, 5}, {13, 20});
    s.Block({9, 10}, 1, {1, 5}, {13, 20});
}

void ApplianceBody(Side& s)
{
    s.Block(0, 1, {1, 32}, 1);
    s.Line(s.P(0, 0), s.P(1, 0));
}

void TwoKnobs(Side& s)
{
    int32_t r = s.WidthRadius(1, 14);
    s.Disc(r, s.P({2, 3}, {1, 8}));
    s.Disc(r, s.P({13, 16}, {1, 8}));
}

void ThreePanels(Side& s)
{
    s.Block(0, {5, 16}, 0, 1);
    s.Block({27, 80}, {53, 80}, 0, 1);
    s.Block({11, 16}, 1, 0, 1);
}

void TaperingBody(Side& s)
{
    s.Polygon({s.P(0, 0), s.P(1, 0), s.P({3, 4}, 1), s.P({1, 4}, 1)});
}

void LampShadeLow(Side& s)
{
    s.Polygon({s.P({1, 3}, {1, 6}), s.P({2, 3}, {1, 6}), s.P({4, 5}, {1, 2}), s.P({1, 5}, {1, 2})});
}

// A barred bed end: rail, posts of one bar width with the same gap between them (the
// outer two full height), top rail.
void BarredBedEnd(Side& s, int32_t posts)
{
    int32_t parts = 2 * posts - 1;
    s.Block(0, 1, {1, 2}, {3, 4});
    for (int32_t k = 0; k < posts; ++k) {
        bool outer = k == 0 || k == posts - 1;
        s.Block({2 * k, parts}, {2 * k + 1, parts}, 0, outer ? SPlFrac(1) : SPlFrac(3, 4));
    }
    s.Block(0, 1, 0, {1, 16});
}

}  // namespace

bool DrawSideSymbols1To99(Side& s, int32_t symbol)
{
    switch (symbol) {
    case 1:
        s.Outline();
        s.FrontBlock({15, 16}, 1, 0, 1);
        return true;
    case 2:
        s.Outline();
        s.FrontBlock(0, {1, 16}, 0, 1);
        return true;
    case 3:
        s.FrontOutline();
        s.Line(s.P({1, 8}, {3, 8}), s.P({1, 8}, {5, 8}));
        return true;
    case 4:
        s.FrontOutline();
        s.Line(s.P({1, 2}, 0), s.P({1, 2}, 1));
        s.Line(s.P({7, 16}, {3, 8}), s.P({7, 16}, {5, 8}));
        s.Line(s.P({9, 16}, {3, 8}), s.P({9, 16}, {5, 8}));
        return true;
    case 5:
        s.FrontOutline();
        s.Line(s.P(0, {1, 3}), s.P(1, {1, 3}));
        s.Line(s.P(0, {2, 3}), s.P(1, {2, 3}));
        for (SPlFrac v : {SPlFrac(1, 12), SPlFrac(5, 12), SPlFrac(3, 4)})
            s.Line(s.P({3, 8}, v), s.P({5, 8}, v));
        return true;
    case 6:
        s.Block(0, 1, {1, 2}, {3, 4});
        s.Block(0, {1, 40}, 0, 1);
        s.Block({39, 40}, 1, {1, 3}, 1);
        return true;
    case 7:
        s.Block(0, 1, {1, 2}, {3, 4});
        s.Block(0, {1, 40}, {1, 3}, 1);
        s.Block({39, 40}, 1, 0, 1);
        return true;
    case 8:
        s.Outline();
        s.Line(s.P(0, {1, 3}), s.P(1, {1, 3}));
        return true;
    case 9:
        s.Block({15, 32}, {17, 32}, {1, 6}, 1);
        s.Polygon({s.P({1, 2}, 0), s.P(1, {1, 6}), s.P(0, {1, 6})});
        return true;
    case 10:
        s.Block({15, 32}, {17, 32}, {1, 6}, 1);
        s.Polygon({s.P({1, 3}, 0), s.P({2, 3}, 0), s.P({4, 5}, {1, 2}), s.P({1, 5}, {1, 2})});
        s.Block(0, 1, {19, 20}, 1);
        return true;
    case 11:
    case 77: TaperingBody(s); return true;
    case 12: ArmchairFront(s); return true;
    case 13:
        s.Polygon({s.P(0, 0), s.P({1, 5}, 0), s.P({1, 4}, 1), s.P(0, 1)});
        s.Block(0, 1, {3, 10}, 1);
        return true;
    case 14:
        s.Polygon({s.P(1, 0), s.P({4, 5}, 0), s.P({3, 4}, 1), s.P(1, 1)});
        s.Block(0, 1, {3, 10}, 1);
        return true;
    case 15:
        ArmchairFront(s);
        s.Line(s.P({1, 6}, {1, 2}), s.P({5, 6}, {1, 2}));
        return true;
    case 16:
        s.Block({1, 5}, 1, {1, 2}, 1);
        s.Block(0, {1, 5}, 0, 1);
        return true;
    case 17:
        s.Block(0, {4, 5}, {1, 2}, 1);
        s.Block({4, 5}, 1, 0, 1);
        return true;
    case 18:
        s.Outline();
        s.Line(s.P(0, {1, 2}), s.P(1, {1, 2}));
        return true;
    case 19: BodyOnLegsFront(s); return true;
    case 20:
        s.Block(0, {1, 10}, 0, 1);
        s.Block({9, 10}, 1, {1, 2}, 1);
        s.FrontBlock({1, 10}, 1, {1, 2}, {4, 7});
        return true;
    case 21:
        s.Block(0, {1, 10}, {1, 2}, 1);
        s.Block({9, 10}, 1, 0, 1);
        s.FrontBlock({1, 10}, 1, {1, 2}, {4, 7});
        return true;
    case 22:
        BodyOnLegsFront(s);
        s.Line(s.P(0, {1, 2}), s.P(1, {1, 2}));
        return true;
    case 23:
        s.Block(0, {1, 12}, 0, 1);
        s.Block({11, 12}, 1, 0, 1);
        s.FrontBlock(0, 1, 0, {1, 10});
        return true;
    case 24: SwivelChairFront(s); return true;
    case 25: SwivelChairSideBackLeft(s); return true;
    case 26: SwivelChairSideBackRight(s); return true;
    case 27:
        // From behind the arms lie under the body, from the front (30) over it.
        SwivelChairArms(s);
        SwivelChairFront(s);
        return true;
    case 28:
        SwivelChairSideBackLeft(s);
        s.Block({1, 6}, {3, 4}, {1, 5}, {1, 4});
        s.Block({1, 6}, {5, 24}, {1, 4}, {13, 20});
        return true;
    case 29:
        SwivelChairSideBackRight(s);
        s.Block({1, 4}, {5, 6}, {1, 5}, {1, 4});
        s.Block({19, 24}, {5, 6}, {1, 4}, {13, 20});
        return true;
    case 30:
        SwivelChairFront(s);
        SwivelChairArms(s);
        return true;
    case 31:
        s.Block({7, 16}, {9, 16}, 0, {1, 3});
        s.Block(0, 1, {1, 3}, 1);
        return true;
    case 32:
        s.Block({1, 16}, {1, 6}, {1, 10}, {1, 3});
        s.Block({1, 16}, {1, 2}, 0, {1, 10});
        s.Block(0, 1, {1, 3}, 1);
        return true;
    case 33:
        s.Block({5, 6}, {15, 16}, {1, 10}, {1, 3});
        s.Block({1, 2}, {15, 16}, 0, {1, 10});
        s.Block(0, 1, {1, 3}, 1);
        return true;
    case 34:
        s.Polygon({s.P(0, {2, 5}), s.P(1, {2, 5}), s.P({5, 6}, 1), s.P({1, 6}, 1)});
        s.Block({1, 10}, {9, 10}, 0, {2, 3});
        return true;
    case 35:
        s.Polygon({s.P(0, {2, 5}), s.P(1, {2, 5}), s.P({5, 6}, 1), s.P(0, 1)});
        s.Block(0, {1, 5}, 0, {2, 3});
        return true;
    case 36:
        s.Polygon({s.P(1, {2, 5}), s.P(0, {2, 5}), s.P({1, 6}, 1), s.P(1, 1)});
        s.Block({4, 5}, 1, 0, {2, 3});
        return true;
    case 37:
        s.Block({1, 10}, {9, 10}, 0, {2, 3});
        s.Polygon({s.P(0, {2, 5}), s.P(1, {2, 5}), s.P({5, 6}, 1), s.P({1, 6}, 1)});
        return true;
    case 38: s.Polygon({s.P(0, 0), s.P(1, 0), s.P({5, 6}, 1), s.P(0, 1)}); return true;
    case 39: s.Polygon({s.P(1, 0), s.P(0, 0), s.P({1, 6}, 1), s.P(1, 1)}); return true;
    case 40: ApplianceBody(s); return true;
    case 41: {
        ApplianceBody(s);
        s.Black([&] { s.Block({1, 5}, {4, 5}, {3, 10}, {7, 10}); });
        int32_t r = s.WidthRadius(1, 16);
        for (int32_t i = 1; i <= 5; ++i)
            s.Disc(r, s.P({i, 6}, {1, 8}));
        return true;
    }
    case 42:
        s.Outline();
        TwoKnobs(s);
        return true;
    case 43:
        s.Outline();
        s.Black([&] { s.Disc(s.WidthRadius(1, 3), s.P({1, 2}, {1, 2})); });
        TwoKnobs(s);
        return true;
    case 44: s.Polygon({s.P({1, 2}, 0), s.P(1, 0), s.P(1, 1), s.P(0, 1), s.P(0, {1, 4})}); return true;
    case 45: s.Polygon({s.P({1, 2}, 0), s.P(0, 0), s.P(0, 1), s.P(1, 1), s.P(1, {1, 4})}); return true;
    case 46:
        s.Outline();
        s.FrontBlock({1, 10}, {9, 10}, {1, 5}, {3, 4});
        return true;
    case 47:
        s.Black([&] {
            s.Block(0, {1, 10}, 0, 1);
            s.Block({9, 10}, 1, 0, 1);
            s.Block(0, 1, 0, {1, 3});
        });
        return true;
    case 48:
        s.Outline();
        s.Block({1, 10}, {9, 10}, {1, 12}, {1, 6});
        s.Block({1, 10}, {9, 10}, {1, 6}, {1, 4});
        s.Disc(s.WidthRadius(1, 8), s.P({3, 4}, {2, 3}));
        return true;
    case 49:
        s.Block({2, 3}, 1, {1, 2}, 1);
        s.Block(0, {2, 3}, 0, 1);
        return true;
    case 50:
        s.Block(0, {1, 3}, {1, 2}, 1);
        s.Block({1, 3}, 1, 0, 1);
        return true;
    case 51:
        s.Outline();
        s.Block({1, 6}, {7, 30}, {1, 2}, 1);
        s.Block({11, 15}, {4, 5}, {1, 2}, 1);
        s.Block({1, 6}, {4, 5}, {7, 8}, 1);
        return true;
    case 52:
        s.Block(0, 1, {1, 2}, 1);
        s.Block({1, 8}, {4, 9}, 0, {3, 5});
        return true;
    case 53:
        s.Block(0, 1, {1, 2}, {3, 5});
        s.Block({1, 8}, {13, 16}, 0, 1);
        return true;
    case 54:
        s.Outline();
        s.Block({1, 8}, {7, 8}, {1, 2}, {3, 5});
        return true;
    case 55:
        s.Polygon({s.P(0, 0), s.P({1, 4}, 1), s.P({1, 2}, 1)});
        s.Polygon({s.P(1, {1, 6}), s.P({3, 4}, 1), s.P({1, 3}, 1)});
        return true;
    case 56:
        s.WithBrush(kPlSideTrunk, [&] { s.Block({5, 12}, {7, 12}, {1, 2}, 1); });
        s.Ellipse(s.P(0, 0), s.P(1, {4, 5}));
        return true;
    case 57:
        s.Block({1, 6}, {5, 6}, 0, {1, 32});
        s.Block(0, 1, {19, 20}, 1);
        s.Block({5, 12}, {7, 12}, 0, 1);
        return true;
    case 58:
        s.Outline();
        s.Block({1, 32}, {31, 32}, {1, 32}, {1, 4});
        s.Block({1, 32}, {31, 32}, {9, 32}, {1, 2});
        s.Block({1, 32}, {31, 32}, {17, 32}, {3, 4});
        s.Block({1, 32}, {31, 32}, {25, 32}, {31, 32});
        return true;
    case 59:
        s.Outline();
        s.Black([&] { s.Block({1, 10}, {4, 5}, {1, 5}, {4, 5}); });
        s.Disc(s.WidthRadius(1, 22), s.P({9, 10}, {1, 4}));
        return true;
    case 60:
        s.Block(0, {1, 10}, 0, 1);
        s.Block({9, 10}, 1, 0, 1);
        s.Block(0, 1, 0, {1, 4});
        s.Block(0, 1, {2, 3}, 1);
        return true;
    case 61: ThreePanels(s); return true;
    case 62:
        ThreePanels(s);
        s.Black([&] {
            s.Block({9, 25}, {27, 50}, {1, 5}, {2, 5});
            s.Block({19, 50}, {61, 100}, 0, {1, 10});
        });
        return true;
    case 63:
        s.Outline();
        s.Black([&] { s.Block({1, 2}, {3, 4}, {1, 4}, {3, 4}); });
        return true;
    case 64:
        s.Polygon({s.P({1, 6}, {9, 10}), s.P(1, {9, 10}), s.P(1, 1), s.P({1, 6}, 1), s.P(0, 0), s.P({1, 32}, {1, 32})});
        return true;
    case 65:
        s.Polygon(
            {s.P({5, 6}, {9, 10}), s.P(0, {9, 10}), s.P(0, 1), s.P({5, 6}, 1), s.P(1, 0), s.P({31, 32}, {1, 32})});
        return true;
    case 66:
        s.Outline();
        s.Line(s.P(0, {9, 10}), s.P(1, {9, 10}));
        s.Black([&] { s.Block({1, 10}, {9, 10}, {1, 10}, {2, 3}); });
        return true;
    case 67: s.Ellipse(s.C(0), s.C(2)); return true;
    case 68: s.Block(0, {2, 5}, 0, 1); return true;
    case 69:
        s.Block({4, 5}, 1, {1, 8}, {1, 2});
        s.Polygon({s.P(0, {1, 9}), s.P({1, 3}, 1), s.P({1, 4}, 1), s.P(0, {1, 8})});
        s.Block({1, 5}, {4, 5}, 0, 1);
        return true;
    case 70:
        s.Block({4, 5}, 1, {1, 8}, {1, 2});
        s.Block({1, 5}, {4, 5}, 0, 1);
        s.Block(0, 1, {9, 10}, 1);
        return true;
    case 71:
        s.Block({4, 5}, 1, {1, 8}, {1, 2});
        s.Block(0, {4, 5}, 0, 1);
        return true;
    case 72:
        s.Block({15, 32}, {17, 32}, {1, 6}, 1);
        s.Polygon({s.P(0, 0), s.P(1, 0), s.P({7, 8}, {3, 8}), s.P({1, 2}, {1, 2}), s.P({1, 8}, {3, 8})});
        s.Block(0, 1, {19, 20}, 1);
        return true;
    case 73:
        s.Polygon({s.P({3, 8}, 0), s.P({5, 8}, 0), s.P(1, {3, 4}), s.P(1, 1), s.P(0, 1), s.P(0, {3, 4})});
        return true;
    case 74:
        s.Block({15, 32}, {17, 32}, 0, 1);
        s.Block(0, 1, 0, {1, 10});
        s.Block({1, 3}, {2, 3}, {19, 20}, 1);
        return true;
    case 75: s.Polygon({s.P({1, 2}, 0), s.P(1, 1), s.P(0, 1)}); return true;
    case 76:
        // The upper half of an ellipse twice the rectangle's height fills the rectangle.
        s.HalfDisc(s.Left(), s.Top(), s.Right(), s.Bottom() + s.PixelHeight(), s.C(2), s.C(3), 180.0f, 180.0f);
        return true;
    case 78:
        LampShadeLow(s);
        s.Block({15, 32}, {17, 32}, 0, 1);
        s.Block(0, 1, {19, 20}, 1);
        return true;
    case 79:
        s.Block({15, 32}, {17, 32}, {2, 3}, 1);
        s.Polygon({s.P({15, 32}, {2, 3}), s.P({17, 32}, {2, 3}), s.P(0, {1, 2}), s.P(0, {1, 6}), s.P({17, 32}, 0),
                   s.P({15, 32}, 0), s.P({1, 16}, {1, 6}), s.P({1, 16}, {1, 2})});
        s.Block({1, 4}, {3, 4}, {19, 20}, 1);
        s.Polygon({s.P({1, 4}, {1, 8}), s.P({2, 3}, 0), s.P(1, {2, 5}), s.P({1, 5}, {1, 2})});
        return true;
    case 80:
        s.Block({15, 32}, {17, 32}, {2, 3}, 1);
        s.Polygon({s.P({17, 32}, {2, 3}), s.P({15, 32}, {2, 3}), s.P(1, {1, 2}), s.P(1, {1, 6}), s.P({15, 32}, 0),
                   s.P({17, 32}, 0), s.P({15, 16}, {1, 6}), s.P({15, 16}, {1, 2})});
        s.Block({1, 4}, {3, 4}, {19, 20}, 1);
        s.Polygon({s.P({3, 4}, {1, 8}), s.P({1, 3}, 0), s.P(0, {2, 5}), s.P({4, 5}, {1, 2})});
        return true;
    case 81:
        s.Block({15, 32}, {17, 32}, 0, 1);
        LampShadeLow(s);
        s.Block(0, 1, {19, 20}, 1);
        return true;
    case 82: {
        s.Block({7, 15}, {8, 15}, 0, 1);
        s.Block(0, 1, {31, 32}, 1);
        double h = s.PixelHeight();
        s.HalfDisc(s.Left(), s.Top() - 0.1 * h, s.Right(), s.Top() + 0.1 * h, s.C(0), s.C(1), 0.0f, 180.0f);
        return true;
    }
    case 83: {
        s.Block({7, 15}, {8, 15}, 0, {2, 3});
        double h = s.PixelHeight();
        s.HalfDisc(s.Left(), s.Top() + h / 2, s.Right(), s.Bottom() + h / 2, s.C(2), s.C(3), 180.0f, 180.0f);
        return true;
    }
    case 84: BarredBedEnd(s, 4); return true;
    case 85: BarredBedEnd(s, 8); return true;
    case 86:
        s.Outline();
        s.Block({1, 16}, {15, 16}, {1, 16}, {15, 16});
        return true;
    case 87:
        s.Outline();
        s.Block({1, 16}, 1, {1, 16}, {15, 16});
        return true;
    case 88:
        s.Outline();
        s.Block(0, {15, 16}, {1, 16}, {15, 16});
        return true;
    case 89:
        s.FrontOutline();
        s.Line(s.P({2, 5}, {1, 4}), s.P({3, 5}, {1, 4}));
        return true;
    case 90: s.Polygon({s.P(1, 0), s.P(1, 1), s.P(0, 1)}); return true;
    case 91: s.Polygon({s.P(0, 0), s.P(1, 1), s.P(0, 1)}); return true;
    case 92: s.Polygon({s.P(0, 0), s.P(1, 0), s.P(0, 1)}); return true;
    case 93: s.Polygon({s.P(0, 0), s.P(1, 0), s.P(1, 1)}); return true;
    case 94:
        s.HalfDisc(s.Left() - s.PixelWidth(), s.Top(), s.Right(), s.Bottom(), s.C(3), s.C(0), 270.0f, 180.0f);
        return true;
    case 95:
        s.HalfDisc(s.Left(), s.Top(), s.Right() + s.PixelWidth(), s.Bottom(), s.C(1), s.C(2), 90.0f, 180.0f);
        return true;
    case 96:
        s.HalfDisc(s.Left(), s.Top() - s.PixelHeight(), s.Right(), s.Bottom(), s.C(0), s.C(1), 0.0f, 180.0f);
        return true;
    case 97: s.Line(s.C(1), s.C(3)); return true;
    case 98: s.Line(s.C(0), s.C(2)); return true;
    case 99: {
        s.Outline();
        int32_t r = s.WidthRadius(1, 14);
        s.Black([&] {
            s.DiscPlus(r, s.P({2, 5}, {1, 2}));
            s.DiscPlus(r, s.P({3, 5}, {1, 2}));
        });
        return true;
    }
    default: return false;
    }
}

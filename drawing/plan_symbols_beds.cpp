// Beds with pillows and a turned-down blanket, armchairs and sofas of rounded cushions,
// chairs and padded seats. Beds have their head at the back; seats face the front.

#include "drawing/plan_symbols.h"

namespace {

using S = CPlPlanSymbolPainter;

// The blanket's edge at v = 9/32 with its left corner turned down to the side.
void SingleBlanket(S& s)
{
    s.Polyline({s.P(1, {9, 32}), s.P({3, 8}, {9, 32}), s.P(0, {7, 16}), s.P({3, 8}, {7, 16}), s.P({3, 8}, {9, 32})});
}

void SingleBed(S& s)
{
    s.Front([&] { s.Outline(); });
    s.Block(0, 1, 0, {1, 64});
    s.Block(0, 1, {63, 64}, 1);
    s.Front([&] {
        s.RoundedBlock({1, 16}, {15, 16}, {1, 32}, {1, 4});
        SingleBlanket(s);
    });
}

void BedInFrame(S& s)
{
    s.Outline();
    s.Front([&] {
        s.Block({1, 16}, {15, 16}, {1, 32}, {31, 32});
        s.RoundedBlock({1, 8}, {7, 8}, {1, 16}, {1, 4});
        SingleBlanket(s);
    });
}

void DoubleBed(S& s)
{
    s.Front([&] {
        s.Outline();
        s.RoundedBlock({1, 16}, {15, 32}, {1, 32}, {1, 4});
        s.RoundedBlock({17, 32}, {15, 16}, {1, 32}, {1, 4});
        // Both corners of the blanket turned down as triangles reaching the sides.
        s.Polyline({s.P({13, 16}, {9, 32}), s.P({13, 16}, {7, 16}), s.P(1, {7, 16}), s.P({13, 16}, {9, 32}),
                    s.P({3, 16}, {9, 32}), s.P(0, {7, 16}), s.P({3, 16}, {7, 16}), s.P({3, 16}, {9, 32})});
    });
    s.Block(0, 1, 0, {1, 64});
    s.Block(0, 1, {63, 64}, 1);
}

// The back cushion is drawn first and lies under everything after it.
void Armchair(S& s)
{
    s.Block({1, 16}, {15, 16}, {1, 16}, {3, 16});
    s.RoundedBlock(0, {1, 8}, 0, {31, 32});
    s.RoundedBlock({7, 8}, 1, 0, {31, 32});
    s.Block({1, 8}, {7, 8}, 0, {1, 8});
    s.RoundedBlock({1, 8}, {7, 8}, {1, 8}, 1);
}

void TwoSeatSofa(S& s)
{
    s.Block({1, 16}, {15, 16}, {1, 16}, {3, 16});
    s.RoundedBlock(0, {1, 16}, 0, {31, 32});
    s.RoundedBlock({15, 16}, 1, 0, {31, 32});
    s.Block({1, 16}, {15, 16}, 0, {1, 8});
    s.RoundedBlock({1, 16}, {1, 2}, {1, 8}, 1);
    s.RoundedBlock({1, 2}, {15, 16}, {1, 8}, 1);
}

void ThreeSeatSofa(S& s)
{
    s.Block({1, 32}, {31, 32}, {1, 16}, {3, 16});
    s.RoundedBlock(0, {1, 24}, 0, {31, 32});
    s.RoundedBlock({23, 24}, 1, 0, {31, 32});
    s.Block({1, 24}, {23, 24}, 0, {1, 8});
    s.RoundedBlock({1, 24}, {1, 3}, {1, 8}, 1);
    s.RoundedBlock({1, 3}, {2, 3}, {1, 8}, 1);
    s.RoundedBlock({2, 3}, {23, 24}, {1, 8}, 1);
}

void SofaWithoutArmrests(S& s)
{
    s.Block({1, 16}, {15, 16}, {1, 16}, {3, 16});
    s.RoundedBlock(0, 1, 0, {1, 8});
    s.RoundedBlock(0, {1, 3}, {1, 8}, 1);
    s.RoundedBlock({1, 3}, {2, 3}, {1, 8}, 1);
    s.RoundedBlock({2, 3}, 1, {1, 8}, 1);
}

void SeatWithBackLine(S& s)
{
    s.Front([&] { s.Outline(); });
    s.Line(s.P(1, {1, 8}), s.P(0, {1, 8}));
}

void Chair(S& s)
{
    s.Block({4, 9}, {5, 9}, 0, 1);
    s.Front([&] {
        s.RoundedBlock(0, 1, 0, {1, 8});
        s.RoundedBlock(0, 1, {7, 32}, 1);
    });
}

void ArmchairOnColumn(S& s)
{
    s.Block({4, 9}, {5, 9}, 0, 1);
    s.Front([&] {
        s.RoundedBlock({1, 16}, {15, 16}, 0, {1, 8});
        s.RoundedBlock({1, 16}, {15, 16}, {7, 32}, 1);
    });
    s.RoundedBlock(0, {1, 8}, {3, 8}, {7, 8});
    s.RoundedBlock({7, 8}, 1, {3, 8}, {7, 8});
}

void PaddedSeat(S& s)
{
    s.RoundedBlock(0, 1, 0, {15, 16});
    s.RoundedBlock({1, 8}, {7, 8}, {1, 8}, 1);
}

}  // namespace

bool DrawPlanSymbolBeds(CPlPlanSymbolPainter& s, int32_t id)
{
    switch (id) {
    case 23:
    case 83: SingleBed(s); return true;
    case 108: BedInFrame(s); return true;
    case 24: DoubleBed(s); return true;
    case 28: Armchair(s); return true;
    case 29: TwoSeatSofa(s); return true;
    case 30: ThreeSeatSofa(s); return true;
    case 31: SofaWithoutArmrests(s); return true;
    case 32: SeatWithBackLine(s); return true;
    case 34: Chair(s); return true;
    case 35: ArmchairOnColumn(s); return true;
    case 137: PaddedSeat(s); return true;
    default: return false;
    }
}

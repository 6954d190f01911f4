// Side symbols 100 to 197: switches and screens, fans, fences and rails, kitchen fronts
// with their doors, drawers, glass panes and appliance panels, curved pieces drawn as
// paths, the picture object, and monitors.

#include "drawing/side_symbols.h"

#include <initializer_list>
#include <utility>

#include "drawing/symbol_part.h"

namespace {

using Side = CPlSideSymbolPainter;

void Foot(Side& s)
{
    s.Block(0, 1, {19, 20}, 1);
}

void FanPole(Side& s)
{
    s.Block({4, 9}, {5, 9}, {1, 5}, 1);
}

// A disc as wide as the rectangle at its top, round whatever the rectangle's height.
void FanDisc(Side& s)
{
    s.EllipseBox(s.Left(), s.Top(), s.Right(), s.Top() + s.PixelWidth());
}

void FanHub(Side& s)
{
    double d = 0.4 * s.PixelWidth();
    s.EllipseBox(s.Left() + d, s.Top() + d, s.Right() - d, s.Top() + s.PixelWidth() - d);
}

void TableFanStand(Side& s)
{
    s.Polygon({s.P({2, 5}, {1, 5}), s.P({3, 5}, {1, 5}), s.P({3, 4}, 1), s.P({1, 4}, 1)});
}

void SixSidedBody(Side& s)
{
    s.Polygon({s.P({1, 3}, 0), s.P({2, 3}, 0), s.P(1, {2, 3}), s.P({3, 4}, 1), s.P({1, 4}, 1), s.P(0, {2, 3})});
}

// An upright handle line at u from v0 to v1.
void Handle(Side& s, SPlFrac u, SPlFrac v0, SPlFrac v1)
{
    s.Line(s.P(u, v0), s.P(u, v1));
}

// A level line at v from u0 to u1.
void LevelLine(Side& s, SPlFrac v, SPlFrac u0 = 0, SPlFrac u1 = 1)
{
    s.Line(s.P(u0, v), s.P(u1, v));
}

void CentreJoint(Side& s)
{
    Handle(s, {1, 2}, 0, 1);
}

void Drawers(Side& s, bool withThird)
{
    s.FrontOutline();
    for (int32_t k = 0; k < 4; ++k) {
        if (k == 2 && !withThird)
            continue;
        LevelLine(s, {k, 5});
        LevelLine(s, {4 * k + 1, 20}, {3, 8}, {5, 8});
    }
}

void BaseDoorRight(Side& s)
{
    s.FrontOutline();
    Handle(s, {7, 8}, {2, 3}, {10, 11});
}

void BaseDoorLeft(Side& s)
{
    s.FrontOutline();
    Handle(s, {1, 8}, {2, 3}, {10, 11});
}

void TwoBaseDoors(Side& s)
{
    s.FrontOutline();
    CentreJoint(s);
    Handle(s, {7, 16}, {2, 3}, {10, 11});
    Handle(s, {9, 16}, {2, 3}, {10, 11});
}

void Flap(Side& s)
{
    s.FrontOutline();
    LevelLine(s, {8, 9}, {3, 8}, {5, 8});
}

void TallUnitRight(Side& s)
{
    s.Outline();
    s.FrontBlock({43, 76}, 1, 0, 1);
}

void TallUnitLeft(Side& s)
{
    s.Outline();
    s.FrontBlock(0, {33, 76}, 0, 1);
}

// Drawer or glass panels 2 parts in from the sides, each running between two
// numerators of the vertical denominator.
void Panels(Side& s, int32_t across, int32_t down, std::initializer_list<std::pair<int32_t, int32_t>> spans)
{
    s.Outline();
    for (const auto& span : spans)
        s.Block({2, across}, {across - 2, across}, {span.first, down}, {span.second, down});
}

void GlassPanel(Side& s, int32_t across, int32_t down)
{
    s.Outline();
    s.Glass([&] { s.Block({2, across}, {across - 2, across}, {2, down}, {down - 2, down}); });
}

// The ring's two ellipses: side midpoints on the lines at the inset and control points
// at the two control fractions (per thousand) of the whole rectangle.
void RingEllipse(Side& s, SPlWindowPoint* points, SPlFrac near, SPlFrac far, int32_t c0, int32_t c1)
{
    SPlFrac half(1, 2);
    SPlFrac a(c0, 1000);
    SPlFrac b(c1, 1000);
    points[0] = s.P(near, half);
    points[1] = s.P(near, a);
    points[2] = s.P(a, near);
    points[3] = s.P(half, near);
    points[4] = s.P(b, near);
    points[5] = s.P(far, a);
    points[6] = s.P(far, half);
    points[7] = s.P(far, b);
    points[8] = s.P(b, far);
    points[9] = s.P(half, far);
    points[10] = s.P(a, far);
    points[11] = s.P(near, b);
    points[12] = points[0];
}

bool HasColour(uint32_t colour)
{
    return (colour >> 24) != kPlNoColorByte;
}

void Ring(Side& s)
{
    SPlWindowPoint outer[13];
    SPlWindowPoint inner[13];
    RingEllipse(s, outer, 0, 1, 224, 776);
    RingEllipse(s, inner, {1, 10}, {9, 10}, 250, 750);
    CPlDC& dc = s.Dc();
    dc.BeginPath();
    dc.MoveTo(outer[0].x, outer[0].y);
    dc.PolyBezierTo(outer + 1, 12);
    dc.LineTo(inner[0].x, inner[0].y);
    dc.PolyBezierTo(inner + 1, 12);
    dc.LineTo(outer[0].x, outer[0].y);
    dc.EndPath();
    dc.StrokeAndFillPath();
    // The joining line between the two ellipses is stroked too; painted over in the
    // fill colour it disappears, unless there is no outline or no fill to match.
    uint32_t fill = s.Part().GetFillColor();
    if (!HasColour(s.Part().GetLineColor()) || !HasColour(fill))
        return;
    dc.PushPen(kPlPenSolid, 1, fill, 255);
    s.Line(inner[0], outer[0]);
    dc.PopPen();
}

// The object's own picture stretched into the rectangle and framed; the outline when
// it has none. The picture is fetched once and kept in the object.
void Picture(Side& s)
{
    IPlSymbolPart& part = s.Part();
    CPlPicBuf* picture = part.GetSidePicture();
    if (picture == nullptr && (!part.GetFileLink().IsEmpty() || !part.GetFillTextureFile().IsEmpty())) {
        bool release = false;
        CPlPicBuf* fetched = part.GetFillPicture(release, true, s.Dc().IsGdiPlus());
        if (fetched != nullptr) {
            // The object releases what it keeps, so it keeps a reference of its own
            // even of a picture that the appearance goes on holding.
            if (!release)
                fetched->AddRef();
            part.SetSidePicture(fetched);
            picture = part.GetSidePicture();
        }
    }
    if (picture == nullptr) {
        s.Outline();
        return;
    }
    SPlWindowPoint topLeft = s.C(0);
    SPlWindowPoint bottomRight = s.C(2);
    s.Dc().DrawPicture(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y, 0.0, picture, true);
    SPlWindowPoint frame[5] = {s.C(0), s.C(1), s.C(2), s.C(3), s.C(0)};
    s.Dc().Polyline(frame, 5);
}

}  // namespace

bool DrawSideSymbols100To197(Side& s, int32_t symbol)
{
    switch (symbol) {
    case 100:
        s.Outline();
        s.Black([&] { s.Block({2, 5}, {3, 5}, {2, 5}, {3, 5}); });
        return true;
    case 101:
        s.Outline();
        s.Black([&] { s.Block({1, 16}, {15, 16}, {1, 4}, {3, 4}); });
        return true;
    case 102:
        FanDisc(s);
        Foot(s);
        FanPole(s);
        return true;
    case 103:
        Foot(s);
        FanPole(s);
        s.Block({2, 5}, {5, 9}, {1, 6}, {1, 2});
        s.Block({5, 9}, {3, 4}, 0, {1, 3});
        return true;
    case 104:
        Foot(s);
        FanPole(s);
        s.Block({4, 9}, {3, 5}, {1, 6}, {1, 2});
        s.Block({1, 4}, {4, 9}, 0, {1, 3});
        return true;
    case 105:
        Foot(s);
        FanPole(s);
        FanDisc(s);
        FanHub(s);
        return true;
    case 106:
        FanDisc(s);
        TableFanStand(s);
        return true;
    case 107:
        s.Block(0, {5, 16}, {1, 5}, 1);
        Foot(s);
        s.Block({5, 16}, {3, 4}, 0, {5, 7});
        return true;
    case 108:
        s.Block({11, 16}, 1, {1, 5}, 1);
        Foot(s);
        s.Block({1, 4}, {11, 16}, 0, {5, 7});
        return true;
    case 109:
        TableFanStand(s);
        FanDisc(s);
        FanHub(s);
        return true;
    case 110:
        s.Polygon({s.P({15, 16}, 0), s.P({7, 8}, {1, 32}), s.P(1, {1, 32})});
        s.Block({7, 8}, 1, {1, 32}, 1);
        s.Block(0, {7, 8}, {13, 20}, 1);
        s.Block(0, {7, 8}, {43, 100}, {11, 20});
        s.Block(0, {7, 8}, {9, 50}, {3, 10});
        return true;
    case 111:
        s.Polygon({s.P({1, 2}, 0), s.P(1, {1, 32}), s.P(0, {1, 32})});
        s.Block(0, 1, {1, 32}, 1);
        return true;
    case 112:
        s.Polygon({s.P({1, 16}, 0), s.P({1, 8}, {1, 32}), s.P(0, {1, 32})});
        s.Block(0, {1, 8}, {1, 32}, 1);
        s.Block({1, 8}, 1, {13, 20}, 1);
        s.Block({1, 8}, 1, {43, 100}, {11, 20});
        s.Block({1, 8}, 1, {9, 50}, {3, 10});
        return true;
    case 113:
        s.Block(0, 1, {3, 16}, {1, 4});
        s.Block(0, 1, {3, 4}, {13, 16});
        for (int32_t k = 0; k < 8; ++k)
            s.Block({2 * k, 15}, {2 * k + 1, 15}, 0, 1);
        return true;
    case 114:
        for (int32_t k : {0, 4, 8, 12})
            s.Block({k, 13}, {k + 1, 13}, 0, 1);
        s.Block(0, 1, 0, {1, 8});
        return true;
    case 115:
        s.Polygon({s.P(0, 0), s.P({1, 3}, {4, 5}), s.P({1, 2}, {4, 5})});
        s.Polygon({s.P(1, {1, 6}), s.P({2, 3}, {4, 5}), s.P({2, 5}, {4, 5})});
        s.WithBrush(kPlSymbolTerracotta, [&] {
            s.Polygon({s.P(0, {4, 5}), s.P(1, {4, 5}), s.P({4, 5}, 1), s.P({1, 5}, 1)});
        });
        return true;
    case 116:
        s.Outline();
        s.Black([&] { s.Block({1, 5}, {4, 5}, {1, 5}, 1); });
        return true;
    case 117:
        for (int32_t k = 0; k < 5; ++k)
            s.Block({4 * k, 17}, {4 * k + 1, 17}, {9 * k + 4, 100}, {9 * k + 64, 100});
        s.Polygon({s.P(1, {36, 100}), s.P(0, 0), s.P(0, {8, 100}), s.P(1, {44, 100})});
        return true;
    case 118:
        for (int32_t k = 0; k < 5; ++k)
            s.Block({4 * k, 17}, {4 * k + 1, 17}, {40 - 9 * k, 100}, {100 - 9 * k, 100});
        s.Polygon({s.P(0, {36, 100}), s.P(1, 0), s.P(1, {8, 100}), s.P(0, {44, 100})});
        return true;
    case 119:
        s.Ellipse(s.C(0), s.C(2));
        s.Line(s.P({1, 2}, {1, 2}), s.P({3, 4}, {1, 2}));
        s.Line(s.P({1, 2}, {1, 2}), s.P({1, 4}, {1, 4}));
        return true;
    case 120:
        s.Block(0, 1, 0, {1, 2});
        s.Block({1, 8}, {1, 4}, 0, 1);
        s.Block({3, 4}, {7, 8}, 0, 1);
        s.Block({4, 9}, {5, 9}, 0, 1);
        return true;
    case 121:
        s.Block({1, 8}, {1, 4}, {1, 2}, 1);
        s.Block({3, 4}, {7, 8}, {1, 2}, 1);
        s.Block({4, 9}, {5, 9}, {1, 2}, 1);
        s.Block(0, 1, 0, {1, 2});
        return true;
    case 122:
        s.White([&] { s.EllipseBox(s.Right() - s.PixelHeight(), s.Top(), s.Right(), s.Bottom()); });
        s.Block(0, {1, 20}, 0, 1);
        s.Block({1, 20}, {3, 5}, {6, 13}, {7, 13});
        return true;
    case 123:
        s.White([&] { s.EllipseBox(s.Left(), s.Top(), s.Left() + s.PixelHeight(), s.Bottom()); });
        s.Block({19, 20}, 1, 0, 1);
        s.Block({2, 5}, {19, 20}, {6, 13}, {7, 13});
        return true;
    case 124: s.White([&] { s.Outline(); }); return true;
    case 125: SixSidedBody(s); return true;
    case 126:
        s.Polygon({s.P(0, 0), s.P({1, 6}, 0), s.P({1, 6}, {1, 4}), s.P(1, {7, 8}), s.P(1, 1), s.P(0, 1)});
        return true;
    case 127:
        s.Polygon({s.P(1, 0), s.P({5, 6}, 0), s.P({5, 6}, {1, 4}), s.P(0, {7, 8}), s.P(0, 1), s.P(1, 1)});
        return true;
    case 128:
        SixSidedBody(s);
        s.Polygon({s.P({2, 5}, {1, 10}), s.P({3, 5}, {1, 10}), s.P({9, 10}, {2, 3}), s.P({3, 4}, {9, 10}),
                   s.P({1, 4}, {9, 10}), s.P({1, 10}, {2, 3})});
        return true;
    case 129:
        for (int32_t k = 0; k < 14; ++k)
            s.Block(0, 1, {3 * k, 40}, {3 * k + 1, 40});
        s.Block(0, {1, 20}, 0, 1);
        s.Block({19, 20}, 1, 0, 1);
        return true;
    case 130:
        s.Outline();
        s.Black([&] { s.Block({1, 10}, {2, 5}, {1, 10}, {1, 5}); });
        return true;
    case 131:
        s.Polygon({s.P(0, 0), s.P({1, 6}, 0), s.P({1, 6}, {1, 4}), s.P({7, 8}, {2, 3}), s.P(1, {2, 3}), s.P(1, 1),
                   s.P(0, 1)});
        return true;
    case 132:
        s.Polygon({s.P(1, 0), s.P({5, 6}, 0), s.P({5, 6}, {1, 4}), s.P({1, 8}, {2, 3}), s.P(0, {2, 3}), s.P(0, 1),
                   s.P(1, 1)});
        return true;
    case 133:
        s.Outline();
        s.Block(0, 1, {1, 4}, {2, 3});
        s.Block({1, 4}, {7, 8}, {1, 3}, {3, 5});
        s.Black([&] { s.Block({3, 5}, {9, 10}, {1, 10}, {1, 5}); });
        return true;
    case 134:
        s.FrontOutline();
        Handle(s, {7, 8}, {1, 3}, {1, 11});
        return true;
    case 135:
        s.FrontOutline();
        Handle(s, {1, 8}, {1, 3}, {1, 11});
        return true;
    case 136:
        s.FrontOutline();
        CentreJoint(s);
        Handle(s, {7, 16}, {1, 3}, {1, 11});
        Handle(s, {9, 16}, {1, 3}, {1, 11});
        return true;
    case 137:
        s.FrontOutline();
        LevelLine(s, {1, 5});
        Handle(s, {7, 8}, {1, 4}, {1, 2});
        return true;
    case 138:
        s.FrontOutline();
        LevelLine(s, {1, 5});
        Handle(s, {1, 8}, {1, 4}, {1, 2});
        return true;
    case 139: Drawers(s, true); return true;
    case 140: Drawers(s, false); return true;
    case 141: BaseDoorRight(s); return true;
    case 142: BaseDoorLeft(s); return true;
    case 143:
        BaseDoorRight(s);
        s.Glass([&] { s.Block({1, 5}, {4, 5}, {1, 10}, {9, 10}); });
        return true;
    case 144:
        BaseDoorLeft(s);
        s.Glass([&] { s.Block({1, 5}, {4, 5}, {1, 10}, {9, 10}); });
        return true;
    case 145: TwoBaseDoors(s); return true;
    case 146:
        TwoBaseDoors(s);
        s.Glass([&] {
            s.Block({1, 10}, {2, 5}, {1, 10}, {9, 10});
            s.Block({3, 5}, {9, 10}, {1, 10}, {9, 10});
        });
        return true;
    case 147: Flap(s); return true;
    case 148:
        Flap(s);
        s.Glass([&] { s.Block({1, 10}, {9, 10}, {1, 6}, {5, 6}); });
        return true;
    case 149:
        s.FrontOutline();
        s.LightGrey([&] { s.Block(0, 1, 0, {4, 5}); });
        s.Black([&] { s.Block({1, 6}, {5, 6}, {1, 4}, {3, 5}); });
        LevelLine(s, {17, 20}, {3, 8}, {5, 8});
        return true;
    case 150:
        s.FrontOutline();
        LevelLine(s, {2, 3});
        Handle(s, {1, 8}, {7, 15}, {3, 5});
        Handle(s, {1, 8}, {11, 15}, {13, 15});
        return true;
    case 151: {
        s.FrontOutline();
        int32_t r = s.WidthRadius(1, 14);
        s.LightGrey([&] {
            s.Block(0, 1, 0, {1, 5});
            s.Disc(r, s.P({2, 3}, {1, 8}));
            s.Disc(r, s.P({13, 16}, {1, 8}));
        });
        return true;
    }
    case 152:
        s.Outline();
        s.LightGrey([&] { s.Block({1, 32}, {31, 32}, {1, 16}, {15, 16}); });
        s.Black([&] { s.Block({1, 10}, {4, 5}, {1, 5}, {4, 5}); });
        s.LightGrey([&] { s.Disc(s.WidthRadius(1, 22), s.P({9, 10}, {1, 4})); });
        return true;
    case 153:
        s.Block(0, {1, 3}, 0, 1);
        s.Polygon({s.P(0, {2, 3}), s.P({1, 3}, {2, 3}), s.P(1, 1), s.P(0, 1)});
        return true;
    case 154:
        s.Block({2, 3}, 1, 0, 1);
        s.Polygon({s.P(1, {2, 3}), s.P({2, 3}, {2, 3}), s.P(0, 1), s.P(1, 1)});
        return true;
    case 155:
        s.Block({3, 8}, {5, 8}, 0, 1);
        s.Polygon({s.P({3, 8}, {2, 3}), s.P({5, 8}, {2, 3}), s.P(1, 1), s.P(0, 1)});
        return true;
    case 156:
        s.Block(0, {1, 3}, 0, 1);
        s.Block(0, 1, {9, 10}, 1);
        return true;
    case 157:
        s.Block({2, 3}, 1, 0, 1);
        s.Block(0, 1, {9, 10}, 1);
        return true;
    case 158:
        s.Block({3, 8}, {5, 8}, 0, 1);
        s.Block(0, 1, {9, 10}, 1);
        return true;
    case 159:
    case 160:
        s.Block(0, 1, {2, 3}, 1);
        s.Black([&] {
            s.Block({1, 12}, {5, 12}, 0, {1, 3});
            s.Block({7, 12}, {11, 12}, 0, {1, 3});
        });
        return true;
    case 161: TallUnitRight(s); return true;
    case 162: TallUnitLeft(s); return true;
    case 163:
        TallUnitRight(s);
        s.Glass([&] { s.Block({2, 3}, {9, 10}, {1, 10}, {9, 10}); });
        return true;
    case 164:
        TallUnitLeft(s);
        s.Glass([&] { s.Block({1, 10}, {1, 3}, {1, 10}, {9, 10}); });
        return true;
    case 165:
        TallUnitRight(s);
        s.Glass([&] { s.Block({13, 20}, {19, 20}, {1, 20}, {19, 20}); });
        return true;
    case 166:
        TallUnitLeft(s);
        s.Glass([&] { s.Block({1, 20}, {7, 20}, {1, 20}, {19, 20}); });
        return true;
    case 167:
        s.FrontOutline();
        Handle(s, {7, 8}, {2, 3}, {10, 11});
        Handle(s, {15, 16}, {2, 3}, {10, 11});
        s.Glass([&] { s.Block({1, 10}, {9, 10}, {1, 20}, {19, 20}); });
        return true;
    case 168:
        s.FrontOutline();
        Handle(s, {1, 8}, {2, 3}, {10, 11});
        Handle(s, {1, 16}, {2, 3}, {10, 11});
        s.Glass([&] { s.Block({1, 10}, {9, 10}, {1, 20}, {19, 20}); });
        return true;
    case 169:
        s.FrontOutline();
        CentreJoint(s);
        for (SPlFrac u : {SPlFrac(7, 16), SPlFrac(9, 16), SPlFrac(15, 32), SPlFrac(17, 32)})
            Handle(s, u, {2, 3}, {10, 11});
        s.Glass([&] {
            s.Block({1, 20}, {9, 20}, {1, 20}, {19, 20});
            s.Block({11, 20}, {19, 20}, {1, 20}, {19, 20});
        });
        return true;
    case 170:
        s.FrontOutline();
        LevelLine(s, {8, 9}, {3, 8}, {5, 8});
        LevelLine(s, {17, 18}, {3, 8}, {5, 8});
        s.Glass([&] { s.Block({1, 20}, {19, 20}, {1, 12}, {11, 12}); });
        return true;
    case 171: Panels(s, 80, 64, {{2, 31}, {33, 62}}); return true;
    case 172: Panels(s, 80, 106, {{2, 34}, {36, 68}, {70, 104}}); return true;
    case 173: Panels(s, 80, 136, {{2, 34}, {36, 68}, {70, 102}, {104, 134}}); return true;
    case 174: Panels(s, 80, 178, {{2, 34}, {36, 69}, {71, 100}, {102, 135}, {137, 176}}); return true;
    case 175: GlassPanel(s, 80, 64); return true;
    case 176: GlassPanel(s, 40, 64); return true;
    case 177: GlassPanel(s, 40, 106); return true;
    case 178: GlassPanel(s, 40, 130); return true;
    case 179: s.Polygon({s.P(0, 0), s.P(1, 0), s.P({1, 2}, 1)}); return true;
    case 180: s.Polygon({s.P(0, 1), s.P(1, 1), s.P({3, 4}, 0), s.P({1, 4}, 0)}); return true;
    case 181: s.Polygon({s.P(0, 0), s.P(1, 0), s.P({3, 4}, 1), s.P({1, 4}, 1)}); return true;
    case 182: Ring(s); return true;
    case 183:
        s.Outline();
        Handle(s, {9, 10}, 0, 1);
        return true;
    case 184:
        s.Outline();
        Handle(s, {1, 10}, 0, 1);
        return true;
    case 185:
        s.PathStart(s.P(0, 0));
        s.PathLineTo(s.P(0, {1, 10}));
        s.PathBezierTo(s.P({9, 15}, {1, 10}), s.P({9, 10}, {6, 15}), s.P({9, 10}, 1));
        s.PathLineTo(s.P(1, 1));
        s.PathBezierTo(s.P(1, {1, 3}), s.P({2, 3}, 0), s.P(0, 0));
        s.PathEnd();
        return true;
    case 186:
        s.PathStart(s.P(1, 0));
        s.PathLineTo(s.P(1, {1, 10}));
        s.PathBezierTo(s.P({6, 15}, {1, 10}), s.P({1, 10}, {6, 15}), s.P({1, 10}, 1));
        s.PathLineTo(s.P(0, 1));
        s.PathBezierTo(s.P(0, {1, 3}), s.P({1, 3}, 0), s.P(1, 0));
        s.PathEnd();
        return true;
    case 187:
        s.PathStart(s.P(0, 1));
        s.PathLineTo(s.P(0, {9, 10}));
        s.PathBezierTo(s.P({9, 15}, {9, 10}), s.P({9, 10}, {9, 15}), s.P({9, 10}, 0));
        s.PathLineTo(s.P(1, 0));
        s.PathBezierTo(s.P(1, {2, 3}), s.P({2, 3}, 1), s.P(0, 1));
        s.PathEnd();
        return true;
    case 188:
        s.PathStart(s.P(1, 1));
        s.PathLineTo(s.P(1, {9, 10}));
        s.PathBezierTo(s.P({6, 15}, {9, 10}), s.P({1, 10}, {9, 15}), s.P({1, 10}, 0));
        s.PathLineTo(s.P(0, 0));
        s.PathBezierTo(s.P(0, {2, 3}), s.P({1, 3}, 1), s.P(1, 1));
        s.PathEnd();
        return true;
    case 189:
        s.PathStart(s.P(0, 0));
        s.PathLineTo(s.P(0, 1));
        s.PathLineTo(s.P(1, 1));
        s.PathBezierTo(s.P({1, 3}, 1), s.P(0, {2, 3}), s.P(0, 0));
        s.PathEnd();
        return true;
    case 190:
        s.PathStart(s.P(1, 0));
        s.PathLineTo(s.P(1, 1));
        s.PathLineTo(s.P(0, 1));
        s.PathBezierTo(s.P({2, 3}, 1), s.P(1, {2, 3}), s.P(1, 0));
        s.PathEnd();
        return true;
    case 191:
        s.PathStart(s.P(0, 1));
        s.PathLineTo(s.P(0, 0));
        s.PathLineTo(s.P(1, 0));
        s.PathBezierTo(s.P({1, 3}, 0), s.P(0, {1, 3}), s.P(0, 1));
        s.PathEnd();
        return true;
    case 192:
        s.PathStart(s.P(1, 1));
        s.PathLineTo(s.P(1, 0));
        s.PathLineTo(s.P(0, 0));
        s.PathBezierTo(s.P({2, 3}, 0), s.P(1, {1, 3}), s.P(1, 1));
        s.PathEnd();
        return true;
    case 193: Picture(s); return true;
    case 194:
        s.Block(0, 1, {19, 20}, 1);
        s.Block({3, 25}, {2, 5}, {7, 20}, {19, 20});
        s.Block({2, 5}, 1, 0, {17, 20});
        return true;
    case 195:
        s.Block(0, 1, {19, 20}, 1);
        s.Block({3, 5}, {22, 25}, {7, 20}, {19, 20});
        s.Block(0, {3, 5}, 0, {17, 20});
        return true;
    case 196:
        s.Block({1, 4}, {3, 4}, {19, 20}, 1);
        s.Block({5, 12}, {7, 12}, {7, 20}, {19, 20});
        s.Block(0, 1, 0, {17, 20});
        s.FrontBlock({1, 20}, {19, 20}, {1, 10}, {3, 4});
        return true;
    case 197:
        s.Block({1, 4}, {3, 4}, {19, 20}, 1);
        s.Block(0, 1, 0, {17, 20});
        s.Block({1, 6}, {5, 6}, {1, 10}, {3, 5});
        s.Block({5, 12}, {7, 12}, {7, 20}, {19, 20});
        return true;
    default: return false;
    }
}

#include "drawing/draw_helpers.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "drawing/paint_helpers.h"
#include "drawing/pic_repos.h"
#include "foundation/segments.h"
#include "tests/drawing/drawing_test_support.h"
#include "tests/drawing/fake_symbol_part.h"
#include "tests/drawing/recording_dc.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::Canvas;
using mirvale_test::CFakeDrawingServices;
using mirvale_test::CPlRecordingDC;
using mirvale_test::Hex;
using mirvale_test::PictureHolder;
using mirvale_test::ScratchFolder;
using mirvale_test::SolidPicture;
using mirvale_test::WidePath;

const SPlWindowPoint kSquare[4] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};

std::string Joined(const std::vector<std::string>& calls)
{
    std::string out;
    for (const std::string& call : calls)
        out += call + "\n";
    return out;
}

// An image control over a canvas; the plain canvas operations are logged and drawn.
class CFakeImage final : public IPlImageControl {
public:
    CFakeImage(int width, int height) : canvas(width, height) { }

    int GetWidth() override { return canvas.image.width(); }
    int GetHeight() override { return canvas.image.height(); }
    PlHdc GetCanvasHdc() override { return canvas.hdc.get(); }
    uint32_t GetCanvasBrushColor() override { return brush; }
    void SetCanvasBrushColor(uint32_t colour) override { brush = colour; }
    void SetCanvasPenColor(uint32_t colour) override { pen = colour; }
    void CanvasFillRect(const CPlIntRect& rect) override
    {
        log.push_back("FillRect(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + ","
                      + std::to_string(rect.right) + "," + std::to_string(rect.bottom) + ")");
        Fill(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), brush);
    }
    void CanvasMoveTo(int x, int y) override
    {
        log.push_back("MoveTo(" + std::to_string(x) + "," + std::to_string(y) + ")");
        position = QPoint(x, y);
    }
    void CanvasLineTo(int x, int y) override
    {
        log.push_back("LineTo(" + std::to_string(x) + "," + std::to_string(y) + "," + Hex(pen) + ")");
        // Rows only: the end point is not drawn.
        if (y == position.y() && x > position.x())
            Fill(QRect(position.x(), y, x - position.x(), 1), pen);
        position = QPoint(x, y);
    }
    void Repaint() override { ++repaints; }

    QImage& Done() { return canvas.Done(); }

    Canvas canvas;
    uint32_t brush = 0xFFFFFF;
    uint32_t pen = 0x000000;
    QPoint position;
    std::vector<std::string> log;
    int repaints = 0;

private:
    // On the device context's own painter, leaving its state as it was.
    void Fill(const QRect& rect, uint32_t colour)
    {
        QPainter* p = canvas.hdc->Painter();
        p->save();
        p->resetTransform();
        p->setClipping(false);
        p->fillRect(rect, RgbToQColor(colour));
        p->restore();
    }
};

class CFakeColorControl final : public IPlColorControl {
public:
    void SetColor(uint32_t colour) override { log.push_back("SetColor(" + Hex(colour) + ")"); }
    void RepaintFrame() override { log.push_back("RepaintFrame"); }
    std::vector<std::string> log;
};

// An appearance with a picture of its own (the swatch releases it when asked to).
class CFakeAppearance final : public IPlSwatchAppearance {
public:
    uint32_t GetColor() const override { return color; }
    int GetTransparency() const override { return transparency; }
    uint32_t GetFlags() const override { return flags; }
    double GetTileWidth() const override { return tileWidth; }
    CPlPicBuf* GetPicture(bool& release, bool small, bool keepAlpha) override
    {
        askedSmall = small;
        askedAlpha = keepAlpha;
        release = picture != nullptr;
        if (picture != nullptr)
            picture->AddRef();
        return picture;
    }
    uint32_t color = 0x0000FF;
    int transparency = 0;
    uint32_t flags = 0;
    double tileWidth = 0.0;
    CPlPicBuf* picture = nullptr;
    bool askedSmall = true;
    bool askedAlpha = false;
};

uint32_t Rgb(QRgb pixel)
{
    return static_cast<uint32_t>(qRed(pixel)) | (static_cast<uint32_t>(qGreen(pixel)) << 8)
        | (static_cast<uint32_t>(qBlue(pixel)) << 16);
}

TEST(ColorHelpersTest, GreyFloatsAndBlend)
{
    EXPECT_EQ(ColorGreyLevel(0x1E140A), 20);
    EXPECT_EQ(ColorGreyLevel(0xFFFFFF), 255);
    float r = 0, g = 0, b = 0;
    ColorToFloats(0xFF8000, r, g, b);
    EXPECT_FLOAT_EQ(r, 0.0f);
    EXPECT_FLOAT_EQ(g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);

    struct Row {
        uint32_t a, b;
        double t;
        uint32_t out;
    };
    const Row rows[] = {
        {0x000000, 0xFFFFFF, 0.7, 0xB2B2B2},  // 0.7 × 255 truncated is 178
        {0xFFFFFF, 0x000000, 0.7, 0x4C4C4C},     {0x0000FF, 0xFF0000, 0.5, 0x7F007F},
        {0xEF102030, 0x00405060, 0.0, 0x102030},  // the high byte is no channel
        {0x000000, 0xFFFFFF, 2.0, 0xFFFFFF},  // weights outside 0 to 1 stay within the channel
        {0x000000, 0xFFFFFF, -1.0, 0x000000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.t);
        EXPECT_EQ(Hex(ColorBlend(row.a, row.b, row.t)), Hex(row.out));
    }
}

TEST(ShapeHelpersTest, QuadEllipseIsFourArcsThroughTheSideMidpoints)
{
    CPlRecordingDC dc;
    DrawQuadEllipse(dc, kSquare);
    EXPECT_EQ(Joined(dc.Calls()),
              "BeginPath()\n"
              "PolyBezier(0 500;0 224;224 0;500 0;776 0;1000 224;1000 500;1000 776;776 1000;500 1000;224 1000;0 776;0 "
              "500)\n"
              "EndPath()\nStrokeAndFillPath()\n");
}

TEST(ShapeHelpersTest, QuadRoundRectRoundsEightPercentOfEachSide)
{
    const SPlWindowPoint q[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    CPlRecordingDC dc;
    DrawQuadRoundRect(dc, q);
    EXPECT_EQ(Joined(dc.Calls()),
              "BeginPath()\nMoveTo(8,0)\nLineTo(92,0)\nPolyBezierTo(98 0;100 2;100 8)\nLineTo(100,92)\n"
              "PolyBezierTo(100 98;98 100;92 100)\nLineTo(8,100)\nPolyBezierTo(2 100;0 98;0 92)\nLineTo(0,8)\n"
              "PolyBezierTo(0 2;2 0;8 0)\nEndPath()\nStrokeAndFillPath()\n");
}

TEST(ShapeHelpersTest, RoundedPolygonCurvesOnlyTheFlaggedEdges)
{
    const SPlWindowPoint p[4] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    {
        CPlRecordingDC dc;
        DrawRoundedPolygon(dc, p, 4, {false, true, false});  // fewer flags than points
        EXPECT_EQ(Joined(dc.Calls()), "Polygon(0 0;100 0;100 50;0 50)\n");
    }
    {
        CPlRecordingDC dc;
        DrawRoundedPolygon(dc, p, 4, {false, false, false, false});
        EXPECT_EQ(Joined(dc.Calls()),
                  "BeginPath()\nMoveTo(0,0)\nLineTo(100,0)\nLineTo(100,50)\nLineTo(0,50)\nLineTo(0,0)\nEndPath()\n"
                  "StrokeAndFillPath()\n");
    }
    {
        // Edge 3 (from point 3 back to point 0) curved, its neighbours 2 and 0 straight.
        CPlRecordingDC dc;
        std::vector<bool> flags{false, false, false, true};
        DrawRoundedPolygon(dc, p, 4, flags);
        SPlWindowPoint c1, c2;
        CurveControlPointsInt(c1, c2, p[2], p[3], p[0], p[1], false, false);
        std::string bezier = "PolyBezierTo(" + std::to_string(c1.x) + " " + std::to_string(c1.y) + ";"
            + std::to_string(c2.x) + " " + std::to_string(c2.y) + ";0 0)";
        ASSERT_EQ(dc.CallsNamed("PolyBezierTo").size(), 1u);
        EXPECT_EQ(dc.CallsNamed("PolyBezierTo")[0], bezier);
        EXPECT_EQ(dc.CallsNamed("LineTo").size(), 3u);

        dc.ClearCalls();
        DrawRoundedPolygonEdge(dc, p, 4, flags, 3);
        EXPECT_EQ(Joined(dc.Calls()), "MoveTo(0,50)\n" + bezier + "\n");
        dc.ClearCalls();
        DrawRoundedPolygonEdge(dc, p, 4, {false, false, false}, 3);  // the last edge ends at point 0
        EXPECT_EQ(Joined(dc.Calls()), "MoveTo(0,50)\nLineTo(0,0)\n");
    }
}

TEST(ShapeHelpersTest, WindowQuadCutsTheWallInTheFloorColours)
{
    const SPlWindowPoint q[4] = {{0, 0}, {90, 0}, {90, 30}, {0, 30}};
    struct Row {
        const char* name;
        bool floor;
        uint32_t contour;
        bool keepPen;
        const char* pens;
    };
    // Each push selects its pen; each pop selects the caller's pen (0x123456) again.
    const Row rows[] = {
        {"no floor", false, 0, false,
         "SelectPen(0,1,0xFFFFFF,255) SelectPen(0,0,0x123456,255) SelectPen(0,1,0x000080,255) "
         "SelectPen(0,0,0x123456,255) SelectPen(0,1,0x000080,255) SelectPen(0,0,0x123456,255) "},
        {"unset contour", true, 0xEF112233, false,
         "SelectPen(0,1,0xC0C0C0,255) SelectPen(0,0,0x123456,255) SelectPen(0,1,0x333333,255) "
         "SelectPen(0,0,0x123456,255) SelectPen(0,1,0x8686AC,255) SelectPen(0,0,0x123456,255) "},
        {"contour marked 0x10", true, 0x10445566, true,
         "SelectPen(0,1,0xC0C0C0,255) SelectPen(0,0,0x123456,255) SelectPen(0,1,0x445566,255) "
         "SelectPen(0,0,0x123456,255) "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SPlFloorColors floor;
        floor.floorColor = 0xC0C0C0;
        floor.wallsColor = 0x333333;
        floor.wallsContour = row.contour;
        CPlRecordingDC dc;
        dc.PushPen(kPlPenSolid, 0, 0x123456, 255);
        dc.ClearCalls();
        DrawWindowQuad(dc, q, 0x000080, row.keepPen, row.floor ? &floor : nullptr);
        std::string pens;
        for (const std::string& call : dc.CallsNamed("SelectPen"))
            pens += call + " ";
        EXPECT_EQ(pens, row.pens);
        EXPECT_EQ(dc.CallsNamed("Polygon").size(), 1u);
        EXPECT_EQ(Joined(dc.CallsNamed("Line")),
                  "Line(90,0,90,30)\nLine(0,30,0,0)\nLine(0,0,90,0)\nLine(90,30,0,30)\n");
        EXPECT_EQ(dc.PenStack().size(), 1u);
        dc.PopPen();
    }
}

TEST(ShapeHelpersTest, ScaledPrimitivesRoundByAddingAHalf)
{
    CPlRecordingDC dc;
    CPlDRect reversed;
    reversed.left = 10.0;
    reversed.top = 20.0;
    reversed.right = 0.2;
    reversed.bottom = -0.4;
    DrawScaledRect(dc, 5, 5, 2.0, 3.0, reversed);
    DrawScaledLine(dc, 0, 0, 1.0, 1.0, -0.7, 1.4, 2.5, -2.7);
    EXPECT_EQ(Joined(dc.Calls()), "Rectangle(5,4,25,65)\nLine(0,1,3,-2)\n");
}

TEST(GradientTest, PanelRowsDarkenByOneLevelPerStep)
{
    {
        CPlRecordingDC dc;
        DrawGradientPanel(dc, 20, 10, nullptr, false, true);
        std::vector<std::string> calls = dc.Calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), "SetAntialias(0)");
        EXPECT_EQ(dc.CallsNamed("Rectangle").front(), "Rectangle(0,0,20,10)");
        std::vector<std::string> lines = dc.CallsNamed("Line");
        ASSERT_EQ(lines.size(), 8u);  // rows 1 to 8 inside the frame
        EXPECT_EQ(lines.front(), "Line(1,1,19,1)");
        EXPECT_EQ(lines.back(), "Line(1,8,19,8)");
        std::vector<std::string> pens = dc.CallsNamed("SelectPen");
        EXPECT_EQ(pens[0], "SelectPen(0,0,0xF0F0F0,255)");
        EXPECT_NE(std::find(pens.begin(), pens.end(), "SelectPen(0,0,0xFEFEFE,255)"), pens.end());  // rows 4 to 7
        EXPECT_EQ(pens.back(), "SelectPen(0,1,0xB0B0B0,255)");  // the frame
        EXPECT_EQ(dc.PenStack().size(), 0u);
    }
    {
        // Unframed and rounded: every row, the top ones and the bottom ones inset.
        CPlRecordingDC dc;
        DrawGradientPanel(dc, 20, 10, nullptr, true, false);
        EXPECT_EQ(dc.CallsNamed("SelectPen").front(), "SelectPen(5,0,0xF0F0F0,255)");
        std::vector<std::string> lines = dc.CallsNamed("Line");
        ASSERT_EQ(lines.size(), 10u);
        EXPECT_EQ(lines[0], "Line(3,0,17,0)");
        EXPECT_EQ(lines[3], "Line(0,3,20,3)");
        EXPECT_EQ(lines[4], "Line(0,4,20,4)");
        EXPECT_EQ(lines[9], "Line(3,9,17,9)");
        EXPECT_TRUE(dc.CallsNamed("Rectangle").size() == 1u);  // no frame
        EXPECT_EQ(dc.Calls().back(), "SetAntialias(1)");
    }
    {
        // In a rectangle away from the left edge nothing is inset; tall areas take longer steps.
        CPlRecordingDC dc;
        CPlIntRect rect{5, 0, 25, 250};
        DrawGradientPanel(dc, 300, 300, &rect, true, false);
        std::vector<std::string> lines = dc.CallsNamed("Line");
        ASSERT_EQ(lines.size(), 250u);
        EXPECT_EQ(lines[0], "Line(5,0,25,0)");
        std::vector<std::string> pens = dc.CallsNamed("SelectPen");
        // Row 100 with step 250 / 50 = 5: level 20.
        EXPECT_EQ(pens[1 + 100], "SelectPen(0,0,0xEBEBEB,255)");
    }
}

TEST(GradientTest, ImageRowsGoStraightToTheCanvasAndGetAFrame)
{
    CFakeDrawingServices services;
    services.buttonFace = 0xD0D0D0;
    CFakeImage image(40, 20);
    PaintGradientImage(image, nullptr, false);
    EXPECT_EQ(image.log.front(), "FillRect(0,0,40,20)");
    EXPECT_EQ(image.log[1], "MoveTo(1,1)");
    EXPECT_EQ(image.log[2], "LineTo(39,1,0xFFFFFF)");
    EXPECT_EQ(image.log.back(), "LineTo(39,18,0xFBFBFB)");
    EXPECT_EQ(image.pen, 0x000000u);
    QImage& done = image.Done();
    EXPECT_EQ(Hex(Rgb(done.pixel(20, 5))), Hex(0xFEFEFE));
    EXPECT_EQ(Hex(Rgb(done.pixel(20, 18))), Hex(0xFBFBFB));
    EXPECT_EQ(Hex(Rgb(done.pixel(0, 9))), Hex(0xB0B0B0));  // the square frame
    EXPECT_EQ(Hex(Rgb(done.pixel(39, 9))), Hex(0xB0B0B0));
    EXPECT_EQ(Hex(Rgb(done.pixel(20, 19))), Hex(0xB0B0B0));

    CFakeImage rounded(40, 20);
    PaintGradientImage(rounded, nullptr, true);
    EXPECT_EQ(rounded.log[1], "MoveTo(2,1)");
    EXPECT_EQ(rounded.log[5], "MoveTo(0,3)");
    EXPECT_EQ(rounded.log[7], "MoveTo(1,4)");
    EXPECT_EQ(rounded.log[rounded.log.size() - 2], "MoveTo(2,18)");

    CFakeImage part(40, 20);
    CPlIntRect rect{5, 5, 25, 15};
    PaintGradientImage(part, &rect, false);
    EXPECT_EQ(part.log.front(), "FillRect(5,5,25,15)");
    EXPECT_EQ(part.log[1], "MoveTo(5,6)");
    EXPECT_EQ(part.log.size(), 1u + 2u * 8u);  // rows 6 to 13
    QImage& partDone = part.Done();
    EXPECT_EQ(Hex(Rgb(partDone.pixel(5, 5))), Hex(0xD0D0D0));
    EXPECT_EQ(Hex(Rgb(partDone.pixel(0, 0))), Hex(0xFFFFFF));  // no frame
}

TEST(AngleDialTest, NeedlePointsClockwiseFromUp)
{
    struct Row {
        double angle;
        int x, y;  // a pixel on the needle
        int ox, oy;  // the opposite pixel
    };
    const Row rows[] = {{0, 20, 6, 20, 34}, {90, 34, 20, 6, 20}, {180, 20, 34, 20, 6}, {270, 6, 20, 34, 20}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.angle);
        CFakeImage image(41, 41);
        PaintAngleDial(image, row.angle);
        QImage& done = image.Done();
        EXPECT_LT(qGray(done.pixel(row.x, row.y)), 100);
        EXPECT_GT(qGray(done.pixel(row.ox, row.oy)), 200);
    }
}

TEST(SwatchTest, ColorSwatchShowsTheCanvasBrushColour)
{
    CFakeImage image(30, 20);
    image.brush = 0x0000FF;
    PaintColorSwatchImage(image);
    EXPECT_EQ(image.repaints, 1);
    QImage& done = image.Done();
    EXPECT_EQ(Hex(Rgb(done.pixel(15, 10))), Hex(0x0000FF));
    EXPECT_EQ(Hex(Rgb(done.pixel(0, 0))), Hex(0xB0B0B0));  // the control's frame
    EXPECT_EQ(Hex(Rgb(done.pixel(1, 1))), Hex(0xFFFFFF));  // window colour between frame and swatch
}

TEST(SwatchTest, AppearanceAlphaAndPaleOutline)
{
    struct Row {
        uint32_t colour;
        int transparency;
        uint32_t window;
        const char* pen;
        const char* brush;
    };
    const Row rows[] = {
        {0x0000FF, 0, 0xFFFFFF, "SelectPen(0,0,0x0000FF,255)", "SelectBrush(0,0x0000FF,0,255)"},
        {0x0000FF, 50, 0xFFFFFF, "SelectPen(0,0,0x0000FF,128)", "SelectBrush(0,0x0000FF,0,128)"},
        {0x0000FF, 100, 0xFFFFFF, "SelectPen(0,0,0x0000FF,0)", "SelectBrush(0,0x0000FF,0,0)"},
        {0xFFFFFF, 0, 0xFFFFFF, "SelectPen(0,0,0xE6E6E6,255)", "SelectBrush(0,0xFFFFFF,0,255)"},
        {0xFFFFFF, 0, 0x808080, "SelectPen(0,0,0xFFFFFF,255)", "SelectBrush(0,0xFFFFFF,0,255)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pen);
        CFakeDrawingServices services;
        services.window = row.window;
        CFakeAppearance appearance;
        appearance.color = row.colour;
        appearance.transparency = row.transparency;
        CPlRecordingDC dc;
        DrawAppearanceSwatch(dc, CPlIntRect{0, 0, 40, 30}, appearance, 0, kPlNoHatchColor);
        EXPECT_FALSE(appearance.askedSmall);
        EXPECT_TRUE(appearance.askedAlpha);
        EXPECT_EQ(dc.CallsNamed("SelectPen").front(), row.pen);
        EXPECT_EQ(dc.CallsNamed("SelectBrush").front(), row.brush);
        EXPECT_EQ(dc.CallsNamed("Rectangle").front(), "Rectangle(3,3,37,27)");
        EXPECT_EQ(dc.Calls().front(), "SetAntialias(0)");
        EXPECT_EQ(dc.Calls()[1], "SetBkMode(1)");
        EXPECT_EQ(dc.Calls().back(), "SetAntialias(1)");
        EXPECT_TRUE(dc.PenStack().empty());
        EXPECT_TRUE(dc.BrushStack().empty());
    }
}

TEST(SwatchTest, TiledTextureShowsAtMostOneMetre)
{
    // A 400-pixel texture, red in its centre half and blue around it.
    PictureHolder picture(SolidPicture(400, 400, false, 0xFF0000));
    picture->FillRect(100, 100, 200, 200, 0x0000FF, 255);
    struct Row {
        const char* name;
        uint32_t flags;
        double tileWidth;
        int unit;
        uint32_t corner;  // the swatch's top-left pixel
    };
    const Row rows[] = {
        {"2 m tiles: the centre half", 1, 2.0, 6, 0x0000FF},
        {"80 cm tiles: the whole texture", 1, 80.0, 1, 0xFF0000},
        {"not tiled by size", 0, 2.0, 6, 0xFF0000},
        {"no tile width", 1, 0.0, 6, 0xFF0000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CFakeDrawingServices services;
        services.unit = row.unit;
        CFakeAppearance appearance;
        appearance.flags = row.flags;
        appearance.tileWidth = row.tileWidth;
        appearance.picture = picture.get();
        Canvas canvas(106, 106);
        {
            std::unique_ptr<CPlDC> dc(CPlDC::Create(canvas.hdc.get(), false, false));
            DrawAppearanceSwatch(*dc, CPlIntRect{0, 0, 106, 106}, appearance, 0, kPlNoHatchColor);
        }
        QImage& done = canvas.Done();
        EXPECT_EQ(Hex(Rgb(done.pixel(3, 3))), Hex(row.corner));
        EXPECT_EQ(Hex(Rgb(done.pixel(53, 53))), Hex(0x0000FF));
        EXPECT_EQ(Hex(Rgb(done.pixel(1, 1))), Hex(0xFFFFFF));  // 3 pixels are left free
        EXPECT_EQ(picture->RefCount(), 1);  // the swatch released what it was given
    }
}

TEST(SwatchTest, MaterialSwatchLoadsItsTextureFile)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    std::string path = folder / "green.png";
    QImage texture(8, 8, QImage::Format_RGB32);
    texture.fill(QColor(0, 255, 0));
    ASSERT_TRUE(texture.save(QString::fromStdString(path), "PNG"));
    size_t entries = CPlPicRepos::Instance().Items().size();
    {
        CFakeImage image(30, 20);
        PaintMaterialSwatchImage(image, 0x0000FF, 0, WidePath(path), 0, kPlNoHatchColor);
        EXPECT_EQ(Hex(Rgb(image.Done().pixel(15, 10))), Hex(0x00FF00));
    }
    EXPECT_EQ(CPlPicRepos::Instance().Items().size(), entries);  // the texture was released
    {
        // Half transparent red over the window white.
        CFakeImage image(30, 20);
        PaintMaterialSwatchImage(image, 0x0000FF, 50, CPlStringW(), 0, kPlNoHatchColor);
        QRgb pixel = image.Done().pixel(15, 10);
        EXPECT_EQ(qRed(pixel), 255);
        EXPECT_NEAR(qGreen(pixel), 127, 2);
    }
}

TEST(SwatchTest, LineStyleSampleRunsAcrossTheMiddle)
{
    for (int style : {0, 1, 2}) {
        SCOPED_TRACE(style);
        CFakeImage image(60, 20);
        image.brush = 0x000000;
        PaintLineStyleImage(image, style);
        EXPECT_EQ(image.repaints, 1);
        QImage& done = image.Done();
        int ink = 0;
        for (int x = 3; x < 56; ++x)
            ink += qGray(done.pixel(x, 10)) < 128 ? 1 : 0;
        if (style == 0) {
            EXPECT_GE(ink, 50);
        } else {
            EXPECT_TRUE(ink > 5 && ink < 50) << ink;
        }
        EXPECT_GT(qGray(done.pixel(1, 10)), 200);
        EXPECT_GT(qGray(done.pixel(58, 10)), 200);
    }
}

TEST(ControlColorTest, SetsTheColourThenRepaintsTheFrame)
{
    CFakeColorControl control;
    SetControlColor(control, 0x00FF00);
    ASSERT_EQ(control.log.size(), 2u);
    EXPECT_EQ(control.log[0], "SetColor(0x00FF00)");
    EXPECT_EQ(control.log[1], "RepaintFrame");
}

// The marker pictures are kept for the whole process once loaded, so this test needs a
// fresh one (as each test gets under CTest).
TEST(AttachmentMarkerTest, MarkersLoadOnceAndAlignAtThePoint)
{
    size_t entries = CPlPicRepos::Instance().Items().size();
    CPlRecordingDC dc;
    ScratchFolder empty;
    ASSERT_TRUE(empty.Ok());
    DrawAttachmentMarker(dc, 10, 10, 0, 2, WidePath(empty.Path() + "/"));
    EXPECT_TRUE(dc.Calls().empty());
    EXPECT_EQ(CPlPicRepos::Instance().Items().size(), entries);  // another kind loads nothing

    DrawAttachmentMarker(dc, 10, 10, 0, kPlMarkerSoundClip, WidePath(empty.Path() + "/"));
    EXPECT_TRUE(dc.Calls().empty());  // missing pictures draw nothing

    ScratchFolder base;
    ASSERT_TRUE(base.Ok());
    std::filesystem::create_directory(base / "textures");
    QImage clip(8, 6, QImage::Format_ARGB32);
    clip.fill(Qt::red);
    ASSERT_TRUE(clip.save(QString::fromStdString(base / "textures/mk_soundclip.png"), "PNG"));
    QImage link(5, 4, QImage::Format_ARGB32);
    link.fill(Qt::blue);
    ASSERT_TRUE(link.save(QString::fromStdString(base / "textures/mk_link.png"), "PNG"));

    // A later call tries again; both pictures come together.
    DrawAttachmentMarker(dc, 100, 50, kPlMarkerAlignRight | kPlMarkerAlignBottom, kPlMarkerSoundClip,
                         WidePath(base.Path() + "/"));
    DrawAttachmentMarker(dc, 100, 50, 0, kPlMarkerLink, WidePath(empty.Path() + "/"));
    EXPECT_EQ(Joined(dc.Calls()), "DrawPicture(92,44,8,6,0,1)\nDrawPicture(100,50,5,4,0,1)\n");
}

}  // namespace

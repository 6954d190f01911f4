#include "drawing/draw_helpers.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "drawing/footprint.h"
#include "drawing/pic_buf.h"
#include "drawing/pic_repos.h"
#include "foundation/angles.h"
#include "foundation/segments.h"

namespace {

constexpr uint32_t kPaleOutline = 0xE6E6E6;

SPlWindowPoint At(const SPlWindowPoint* q, int a, int b, int c, int d)
{
    SPlWindowPoint point;
    MapQuadPoint(point, q, a, b, c, d);
    return point;
}

uint32_t Grey(int level)
{
    uint32_t g = static_cast<uint32_t>(std::clamp(level, 0, 255));
    return g | (g << 8) | (g << 16);
}

// The grey of gradient row y with step s: darker by one level every s rows, wrapping
// after 256 levels.
uint32_t RowGrey(int y, int s)
{
    int level = (y / s) % 256;
    if (level < 0)
        level += 256;
    return Grey(255 - level);
}

int GradientStep(int height)
{
    return height > 200 ? height / 50 : 4;
}

std::unique_ptr<CPlDC> TemporaryContext(IPlImageControl& image)
{
    return std::unique_ptr<CPlDC>(CPlDC::Create(image.GetCanvasHdc(), true, false));
}

uint32_t WindowColor()
{
    return CurrentDrawingServices().GetSysColor(kPlSysColorWindow);
}

uint32_t ButtonFaceColor()
{
    return CurrentDrawingServices().GetSysColor(kPlSysColorBtnFace);
}

// The window-coloured field in a grey frame that image swatches are drawn on, aliased
// and with a transparent background.
void PaintFramedBackground(CPlDC& dc, const CPlIntRect& area)
{
    dc.SetAntialias(false);
    dc.SetBkMode(kPlBkTransparent);
    dc.PushPen(kPlPenSolid, 0, kPlFrameGrey, 255);
    dc.PushBrush(kPlBrushSolid, WindowColor(), 0, 255);
    dc.Rectangle(area.left, area.top, area.right, area.bottom);
    dc.PopBrush();
    dc.PopPen();
}

// The gradient rows of an image control's canvas; insets of rows near the top and
// bottom round the corners.
void CanvasGradientRows(IPlImageControl& image, int x0, int y0, int width, int height, int imageHeight, bool rounded,
                        int step)
{
    for (int y = y0 + 1; y <= y0 + height - 2; ++y) {
        int inset = 1;
        if (x0 > 0) {
            inset = 0;
        } else if (rounded) {
            if (y >= 1 && y <= 3)
                inset = 3 - y;
            else if (y > imageHeight - 4)
                inset = y - imageHeight + 4;
        }
        image.SetCanvasPenColor(RowGrey(y, step));
        image.CanvasMoveTo(x0 + inset, y);
        image.CanvasLineTo(x0 + width - inset, y);
    }
}

// A material as an appearance: a plain colour or a texture file, never tiled by size and
// with no generated picture, so there is nothing to drop after painting it.
class CPlMaterialAppearance final : public IPlSwatchAppearance {
public:
    CPlMaterialAppearance(uint32_t color, int transparency, const CPlStringW& textureFile)
        : m_color(color), m_transparency(transparency), m_textureFile(textureFile)
    {
    }
    uint32_t GetColor() const override { return m_color; }
    int GetTransparency() const override { return m_transparency; }
    uint32_t GetFlags() const override { return 0; }
    double GetTileWidth() const override { return 0.0; }
    CPlPicBuf* GetPicture(bool& release, bool small, bool keepAlpha) override
    {
        release = false;
        if (m_textureFile.empty())
            return nullptr;
        CPlPicBuf* picture = LoadPicture(m_textureFile.CStr(), small, keepAlpha);
        release = picture != nullptr;
        return picture;
    }

private:
    uint32_t m_color;
    int m_transparency;
    CPlStringW m_textureFile;
};

// The marker pictures, loaded on first use and kept for the whole run.
CPlPicBuf* g_soundClipMarker = nullptr;
CPlPicBuf* g_linkMarker = nullptr;

}  // namespace

void DrawQuadEllipse(CPlDC& dc, const SPlWindowPoint* q)
{
    SPlWindowPoint points[13] = {
        At(q, 0, 1, 1, 2),      At(q, 0, 1, 224, 1000), At(q, 224, 1000, 0, 1), At(q, 1, 2, 0, 1),
        At(q, 776, 1000, 0, 1), At(q, 1, 1, 224, 1000), At(q, 1, 1, 1, 2),      At(q, 1, 1, 776, 1000),
        At(q, 776, 1000, 1, 1), At(q, 1, 2, 1, 1),      At(q, 224, 1000, 1, 1), At(q, 0, 1, 776, 1000),
        At(q, 0, 1, 1, 2),
    };
    dc.BeginPath();
    dc.PolyBezier(points, 13);
    dc.EndPath();
    dc.StrokeAndFillPath();
}

void DrawQuadRoundRect(CPlDC& dc, const SPlWindowPoint* q)
{
    dc.BeginPath();
    SPlWindowPoint start = At(q, 8, 100, 0, 1);
    dc.MoveTo(start.x, start.y);
    SPlWindowPoint p = At(q, 92, 100, 0, 1);
    dc.LineTo(p.x, p.y);
    SPlWindowPoint topRight[3] = {At(q, 98, 100, 0, 1), At(q, 1, 1, 2, 100), At(q, 1, 1, 8, 100)};
    dc.PolyBezierTo(topRight, 3);
    p = At(q, 1, 1, 92, 100);
    dc.LineTo(p.x, p.y);
    SPlWindowPoint bottomRight[3] = {At(q, 1, 1, 98, 100), At(q, 98, 100, 1, 1), At(q, 92, 100, 1, 1)};
    dc.PolyBezierTo(bottomRight, 3);
    p = At(q, 8, 100, 1, 1);
    dc.LineTo(p.x, p.y);
    SPlWindowPoint bottomLeft[3] = {At(q, 2, 100, 1, 1), At(q, 0, 1, 98, 100), At(q, 0, 1, 92, 100)};
    dc.PolyBezierTo(bottomLeft, 3);
    p = At(q, 0, 1, 8, 100);
    dc.LineTo(p.x, p.y);
    SPlWindowPoint topLeft[3] = {At(q, 0, 1, 2, 100), At(q, 2, 100, 0, 1), start};
    dc.PolyBezierTo(topLeft, 3);
    dc.EndPath();
    dc.StrokeAndFillPath();
}

namespace {

bool FlagAt(const std::vector<bool>& flags, int i)
{
    return i >= 0 && i < static_cast<int>(flags.size()) && flags[i];
}

// The two inner control points of curved edge i.
void EdgeControlPoints(const SPlWindowPoint* points, int count, const std::vector<bool>& flags, int i,
                       SPlWindowPoint& c1, SPlWindowPoint& c2)
{
    int j = (i + 1) % count;
    int h = (count + i - 1) % count;
    int k = (i + 2) % count;
    CurveControlPointsInt(c1, c2, points[h], points[i], points[j], points[k], FlagAt(flags, h), FlagAt(flags, j));
}

}  // namespace

void DrawRoundedPolygon(CPlDC& dc, const SPlWindowPoint* points, int count, const std::vector<bool>& flags)
{
    if (points == nullptr || count <= 0)
        return;
    if (static_cast<int>(flags.size()) < count) {
        dc.Polygon(points, count);
        return;
    }
    dc.BeginPath();
    dc.MoveTo(points[0].x, points[0].y);
    for (int i = 0; i < count; ++i) {
        int j = (i + 1) % count;
        if (!flags[i]) {
            dc.LineTo(points[j].x, points[j].y);
            continue;
        }
        SPlWindowPoint segment[3];
        EdgeControlPoints(points, count, flags, i, segment[0], segment[1]);
        segment[2] = points[j];
        dc.PolyBezierTo(segment, 3);
    }
    dc.EndPath();
    dc.StrokeAndFillPath();
}

void DrawRoundedPolygonEdge(CPlDC& dc, const SPlWindowPoint* points, int count, const std::vector<bool>& flags,
                            int edge)
{
    if (points == nullptr || count <= 0 || edge < 0 || edge >= count)
        return;
    int j = (edge + 1) % count;
    dc.MoveTo(points[edge].x, points[edge].y);
    if (static_cast<int>(flags.size()) >= count && flags[edge]) {
        SPlWindowPoint segment[3];
        EdgeControlPoints(points, count, flags, edge, segment[0], segment[1]);
        segment[2] = points[j];
        dc.PolyBezierTo(segment, 3);
    } else {
        dc.LineTo(points[j].x, points[j].y);
    }
}

void DrawWindowQuad(CPlDC& dc, const SPlWindowPoint* q, uint32_t lineColor, bool keepPen, const SPlFloorColors* floor)
{
    uint32_t fill = 0xFFFFFF;
    uint32_t ends = lineColor;
    uint32_t sides = lineColor;
    if (floor != nullptr) {
        fill = floor->floorColor;
        // A contour colour that is set (high byte 0, or 0x10) draws the ends; otherwise
        // the wall colour does.
        ends = ((floor->wallsContour >> 24) & ~0x10u) == 0 ? floor->wallsContour : floor->wallsColor;
        sides = ColorBlend(lineColor, fill, 0.7);
    }
    dc.PushPen(kPlPenSolid, 1, fill, 255);
    dc.PushBrush(kPlBrushSolid, fill, 0, 255);
    dc.Polygon(q, 4);
    dc.PopBrush();
    dc.PopPen();

    dc.PushPen(kPlPenSolid, 1, ends, 255);
    dc.LineBetween(q[1], q[2]);
    dc.LineBetween(q[3], q[0]);
    dc.PopPen();

    if (!keepPen)
        dc.PushPen(kPlPenSolid, 1, sides, 255);
    dc.LineBetween(q[0], q[1]);
    dc.LineBetween(q[2], q[3]);
    if (!keepPen)
        dc.PopPen();
}

void DrawScaledRect(CPlDC& dc, int originX, int originY, double scaleX, double scaleY, const CPlDRect& rect)
{
    double left = std::min(rect.left, rect.right);
    double right = std::max(rect.left, rect.right);
    double top = std::min(rect.top, rect.bottom);
    double bottom = std::max(rect.top, rect.bottom);
    dc.Rectangle(TruncToInt(originX + left * scaleX + 0.5), TruncToInt(originY + top * scaleY + 0.5),
                 TruncToInt(originX + right * scaleX + 0.5), TruncToInt(originY + bottom * scaleY + 0.5));
}

void DrawScaledLine(CPlDC& dc, int originX, int originY, double scaleX, double scaleY, double x1, double y1, double x2,
                    double y2)
{
    dc.Line(TruncToInt(originX + x1 * scaleX + 0.5), TruncToInt(originY + y1 * scaleY + 0.5),
            TruncToInt(originX + x2 * scaleX + 0.5), TruncToInt(originY + y2 * scaleY + 0.5));
}

int ColorGreyLevel(uint32_t colour)
{
    return static_cast<int>(((colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF)) / 3);
}

void ColorToFloats(uint32_t colour, float& red, float& green, float& blue)
{
    red = static_cast<float>(colour & 0xFF) / 255.0f;
    green = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    blue = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
}

uint32_t ColorBlend(uint32_t a, uint32_t b, double t)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        double ca = (a >> shift) & 0xFF;
        double cb = (b >> shift) & 0xFF;
        double value = std::trunc((1.0 - t) * ca + t * cb);
        // A weight outside 0 to 1 (or not a number) must not spill into the next channel.
        if (!(value > 0.0))
            value = 0.0;
        if (value > 255.0)
            value = 255.0;
        out |= static_cast<uint32_t>(value) << shift;
    }
    return out;
}

double CentimetresPerUnit(int unit)
{
    static constexpr double kCentimetres[8] = {0.1, 1.0, 2.54, 10.0, 30.48, 91.44, 100.0, 100000.0};
    return unit >= 0 && unit < 8 ? kCentimetres[unit] : 1.0;
}

void SetControlColor(IPlColorControl& control, uint32_t colour)
{
    control.SetColor(colour);
    control.RepaintFrame();
}

void PaintGradientImage(IPlImageControl& image, const CPlIntRect* rect, bool rounded)
{
    int imageWidth = image.GetWidth();
    int imageHeight = image.GetHeight();
    int x0 = 0;
    int y0 = 0;
    int width = imageWidth;
    int height = imageHeight;
    if (rect != nullptr) {
        x0 = rect->left;
        y0 = rect->top;
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
    }
    image.SetCanvasBrushColor(ButtonFaceColor());
    image.CanvasFillRect(CPlIntRect{x0, y0, x0 + width, y0 + height});
    CanvasGradientRows(image, x0, y0, width, height, imageHeight, rounded, GradientStep(height));
    if (rect == nullptr) {
        std::unique_ptr<CPlDC> dc = TemporaryContext(image);
        dc->PushPen(kPlPenSolid, 1, kPlFrameGrey, 255);
        dc->PushBrush(kPlBrushHollow, 0, 0, 255);
        if (rounded) {
            dc->RoundRect(0, 0, imageWidth - 1, imageHeight - 1, 6);
        } else {
            dc->SetAntialias(false);
            dc->Rectangle(0, 0, imageWidth, imageHeight);
        }
        dc->PopBrush();
        dc->PopPen();
    }
    image.SetCanvasPenColor(0x000000);
}

void DrawGradientPanel(CPlDC& dc, int width, int height, const CPlIntRect* rect, bool rounded, bool framed)
{
    // The rounding of the corners measures against the panel's own height.
    int panelHeight = height;
    int x0 = 0;
    int y0 = 0;
    if (rect != nullptr) {
        x0 = rect->left;
        y0 = rect->top;
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
    }
    bool antialias = dc.SetAntialias(false);
    uint32_t face = ButtonFaceColor();
    dc.PushPen(framed ? kPlPenSolid : kPlPenNull, 0, face, 255);
    dc.PushBrush(kPlBrushSolid, face, 0, 255);
    dc.Rectangle(x0, y0, x0 + width, y0 + height);
    dc.PopBrush();
    dc.PopPen();

    int step = GradientStep(height);
    int g = framed ? 1 : 0;
    for (int y = y0 + g; y <= y0 + height - g - 1; ++y) {
        int inset = g;
        if (x0 > 0) {
            inset = 0;
        } else if (rounded) {
            if (y > panelHeight - 4)
                inset = y - panelHeight + 4;
            else if (y <= 3)
                inset = 3 - y;
        }
        dc.PushPen(kPlPenSolid, 0, RowGrey(y, step), 255);
        dc.Line(x0 + inset, y, x0 + width - inset, y);
        dc.PopPen();
    }
    dc.SetAntialias(antialias);

    if (rect == nullptr && framed) {
        dc.PushPen(kPlPenSolid, 1, kPlFrameGrey, 255);
        dc.PushBrush(kPlBrushHollow, 0, 0, 255);
        if (rounded) {
            dc.RoundRect(0, 0, width - 1, height - 1, 6);
        } else {
            dc.SetAntialias(false);
            dc.Rectangle(0, 0, width, height);
        }
        dc.PopBrush();
        dc.PopPen();
    }
}

void PaintAngleDial(IPlImageControl& image, double angle)
{
    int width = image.GetWidth();
    int height = image.GetHeight();
    image.SetCanvasBrushColor(ButtonFaceColor());
    image.CanvasFillRect(CPlIntRect{0, 0, width, height});
    CanvasGradientRows(image, 0, 0, width, height, height, true, 1);

    std::unique_ptr<CPlDC> dc = TemporaryContext(image);
    dc->PushPen(kPlPenSolid, 1, kPlFrameGrey, 255);
    dc->PushBrush(kPlBrushHollow, 0, 0, 255);
    dc->RoundRect(0, 0, width - 1, height - 1, 6);
    dc->PopBrush();
    dc->PopPen();

    dc->PushPen(kPlPenSolid, 1, 0x000000, 255);
    int cx = width / 2;
    int cy = height / 2;
    dc->Ellipse(cx - 2, cy - 2, cx + 3, cy + 3);
    double radians = angle * 2.0 * kPi / 360.0;
    double r = cy - 2;
    int dx = TruncToInt(r * std::sin(radians));
    int dy = TruncToInt(-r * std::cos(radians));
    dc->Line(cx, cy, cx + dx, cy + dy);
    dc->PopPen();
}

void DrawAppearanceSwatch(CPlDC& dc, const CPlIntRect& rect, IPlSwatchAppearance& appearance, int fillPattern,
                          uint32_t hatchColor)
{
    bool antialias = dc.SetAntialias(false);
    dc.SetBkMode(kPlBkTransparent);

    uint32_t colour = appearance.GetColor();
    uint32_t outline = colour;
    // White on white would vanish: a pale outline keeps the swatch visible.
    if (ColorGreyLevel(colour) > 240 && ColorGreyLevel(WindowColor()) > 240)
        outline = kPaleOutline;
    uint8_t alpha = 255;
    int transparency = appearance.GetTransparency();
    if (transparency > 0) {
        double value = std::trunc(255.0 * (100 - transparency) * 0.01 + 0.5);
        alpha = static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
    }
    CPlIntRect inner{rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3};

    bool release = false;
    CPlPicBuf* picture = appearance.GetPicture(release, false, true);
    if (picture != nullptr) {
        int maxWidth = -1;
        double tileWidth = appearance.GetTileWidth();
        if ((appearance.GetFlags() & 1) != 0 && tileWidth > 0.0) {
            // At most one metre of the texture is shown.
            double centimetres = tileWidth * CentimetresPerUnit(CurrentDrawingServices().GetProjectUnit());
            if (centimetres > 100.0)
                maxWidth = TruncToInt(picture->Width() * 100.0 / centimetres + 0.5);
        }
        CPlIntRect source;
        picture->CropRectToAspect(source, inner, maxWidth, kPlAlignHCenter | kPlAlignVCenter);
        dc.DrawPicturePart(inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top, picture,
                           source.left, source.top, source.right - source.left, source.bottom - source.top, true);
        if (release)
            picture->Release();
    } else {
        dc.PushPen(kPlPenSolid, 0, outline, alpha);
        dc.PushFillBrush(colour, fillPattern, alpha, hatchColor);
        dc.Rectangle(inner.left, inner.top, inner.right, inner.bottom);
        dc.PopBrush();
        dc.PopPen();
    }
    dc.SetAntialias(antialias);
}

void PaintAppearanceSwatchImage(IPlImageControl& image, IPlSwatchAppearance& appearance, int fillPattern,
                                uint32_t hatchColor)
{
    CPlIntRect area{0, 0, image.GetWidth(), image.GetHeight()};
    {
        std::unique_ptr<CPlDC> dc = TemporaryContext(image);
        PaintFramedBackground(*dc, area);
        DrawAppearanceSwatch(*dc, area, appearance, fillPattern, hatchColor);
    }
    image.Repaint();
}

void PaintMaterialSwatchImage(IPlImageControl& image, uint32_t color, int transparency, const CPlStringW& textureFile,
                              int fillPattern, uint32_t hatchColor)
{
    CPlMaterialAppearance appearance(color, transparency, textureFile);
    PaintAppearanceSwatchImage(image, appearance, fillPattern, hatchColor);
}

void PaintColorSwatchImage(IPlImageControl& image)
{
    PaintMaterialSwatchImage(image, image.GetCanvasBrushColor(), 0, CPlStringW(), 0, kPlNoHatchColor);
}

void PaintLineStyleImage(IPlImageControl& image, int lineStyle)
{
    CPlIntRect area{0, 0, image.GetWidth(), image.GetHeight()};
    {
        std::unique_ptr<CPlDC> dc = TemporaryContext(image);
        PaintFramedBackground(*dc, area);
        dc->SetAntialias(true);
        int style = lineStyle == 1 ? kPlPenDot : lineStyle == 2 ? kPlPenDashDot : kPlPenSolid;
        dc->PushPen(style, 2, image.GetCanvasBrushColor(), 255);
        int y = (area.top + area.bottom) / 2;
        dc->Line(area.left + 3, y, area.right - 4, y);
        dc->PopPen();
    }
    image.Repaint();
}

void DrawAttachmentMarker(CPlDC& dc, int x, int y, int flags, int kind, const CPlStringW& baseFolder)
{
    if (kind != kPlMarkerSoundClip && kind != kPlMarkerLink)
        return;
    CPlPicBuf*& wanted = kind == kPlMarkerSoundClip ? g_soundClipMarker : g_linkMarker;
    if (wanted == nullptr) {
        // Both are loaded together; one still missing is tried again at the next call.
        if (g_soundClipMarker == nullptr) {
            CPlStringW path = baseFolder + CPlStringW(u"textures/mk_soundclip.png");
            g_soundClipMarker = LoadPicture(path.CStr(), false, true);
        }
        if (g_linkMarker == nullptr) {
            CPlStringW path = baseFolder + CPlStringW(u"textures/mk_link.png");
            g_linkMarker = LoadPicture(path.CStr(), false, true);
        }
    }
    CPlPicBuf* picture = wanted;
    if (picture == nullptr)
        return;
    if ((flags & kPlMarkerAlignRight) != 0)
        x -= picture->Width();
    if ((flags & kPlMarkerAlignBottom) != 0)
        y -= picture->Height();
    dc.DrawPicture(x, y, picture->Width(), picture->Height(), 0.0, picture, true);
}

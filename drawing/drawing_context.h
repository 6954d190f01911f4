#pragma once
// The one drawing surface of the plan editor. Everything painted (plan view, object
// symbols, previews, swatches, thumbnails, printed pages) goes through CPlDC, which has
// two back ends: CPlGdiDC (aliased, no transparency) and CPlGdiPlusDC (anti-aliased,
// alpha, gradients, textures). On top of the back end the base class keeps the colour
// mode, the pen, brush and font stacks, and alpha inheritance.
//
// Coordinates are 32-bit device pixels, y downwards; rectangles are left, top, right,
// bottom with right and bottom exclusive on both back ends. Colours are Windows RGB
// values (red in the low byte); alphas run from 0 transparent to 255 opaque.

#include <cstdint>
#include <vector>

#include "drawing/font.h"
#include "foundation/d_point.h"
#include "foundation/d_rect.h"

class CPlPicBuf;
class CPlDeviceContext;

// The surface a drawing context draws on (a window's painter, an image, a printer page);
// owned by the caller. Null is allowed: nothing is drawn then.
using PlHdc = CPlDeviceContext*;

// Colour modes.
constexpr int kPlColorModeColor = 0;
constexpr int kPlColorModeGrey = 1;
constexpr int kPlColorModeFaded = 2;

// A colour whose high byte is this means no colour (no outline or no fill).
constexpr uint32_t kPlNoColorByte = 0xEF;
// The hatch colour that means none.
constexpr uint32_t kPlNoHatchColor = 0xEEFFFFFE;
// Plain colours the forms and pages draw with.
constexpr uint32_t kPlBlack = 0x000000;
constexpr uint32_t kPlFrameGrey = 0xB0B0B0;

// Pen styles (the low four bits), the geometric bit and its end caps and joins.
constexpr int kPlPenSolid = 0;
constexpr int kPlPenDash = 1;
constexpr int kPlPenDot = 2;
constexpr int kPlPenDashDot = 3;
constexpr int kPlPenDashDotDot = 4;
constexpr int kPlPenNull = 5;
constexpr int kPlPenInsideFrame = 6;
constexpr int kPlPenStyleMask = 0x0F;
constexpr int kPlPenEndCapRound = 0x000;
constexpr int kPlPenEndCapSquare = 0x100;
constexpr int kPlPenEndCapFlat = 0x200;
constexpr int kPlPenEndCapMask = 0xF00;
constexpr int kPlPenJoinRound = 0x0000;
constexpr int kPlPenJoinBevel = 0x1000;
constexpr int kPlPenJoinMiter = 0x2000;
constexpr int kPlPenJoinMask = 0xF000;
constexpr int kPlPenGeometric = 0x10000;

// Brush styles and hatches.
constexpr int kPlBrushSolid = 0;
constexpr int kPlBrushHollow = 1;
constexpr int kPlBrushHatched = 2;
constexpr int kPlHatchHorizontal = 0;
constexpr int kPlHatchVertical = 1;
constexpr int kPlHatchForwardDiagonal = 2;
constexpr int kPlHatchBackwardDiagonal = 3;
constexpr int kPlHatchCross = 4;
constexpr int kPlHatchDiagonalCross = 5;

// Background modes.
constexpr int kPlBkTransparent = 1;
constexpr int kPlBkOpaque = 2;

// Text format flags of DrawTextInRect.
constexpr uint32_t kPlDtLeft = 0x0000;
constexpr uint32_t kPlDtCenter = 0x0001;
constexpr uint32_t kPlDtRight = 0x0002;
constexpr uint32_t kPlDtVCenter = 0x0004;
constexpr uint32_t kPlDtBottom = 0x0008;
constexpr uint32_t kPlDtWordBreak = 0x0010;
constexpr uint32_t kPlDtSingleLine = 0x0020;
constexpr uint32_t kPlDtExpandTabs = 0x0040;
constexpr uint32_t kPlDtNoClip = 0x0100;
constexpr uint32_t kPlDtCalcRect = 0x0400;
constexpr uint32_t kPlDtNoPrefix = 0x0800;
constexpr uint32_t kPlDtEndEllipsis = 0x8000;

// Text alignment flags of TextOutAt.
constexpr uint32_t kPlTaUpdateCp = 1;
constexpr uint32_t kPlTaRight = 2;
constexpr uint32_t kPlTaCenter = 6;
constexpr uint32_t kPlTaBottom = 8;
constexpr uint32_t kPlTaBaseline = 24;

// A text's size in pixels.
struct SPlTextSize {
    int32_t cx = 0;
    int32_t cy = 0;
};

class CPlDC {
public:
    // A pen stack record; the colour is already mapped through the colour mode.
    struct CPlPen {
        int32_t style = 0;
        int32_t width = 0;
        uint32_t colour = 0;
        uint8_t alpha = 255;
    };
    // A brush stack record; the colour is already mapped.
    struct CPlBrush {
        int32_t style = 0;
        int32_t hatch = 0;
        uint32_t colour = 0;
        uint8_t alpha = 255;
    };

    // A new context on the device context (deleted by the caller): the GDI+ back end
    // when asked, else the GDI one; grey colour mode when asked. Always a context; on a
    // null device context it draws nothing until it is attached.
    static CPlDC* Create(PlHdc hdc, bool gdiPlus, bool grey);

    CPlDC(const CPlDC&) = delete;
    CPlDC& operator=(const CPlDC&) = delete;

    // Detaches from the device context (as Attach with none) and frees the stacks.
    virtual ~CPlDC();

    // Releases everything made for the previous device context (the stacks are emptied),
    // then draws on the new one; the caller keeps owning the handle.
    virtual void Attach(PlHdc hdc) = 0;
    virtual PlHdc GetHdc() = 0;
    virtual int GetLogPixelsY() = 0;
    // Edge smoothing of shapes; returns the previous setting.
    virtual bool SetAntialias(bool on) = 0;
    virtual bool CanAntialias() = 0;
    // A linear fill from the first to the second colour over the rectangle at the angle
    // (degrees); pushes a brush record of the mean colour.
    virtual void PushGradientBrush(uint32_t first, uint32_t second, int angle, const CPlIntRect& rect);
    // A fill tiling the picture, scaled, turned (degrees) and moved; pushes a grey record.
    virtual void PushTextureBrush(double scale, double angle, int dx, int dy, CPlPicBuf* picture);
    virtual int GetBkMode() = 0;
    virtual int SetBkMode(int mode) = 0;
    virtual uint32_t GetBkColor() = 0;
    virtual uint32_t SetBkColor(uint32_t colour) = 0;
    // Draws on an offscreen image of its own from now on (GetHdc gives it), released on
    // the next Attach or on destruction.
    virtual void CreateOffscreen(int width, int height) = 0;
    // Exactly these values, no colour mapping, no stack: painters push instead.
    virtual void SelectPen(int style, int width, uint32_t colour, uint8_t alpha) = 0;
    virtual void SelectBrush(int style, uint32_t colour, int hatch, uint8_t alpha) = 0;
    virtual void SelectFont(const CPlFont& font) = 0;
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // Filled with the brush, outlined with the pen. The GDI+ back end takes -1, -1, -1, -1
    // as the order to clear the whole surface to transparent.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    // Quarter-circle corners of that radius; 1 or less draws a plain Rectangle.
    virtual void RoundRect(int left, int top, int right, int bottom, int radius) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    // A slice of the inscribed ellipse. GDI takes it from the two radial end points
    // (counterclockwise from the first), GDI+ from the angles (degrees, clockwise from
    // the positive x axis), so callers give both.
    virtual void Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2, float startAngle,
                     float sweepAngle) = 0;
    virtual void Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2, float startAngle,
                     float sweepAngle) = 0;
    // Closed, filled by the alternate rule, and outlined.
    virtual void Polygon(const SPlWindowPoint* points, int count) = 0;
    virtual void Polyline(const SPlWindowPoint* points, int count) = 0;
    // 3n + 1 points: start, then two control points and an end per segment.
    virtual void PolyBezier(const SPlWindowPoint* points, int count) = 0;
    // 3n points starting at the current position, which becomes the last point.
    virtual void PolyBezierTo(const SPlWindowPoint* points, int count) = 0;
    // GDI only; the GDI+ back end does nothing.
    virtual void SetPixel(int x, int y, uint32_t colour) = 0;
    // The text in the rectangle, in the mapped colour with the current font; with the
    // fill flag the background is painted first with the current brush. With
    // kPlDtCalcRect nothing is drawn and the rectangle receives the text's extent.
    virtual int DrawTextInRect(const char16_t* text, CPlIntRect& rect, uint32_t format, uint32_t colour,
                               bool fillBackground) = 0;
    // The text placed at the point by the alignment flags, with the font's angle. GDI
    // draws length units, GDI+ up to the terminating zero.
    virtual void TextOutAt(const char16_t* text, int length, int x, int y, uint32_t align, uint32_t colour) = 0;
    // False when the text cannot be measured (no font).
    virtual bool GetTextExtent(const char16_t* text, int length, SPlTextSize& size) = 0;
    // Until EndPath the shape operations add their outlines to the path.
    virtual void BeginPath() = 0;
    virtual void EndPath() = 0;
    // Fills the path with the brush, outlines it with the pen and discards it.
    virtual void StrokeAndFillPath() = 0;
    // GDI intersects with the clipping already set, GDI+ replaces it; null removes all.
    virtual void SetClipRect(const CPlIntRect* rect) = 0;
    // The whole picture stretched into width × height with its top-left corner at
    // (x, y), turned clockwise by the angle about (x, y); smooth scaling on GDI+ only.
    virtual void DrawPicture(int x, int y, int width, int height, double angle, CPlPicBuf* picture, bool smooth) = 0;
    // A part of the picture into the rectangle; the caller keeps the part inside it.
    virtual void DrawPicturePart(int x, int y, int width, int height, CPlPicBuf* picture, int sx, int sy, int sw,
                                 int sh, bool smooth);

    // The painters' interface: every push is paired with a pop by the same painter.
    uint32_t MapColor(uint32_t colour) const;
    void PushPen(int style, int width, uint32_t colour, uint8_t alpha);
    void PopPen();
    void PushBrush(int style, uint32_t colour, int hatch, uint8_t alpha);
    void PopBrush();
    // Turns an object's fill settings (colour, fill pattern 0 solid, 1 hollow, 2 to 7
    // hatches, hatch colour) into a pushed brush.
    void PushFillBrush(uint32_t colour, int pattern, uint8_t alpha, uint32_t hatchColour);
    void PushFont(const CPlFont& font);
    void PopFont();
    // Empties the three stacks without selecting anything.
    void ClearStacks();
    // Returns the previous setting; switching it off resets both last alphas to 255.
    bool SetAlphaInherit(bool on);
    void LineBetween(const SPlWindowPoint& a, const SPlWindowPoint& b) { Line(a.x, a.y, b.x, b.y); }

    // Read and written directly by painters (save it, set faded, draw, restore it).
    int GetColorMode() const { return m_colorMode; }
    void SetColorMode(int mode) { m_colorMode = mode; }
    bool IsGdiPlus() const { return m_gdiPlus; }
    void SetGdiPlus(bool gdiPlus) { m_gdiPlus = gdiPlus; }
    bool GetAlphaInherit() const { return m_alphaInherit; }

    const std::vector<CPlPen>& PenStack() const { return m_pens; }
    const std::vector<CPlBrush>& BrushStack() const { return m_brushes; }
    const std::vector<CPlFont>& FontStack() const { return m_fonts; }

protected:
    CPlDC() = default;

    // The per-channel mean of two colours.
    static uint32_t MeanColor(uint32_t a, uint32_t b);

    int m_colorMode = kPlColorModeColor;
    bool m_gdiPlus = false;
    bool m_ownsOffscreen = false;
    bool m_alphaInherit = false;
    uint8_t m_lastPenAlpha = 255;
    uint8_t m_lastBrushAlpha = 255;
    std::vector<CPlPen> m_pens;
    std::vector<CPlBrush> m_brushes;
    std::vector<CPlFont> m_fonts;
};

#include "drawing/drawing_context.h"

#include "drawing/pic_buf.h"

CPlDC::~CPlDC() = default;

uint32_t CPlDC::MapColor(uint32_t colour) const
{
    uint32_t r = colour & 0xFF;
    uint32_t g = (colour >> 8) & 0xFF;
    uint32_t b = (colour >> 16) & 0xFF;
    switch (m_colorMode) {
    case kPlColorModeGrey: {
        uint32_t grey = (r + g + b) / 3;
        return grey | (grey << 8) | (grey << 16);
    }
    case kPlColorModeFaded: return (r / 4 + 160) | ((g / 4 + 160) << 8) | ((b / 4 + 160) << 16);
    default: return colour & 0x00FFFFFF;
    }
}

uint32_t CPlDC::MeanColor(uint32_t a, uint32_t b)
{
    uint32_t r = ((a & 0xFF) + (b & 0xFF)) / 2;
    uint32_t g = (((a >> 8) & 0xFF) + ((b >> 8) & 0xFF)) / 2;
    uint32_t bl = (((a >> 16) & 0xFF) + ((b >> 16) & 0xFF)) / 2;
    return r | (g << 8) | (bl << 16);
}

void CPlDC::PushPen(int style, int width, uint32_t colour, uint8_t alpha)
{
    uint32_t mapped = MapColor(colour);
    if (m_alphaInherit) {
        // Full opacity asked inside a transparent object takes the object's alpha.
        if (alpha == 255)
            alpha = m_lastPenAlpha;
        else
            m_lastPenAlpha = alpha;
    }
    SelectPen(style, width, mapped, alpha);
    m_pens.push_back(CPlPen{style, width, mapped, alpha});
}

void CPlDC::PopPen()
{
    if (m_pens.empty())
        return;
    m_pens.pop_back();
    if (!m_pens.empty()) {
        const CPlPen& pen = m_pens.back();
        SelectPen(pen.style, pen.width, pen.colour, pen.alpha);
    }
}

void CPlDC::PushBrush(int style, uint32_t colour, int hatch, uint8_t alpha)
{
    uint32_t mapped = MapColor(colour);
    if (m_alphaInherit) {
        if (alpha == 255)
            alpha = m_lastBrushAlpha;
        else
            m_lastBrushAlpha = alpha;
    }
    SelectBrush(style, mapped, hatch, alpha);
    m_brushes.push_back(CPlBrush{style, hatch, mapped, alpha});
}

void CPlDC::PopBrush()
{
    if (m_brushes.empty())
        return;
    m_brushes.pop_back();
    if (!m_brushes.empty()) {
        const CPlBrush& brush = m_brushes.back();
        SelectBrush(brush.style, brush.colour, brush.hatch, brush.alpha);
    } else {
        SelectBrush(kPlBrushSolid, 0xFFFFFF, 0, 255);
    }
}

void CPlDC::PushFillBrush(uint32_t colour, int pattern, uint8_t alpha, uint32_t hatchColour)
{
    int style = kPlBrushHatched;
    int hatch = kPlHatchDiagonalCross;
    if ((colour >> 24) == kPlNoColorByte || pattern == 1) {
        style = kPlBrushHollow;
        hatch = 0;
    } else if (pattern == 0) {
        style = kPlBrushSolid;
        hatch = 0;
    } else if (pattern >= 2 && pattern <= 6) {
        hatch = pattern - 2;  // horizontal, vertical, forward and backward diagonal, cross
    }
    uint32_t brushColour = colour;
    if (hatchColour != kPlNoHatchColor && pattern != 0) {
        // Hatch lines in the hatch colour over the base colour.
        SetBkColor(colour);
        SetBkMode(kPlBkOpaque);
        brushColour = hatchColour & 0x00FFFFFF;
    }
    PushBrush(style, brushColour, hatch, alpha);
}

void CPlDC::PushFont(const CPlFont& font)
{
    SelectFont(font);
    m_fonts.push_back(font);
}

void CPlDC::PopFont()
{
    if (m_fonts.empty())
        return;
    m_fonts.pop_back();
    if (!m_fonts.empty()) {
        CPlFont below = m_fonts.back();
        SelectFont(below);
    }
}

void CPlDC::ClearStacks()
{
    m_pens.clear();
    m_brushes.clear();
    m_fonts.clear();
}

bool CPlDC::SetAlphaInherit(bool on)
{
    bool previous = m_alphaInherit;
    m_alphaInherit = on;
    if (!on) {
        m_lastPenAlpha = 255;
        m_lastBrushAlpha = 255;
    }
    return previous;
}

void CPlDC::PushGradientBrush(uint32_t first, uint32_t second, int angle, const CPlIntRect& rect)
{
    m_brushes.push_back(CPlBrush{kPlBrushSolid, 0, MeanColor(MapColor(first), MapColor(second)), 255});
}

void CPlDC::PushTextureBrush(double scale, double angle, int dx, int dy, CPlPicBuf* picture)
{
    m_brushes.push_back(CPlBrush{kPlBrushSolid, 0, 0xC0C0C0, 255});
}

void CPlDC::DrawPicturePart(int x, int y, int width, int height, CPlPicBuf* picture, int sx, int sy, int sw, int sh,
                            bool smooth)
{
    if (picture == nullptr)
        return;
    CPlPicBuf* view = CreatePicBuf();
    view->ShareView(*picture, sx, sy, sw, sh);
    DrawPicture(x, y, width, height, 0.0, view, smooth);
    view->DetachPixels();
    view->Release();
}

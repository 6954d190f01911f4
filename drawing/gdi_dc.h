#pragma once
// The GDI back end of the drawing context: aliased drawing without transparency (every
// alpha is ignored), with GDI's pixel rules (right and bottom edges excluded, the last
// pixel of a line not drawn). It selects its pens, brushes and fonts into the device
// context, owns the ones it made, and gives the device context back the objects it had.

#include "drawing/device_context.h"
#include "drawing/drawing_context.h"

class CPlGdiDC final : public CPlDC {
public:
    CPlGdiDC() = default;
    ~CPlGdiDC() override;

    void Attach(PlHdc hdc) override;
    PlHdc GetHdc() override { return m_hdc; }
    int GetLogPixelsY() override;
    bool SetAntialias(bool on) override { return false; }
    bool CanAntialias() override { return false; }
    void PushGradientBrush(uint32_t first, uint32_t second, int angle, const CPlIntRect& rect) override;
    void PushTextureBrush(double scale, double angle, int dx, int dy, CPlPicBuf* picture) override;
    int GetBkMode() override;
    int SetBkMode(int mode) override;
    uint32_t GetBkColor() override;
    uint32_t SetBkColor(uint32_t colour) override;
    void CreateOffscreen(int width, int height) override;
    void SelectPen(int style, int width, uint32_t colour, uint8_t alpha) override;
    void SelectBrush(int style, uint32_t colour, int hatch, uint8_t alpha) override;
    void SelectFont(const CPlFont& font) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void RoundRect(int left, int top, int right, int bottom, int radius) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2, float startAngle,
             float sweepAngle) override;
    void Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2, float startAngle,
             float sweepAngle) override;
    void Polygon(const SPlWindowPoint* points, int count) override;
    void Polyline(const SPlWindowPoint* points, int count) override;
    void PolyBezier(const SPlWindowPoint* points, int count) override;
    void PolyBezierTo(const SPlWindowPoint* points, int count) override;
    void SetPixel(int x, int y, uint32_t colour) override;
    int DrawTextInRect(const char16_t* text, CPlIntRect& rect, uint32_t format, uint32_t colour,
                       bool fillBackground) override;
    void TextOutAt(const char16_t* text, int length, int x, int y, uint32_t align, uint32_t colour) override;
    bool GetTextExtent(const char16_t* text, int length, SPlTextSize& size) override;
    void BeginPath() override;
    void EndPath() override;
    void StrokeAndFillPath() override;
    void SetClipRect(const CPlIntRect* rect) override;
    void DrawPicture(int x, int y, int width, int height, double angle, CPlPicBuf* picture, bool smooth) override;

private:
    // Releases what was made for the attached device context (Attach's first two steps).
    void Release();
    template <class TObject, class TSelect> void Select(TObject* made, TObject*& saved, TSelect select);
    // The painter prepared for a shape with the selected pen and brush; null when there
    // is nothing to draw on.
    QPainter* Prepare(bool withPen, bool withBrush);
    bool PenIsNull() const;
    QFont CurrentQFont() const;
    // Adds a figure to the path being collected; false when no path is collected.
    bool AddToPath(const QPainterPath& figure, bool closed);
    // Adds the figure to the path being collected, or else draws it with the pen (and
    // the brush when closed).
    void CollectOrDraw(const QPainterPath& figure, bool closed);

    PlHdc m_hdc = nullptr;
    CPlGdiPen* m_savedPen = nullptr;
    CPlGdiBrush* m_savedBrush = nullptr;
    CPlGdiFont* m_savedFont = nullptr;
    CPlBitmap* m_savedBitmap = nullptr;
};

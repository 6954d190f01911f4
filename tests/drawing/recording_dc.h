#pragma once
// A drawing context that draws nothing and logs every call of the back-end interface,
// for tests of painters: each call becomes one line such as "Ellipse(10,10,450,450)" or
// "SelectBrush(0,0xFFFFFF,0,255)" (colours in hexadecimal, as passed).

#include <string>
#include <vector>

#include "drawing/drawing_context.h"

namespace mirvale_test {

class CPlRecordingDC final : public CPlDC {
public:
    CPlRecordingDC() = default;
    ~CPlRecordingDC() override;

    // The calls logged so far, oldest first.
    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    // The calls whose name (the text before "(") is the given one.
    std::vector<std::string> CallsNamed(const std::string& name) const;
    // The last call, or "" when none was logged.
    std::string LastCall() const { return m_calls.empty() ? std::string() : m_calls.back(); }

    void Attach(PlHdc hdc) override;
    PlHdc GetHdc() override { return m_hdc; }
    int GetLogPixelsY() override { return 96; }
    bool SetAntialias(bool on) override;
    bool CanAntialias() override { return m_canAntialias; }
    void PushGradientBrush(uint32_t first, uint32_t second, int angle, const CPlIntRect& rect) override;
    void PushTextureBrush(double scale, double angle, int dx, int dy, CPlPicBuf* picture) override;
    int GetBkMode() override { return m_bkMode; }
    int SetBkMode(int mode) override;
    uint32_t GetBkColor() override { return m_bkColor; }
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
    // Every character measures 8 × 16 pixels.
    bool GetTextExtent(const char16_t* text, int length, SPlTextSize& size) override;
    void BeginPath() override;
    void EndPath() override;
    void StrokeAndFillPath() override;
    void SetClipRect(const CPlIntRect* rect) override;
    void DrawPicture(int x, int y, int width, int height, double angle, CPlPicBuf* picture, bool smooth) override;

    // Whether it answers like the GDI+ back end (CanAntialias true).
    void SetCanAntialias(bool can) { m_canAntialias = can; }

private:
    void Log(const std::string& call) { m_calls.push_back(call); }

    std::vector<std::string> m_calls;
    PlHdc m_hdc = nullptr;
    bool m_canAntialias = true;
    bool m_antialias = true;
    int m_bkMode = kPlBkOpaque;
    uint32_t m_bkColor = 0xFFFFFF;
};

// "0x" and the value in upper-case hexadecimal, at least six digits.
std::string Hex(uint32_t value);
// A UTF-16 text as UTF-8, for logging.
std::string Narrow(const char16_t* text, int length = -1);

}  // namespace mirvale_test

#include "tests/drawing/recording_dc.h"

#include <cstdio>

#include "foundation/code_page.h"

namespace mirvale_test {

namespace {

std::string Points(const SPlWindowPoint* points, int count)
{
    std::string out;
    for (int i = 0; i < count && points != nullptr; ++i) {
        out += i == 0 ? "" : ";";
        out += std::to_string(points[i].x) + " " + std::to_string(points[i].y);
    }
    return out;
}

std::string Number(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

}  // namespace

std::string Hex(uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%06X", value);
    return buffer;
}

std::string Narrow(const char16_t* text, int length)
{
    if (text == nullptr)
        return "(null)";
    CPlStringW wide = length < 0 ? CPlStringW(text) : CPlStringW(text, length);
    return std::string(WideToUtf8(wide).c_str());
}

CPlRecordingDC::~CPlRecordingDC()
{
    ClearStacks();
}

std::vector<std::string> CPlRecordingDC::CallsNamed(const std::string& name) const
{
    std::vector<std::string> out;
    for (const std::string& call : m_calls) {
        if (call.compare(0, name.size() + 1, name + "(") == 0)
            out.push_back(call);
    }
    return out;
}

void CPlRecordingDC::Attach(PlHdc hdc)
{
    ClearStacks();
    m_hdc = hdc;
    Log("Attach()");
}

bool CPlRecordingDC::SetAntialias(bool on)
{
    bool previous = m_antialias;
    m_antialias = on;
    Log(std::string("SetAntialias(") + (on ? "1" : "0") + ")");
    return previous;
}

void CPlRecordingDC::PushGradientBrush(uint32_t first, uint32_t second, int angle, const CPlIntRect& rect)
{
    Log("PushGradientBrush(" + Hex(first) + "," + Hex(second) + "," + std::to_string(angle) + ","
        + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + ","
        + std::to_string(rect.bottom) + ")");
    CPlDC::PushGradientBrush(first, second, angle, rect);
}

void CPlRecordingDC::PushTextureBrush(double scale, double angle, int dx, int dy, CPlPicBuf* picture)
{
    Log("PushTextureBrush(" + Number(scale) + "," + Number(angle) + "," + std::to_string(dx) + "," + std::to_string(dy)
        + ")");
    CPlDC::PushTextureBrush(scale, angle, dx, dy, picture);
}

int CPlRecordingDC::SetBkMode(int mode)
{
    int previous = m_bkMode;
    m_bkMode = mode;
    Log("SetBkMode(" + std::to_string(mode) + ")");
    return previous;
}

uint32_t CPlRecordingDC::SetBkColor(uint32_t colour)
{
    uint32_t previous = m_bkColor;
    m_bkColor = MapColor(colour);
    Log("SetBkColor(" + Hex(colour) + ")");
    return previous;
}

void CPlRecordingDC::CreateOffscreen(int width, int height)
{
    Log("CreateOffscreen(" + std::to_string(width) + "," + std::to_string(height) + ")");
}

void CPlRecordingDC::SelectPen(int style, int width, uint32_t colour, uint8_t alpha)
{
    Log("SelectPen(" + std::to_string(style) + "," + std::to_string(width) + "," + Hex(colour) + ","
        + std::to_string(alpha) + ")");
}

void CPlRecordingDC::SelectBrush(int style, uint32_t colour, int hatch, uint8_t alpha)
{
    Log("SelectBrush(" + std::to_string(style) + "," + Hex(colour) + "," + std::to_string(hatch) + ","
        + std::to_string(alpha) + ")");
}

void CPlRecordingDC::SelectFont(const CPlFont& font)
{
    Log("SelectFont(" + Narrow(font.Face.CStr()) + "," + Number(font.Size) + "," + Number(font.Angle) + ")");
}

void CPlRecordingDC::Line(int x1, int y1, int x2, int y2)
{
    Log("Line(" + std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," + std::to_string(y2)
        + ")");
}

void CPlRecordingDC::MoveTo(int x, int y)
{
    Log("MoveTo(" + std::to_string(x) + "," + std::to_string(y) + ")");
}

void CPlRecordingDC::LineTo(int x, int y)
{
    Log("LineTo(" + std::to_string(x) + "," + std::to_string(y) + ")");
}

void CPlRecordingDC::Rectangle(int left, int top, int right, int bottom)
{
    Log("Rectangle(" + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + ","
        + std::to_string(bottom) + ")");
}

void CPlRecordingDC::RoundRect(int left, int top, int right, int bottom, int radius)
{
    Log("RoundRect(" + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + ","
        + std::to_string(bottom) + "," + std::to_string(radius) + ")");
}

void CPlRecordingDC::Ellipse(int left, int top, int right, int bottom)
{
    Log("Ellipse(" + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + ","
        + std::to_string(bottom) + ")");
}

void CPlRecordingDC::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2, float startAngle,
                         float sweepAngle)
{
    Log("Pie(" + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + ","
        + std::to_string(bottom) + "," + std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + ","
        + std::to_string(y2) + "," + Number(startAngle) + "," + Number(sweepAngle) + ")");
}

void CPlRecordingDC::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2, float startAngle,
                         float sweepAngle)
{
    Log("Arc(" + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + ","
        + std::to_string(bottom) + "," + std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + ","
        + std::to_string(y2) + "," + Number(startAngle) + "," + Number(sweepAngle) + ")");
}

void CPlRecordingDC::Polygon(const SPlWindowPoint* points, int count)
{
    Log("Polygon(" + Points(points, count) + ")");
}

void CPlRecordingDC::Polyline(const SPlWindowPoint* points, int count)
{
    Log("Polyline(" + Points(points, count) + ")");
}

void CPlRecordingDC::PolyBezier(const SPlWindowPoint* points, int count)
{
    Log("PolyBezier(" + Points(points, count) + ")");
}

void CPlRecordingDC::PolyBezierTo(const SPlWindowPoint* points, int count)
{
    Log("PolyBezierTo(" + Points(points, count) + ")");
}

void CPlRecordingDC::SetPixel(int x, int y, uint32_t colour)
{
    Log("SetPixel(" + std::to_string(x) + "," + std::to_string(y) + "," + Hex(colour) + ")");
}

int CPlRecordingDC::DrawTextInRect(const char16_t* text, CPlIntRect& rect, uint32_t format, uint32_t colour,
                                   bool fillBackground)
{
    Log("DrawTextInRect(" + Narrow(text) + "," + std::to_string(rect.left) + "," + std::to_string(rect.top) + ","
        + std::to_string(rect.right) + "," + std::to_string(rect.bottom) + "," + Hex(format) + "," + Hex(colour) + ","
        + (fillBackground ? "1" : "0") + ")");
    if (format & kPlDtCalcRect) {
        SPlTextSize size;
        GetTextExtent(text, -1, size);
        m_calls.pop_back();
        rect.right = rect.left + size.cx;
        rect.bottom = rect.top + size.cy;
    }
    return 16;
}

void CPlRecordingDC::TextOutAt(const char16_t* text, int length, int x, int y, uint32_t align, uint32_t colour)
{
    Log("TextOutAt(" + Narrow(text, length < 0 ? -1 : length) + "," + std::to_string(x) + "," + std::to_string(y) + ","
        + std::to_string(align) + "," + Hex(colour) + ")");
}

bool CPlRecordingDC::GetTextExtent(const char16_t* text, int length, SPlTextSize& size)
{
    int available = 0;
    while (text != nullptr && text[available] != 0)
        ++available;
    int count = length < 0 || length > available ? available : length;
    size.cx = 8 * count;
    size.cy = 16;
    Log("GetTextExtent(" + Narrow(text, count) + ")");
    return text != nullptr;
}

void CPlRecordingDC::BeginPath()
{
    Log("BeginPath()");
}

void CPlRecordingDC::EndPath()
{
    Log("EndPath()");
}

void CPlRecordingDC::StrokeAndFillPath()
{
    Log("StrokeAndFillPath()");
}

void CPlRecordingDC::SetClipRect(const CPlIntRect* rect)
{
    if (rect == nullptr) {
        Log("SetClipRect()");
        return;
    }
    Log("SetClipRect(" + std::to_string(rect->left) + "," + std::to_string(rect->top) + ","
        + std::to_string(rect->right) + "," + std::to_string(rect->bottom) + ")");
}

void CPlRecordingDC::DrawPicture(int x, int y, int width, int height, double angle, CPlPicBuf* picture, bool smooth)
{
    Log("DrawPicture(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + ","
        + std::to_string(height) + "," + Number(angle) + "," + (smooth ? "1" : "0") + ")");
}

}  // namespace mirvale_test

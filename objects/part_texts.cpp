// The texts of placed objects: captions in their rectangle, angle values, label texts
// with their placeholders and fonts, and the measured length on a measurement line.
#include <cmath>

#include "drawing/drawing_context.h"
#include "drawing/footprint.h"
#include "foundation/angles.h"
#include "foundation/app_helper.h"
#include "foundation/feet_inches.h"
#include "foundation/options.h"
#include "objects/part.h"
#include "objects/part_core.h"
#include "objects/part_drawing.h"

namespace {

constexpr uint32_t kCaptionFormat = kPlDtCenter | kPlDtVCenter | kPlDtWordBreak | kPlDtEndEllipsis;
constexpr uint32_t kEllipsisFormat = kPlDtCenter | kPlDtVCenter | kPlDtSingleLine | kPlDtNoClip;

// Replaces the first occurrence only: later ones stay as they are.
void ReplaceFirst(CPlStringW& text, const char16_t* placeholder, const CPlStringW& value)
{
    const int at = text.Find(placeholder);
    if (at < 0)
        return;
    text.replace(static_cast<size_t>(at), std::char_traits<char16_t>::length(placeholder), value);
}

// The start of a long caption that decides all the rectangle shows: it already wraps
// beyond the rectangle's height (a caption drawn without clipping: beyond any screen)
// and runs on one line beyond its width, so that the rest can neither be seen nor change
// how the start is cut. A caption of 100 MB is measured by its first thousands of
// characters, not shaped whole at every paint. Short captions are taken whole.
CPlStringW ShownCaption(CPlDC& dc, const CPlStringW& text, const CPlIntRect& rect, uint32_t format)
{
    constexpr int kWhole = 4096;
    constexpr int kBeyondAnyScreen = 1 << 15;
    const int height = (format & kPlDtNoClip) != 0 ? kBeyondAnyScreen : rect.bottom - rect.top;
    for (int n = kWhole; n < text.Length(); n *= 4) {
        const CPlStringW start = text.Left(n);
        CPlIntRect wrapped = rect;
        dc.DrawTextInRect(start.CStr(), wrapped, format | kPlDtCalcRect, 0, false);
        SPlTextSize line;
        if (!dc.GetTextExtent(start.CStr(), n, line))
            return text;
        if (wrapped.bottom - wrapped.top > height && line.cx > rect.right - rect.left)
            return start;
    }
    return text;
}

CPlFont DefaultCaptionFont(bool print)
{
    const CPlFont* font = CurrentPartCore().CaptionFont(print);
    return font != nullptr ? *font : CPlFont();
}

}  // namespace

void CPlPart::DrawCaption(CPlDC& dc, const CPlIntRect& rect)
{
    dc.SetBkMode(kPlBkTransparent);
    if (Type == EPlPartType::Angle) {
        CPlStringW text = Caption;
        const int degrees = static_cast<int>(std::lround(Angle));
        ReplaceFirst(text, u"~", CPlStringW(degrees) + CPlStringW(u"\u00B0"));
        CPlDPoint v;
        CPlDPoint e1;
        CPlDPoint e2;
        GetAngleGeometry(v, e1, e2);
        CPlDPoint pv;
        CPlDPoint p1;
        CPlDPoint p2;
        MapQuadPointD(pv, ScreenCorners, v.x, v.y);
        MapQuadPointD(p1, ScreenCorners, e1.x, e1.y);
        MapQuadPointD(p2, ScreenCorners, e2.x, e2.y);
        const double x = (pv.x + 2 * p1.x + 2 * p2.x) / 5;
        const double y = (pv.y + 2 * p1.y + 2 * p2.y) / 5;
        dc.TextOutAt(text.CStr(), text.Length(), TruncToInt(x + 0.5), TruncToInt(y + 0.5), kPlTaBaseline, TextColor);
        return;
    }
    uint32_t format = kCaptionFormat;
    if (Type == EPlPartType::Line)
        format |= kPlDtNoClip;
    const CPlStringW text = ShownCaption(dc, Caption, rect, format);
    CPlIntRect measured = rect;
    dc.DrawTextInRect(text.CStr(), measured, format | kPlDtCalcRect, TextColor, false);
    const int height = rect.bottom - rect.top;
    int spare = height - (measured.bottom - measured.top);
    CPlIntRect target = rect;
    if (spare >= 0 || (format & kPlDtNoClip) != 0) {
        // GDI centres only single lines vertically.
        if (!dc.IsGdiPlus() && spare > 0)
            target.top += spare / 2;
        dc.DrawTextInRect(text.CStr(), target, format, TextColor, false);
        return;
    }
    measured = rect;
    dc.DrawTextInRect(text.CStr(), measured, format | kPlDtSingleLine | kPlDtCalcRect, TextColor, false);
    spare = height - (measured.bottom - measured.top);
    if (spare >= 0) {
        target.top += spare / 2;
        dc.DrawTextInRect(text.CStr(), target, format | kPlDtSingleLine, TextColor, false);
    } else {
        dc.DrawTextInRect(u"...", target, kEllipsisFormat, TextColor, false);
    }
}

void CPlPart::DrawLabelText(CPlDC& dc, double originX, double originY, double zoom, double unitScale)
{
    IPlAppHelperCallback& helper = *CurrentAppHelper();
    CPlStringW text = Caption;
    if (text.Find(u"%DATE%") >= 0)
        ReplaceFirst(text, u"%DATE%", helper.FormatCurrentDateTime(u"ddddd"));
    if (text.Find(u"%TIME%") >= 0)
        ReplaceFirst(text, u"%TIME%", helper.FormatCurrentDateTime(u"t"));
    if (text.Find(u"%USER%") >= 0)
        ReplaceFirst(text, u"%USER%", helper.GetUserName());
    if (text.IsEmpty())
        return;
    CPlIntRect box;
    box.left = TruncToInt(originX + zoom * PosX + 0.5);
    box.top = TruncToInt(originY + zoom * PosY + 0.5);
    box.right = box.left + TruncToInt(zoom * Width + 0.5);
    box.bottom = box.top + TruncToInt(zoom * Height + 0.5);

    CPlFont font = Font != nullptr ? *Font : DefaultCaptionFont(false);
    font.Size = std::max(4.0, font.Size * zoom / (unitScale != 0 ? unitScale : 1.0));
    font.Angle = Rotation;
    if (CurrentPartCore().IsPrinting() && dc.GetLogPixelsY() > 0)
        font.Size *= 96.0 / dc.GetLogPixelsY();
    dc.PushFont(font);

    uint32_t format = kPlDtNoClip | kPlDtVCenter;
    if (LineColor == 1)
        format |= kPlDtCenter;
    else if (LineColor == 2)
        format |= kPlDtRight;
    const uint32_t colour = TextColor & 0x00FFFFFF;
    CPlIntRect measured = box;
    dc.DrawTextInRect(text.CStr(), measured, format | kPlDtCalcRect, colour, true);
    if (Rotation == 0.0) {
        CPlIntRect target = dc.IsGdiPlus() ? box : measured;
        dc.DrawTextInRect(text.CStr(), target, format, colour, true);
        dc.PopFont();
        return;
    }
    std::vector<CPlStringW> lines;
    int start = 0;
    while (static_cast<int>(lines.size()) < 99) {
        const int cr = text.FindChar(u'\r', start);
        if (cr < 0)
            break;
        lines.push_back(text.Mid(start, cr - start));
        start = cr + 2;
    }
    lines.push_back(start < text.Length() ? text.Mid(start) : CPlStringW());
    const double w = measured.right - measured.left;
    const double h = measured.bottom - measured.top;
    const double lineHeight = h / static_cast<double>(lines.size());
    const SPlWindowPoint* corners = GetScreenCorners(originX, originY, zoom);
    dc.Polygon(corners, 4);
    for (size_t j = 0; j < lines.size(); ++j) {
        SPlTextSize size;
        dc.GetTextExtent(lines[j].CStr(), lines[j].Length(), size);
        double offset = 0;
        if (LineColor == 1)
            offset = (w - size.cx) / 2;
        else if (LineColor == 2)
            offset = w - size.cx;
        SPlWindowPoint at;
        MapQuadPointF(at, corners, w > 0 ? offset / w : 0.0,
                      h > 0 ? std::trunc(lineHeight * static_cast<double>(j)) / h : 0.0);
        dc.TextOutAt(lines[j].CStr(), lines[j].Length(), at.x, at.y, 0, colour);
    }
    dc.PopFont();
}

void CPlPart::DrawMeasurementText(CPlDC& dc, double originX, double originY, double zoom, double unitScale)
{
    CPlStringW text = Caption;
    const int at = text.FindChar(u'~');
    if (at >= 0) {
        const bool twin = at + 1 < text.Length() && text.CharAt(at + 1) == u'~';
        const double length = std::floor(Height * unitScale * 100.0 + 0.5) * 0.01;
        CPlStringW value;
        if (CurrentDrawingServices().GetProjectUnit() == 6 && std::fabs(length - std::floor(length)) > 0.0001)
            value.SetDouble(length, 2);
        else
            value = FormatLength(length, twin ? 3 : 1, true);
        text.replace(static_cast<size_t>(at), twin ? 2 : 1, value);
    }
    if (text.IsEmpty())
        return;
    SPlTextSize size;
    dc.GetTextExtent(text.CStr(), text.Length(), size);
    double a = NormalizeAngle360(Rotation + 90.0);
    const int32_t d = TruncToInt(zoom * Height);
    const int32_t o = TruncToInt((zoom * Height - size.cx) * 0.5);
    const SPlWindowPoint* corners = GetScreenCorners(originX, originY, zoom);
    SPlWindowPoint anchor;
    const int32_t den = d != 0 ? d : 1;
    if (a > 90.0 - 1e-7 && a < 270.0 + 1e-7) {
        MapQuadPoint(anchor, corners, 1, 2, d - o, den);
        a += 180.0;
    } else {
        MapQuadPoint(anchor, corners, 1, 2, o, den);
    }
    const bool turned = CPlOptions::GetInstance()->RotatedMeasLineCaption;
    if (turned) {
        CPlFont font = DefaultCaptionFont(CurrentPartCore().IsPrinting());
        font.Angle = a;
        dc.PushFont(font);
    }
    dc.TextOutAt(text.CStr(), text.Length(), anchor.x, anchor.y, kPlTaBottom, TextColor);
    if (turned)
        dc.PopFont();
}

#include "project/group_colors.h"

#include <algorithm>

#include "objects/part.h"

namespace {

template <class T> void AddDistinct(std::vector<T>& list, T value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

void SettleShortList(size_t size, int32_t& choice)
{
    if (size < 2)
        choice = 0;
}

void PreferZero(const std::vector<int32_t>& list, int32_t& choice)
{
    if (list.size() < 2)
        return;
    const auto zero = std::find(list.begin(), list.end(), 0);
    if (zero != list.end())
        choice = static_cast<int32_t>(zero - list.begin());
}

template <class T> bool InList(const std::vector<T>& list, int32_t choice)
{
    return choice >= 0 && static_cast<size_t>(choice) < list.size();
}

}  // namespace

void CPlGroupColorMerger::Collect(uint32_t lineColor, const CPlAppearance* fill, uint32_t captionColor,
                                  int32_t lineStyle)
{
    if (lineColor != kPlNoColorValue)
        AddDistinct(LineColors, static_cast<int32_t>(lineColor & 0xFFFFFF));
    if (fill != nullptr
        && std::none_of(Fills.begin(), Fills.end(), [fill](const CPlAppearance& a) { return a.IsEqual(*fill); }))
        Fills.push_back(*fill);
    if (captionColor != kPlNoColorValue)
        AddDistinct(CaptionColors, static_cast<int32_t>(captionColor & 0xFFFFFF));
    if (static_cast<uint32_t>(lineStyle) != kPlNoColorValue)
        AddDistinct(LineStyles, lineStyle);
}

bool CPlGroupColorMerger::ChooseDefaults()
{
    SettleShortList(LineColors.size(), LineColorChoice);
    SettleShortList(Fills.size(), FillChoice);
    SettleShortList(CaptionColors.size(), CaptionColorChoice);
    SettleShortList(LineStyles.size(), LineStyleChoice);
    PreferZeroEntries();
    return HasOpenChoice();
}

void CPlGroupColorMerger::PreferZeroEntries()
{
    PreferZero(LineColors, LineColorChoice);
    PreferZero(CaptionColors, CaptionColorChoice);
    PreferZero(LineStyles, LineStyleChoice);
}

bool CPlGroupColorMerger::HasOpenChoice() const
{
    return LineColorChoice < 0 || FillChoice < 0 || CaptionColorChoice < 0 || LineStyleChoice < 0;
}

void CPlGroupColorMerger::Apply(CPlPart& object) const
{
    if (InList(LineColors, LineColorChoice))
        object.LineColor = static_cast<uint32_t>(LineColors[LineColorChoice]);
    if (InList(CaptionColors, CaptionColorChoice))
        object.TextColor = static_cast<uint32_t>(CaptionColors[CaptionColorChoice]);
    if (InList(LineStyles, LineStyleChoice))
        object.LineStyle = LineStyles[LineStyleChoice];
    if (InList(Fills, FillChoice))
        object.AppearFill = Fills[FillChoice];
    object.BaseLineColor = object.LineColor;
    object.BaseAppearFill = object.AppearFill;
    object.BaseTextColor = object.TextColor;
    object.BaseLineStyle = object.LineStyle;
    object.BaseFillStyle = object.FillStyle;
    object.BaseEmissiveColor = object.EmissiveColor;
}

void RgbToHsl(uint32_t color, int32_t& hue, int32_t& saturation, int32_t& lightness)
{
    const double r = (color & 0xFF) / 255.0;
    const double g = ((color >> 8) & 0xFF) / 255.0;
    const double b = ((color >> 16) & 0xFF) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double l = (max + min) / 2.0;
    double s = 0.0;
    double h = 0.0;
    if (max != min) {
        const double d = max - min;
        s = l < 0.5 ? d / (max + min) : d / (2.0 - max - min);
        // A later channel wins a tie for the maximum.
        if (b == max)
            h = 4.0 + (r - g) / d;
        else if (g == max)
            h = 2.0 + (b - r) / d;
        else
            h = (g - b) / d;
    }
    h *= 60.0;
    if (h < 0.0)
        h += 360.0;
    hue = static_cast<int32_t>(h);
    saturation = static_cast<int32_t>(s * 100.0);
    lightness = static_cast<int32_t>(l * 100.0);
}

void HueToChannelPercent(int32_t& percent, double m2, double m1, double t)
{
    double value = m1;
    if (6.0 * t < 1.0)
        value = m1 + (m2 - m1) * 6.0 * t;
    else if (2.0 * t < 1.0)
        value = m2;
    else if (3.0 * t < 2.0)
        value = m1 + (m2 - m1) * (0.66666 - t) * 6.0;
    percent = static_cast<int32_t>(value * 100.0);
}

uint32_t HslToRgb(int32_t hue, int32_t saturation, int32_t lightness)
{
    int32_t red = lightness;
    int32_t green = lightness;
    int32_t blue = lightness;
    if (saturation != 0) {
        const double l = lightness / 100.0;
        const double s = saturation / 100.0;
        const double m2 = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
        const double m1 = 2.0 * l - m2;
        const double h = hue / 360.0;
        double tr = h + 0.33333;
        if (tr > 1.0)
            tr -= 1.0;
        double tb = h - 0.33333;
        if (tb < 0.0)
            tb += 1.0;
        HueToChannelPercent(red, m2, m1, tr);
        HueToChannelPercent(green, m2, m1, h);
        HueToChannelPercent(blue, m2, m1, tb);
    }
    auto channel = [](int32_t percent) {
        return static_cast<uint32_t>(std::clamp(static_cast<int32_t>(percent * 0.01 * 255.0), 0, 255));
    };
    return channel(red) + channel(green) * 256u + channel(blue) * 65536u;
}

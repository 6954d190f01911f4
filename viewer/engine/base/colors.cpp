#include "viewer/engine/base/colors.h"

#include <algorithm>
#include <cmath>

float GrayscaleValue(const TVector3Single& color)
{
    long double v = 0.212671L * color[0] + 0.71516L * color[1] + 0.072169L * color[2];
    return static_cast<float>(v);
}

std::uint8_t GrayscaleByte(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<std::uint8_t>((54u * r + 183u * g + 19u * b) >> 8);
}

TVector3Single RgbToHsv(const TVector3Single& rgb)
{
    float r = rgb[0], g = rgb[1], b = rgb[2];
    float v = std::max({r, g, b});
    float delta = v - std::min({r, g, b});
    float h = 0, s = 0;
    if (delta != 0) {
        if (v == r) {
            h = (g - b) / delta;
            if (h < 0)
                h += 6;
        } else if (v == g) {
            h = (b - r) / delta + 2;
        } else {
            h = (r - g) / delta + 4;
        }
        s = delta / v;
    }
    return TVector3Single{{h, s, v}};
}

TVector3Single HsvToRgb(const TVector3Single& hsv)
{
    float h = hsv[0], s = hsv[1], v = hsv[2];
    float f = h - std::trunc(h);
    float p = v * (1 - s);
    float q = v * (1 - f * s);
    float t = v * (1 - (1 - f) * s);
    float sector = std::floor(h);
    // NaN and far-out hues take the last case without an out-of-range cast.
    switch (sector >= 0 && sector <= 6 ? static_cast<int>(sector) : -1) {
    case 0:
    case 6: return TVector3Single{{v, t, p}};
    case 1: return TVector3Single{{q, v, p}};
    case 2: return TVector3Single{{p, v, t}};
    case 3: return TVector3Single{{p, q, v}};
    case 4: return TVector3Single{{t, p, v}};
    default: return TVector3Single{{v, p, q}};
    }
}

TVector3Single LerpRgbInHsv(float t, const TVector3Single& a, const TVector3Single& b)
{
    TVector3Single ha = RgbToHsv(a);
    TVector3Single hb = RgbToHsv(b);
    float h;
    if (ha[1] == 0) {
        h = hb[0];
    } else if (hb[1] == 0) {
        h = ha[0];
    } else {
        float d = hb[0] - ha[0];
        float target = hb[0];
        if (d > 3) {
            target -= 6;
            h = ha[0] + t * (target - ha[0]);
            if (h < 0)
                h += 6;
        } else if (d < -3) {
            target += 6;
            h = ha[0] + t * (target - ha[0]);
            if (h > 6)
                h -= 6;
        } else {
            h = ha[0] + t * (target - ha[0]);
        }
    }
    float s = ha[1] + t * (hb[1] - ha[1]);
    float v = ha[2] + t * (hb[2] - ha[2]);
    return HsvToRgb(TVector3Single{{h, s, v}});
}

// Colour conversions: grayscale, RGB and HSV (hue in sixths of the circle,
// 0 <= H < 6, red at 0; S and V 0..1; stored H, S, V), and interpolation
// of RGB colours through HSV the short way round the hue circle.
#pragma once

#include "viewer/engine/base/vector_types.h"

#include <cstdint>

// 0.212671 R + 0.71516 G + 0.072169 B.
float GrayscaleValue(const TVector3Single& color);
// (54 R + 183 G + 19 B) >> 8.
std::uint8_t GrayscaleByte(std::uint8_t r, std::uint8_t g, std::uint8_t b);

TVector3Single RgbToHsv(const TVector3Single& rgb);
TVector3Single HsvToRgb(const TVector3Single& hsv);
TVector3Single LerpRgbInHsv(float t, const TVector3Single& a, const TVector3Single& b);

#pragma once
// The pictures an appearance generates from its tile pattern and tint options, and the
// texture cache folder that keeps them as PNG files. The generation itself is
// CPlAppearance::GetGeneratedPicture; these are its building blocks.

#include <cstdint>

#include "foundation/string_w.h"

class CPlPicBuf;

// Colour cells are 32 pixels on their shorter side; the longer side follows the tile's
// aspect, up to this many pixels.
constexpr int kPlTileCellBase = 32;
constexpr int kPlTileCellMaxSide = 8192;

// A new picture (one reference) of that size and pixel format, every byte zero.
CPlPicBuf* NewGeneratedPicture(int width, int height, bool alpha);

// The joint thickness of a cell of width × height when joints take that fraction of the
// tile width: round(width × fraction), at least 1; min(width, height) / 10 when that
// exceeds half the width or half the height.
int TileJointThickness(int width, int height, double fraction);

// The alpha of a colour of that transparency in percent: round(2.55 × (100 - t)),
// kept within 0..255.
uint8_t TransparencyAlpha(int transparency);

// The texture tinted with the colours: blended between colour 1 and colour 2 (blend),
// else silhouette (pictures with alpha: every pixel but exactly 1, 1, 1 takes colour 1),
// else relief (colour 1 lightened or darkened by the green channel). A new picture of
// the source's size and format.
CPlPicBuf* TintPicture(const CPlPicBuf& source, uint32_t color, uint32_t color2, bool blend);

// The source sampled to width × height (nearest pixel) into a new picture of the given
// pixel format; alpha is 255 where the source has none.
CPlPicBuf* SampledPicture(const CPlPicBuf& source, int width, int height, bool alpha);

// A free file name "tc.png" (or "tc_<n>.png") in the texture cache folder, created empty;
// empty when there is no cache folder or no name could be had.
CPlStringW NewTextureCacheFile();

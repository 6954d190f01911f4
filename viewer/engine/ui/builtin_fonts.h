// The texture font data built into the program, glyphs for the codes 32 to
// 126 made from installed free fonts by make_texture_font at build time: a
// sans-serif face at 20 pixels in a 256 × 256 atlas (the UI font), and a
// fixed-pitch face at 15 pixels in a 128 × 128 atlas that advances 9.
#pragma once

#include "viewer/engine/ui/fonts.h"

// Made on first use; lives for the whole run.
TTextureFontData& TextureFontSans20();
TTextureFontData& TextureFontMono15();

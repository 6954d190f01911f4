// The texture font data built into the program: a sans-serif face at 20
// pixels, glyphs for the codes 32 to 126 in a 256 × 256 atlas, made from an
// installed free font by make_texture_font at build time.
#pragma once

#include "viewer/engine/ui/fonts.h"

// Made on first use; lives for the whole run.
TTextureFontData& TextureFontSans20();

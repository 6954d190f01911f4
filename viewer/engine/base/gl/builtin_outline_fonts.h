// The outline fonts built into the program for 3D text: sans, typewriter
// (every glyph advances 12 units) and serif, each regular, bold, italic and
// bold italic, with a glyph for every printable code of Windows-1252 (the
// control codes and the five codes the set leaves empty are blank). Made at
// build time from installed free fonts by make_outline_font.
#pragma once

#include "viewer/engine/base/gl/outline_font.h"

const TOutlineFontData& OutlineFontSans();
const TOutlineFontData& OutlineFontSansBold();
const TOutlineFontData& OutlineFontSansItalic();
const TOutlineFontData& OutlineFontSansBoldItalic();
const TOutlineFontData& OutlineFontTypewriter();
const TOutlineFontData& OutlineFontTypewriterBold();
const TOutlineFontData& OutlineFontTypewriterItalic();
const TOutlineFontData& OutlineFontTypewriterBoldItalic();
const TOutlineFontData& OutlineFontSerif();
const TOutlineFontData& OutlineFontSerifBold();
const TOutlineFontData& OutlineFontSerifItalic();
const TOutlineFontData& OutlineFontSerifBoldItalic();

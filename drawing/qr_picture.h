#pragma once
// The picture of a QR code, for objects that show one: black modules on white with a
// quiet zone, made through the QR library loaded at run time. Without the library there
// is simply no picture.

#include "drawing/pic_buf.h"
#include "foundation/string_w.h"

namespace platform {
class QrEncoder;
}

// Pixels per module and the quiet zone around the code, in modules.
constexpr int kPlQrModulePixels = 3;
constexpr int kPlQrMarginModules = 1;

// A new 24-bit picture (one reference, the caller's) of the QR code of the text encoded
// as UTF-8, or null for an empty text, one too long for a QR code, or without the library.
CPlPicBuf* MakeQrPicture(const CPlStringW& text);
// The same through that encoder in place of the system's library.
CPlPicBuf* MakeQrPicture(const CPlStringW& text, platform::QrEncoder& encoder);

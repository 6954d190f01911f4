// PNG reading and writing through libpng, which the engine links. libpng's
// errors leave it through its own jump mechanism and become EInvalidPNG;
// no C++ exception ever passes through libpng's frames.
#pragma once

#include "viewer/engine/base/images.h"
#include "viewer/engine/base/streams.h"

#include <memory>
#include <string>

// Whether libpng is there (always, as it is linked).
bool LibPngAvailable();
// "%d.%d.%d" of the library's version number.
const std::string& LibPngVersion();
// ELibPngNotAvailable when the library is absent or its major version is not 1.
void CheckLibPng();

// A new image of the first allowed class in the order that suits the
// file's kind; the top row of the file becomes image row Height - 1.
std::unique_ptr<TZidariImage> LoadPNG(TStream& stream, const TImageClasses& allowed);
// 8 bits per channel; grayscale, grayscale-alpha, RGB and RGBA images only.
void SavePNG(const TZidariImage& image, TStream& stream, bool interlaced);

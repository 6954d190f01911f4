// The image formats the engine reads and writes with code of its own:
// Windows BMP, PPM, IPLab (read only) and Radiance RGBE. Readers take the
// caller's allowed classes and return a new image; all of them turn the
// top-down rows of the files into the bottom-up rows of the images.
#pragma once

#include "viewer/engine/base/images.h"
#include "viewer/engine/base/streams.h"

#include <memory>

// Uncompressed 1, 4, 8, 16, 24 and 32 bits per pixel; writes 24-bit RGB.
std::unique_ptr<TZidariImage> LoadBMP(TStream& stream, const TImageClasses& allowed);
void SaveBMP(const TZidariImage& image, TStream& stream);

// "P3" (ASCII) and "P6" (binary); always gives TRGBImage.
std::unique_ptr<TZidariImage> LoadPPM(TStream& stream, const TImageClasses& allowed);
void SavePPM(const TZidariImage& image, TStream& stream, bool binary = true);

// 16-bit gray samples; gives TRGBImage.
std::unique_ptr<TZidariImage> LoadIPLab(TStream& stream, const TImageClasses& allowed);

// TRGBFloatImage, or TRGBImage when floats are not allowed.
std::unique_ptr<TZidariImage> LoadRGBE(TStream& stream, const TImageClasses& allowed);
// TRGBImage or TRGBFloatImage, flat (not run-length encoded) pixels.
void SaveRGBE(const TZidariImage& image, TStream& stream);

// Mantissas and a shared exponent: E = 0 is black, else each channel × 2^(E - 128) / 256.
TVector3Single RGBEToFloat(const TVector4Byte& rgbe);
TVector4Byte FloatToRGBE(const TVector3Single& color);

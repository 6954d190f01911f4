// Image formats the engine reads through others: JPEG through libjpeg
// (also written), GIF through giflib, TarGA, XPM, PSD, PCX and PNM through
// small readers of our own behind the same reader interface, TIFF, SGI,
// JPEG 2000 and EXR through the outside "convert" program, and DDS
// through TDDSImage.
#pragma once

#include "viewer/engine/base/images.h"
#include "viewer/engine/base/streams.h"

#include <memory>
#include <string>

// The pixels a reader produces, row 0 at the top. Opaque formats store
// RGB, the others RGBA; the pixels live in an engine image (rows bottom-up)
// so that the bridge hands them on without another copy.
class TFPMemoryImage {
public:
    // Whether the reader keeps the file's palette (XPM); the pixels are the same either way.
    bool UsePalette = false;

    // Sizes the image; EInvalidImageFormat when it would pass the size limit of one image.
    void SetSize(std::uint32_t width, std::uint32_t height, bool withAlpha);
    std::uint32_t Width() const { return m_image ? m_image->Width() : 0; }
    std::uint32_t Height() const { return m_image ? m_image->Height() : 0; }
    bool WithAlpha() const { return m_withAlpha; }

    // Row y counted from the top; RGBRow only without alpha, RGBARow only with it.
    TVector3Byte* RGBRow(std::uint32_t y);
    TVector4Byte* RGBARow(std::uint32_t y);
    // Either storage; alpha is dropped without alpha.
    void SetPixel(std::uint32_t x, std::uint32_t y, const TVector4Byte& color);
    // Every pixel, opaque black.
    void ClearPixels();

    // The image holding the pixels (null before SetSize).
    std::unique_ptr<TZidariImage>& Image() { return m_image; }

private:
    std::unique_ptr<TZidariImage> m_image;
    bool m_withAlpha = false;
};

class TFPCustomImageReader {
public:
    virtual ~TFPCustomImageReader() = default;
    // Reads the whole picture; any failure is an exception.
    virtual void ImageRead(TStream& stream, TFPMemoryImage& image) = 0;
};

class TFPCustomImageWriter {
public:
    virtual ~TFPCustomImageWriter() = default;
    virtual void ImageWrite(TStream& stream, TFPMemoryImage& image) = 0;
};

class TFPReaderJPEG : public TFPCustomImageReader {
public:
    void ImageRead(TStream& stream, TFPMemoryImage& image) override;
};
class TFPWriterJPEG : public TFPCustomImageWriter {
public:
    // libjpeg's default quality.
    int Quality = 75;
    void ImageWrite(TStream& stream, TFPMemoryImage& image) override;
};
class TFPReaderGif : public TFPCustomImageReader {
public:
    void ImageRead(TStream& stream, TFPMemoryImage& image) override;
};
class TFPReaderTarga : public TFPCustomImageReader {
public:
    void ImageRead(TStream& stream, TFPMemoryImage& image) override;
};
class TFPReaderXPM : public TFPCustomImageReader {
public:
    void ImageRead(TStream& stream, TFPMemoryImage& image) override;
};
class TFPReaderPSD : public TFPCustomImageReader {
public:
    void ImageRead(TStream& stream, TFPMemoryImage& image) override;
};
class TFPReaderPCX : public TFPCustomImageReader {
public:
    void ImageRead(TStream& stream, TFPMemoryImage& image) override;
};
class TFPReaderPNM : public TFPCustomImageReader {
public:
    void ImageRead(TStream& stream, TFPMemoryImage& image) override;
};

// The reading bridge: TRGBAlphaImage when that is allowed and some pixel is
// not opaque, else TRGBImage. Failures of the reader become EImageLoadError.
std::unique_ptr<TZidariImage> LoadWithClassLibrary(TStream& stream, const TImageClasses& allowed,
                                                   TFPCustomImageReader& reader, bool usePalette);
// RGB and RGBA images; failures of the writer become EImageSaveError.
void SaveWithClassLibrary(const TZidariImage& image, TStream& stream, TFPCustomImageWriter& writer);
// Saves the stream to a temporary file, runs "convert" found on PATH to
// make a PNG of it, and reads that; both temporary files are deleted.
std::unique_ptr<TZidariImage> LoadWithConverter(TStream& stream, const TImageClasses& allowed,
                                                const std::string& formatWord);
// The first image of a DDS file, which must be uncompressed.
std::unique_ptr<TZidariImage> LoadDDSFirstImage(TStream& stream, const TImageClasses& allowed);
// A plain one-image DDS file.
void SaveDDSOneImage(const TZidariImage& image, TStream& stream);

// The readers and writers of the format table.
std::unique_ptr<TZidariImage> LoadJPEG(TStream& stream, const TImageClasses& allowed);
void SaveJPEG(const TZidariImage& image, TStream& stream);
std::unique_ptr<TZidariImage> LoadGIF(TStream& stream, const TImageClasses& allowed);
std::unique_ptr<TZidariImage> LoadTGA(TStream& stream, const TImageClasses& allowed);
std::unique_ptr<TZidariImage> LoadXPM(TStream& stream, const TImageClasses& allowed);
std::unique_ptr<TZidariImage> LoadPSD(TStream& stream, const TImageClasses& allowed);
std::unique_ptr<TZidariImage> LoadPCX(TStream& stream, const TImageClasses& allowed);
std::unique_ptr<TZidariImage> LoadPNM(TStream& stream, const TImageClasses& allowed);
std::unique_ptr<TZidariImage> LoadTIFF(TStream& stream, const TImageClasses& allowed);
std::unique_ptr<TZidariImage> LoadSGI(TStream& stream, const TImageClasses& allowed);
std::unique_ptr<TZidariImage> LoadJP2(TStream& stream, const TImageClasses& allowed);
std::unique_ptr<TZidariImage> LoadEXR(TStream& stream, const TImageClasses& allowed);

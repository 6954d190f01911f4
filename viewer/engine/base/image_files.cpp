#include "viewer/engine/base/image_files.h"

#include "viewer/engine/base/download.h"
#include "viewer/engine/base/image_codecs.h"
#include "viewer/engine/base/image_delegated.h"
#include "viewer/engine/base/image_png.h"
#include "viewer/engine/base/mime_types.h"
#include "viewer/engine/base/urls.h"

namespace {

std::unique_ptr<TZidariImage> LoadPNGOfTable(TStream& stream, const TImageClasses& allowed)
{
    return LoadPNG(stream, allowed);
}

void SavePNGOfTable(const TZidariImage& image, TStream& stream)
{
    SavePNG(image, stream, false);
}

void SavePPMOfTable(const TZidariImage& image, TStream& stream)
{
    SavePPM(image, stream, true);
}

using L = TLoadedClasses;
using S = TSavedClasses;

const TImageFormatInfo Formats[ImageFormatsCount] = {
    {"PNG image", 1, {"image/png"}, 1, {"png"}, &LoadPNGOfTable, L::AnyByteImage, &SavePNGOfTable, S::AnyByteImage},
    {"Windows BMP image", 1, {"image/bmp"}, 1, {"bmp"}, &LoadBMP, L::RgbOrRgba, &SaveBMP, S::RgbOnly},
    {"PPM image", 1, {"image/x-portable-pixmap"}, 1, {"ppm"}, &LoadPPM, L::RgbOnly, &SavePPMOfTable, S::RgbOnly},
    {"JPEG image",
     2,
     {"image/jpeg", "image/jpg"},
     3,
     {"jpg", "jpeg", "jpe"},
     &LoadJPEG,
     L::RgbOrRgba,
     &SaveJPEG,
     S::RgbOnly},
    {"GIF image", 1, {"image/gif"}, 1, {"gif"}, &LoadGIF, L::RgbOrRgba, nullptr, S::RgbOnly},
    {"TarGA image",
     2,
     {"image/x-targa", "image/x-tga"},
     2,
     {"tga", "tpic"},
     &LoadTGA,
     L::RgbOrRgba,
     nullptr,
     S::RgbOnly},
    {"XPM image", 1, {"image/x-xpixmap"}, 1, {"xpm"}, &LoadXPM, L::RgbOrRgba, nullptr, S::RgbOnly},
    {"PSD image",
     4,
     {"image/photoshop", "image/x-photoshop", "image/psd", "application/photoshop"},
     1,
     {"psd"},
     &LoadPSD,
     L::RgbOrRgba,
     nullptr,
     S::RgbOnly},
    {"ZSoft PCX image",
     5,
     {"image/pcx", "application/pcx", "application/x-pcx", "image/x-pc-paintbrush", "image/x-pcx"},
     1,
     {"pcx"},
     &LoadPCX,
     L::RgbOrRgba,
     nullptr,
     S::RgbOnly},
    {"PNM image",
     6,
     {"image/x-portable-anymap", "image/x-portable-graymap", "image/x-pgm", "image/x-portable-bitmap", "image/pbm",
      "image/x-pbm"},
     3,
     {"pnm", "pgm", "pbm"},
     &LoadPNM,
     L::RgbOrRgba,
     nullptr,
     S::RgbOnly},
    {"DDS image",
     1,
     {"image/x-dds"},
     1,
     {"dds"},
     &LoadDDSFirstImage,
     L::AnyByteImage,
     &SaveDDSOneImage,
     S::AnyByteImage},
    {"RGBE (RGB+Exponent) image",
     1,
     {"image/vnd.radiance"},
     3,
     {"rgbe", "pic", "hdr"},
     &LoadRGBE,
     L::RgbOrFloat,
     &SaveRGBE,
     S::RgbOrFloat},
    {"IPLab image", 1, {"image/x-ipl"}, 1, {"ipl"}, &LoadIPLab, L::RgbOnly, nullptr, S::RgbOnly},
    {"TIFF image", 1, {"image/tiff"}, 2, {"tiff", "tif"}, &LoadTIFF, L::RgbOrRgba, nullptr, S::RgbOnly},
    {"SGI image",
     3,
     {"image/sgi", "image/x-sgi", "image/x-sgi-rgba"},
     1,
     {"sgi"},
     &LoadSGI,
     L::AnyByteImage,
     nullptr,
     S::RgbOnly},
    {"JPEG 2000 image",
     4,
     {"image/jp2", "image/jpeg2000", "image/jpeg2000-image", "image/x-jpeg2000-image"},
     1,
     {"jp2"},
     &LoadJP2,
     L::AnyByteImage,
     nullptr,
     S::RgbOnly},
    {"EXR image", 1, {"image/x-exr"}, 1, {"exr"}, &LoadEXR, L::AnyByteImage, nullptr, S::RgbOnly},
};

// Whether the first bytes can start a file of the format: the signature of
// those that have one, the header's kind of the others that tell. Formats
// whose start tells nothing pass.
bool StartFits(TImageFormat format, std::string_view head)
{
    const auto byte = [&head](std::size_t i) { return i < head.size() ? static_cast<unsigned char>(head[i]) : 256u; };
    const auto starts = [&head](std::string_view signature) { return head.substr(0, signature.size()) == signature; };
    switch (format) {
    case TImageFormat::ifPNG: return starts("\x89PNG\r\n\x1A\n");
    case TImageFormat::ifBMP: return starts("BM");
    case TImageFormat::ifPPM:
    case TImageFormat::ifPNM: return byte(0) == 'P' && byte(1) >= '1' && byte(1) <= '7';
    case TImageFormat::ifJPEG: return byte(0) == 0xFF && byte(1) == 0xD8;
    case TImageFormat::ifGIF: return starts("GIF8");
    // No signature: a colour map type of 0 or 1 and a known image type.
    case TImageFormat::ifTGA:
        return byte(1) <= 1
            && (byte(2) == 1 || byte(2) == 2 || byte(2) == 3 || byte(2) == 9 || byte(2) == 10 || byte(2) == 11
                || byte(2) == 32 || byte(2) == 33);
    case TImageFormat::ifXPM: return starts("/*") || starts("! XPM2");
    case TImageFormat::ifPSD: return starts("8BPS");
    case TImageFormat::ifPCX: return byte(0) == 0x0A;
    case TImageFormat::ifDDS: return starts("DDS ");
    case TImageFormat::ifRGBE: return starts("#?");
    case TImageFormat::ifTIFF: return starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4));
    case TImageFormat::ifSGI: return byte(0) == 0x01 && byte(1) == 0xDA;
    case TImageFormat::ifJP2:
        return starts(std::string_view("\0\0\0\x0CjP  ", 8)) || (byte(0) == 0xFF && byte(1) == 0x4F);
    case TImageFormat::ifEXR: return starts("\x76\x2F\x31\x01");
    default: return true;
    }
}

bool Allowed(TImageClass c, const TImageClasses& allowed)
{
    return ImageClassAllowed(c, allowed);
}

[[noreturn]] void RaiseCannotLoad(const TImageClasses& allowed)
{
    throw EUnableToLoadImage("LoadImage cannot load this image file format to " + AllowedClassesText(allowed));
}

// A reader may still give a class the caller does not accept (the DDS
// reader gives what the file holds, the class-library readers give RGB when
// no pixel is transparent); such a result is converted where the engine has
// a conversion, and refused otherwise, so the caller never gets a class it
// did not ask for.
void ConvertToAllowed(std::unique_ptr<TZidariImage>& image, const TImageClasses& allowed)
{
    TImageClass c = image->ImageClass();
    if (Allowed(c, allowed))
        return;
    if (c == TRGBImage::Class()) {
        const auto& rgb = static_cast<const TRGBImage&>(*image);
        if (Allowed(TRGBAlphaImage::Class(), allowed))
            ImageAlphaConstTo1st(image, 255);
        else if (Allowed(TGrayscaleImage::Class(), allowed))
            image = rgb.ToGrayscale();
        else if (Allowed(TRGBFloatImage::Class(), allowed))
            image = rgb.ToRGBFloat();
        else
            RaiseCannotLoad(allowed);
        return;
    }
    if (c == TRGBAlphaImage::Class() && Allowed(TRGBImage::Class(), allowed)) {
        image = static_cast<const TRGBAlphaImage&>(*image).ToRGBImage();
        return;
    }
    if (c == TGrayscaleImage::Class() && Allowed(TGrayscaleAlphaImage::Class(), allowed)) {
        ImageAlphaConstTo1st(image, 255);
        return;
    }
    RaiseCannotLoad(allowed);
}

std::unique_ptr<TZidariImage> LoadAsRGB(TStream& stream, const TImageFormatInfo& format)
{
    std::unique_ptr<TZidariImage> image = format.Load(stream, {TRGBImage::Class()});
    ConvertToAllowed(image, {TRGBImage::Class()});
    return image;
}

bool IsOf(const TZidariImage& image, TImageClass c)
{
    return image.ImageClass()->InheritsFrom(c);
}

void AddFilters(TFileFilterList& list, bool writable)
{
    list.AddFilter("All Files", {"*"});
    list.AddFilter("All Images", {});
    list.DefaultFilter = 1;
    TFileFilter* all = list[1];
    for (const TImageFormatInfo& format : Formats) {
        if (writable ? !format.Save : !format.Load)
            continue;
        auto filter = std::make_unique<TFileFilter>();
        std::string patterns;
        for (int i = 0; i < format.ExtsCount; ++i) {
            std::string pattern = std::string("*.") + format.Exts[i];
            filter->Patterns.Add(pattern);
            all->Patterns.Add(pattern);
            if (i > 0)
                patterns += ", ";
            patterns += pattern;
        }
        filter->Name = std::string(format.FormatName) + " (" + patterns + ")";
        list.Add(filter.release());
    }
}

std::unique_ptr<TFileFilterList> MakeFilters(bool writable)
{
    auto list = std::make_unique<TFileFilterList>();
    AddFilters(*list, writable);
    return list;
}

}  // namespace

const TImageFormatInfo& ImageFormatInfo(TImageFormat format)
{
    return Formats[static_cast<int>(format)];
}

bool FindImageFormatByMime(const std::string& mimeType, bool onlyWithReader, bool onlyWithWriter, TImageFormat& format)
{
    for (int i = 0; i < ImageFormatsCount; ++i) {
        const TImageFormatInfo& f = Formats[i];
        if ((onlyWithReader && !f.Load) || (onlyWithWriter && !f.Save))
            continue;
        for (int m = 0; m < f.MimeTypesCount; ++m)
            if (mimeType == f.MimeTypes[m]) {
                format = static_cast<TImageFormat>(i);
                return true;
            }
    }
    return false;
}

std::unique_ptr<TZidariImage> LoadImageOfFormat(TStream& stream, TImageFormat formatId, const TImageClasses& allowed)
{
    const TImageFormatInfo& format = ImageFormatInfo(formatId);
    if (!format.Load)
        throw EImageFormatNotSupported(std::string("Can't load image format \"") + format.FormatName + "\"");
    const TImageClass rgb = TRGBImage::Class(), rgba = TRGBAlphaImage::Class(), rgbFloat = TRGBFloatImage::Class();
    const TImageClass gray = TGrayscaleImage::Class(), grayAlpha = TGrayscaleAlphaImage::Class();
    std::unique_ptr<TZidariImage> image;
    switch (format.LoadedClasses) {
    case L::RgbOnly:
        image = LoadAsRGB(stream, format);
        if (Allowed(rgb, allowed))
            break;
        if (Allowed(rgba, allowed))
            ImageAlphaConstTo1st(image, 255);
        else if (Allowed(gray, allowed))
            image = static_cast<const TRGBImage&>(*image).ToGrayscale();
        else if (Allowed(rgbFloat, allowed))
            image = static_cast<const TRGBImage&>(*image).ToRGBFloat();
        else
            RaiseCannotLoad(allowed);
        break;
    case L::RgbOrRgba:
        if (Allowed(rgb, allowed) || Allowed(rgba, allowed))
            image = format.Load(stream, allowed);
        else if (Allowed(rgbFloat, allowed))
            image = static_cast<const TRGBImage&>(*LoadAsRGB(stream, format)).ToRGBFloat();
        else
            RaiseCannotLoad(allowed);
        break;
    case L::AnyByteImage:
        if (Allowed(rgb, allowed) || Allowed(rgba, allowed) || Allowed(gray, allowed) || Allowed(grayAlpha, allowed))
            image = format.Load(stream, allowed);
        else if (Allowed(rgbFloat, allowed))
            image = static_cast<const TRGBImage&>(*LoadAsRGB(stream, format)).ToRGBFloat();
        else
            RaiseCannotLoad(allowed);
        break;
    case L::RgbOrFloat:
        if (Allowed(rgbFloat, allowed) || Allowed(rgb, allowed)) {
            image = format.Load(stream, allowed);
            break;
        }
        image = LoadAsRGB(stream, format);
        if (Allowed(rgba, allowed))
            ImageAlphaConstTo1st(image, 255);
        else if (Allowed(gray, allowed))
            image = static_cast<const TRGBImage&>(*image).ToGrayscale();
        else if (Allowed(grayAlpha, allowed)) {
            image = static_cast<const TRGBImage&>(*image).ToGrayscale();
            ImageAlphaConstTo1st(image, 255);
        } else
            throw EUnableToLoadImage("LoadImage: RGBE format cannot be loaded to " + AllowedClassesText(allowed));
        break;
    default: throw EInternalError("LoadImage: LoadedClasses?");
    }
    ConvertToAllowed(image, allowed);
    return image;
}

std::unique_ptr<TZidariImage> LoadImage(TStream& stream, const std::string& mimeType, const TImageClasses& allowed)
{
    TImageFormat format;
    if (!FindImageFormatByMime(mimeType, true, false, format))
        throw EImageFormatNotSupported("Unrecognized image MIME type: \"" + mimeType + "\"");
    return LoadImageOfFormat(stream, format, allowed);
}

bool ImageStartFits(std::string_view head, const std::string& mimeType)
{
    TImageFormat format;
    return FindImageFormatByMime(mimeType, true, false, format) && StartFits(format, head);
}

std::unique_ptr<TZidariImage> LoadImage(const std::string& url, const TImageClasses& allowed)
{
    try {
        std::string mimeType;
        std::unique_ptr<TStream> stream;
        try {
            stream = OpenRecognized(url, mimeType, ImageHeadSize, ImageStartFits, MaxImageFileSize);
        } catch (const EReadError& e) {
            throw EImageLoadError(e.Message());
        }
        return LoadImage(*stream, mimeType, allowed);
    } catch (EImageLoadError& e) {
        e.SetMessage(Format("Error loading image from URL \"%s\": %s", {URIDisplay(url), e.Message()}));
        throw;
    } catch (EImageFormatNotSupported& e) {
        e.SetMessage(Format("Error loading image from URL \"%s\": %s", {URIDisplay(url), e.Message()}));
        throw;
    }
}

std::unique_ptr<TZidariImage> LoadImage(const std::string& url, const TImageClasses& allowed, std::uint32_t resizeWidth,
                                        std::uint32_t resizeHeight, TResizeInterpolation interpolation)
{
    std::unique_ptr<TZidariImage> image = LoadImage(url, allowed);
    image->Resize(resizeWidth, resizeHeight, interpolation);
    return image;
}

void SaveImageOfFormat(const TZidariImage& image, TImageFormat formatId, TStream& stream)
{
    const TImageFormatInfo& format = ImageFormatInfo(formatId);
    if (!format.Save)
        throw EImageSaveError(Format("Saving image class %s not implemented", {image.ClassName()}));
    auto cannotSave = [&image]() {
        return EImageSaveError(
            Format("Saving image not possible: Cannot save image class %s to this format", {image.ClassName()}));
    };
    auto saveThroughRGB = [&]() {
        std::unique_ptr<TRGBImage> rgb = static_cast<const TRGBFloatImage&>(image).ToRGBImage();
        SaveImageOfFormat(*rgb, formatId, stream);
    };
    switch (format.SavedClasses) {
    case S::RgbOnly:
        if (IsOf(image, TRGBImage::Class()))
            format.Save(image, stream);
        else if (IsOf(image, TRGBFloatImage::Class()))
            saveThroughRGB();
        else
            throw cannotSave();
        break;
    case S::AnyByteImage:
        if (IsOf(image, TRGBImage::Class()) || IsOf(image, TRGBAlphaImage::Class())
            || IsOf(image, TGrayscaleImage::Class()) || IsOf(image, TGrayscaleAlphaImage::Class()))
            format.Save(image, stream);
        else if (IsOf(image, TRGBFloatImage::Class()))
            saveThroughRGB();
        else
            throw cannotSave();
        break;
    case S::RgbOrFloat:
        if (IsOf(image, TRGBImage::Class()) || IsOf(image, TRGBFloatImage::Class()))
            format.Save(image, stream);
        else
            throw cannotSave();
        break;
    default: throw EInternalError("SaveImage: SavedClasses?");
    }
}

void SaveImage(const TZidariImage& image, const std::string& url)
{
    const std::string mimeType = URIMimeType(url);
    TImageFormat format;
    if (!FindImageFormatByMime(mimeType, false, true, format))
        throw EImageSaveError(Format("Unknown image MIME type \"%s\", cannot save URL \"%s\". Make sure the "
                                     "filename/URL you want to save has one of the recognized extensions",
                                     {mimeType, url}));
    std::unique_ptr<TStream> stream = URLSaveStream(url);
    SaveImageOfFormat(image, format, *stream);
}

const TFileFilterList& LoadImageFileFilters()
{
    static const std::unique_ptr<TFileFilterList> filters = MakeFilters(false);
    return *filters;
}

const TFileFilterList& SaveImageFileFilters()
{
    static const std::unique_ptr<TFileFilterList> filters = MakeFilters(true);
    return *filters;
}

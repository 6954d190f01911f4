#include "viewer/engine/base/image_png.h"

#include "viewer/engine/base/logging.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

namespace {

struct TPngVersion {
    std::string Text;
    int Major = 0;
    TPngVersion()
    {
        png_uint_32 v = png_access_version_number();
        Major = static_cast<int>(v / 10000);
        Text = Format("%d.%d.%d", {Major, int((v % 10000) / 100), int(v % 100)});
    }
};

const TPngVersion& PngVersion()
{
    static const TPngVersion version;
    return version;
}

// Everything one read or write shares with libpng's callbacks. Callbacks
// never throw: they keep the message or the C++ exception here and leave
// libpng by png_longjmp, with no C++ object alive in their own frame.
struct TPngContext {
    TStream* Stream = nullptr;
    std::exception_ptr Pending;  // an exception of the stream or the warning hook
    char Message[512] = {};  // libpng's error message
};

void CopyMessage(TPngContext& context, const char* message)
{
    std::strncpy(context.Message, message ? message : "", sizeof context.Message - 1);
    context.Message[sizeof context.Message - 1] = '\0';
}

void PngError(png_structp png, png_const_charp message)
{
    auto* context = static_cast<TPngContext*>(png_get_error_ptr(png));
    CopyMessage(*context, message);
    png_longjmp(png, 1);
}

void PassWarning(TPngContext& context, const char* message)
{
    try {
        OnWarning(wtMinor, "PNG", message ? message : "");
    } catch (...) {
        context.Pending = std::current_exception();
    }
}

void PngWarning(png_structp png, png_const_charp message)
{
    auto* context = static_cast<TPngContext*>(png_get_error_ptr(png));
    PassWarning(*context, message);
    if (context->Pending)
        png_longjmp(png, 1);
}

bool ReadFromStream(TPngContext& context, png_bytep data, png_size_t length)
{
    try {
        context.Stream->ReadBuffer(data, static_cast<std::int64_t>(length));
        return true;
    } catch (...) {
        context.Pending = std::current_exception();
        return false;
    }
}

void PngRead(png_structp png, png_bytep data, png_size_t length)
{
    auto* context = static_cast<TPngContext*>(png_get_io_ptr(png));
    if (!ReadFromStream(*context, data, length))
        png_longjmp(png, 1);
}

bool WriteToStream(TPngContext& context, png_bytep data, png_size_t length)
{
    try {
        context.Stream->WriteBuffer(data, static_cast<std::int64_t>(length));
        return true;
    } catch (...) {
        context.Pending = std::current_exception();
        return false;
    }
}

void PngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* context = static_cast<TPngContext*>(png_get_io_ptr(png));
    if (!WriteToStream(*context, data, length))
        png_longjmp(png, 1);
}

void PngFlush(png_structp) { }

// The header of a file as libpng reports it.
struct TPngHeader {
    png_uint_32 Width = 0;
    png_uint_32 Height = 0;
    int BitDepth = 0;
    int ColorType = 0;
    int Interlace = 0;
    bool HasTRNS = false;
    bool HasBackground = false;
};

// The parts of a read that run under libpng's jump buffer hold only plain
// data, so a jump back skips no destructor.
bool PngReadHeader(png_structp png, png_infop info, TPngHeader* header)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    header->Width = png_get_image_width(png, info);
    header->Height = png_get_image_height(png, info);
    header->BitDepth = png_get_bit_depth(png, info);
    header->ColorType = png_get_color_type(png, info);
    header->Interlace = png_get_interlace_type(png, info);
    header->HasTRNS = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_color_16p background = nullptr;
    header->HasBackground = png_get_bKGD(png, info, &background) != 0 && background;
    return true;
}

enum TPngTarget { ptGray, ptGrayAlpha, ptRGB, ptRGBA };

// libpng's transforms that bring the file's pixels to the target's layout;
// false when libpng failed.
bool PngSetTransforms(png_structp png, png_infop info, TPngTarget target, png_size_t* rowBytes, int* channels)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    int depth = png_get_bit_depth(png, info);
    int type = png_get_color_type(png, info);
    const bool hasTRNS = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool wantsAlpha = target == ptGrayAlpha || target == ptRGBA;
    bool trnsHandled = false;

    if (type & PNG_COLOR_MASK_PALETTE) {
        png_set_palette_to_rgb(png);
        type = hasTRNS ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
        depth = 8;
        trnsHandled = wantsAlpha;
    }
    if (target == ptGray || target == ptGrayAlpha) {
        if (type & PNG_COLOR_MASK_COLOR) {
            png_set_rgb_to_gray_fixed(png, 1, -1, -1);
            type &= ~PNG_COLOR_MASK_COLOR;
        }
        if (depth < 8) {
            png_set_expand_gray_1_2_4_to_8(png);
            depth = 8;
        }
        if (depth == 16) {
            png_set_strip_16(png);
            depth = 8;
        }
    } else {
        if (!(type & PNG_COLOR_MASK_COLOR)) {
            if (depth < 8) {
                png_set_expand_gray_1_2_4_to_8(png);
                depth = 8;
            }
            png_set_gray_to_rgb(png);
            type |= PNG_COLOR_MASK_COLOR;
        }
        if (depth == 16) {
            png_set_strip_16(png);
            depth = 8;
        }
    }
    if (!wantsAlpha) {
        if (type & PNG_COLOR_MASK_ALPHA) {
            png_color_16p background = nullptr;
            if (png_get_bKGD(png, info, &background) && background)
                png_set_background(png, background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
            else
                png_set_strip_alpha(png);
            type &= ~PNG_COLOR_MASK_ALPHA;
        }
    } else {
        if (hasTRNS && !trnsHandled && !(type & PNG_COLOR_MASK_ALPHA)) {
            png_set_tRNS_to_alpha(png);
            type |= PNG_COLOR_MASK_ALPHA;
        }
        if (!(type & PNG_COLOR_MASK_ALPHA) && depth == 8) {
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
            type |= PNG_COLOR_MASK_ALPHA;
        }
    }
    // Interlaced files need every pass combined when the whole image is read at once.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *rowBytes = png_get_rowbytes(png, info);
    *channels = png_get_channels(png, info);
    return true;
}

bool PngReadRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

// The read structures, destroyed in every case.
class TPngReadStructs {
public:
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    ~TPngReadStructs()
    {
        if (Png)
            png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr);
    }
};

class TPngWriteStructs {
public:
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    ~TPngWriteStructs()
    {
        if (Png)
            png_destroy_write_struct(&Png, Info ? &Info : nullptr);
    }
};

// Rethrows what a callback kept, else reports libpng's own error.
[[noreturn]] void RaisePngFailure(const TPngContext& context)
{
    if (context.Pending)
        std::rethrow_exception(context.Pending);
    throw EInvalidPNG(std::string("PNG error ") + context.Message);
}

TImageClass ChooseClass(const TPngHeader& header, const TImageClasses& allowed)
{
    const bool hasAlpha = (header.ColorType & PNG_COLOR_MASK_ALPHA) || header.HasTRNS;
    const bool isGray = !(header.ColorType & PNG_COLOR_MASK_COLOR);
    TImageClass gray = TGrayscaleImage::Class(), grayAlpha = TGrayscaleAlphaImage::Class();
    TImageClass rgb = TRGBImage::Class(), rgba = TRGBAlphaImage::Class();
    const TImageClass orders[4][4] = {
        {gray, grayAlpha, rgb, rgba},  // gray without alpha
        {grayAlpha, rgba, gray, rgb},  // gray with alpha
        {rgba, rgb, grayAlpha, gray},  // colour with alpha
        {rgb, rgba, gray, grayAlpha},  // colour without alpha
    };
    const TImageClass* order = orders[isGray ? (hasAlpha ? 1 : 0) : (hasAlpha ? 2 : 3)];
    for (int i = 0; i < 4; ++i)
        if (ImageClassAllowed(order[i], allowed))
            return order[i];
    throw EUnableToLoadImage("Cannot load PNG image to " + AllowedClassesText(allowed));
}

// libpng allocates (and clears) a chunk's whole stated length before reading
// it, so a few bytes claiming a 2 GB chunk would cost 2 GB. No single block
// libpng needs for a sane file comes near this: rows of the widest textures
// and zlib's state are far smaller; a refused block is libpng's own
// out-of-memory error, or a warning for an ancillary chunk.
constexpr png_alloc_size_t PngMaxAllocation = png_alloc_size_t(64) << 20;
constexpr png_uint_32 PngChunkCacheMax = 1000;

png_voidp PngMalloc(png_structp, png_alloc_size_t size)
{
    return size > PngMaxAllocation ? nullptr : std::malloc(size);
}

void PngFree(png_structp, png_voidp p)
{
    std::free(p);
}

// Deflate never expands data more than 1032 times, so a file cannot hold
// more pixel bytes than that many times its own size.
constexpr std::uint64_t MaxDeflateRatio = 1032;

void CheckPngSize(const TPngHeader& header, std::size_t pixelSize, TStream& stream)
{
    const std::uint64_t bytes = std::uint64_t(header.Width) * header.Height * pixelSize;
    if (bytes > MaxLoadedImageSize)
        throw EInvalidPNG(Format("PNG error image of %d x %d is too large", {header.Width, header.Height}));
    const std::uint64_t channels = (header.ColorType & PNG_COLOR_MASK_PALETTE)
        ? 1
        : ((header.ColorType & PNG_COLOR_MASK_COLOR) ? 3 : 1) + ((header.ColorType & PNG_COLOR_MASK_ALPHA) ? 1 : 0);
    const std::uint64_t fileBits = std::uint64_t(header.Width) * channels * std::uint64_t(header.BitDepth);
    const std::uint64_t filtered = ((fileBits + 7) / 8 + 1) * header.Height;
    const std::int64_t size = stream.Size();
    const std::int64_t position = stream.Position();
    if (size >= 0 && position >= 0 && size >= position) {
        const std::uint64_t rest = std::uint64_t(size - position);
        if (filtered / MaxDeflateRatio > rest + 1)
            throw EInvalidPNG(Format("PNG error image of %d x %d cannot fit in the %d bytes of the file",
                                     {header.Width, header.Height, static_cast<std::int64_t>(rest)}));
    }
}

TPngTarget TargetOf(TImageClass c)
{
    if (c == TGrayscaleImage::Class())
        return ptGray;
    if (c == TGrayscaleAlphaImage::Class())
        return ptGrayAlpha;
    if (c == TRGBImage::Class())
        return ptRGB;
    return ptRGBA;
}

bool PngWriteAll(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, int colorType, bool interlaced,
                 png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, width, height, 8, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool LibPngAvailable()
{
    return true;
}

const std::string& LibPngVersion()
{
    return PngVersion().Text;
}

void CheckLibPng()
{
    if (!LibPngAvailable())
        throw ELibPngNotAvailable("LibPng is not available");
    if (PngVersion().Major != 1)
        throw ELibPngNotAvailable(
            Format("LibPng major version is %d, but 1 is required -- cannot use available LibPng library",
                   {PngVersion().Major}));
}

std::unique_ptr<TZidariImage> LoadPNG(TStream& stream, const TImageClasses& allowed)
{
    CheckLibPng();
    TPngContext context;
    context.Stream = &stream;
    TPngReadStructs structs;
    structs.Png = png_create_read_struct_2(LibPngVersion().c_str(), &context, &PngError, &PngWarning, nullptr,
                                           &PngMalloc, &PngFree);
    Check(structs.Png != nullptr, "png_create_read_struct failed");
    structs.Info = png_create_info_struct(structs.Png);
    Check(structs.Info != nullptr, "png_create_info_struct failed");
    png_set_read_fn(structs.Png, &context, &PngRead);
    png_set_chunk_cache_max(structs.Png, PngChunkCacheMax);

    TPngHeader header;
    if (!PngReadHeader(structs.Png, structs.Info, &header))
        RaisePngFailure(context);
    TImageClass imageClass = ChooseClass(header, allowed);
    std::unique_ptr<TZidariImage> probe = imageClass->Create();
    CheckPngSize(header, probe->PixelSize(), stream);
    std::unique_ptr<TZidariImage> image = imageClass->Create(header.Width, header.Height, 1);

    png_size_t rowBytes = 0;
    int channels = 0;
    if (!PngSetTransforms(structs.Png, structs.Info, TargetOf(imageClass), &rowBytes, &channels))
        RaisePngFailure(context);
    // The transforms must give exactly the image's row layout before any row is written into it.
    if (rowBytes != std::size_t(header.Width) * image->PixelSize() || channels != image->ColorComponentsCount())
        throw EInvalidPNG("PNG error unexpected pixel layout after transformations");

    std::vector<png_bytep> rows(header.Height);
    for (png_uint_32 i = 0; i < header.Height; ++i)
        rows[i] = image->RowPtr(header.Height - 1 - i);
    if (!PngReadRows(structs.Png, rows.data()))
        RaisePngFailure(context);
    if (context.Pending)
        std::rethrow_exception(context.Pending);
    return image;
}

void SavePNG(const TZidariImage& image, TStream& stream, bool interlaced)
{
    CheckLibPng();
    int colorType;
    TImageClass c = image.ImageClass();
    if (c == TRGBImage::Class())
        colorType = PNG_COLOR_TYPE_RGB;
    else if (c == TRGBAlphaImage::Class())
        colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    else if (c == TGrayscaleImage::Class())
        colorType = PNG_COLOR_TYPE_GRAY;
    else if (c == TGrayscaleAlphaImage::Class())
        colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    else
        throw EImageSaveError(Format("Saving to PNG image class %s not possible", {image.ClassName()}));

    TPngContext context;
    context.Stream = &stream;
    TPngWriteStructs structs;
    structs.Png = png_create_write_struct(LibPngVersion().c_str(), &context, &PngError, &PngWarning);
    Check(structs.Png != nullptr, "png_create_write_struct failed");
    structs.Info = png_create_info_struct(structs.Png);
    Check(structs.Info != nullptr, "png_create_info_struct failed");
    png_set_write_fn(structs.Png, &context, &PngWrite, &PngFlush);

    std::vector<png_bytep> rows(image.Height());
    for (std::uint32_t i = 0; i < image.Height(); ++i)
        rows[i] = const_cast<png_bytep>(image.RowPtr(image.Height() - 1 - i));
    if (!PngWriteAll(structs.Png, structs.Info, image.Width(), image.Height(), colorType, interlaced, rows.data()))
        RaisePngFailure(context);
    if (context.Pending)
        std::rethrow_exception(context.Pending);
}

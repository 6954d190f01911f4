#include "viewer/engine/base/image_delegated.h"

#include "viewer/engine/base/file_utils.h"
#include "viewer/engine/base/image_dds.h"
#include "viewer/engine/base/image_png.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

// ---------------------------------------------------------------------------
// TFPMemoryImage

void TFPMemoryImage::SetSize(std::uint32_t width, std::uint32_t height, bool withAlpha)
{
    const std::uint64_t bytes = std::uint64_t(width) * height * (withAlpha ? 4 : 3);
    if (bytes > MaxLoadedImageSize)
        throw EInvalidImageFormat(Format("Image of %d x %d is too large", {width, height}));
    m_withAlpha = withAlpha;
    if (withAlpha)
        m_image = std::make_unique<TRGBAlphaImage>(width, height, 1);
    else
        m_image = std::make_unique<TRGBImage>(width, height, 1);
}

TVector3Byte* TFPMemoryImage::RGBRow(std::uint32_t y)
{
    return static_cast<TRGBImage&>(*m_image).RowPtr(m_image->Height() - 1 - y);
}

TVector4Byte* TFPMemoryImage::RGBARow(std::uint32_t y)
{
    return static_cast<TRGBAlphaImage&>(*m_image).RowPtr(m_image->Height() - 1 - y);
}

void TFPMemoryImage::SetPixel(std::uint32_t x, std::uint32_t y, const TVector4Byte& color)
{
    if (m_withAlpha)
        RGBARow(y)[x] = color;
    else
        RGBRow(y)[x] = {{color[0], color[1], color[2]}};
}

void TFPMemoryImage::ClearPixels()
{
    if (!m_image || m_image->IsNull())
        return;
    if (m_withAlpha)
        static_cast<TRGBAlphaImage&>(*m_image).Clear({{0, 0, 0, 255}});
    else
        static_cast<TRGBImage&>(*m_image).Clear({{0, 0, 0, 255}});
}

// ---------------------------------------------------------------------------
// Bridges

std::unique_ptr<TZidariImage> LoadWithClassLibrary(TStream& stream, const TImageClasses& allowed,
                                                   TFPCustomImageReader& reader, bool usePalette)
{
    TFPMemoryImage memory;
    memory.UsePalette = usePalette;
    try {
        reader.ImageRead(stream, memory);
    } catch (const EImageLoadError&) {
        throw;
    } catch (const Exception& e) {
        throw EImageLoadError(e.Message());
    } catch (const std::exception& e) {
        throw EImageLoadError(e.what());
    }
    if (!memory.Image())
        throw EImageLoadError("The image reader gave no image");
    if (!memory.WithAlpha())
        return std::move(memory.Image());
    auto& rgba = static_cast<TRGBAlphaImage&>(*memory.Image());
    bool transparent = false;
    if (ImageClassAllowed(TRGBAlphaImage::Class(), allowed)) {
        const TVector4Byte* p = rgba.AlphaPixels();
        for (std::uint64_t i = 0, n = std::uint64_t(rgba.Width()) * rgba.Height(); i < n && !transparent; ++i)
            transparent = p[i][3] < 255;
    }
    if (transparent)
        return std::move(memory.Image());
    return rgba.ToRGBImage();
}

void SaveWithClassLibrary(const TZidariImage& image, TStream& stream, TFPCustomImageWriter& writer)
{
    TImageClass c = image.ImageClass();
    if (c != TRGBImage::Class() && c != TRGBAlphaImage::Class())
        throw EImageSaveError("Cannot save non-RGB image");
    TFPMemoryImage memory;
    memory.SetSize(image.Width(), image.Height(), c == TRGBAlphaImage::Class());
    // Both hold rows bottom-up, so the copy is the whole block.
    if (!image.IsNull())
        std::memcpy(memory.Image()->RawPixels(), image.RawPixels(),
                    static_cast<std::size_t>(image.Width()) * image.Height() * image.PixelSize());
    try {
        writer.ImageWrite(stream, memory);
    } catch (const EImageSaveError&) {
        throw;
    } catch (const Exception& e) {
        throw EImageSaveError(e.Message());
    }
}

namespace {

// Runs the program (a full path) with the argument vector and waits for it.
// No shell is involved, so file names cannot change what is run.
void RunAndWait(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int error = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0)
        throw EImageLoadError(Format("Cannot run \"%s\": %s", {program, std::string(std::strerror(error))}));
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
}

// Deletes both temporary files whatever happens in between.
class TTemporaryFiles {
public:
    std::string Input, Output;
    ~TTemporaryFiles()
    {
        try {
            if (!Input.empty())
                CheckDeleteFile(Input, true);
            if (!Output.empty())
                CheckDeleteFile(Output, true);
        } catch (...) {
            // A warning handler that throws must not end the program here.
        }
    }
};

}  // namespace

std::unique_ptr<TZidariImage> LoadWithConverter(TStream& stream, const TImageClasses& allowed,
                                                const std::string& formatWord)
{
    TTemporaryFiles files;
    files.Input = GetTempFname();
    {
        TFileStream input(files.Input, TFileMode::fmCreate);
        input.CopyFrom(stream, 0);
    }
    files.Output = GetTempFname();
    std::string convert = PathFileSearch("convert");
    if (convert.empty())
        throw EImageLoadError(Format("You must have \"convert\" program from ImageMagick package (available on "
                                     "$PATH) to be able to load image format \"%s\"",
                                     {formatWord}));
    // The temporary names are ours; the prefixes tell convert the formats.
    RunAndWait(convert, {formatWord + ":" + files.Input, "png:" + files.Output});
    TMemoryStream output;
    output.LoadFromFile(files.Output);
    output.SetPosition(0);
    return LoadPNG(output, allowed);
}

std::unique_ptr<TZidariImage> LoadDDSFirstImage(TStream& stream, const TImageClasses&)
{
    TDDSImage dds;
    dds.LoadFromStream(stream);
    TEncodedImage* first = dds.Images.Count() > 0 ? dds.Images[0] : nullptr;
    auto* image = dynamic_cast<TZidariImage*>(first);
    if (!image)
        throw EImageLoadError(Format("Cannot load this way image class %s", {first ? first->ClassName() : "(none)"}));
    dds.OwnsFirstImage = false;
    return std::unique_ptr<TZidariImage>(image);
}

void SaveDDSOneImage(const TZidariImage& image, TStream& stream)
{
    TDDSImage dds;
    dds.Width = image.Width();
    dds.Height = image.Height();
    dds.DDSType = TDDSType::dtTexture;
    dds.Mipmaps = false;
    dds.MipmapsCount = 1;
    dds.Images.Add(const_cast<TZidariImage*>(&image));
    dds.OwnsFirstImage = false;
    dds.SaveToStream(stream);
}

// ---------------------------------------------------------------------------
// Rows of the format table

namespace {

// One load through a reader of its own; usePalette as LoadWithClassLibrary takes it.
template <class TReader>
std::unique_ptr<TZidariImage> LoadWithNewReader(TStream& stream, const TImageClasses& allowed, bool usePalette = false)
{
    TReader reader;
    return LoadWithClassLibrary(stream, allowed, reader, usePalette);
}

}  // namespace

std::unique_ptr<TZidariImage> LoadJPEG(TStream& stream, const TImageClasses& allowed)
{
    return LoadWithNewReader<TFPReaderJPEG>(stream, allowed);
}

void SaveJPEG(const TZidariImage& image, TStream& stream)
{
    TFPWriterJPEG writer;
    SaveWithClassLibrary(image, stream, writer);
}

std::unique_ptr<TZidariImage> LoadGIF(TStream& stream, const TImageClasses& allowed)
{
    return LoadWithNewReader<TFPReaderGif>(stream, allowed);
}

std::unique_ptr<TZidariImage> LoadTGA(TStream& stream, const TImageClasses& allowed)
{
    return LoadWithNewReader<TFPReaderTarga>(stream, allowed);
}

std::unique_ptr<TZidariImage> LoadXPM(TStream& stream, const TImageClasses& allowed)
{
    return LoadWithNewReader<TFPReaderXPM>(stream, allowed, true);
}

std::unique_ptr<TZidariImage> LoadPSD(TStream& stream, const TImageClasses& allowed)
{
    return LoadWithNewReader<TFPReaderPSD>(stream, allowed);
}

std::unique_ptr<TZidariImage> LoadPCX(TStream& stream, const TImageClasses& allowed)
{
    return LoadWithNewReader<TFPReaderPCX>(stream, allowed);
}

std::unique_ptr<TZidariImage> LoadPNM(TStream& stream, const TImageClasses& allowed)
{
    return LoadWithNewReader<TFPReaderPNM>(stream, allowed);
}

std::unique_ptr<TZidariImage> LoadTIFF(TStream& stream, const TImageClasses& allowed)
{
    return LoadWithConverter(stream, allowed, "tiff");
}

std::unique_ptr<TZidariImage> LoadSGI(TStream& stream, const TImageClasses& allowed)
{
    return LoadWithConverter(stream, allowed, "sgi");
}

std::unique_ptr<TZidariImage> LoadJP2(TStream& stream, const TImageClasses& allowed)
{
    return LoadWithConverter(stream, allowed, "jp2");
}

std::unique_ptr<TZidariImage> LoadEXR(TStream& stream, const TImageClasses& allowed)
{
    return LoadWithConverter(stream, allowed, "exr");
}

// JPEG through libjpeg. libjpeg's errors leave it by longjmp from its error
// manager; the parts that run under the jump buffer hold only plain data,
// and no C++ exception passes through libjpeg's frames.
#include "viewer/engine/base/image_delegated.h"

#include "viewer/engine/base/logging.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {

constexpr std::size_t JpegBufferSize = 65536;

// The error manager with what a failure leaves behind.
struct TJpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX] = {};
    std::exception_ptr Pending;  // an exception of the stream or the warning hook
};

void JpegErrorExit(j_common_ptr cinfo)
{
    auto* error = reinterpret_cast<TJpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, error->Message);
    std::longjmp(error->Jump, 1);
}

bool PassJpegWarning(TJpegError& error, const char* message)
{
    try {
        OnWarning(wtMinor, "JPEG", message);
        return true;
    } catch (...) {
        error.Pending = std::current_exception();
        return false;
    }
}

void JpegEmitMessage(j_common_ptr cinfo, int level)
{
    // Only warnings (level -1) are passed on; trace messages are not.
    if (level >= 0)
        return;
    auto* error = reinterpret_cast<TJpegError*>(cinfo->err);
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    cinfo->err->num_warnings++;
    if (!PassJpegWarning(*error, message))
        std::longjmp(error->Jump, 1);
}

void InstallErrorManager(TJpegError& error)
{
    jpeg_std_error(&error.Manager);
    error.Manager.error_exit = &JpegErrorExit;
    error.Manager.emit_message = &JpegEmitMessage;
}

[[noreturn]] void RaiseJpegFailure(const TJpegError& error, bool saving)
{
    if (error.Pending)
        std::rethrow_exception(error.Pending);
    if (saving)
        throw EImageSaveError(std::string("JPEG error: ") + error.Message);
    throw EImageLoadError(std::string("JPEG error: ") + error.Message);
}

// ---------------------------------------------------------------------------
// Source: a memory stream is read in place, any other stream through a buffer.

struct TJpegSource {
    jpeg_source_mgr Manager;
    TStream* Stream = nullptr;
    TMemoryStream* Memory = nullptr;
    std::vector<JOCTET> Buffer;
    TJpegError* Error = nullptr;
    JOCTET EndMarker[2] = {0xFF, JPEG_EOI};
};

void SourceInit(j_decompress_ptr) { }

bool FillFromStream(TJpegSource& source, std::size_t& got)
{
    try {
        std::int64_t n = source.Stream->Read(source.Buffer.data(), static_cast<std::int64_t>(source.Buffer.size()));
        got = n > 0 ? static_cast<std::size_t>(n) : 0;
        return true;
    } catch (...) {
        source.Error->Pending = std::current_exception();
        return false;
    }
}

boolean SourceFill(j_decompress_ptr cinfo)
{
    auto* source = reinterpret_cast<TJpegSource*>(cinfo->src);
    std::size_t got = 0;
    if (!source->Memory) {
        if (!FillFromStream(*source, got))
            std::longjmp(source->Error->Jump, 1);
    }
    if (got == 0) {
        // As libjpeg's own sources do: a truncated file ends with a warning and an inserted end marker.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->Manager.next_input_byte = source->EndMarker;
        source->Manager.bytes_in_buffer = 2;
        return TRUE;
    }
    source->Manager.next_input_byte = source->Buffer.data();
    source->Manager.bytes_in_buffer = got;
    return TRUE;
}

void SourceSkip(j_decompress_ptr cinfo, long count)
{
    auto* source = reinterpret_cast<TJpegSource*>(cinfo->src);
    while (count > 0) {
        if (count <= static_cast<long>(source->Manager.bytes_in_buffer)) {
            source->Manager.next_input_byte += count;
            source->Manager.bytes_in_buffer -= static_cast<std::size_t>(count);
            return;
        }
        count -= static_cast<long>(source->Manager.bytes_in_buffer);
        source->Manager.bytes_in_buffer = 0;
        SourceFill(cinfo);
    }
}

void SourceTerm(j_decompress_ptr) { }

void InstallSource(j_decompress_ptr cinfo, TJpegSource& source)
{
    source.Manager.init_source = &SourceInit;
    source.Manager.fill_input_buffer = &SourceFill;
    source.Manager.skip_input_data = &SourceSkip;
    source.Manager.resync_to_restart = &jpeg_resync_to_restart;
    source.Manager.term_source = &SourceTerm;
    if (source.Memory) {
        std::int64_t position = source.Memory->Position(), size = source.Memory->Size();
        std::size_t left = size > position ? static_cast<std::size_t>(size - position) : 0;
        source.Manager.next_input_byte = left ? source.Memory->Memory() + position : nullptr;
        source.Manager.bytes_in_buffer = left;
    } else {
        source.Buffer.resize(JpegBufferSize);
        source.Manager.next_input_byte = nullptr;
        source.Manager.bytes_in_buffer = 0;
    }
    cinfo->src = &source.Manager;
}

// The decompressor, destroyed in every case.
struct TJpegDecompress {
    jpeg_decompress_struct Info;
    bool Created = false;
    ~TJpegDecompress()
    {
        if (Created)
            jpeg_destroy_decompress(&Info);
    }
};

struct TJpegHeader {
    JDIMENSION Width = 0, Height = 0;
    J_COLOR_SPACE ColorSpace = JCS_UNKNOWN;
    bool Adobe = false;
};

bool JpegReadHeader(TJpegDecompress* d, TJpegError* error, TJpegSource* source, TJpegHeader* header)
{
    if (setjmp(error->Jump))
        return false;
    jpeg_create_decompress(&d->Info);
    d->Created = true;
    InstallSource(&d->Info, *source);
    jpeg_read_header(&d->Info, TRUE);
    header->Width = d->Info.image_width;
    header->Height = d->Info.image_height;
    header->ColorSpace = d->Info.jpeg_color_space;
    header->Adobe = d->Info.saw_Adobe_marker;
    return true;
}

// Decodes every scanline into rows (top first); CMYK goes through the line buffer.
bool JpegReadRows(TJpegDecompress* d, TJpegError* error, JSAMPROW* rows, JSAMPLE* cmykLine, bool cmyk, bool inverted,
                  bool* layoutOk)
{
    if (setjmp(error->Jump))
        return false;
    j_decompress_ptr cinfo = &d->Info;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(cinfo);
    *layoutOk = cinfo->output_width == cinfo->image_width && cinfo->output_height == cinfo->image_height
        && cinfo->output_components == (cmyk ? 4 : 3);
    if (!*layoutOk) {
        jpeg_abort_decompress(cinfo);
        return true;
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        JDIMENSION y = cinfo->output_scanline;
        if (!cmyk) {
            jpeg_read_scanlines(cinfo, rows + y, cinfo->output_height - y);
            continue;
        }
        JSAMPROW line = cmykLine;
        if (jpeg_read_scanlines(cinfo, &line, 1) != 1)
            continue;
        JSAMPLE* out = rows[y];
        for (JDIMENSION x = 0; x < cinfo->output_width; ++x) {
            unsigned c = cmykLine[4 * x], m = cmykLine[4 * x + 1], yy = cmykLine[4 * x + 2], k = cmykLine[4 * x + 3];
            // Adobe files store the inks inverted.
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                yy = 255 - yy;
                k = 255 - k;
            }
            out[3 * x] = static_cast<JSAMPLE>(c * k / 255);
            out[3 * x + 1] = static_cast<JSAMPLE>(m * k / 255);
            out[3 * x + 2] = static_cast<JSAMPLE>(yy * k / 255);
        }
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

// ---------------------------------------------------------------------------
// Destination

struct TJpegDestination {
    jpeg_destination_mgr Manager;
    TStream* Stream = nullptr;
    std::vector<JOCTET> Buffer;
    TJpegError* Error = nullptr;
};

void DestinationInit(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<TJpegDestination*>(cinfo->dest);
    d->Manager.next_output_byte = d->Buffer.data();
    d->Manager.free_in_buffer = d->Buffer.size();
}

bool WriteToStream(TJpegDestination& d, std::size_t count)
{
    try {
        d.Stream->WriteBuffer(d.Buffer.data(), static_cast<std::int64_t>(count));
        return true;
    } catch (...) {
        d.Error->Pending = std::current_exception();
        return false;
    }
}

boolean DestinationEmpty(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<TJpegDestination*>(cinfo->dest);
    if (!WriteToStream(*d, d->Buffer.size()))
        std::longjmp(d->Error->Jump, 1);
    d->Manager.next_output_byte = d->Buffer.data();
    d->Manager.free_in_buffer = d->Buffer.size();
    return TRUE;
}

void DestinationTerm(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<TJpegDestination*>(cinfo->dest);
    if (!WriteToStream(*d, d->Buffer.size() - d->Manager.free_in_buffer))
        std::longjmp(d->Error->Jump, 1);
}

struct TJpegCompress {
    jpeg_compress_struct Info;
    bool Created = false;
    ~TJpegCompress()
    {
        if (Created)
            jpeg_destroy_compress(&Info);
    }
};

bool JpegWriteAll(TJpegCompress* c, TJpegError* error, TJpegDestination* destination, JDIMENSION width,
                  JDIMENSION height, int quality, JSAMPROW* rows)
{
    if (setjmp(error->Jump))
        return false;
    jpeg_create_compress(&c->Info);
    c->Created = true;
    destination->Manager.init_destination = &DestinationInit;
    destination->Manager.empty_output_buffer = &DestinationEmpty;
    destination->Manager.term_destination = &DestinationTerm;
    c->Info.dest = &destination->Manager;
    c->Info.image_width = width;
    c->Info.image_height = height;
    c->Info.input_components = 3;
    c->Info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c->Info);
    jpeg_set_quality(&c->Info, quality, TRUE);
    jpeg_start_compress(&c->Info, TRUE);
    while (c->Info.next_scanline < c->Info.image_height)
        jpeg_write_scanlines(&c->Info, rows + c->Info.next_scanline, c->Info.image_height - c->Info.next_scanline);
    jpeg_finish_compress(&c->Info);
    return true;
}

}  // namespace

void TFPReaderJPEG::ImageRead(TStream& stream, TFPMemoryImage& image)
{
    TJpegError error;
    InstallErrorManager(error);
    TJpegDecompress d;
    d.Info.err = &error.Manager;
    TJpegSource source;
    source.Stream = &stream;
    source.Memory = dynamic_cast<TMemoryStream*>(&stream);
    source.Error = &error;

    TJpegHeader header;
    if (!JpegReadHeader(&d, &error, &source, &header))
        RaiseJpegFailure(error, false);
    const bool cmyk = header.ColorSpace == JCS_CMYK || header.ColorSpace == JCS_YCCK;
    image.SetSize(header.Width, header.Height, false);
    std::vector<JSAMPROW> rows(header.Height);
    for (JDIMENSION y = 0; y < header.Height; ++y)
        rows[y] = reinterpret_cast<JSAMPROW>(image.RGBRow(y));
    std::vector<JSAMPLE> cmykLine(cmyk ? 4 * std::size_t(header.Width) : 0);
    bool layoutOk = false;
    if (!JpegReadRows(&d, &error, rows.data(), cmykLine.data(), cmyk, header.Adobe, &layoutOk))
        RaiseJpegFailure(error, false);
    if (!layoutOk)
        throw EImageLoadError("JPEG error: unexpected layout of the decoded pixels");
    if (error.Pending)
        std::rethrow_exception(error.Pending);
    if (source.Memory) {
        // Leave the stream after the bytes libjpeg consumed, as a buffered reader would.
        std::int64_t end = source.Memory->Size();
        source.Memory->SetPosition(end - static_cast<std::int64_t>(source.Manager.bytes_in_buffer));
    }
}

void TFPWriterJPEG::ImageWrite(TStream& stream, TFPMemoryImage& image)
{
    const std::uint32_t w = image.Width(), h = image.Height();
    // RGBA pixels are written without their alpha.
    std::vector<JSAMPLE> rgb;
    std::vector<JSAMPROW> rows(h);
    if (image.WithAlpha()) {
        rgb.resize(3 * std::size_t(w) * h);
        for (std::uint32_t y = 0; y < h; ++y) {
            const TVector4Byte* in = image.RGBARow(y);
            JSAMPLE* out = rgb.data() + 3 * std::size_t(w) * y;
            for (std::uint32_t x = 0; x < w; ++x)
                std::memcpy(out + 3 * x, in[x].Data, 3);
            rows[y] = out;
        }
    } else {
        for (std::uint32_t y = 0; y < h; ++y)
            rows[y] = reinterpret_cast<JSAMPROW>(image.RGBRow(y));
    }
    TJpegError error;
    InstallErrorManager(error);
    TJpegCompress c;
    c.Info.err = &error.Manager;
    TJpegDestination destination;
    destination.Stream = &stream;
    destination.Buffer.resize(JpegBufferSize);
    destination.Error = &error;
    if (!JpegWriteAll(&c, &error, &destination, w, h, Quality, rows.data()))
        RaiseJpegFailure(error, true);
    if (error.Pending)
        std::rethrow_exception(error.Pending);
}

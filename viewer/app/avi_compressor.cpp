#include "viewer/app/avi_compressor.h"

#include "viewer/engine/base/images.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::uint32_t SuperIndexSlots = 256;
constexpr std::uint32_t KeyFrame = 0x10;  // idx1 entry flag
constexpr std::uint32_t HasIndex = 0x10, Interleaved = 0x100;  // main header flags

std::uint32_t Code(const char (&text)[5])
{
    return FourCCFromString(text);
}

// Little-endian fields into a growing header.
class TBytes {
public:
    std::vector<std::uint8_t> Data;
    void U8(std::uint8_t v) { Data.push_back(v); }
    void U16(std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void U64(std::uint64_t v)
    {
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    void Zeros(std::size_t count) { Data.insert(Data.end(), count, 0); }
    // A chunk or list header whose size is set by Close(mark).
    std::size_t Open(std::uint32_t code)
    {
        U32(code);
        U32(0);
        return Data.size();
    }
    void Close(std::size_t mark)
    {
        const auto size = static_cast<std::uint32_t>(Data.size() - mark);
        if (size % 2)
            U8(0);
        for (int i = 0; i < 4; ++i)
            Data[mark - 4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    }
};

std::string SystemError(int error)
{
    return std::generic_category().message(error);
}

}  // namespace

void DefaultAVIOptions(TAVICompressOptions& options)
{
    options = TAVICompressOptions();
}

std::uint32_t FourCCFromString(const std::string& text)
{
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < 4 && i < text.size(); ++i)
        code |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    return code;
}

std::size_t BGRRowSize(std::uint32_t width)
{
    return (std::size_t(width) * 3 + 3) / 4 * 4;
}

void CopyImageToBGR(const TRGBImage& image, std::uint8_t* buffer, std::size_t rowSize, std::uint32_t rows, bool topDown)
{
    const std::uint32_t width = std::min<std::uint32_t>(image.Width(), static_cast<std::uint32_t>(rowSize / 3));
    const std::uint32_t height = std::min(image.Height(), rows);
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const std::uint8_t*>(image.RowPtr(y));
        std::uint8_t* out = buffer + (topDown ? rows - 1 - y : y) * rowSize;
        for (std::uint32_t x = 0; x < width; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
}

// ---------------------------------------------------------------------------
// Motion-JPEG frames: one libjpeg compressor kept for the whole movie,
// writing into a buffer that grows to the largest frame once.

class TAVICompressor::TJpegEncoder {
public:
    TJpegEncoder()
    {
        m_info.err = jpeg_std_error(&m_error.Manager);
        m_error.Manager.error_exit = &ErrorExit;
        m_error.Manager.output_message = [](j_common_ptr) {};
        m_destination.Manager.init_destination = &InitDestination;
        m_destination.Manager.empty_output_buffer = &EmptyOutput;
        m_destination.Manager.term_destination = &TermDestination;
    }
    ~TJpegEncoder()
    {
        if (m_created)
            jpeg_destroy_compress(&m_info);
    }

    // The bottom-up BGR bitmap as a top-down JPEG; false with the message on failure.
    bool Encode(const std::uint8_t* bitmap, std::size_t rowSize, std::uint32_t width, std::uint32_t height, int quality,
                std::string& message)
    {
        m_rows.resize(height);
        for (std::uint32_t y = 0; y < height; ++y)
            m_rows[y] = const_cast<JSAMPROW>(bitmap + std::size_t(height - 1 - y) * rowSize);
        if (setjmp(m_error.Jump)) {
            char text[JMSG_LENGTH_MAX];
            (*m_info.err->format_message)(reinterpret_cast<j_common_ptr>(&m_info), text);
            message = text;
            if (m_created)
                jpeg_abort_compress(&m_info);
            return false;
        }
        if (!m_created) {
            jpeg_create_compress(&m_info);
            m_created = true;
            m_info.dest = &m_destination.Manager;
        }
        m_info.image_width = width;
        m_info.image_height = height;
        m_info.input_components = 3;
        m_info.in_color_space = JCS_EXT_BGR;
        jpeg_set_defaults(&m_info);
        jpeg_set_quality(&m_info, quality, TRUE);
        jpeg_start_compress(&m_info, TRUE);
        while (m_info.next_scanline < m_info.image_height)
            jpeg_write_scanlines(&m_info, m_rows.data() + m_info.next_scanline,
                                 m_info.image_height - m_info.next_scanline);
        jpeg_finish_compress(&m_info);
        return true;
    }
    const std::uint8_t* Data() const { return m_destination.Buffer.data(); }
    std::size_t Size() const { return m_destination.Used; }

private:
    struct TError {
        jpeg_error_mgr Manager;
        std::jmp_buf Jump;
    };
    struct TDestination {
        jpeg_destination_mgr Manager;
        std::vector<JOCTET> Buffer;
        std::size_t Used = 0;
    };
    static void ErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<TError*>(info->err)->Jump, 1); }
    static TDestination& Destination(j_compress_ptr info) { return *reinterpret_cast<TDestination*>(info->dest); }
    static void InitDestination(j_compress_ptr info)
    {
        TDestination& d = Destination(info);
        const std::size_t start = std::size_t(info->image_width) * info->image_height + 4096;
        if (d.Buffer.size() < start)
            d.Buffer.resize(start);
        d.Manager.next_output_byte = d.Buffer.data();
        d.Manager.free_in_buffer = d.Buffer.size();
    }
    static boolean EmptyOutput(j_compress_ptr info)
    {
        TDestination& d = Destination(info);
        const std::size_t used = d.Buffer.size();
        d.Buffer.resize(used * 2);
        d.Manager.next_output_byte = d.Buffer.data() + used;
        d.Manager.free_in_buffer = d.Buffer.size() - used;
        return TRUE;
    }
    static void TermDestination(j_compress_ptr info)
    {
        TDestination& d = Destination(info);
        d.Used = d.Buffer.size() - d.Manager.free_in_buffer;
    }

    jpeg_compress_struct m_info{};
    TError m_error{};
    TDestination m_destination;
    std::vector<JSAMPROW> m_rows;
    bool m_created = false;
};

// ---------------------------------------------------------------------------

TAVICompressor::TAVICompressor() = default;

TAVICompressor::~TAVICompressor()
{
    Close();
}

bool TAVICompressor::Fail(std::int32_t result, const std::string& message)
{
    if (m_result == AviOK) {
        m_result = result;
        m_error = message;
    }
    return false;
}

std::int32_t TAVICompressor::Open(const std::string& fileName, const TAVICompressOptions& options, void*)
{
    Close();
    m_error.clear();
    m_result = AviOK;
    m_options = options;
    m_options.StreamName = options.StreamName.substr(0, 63);
    if (options.Width <= 0 || options.Height <= 0 || options.FrameRate <= 0 || options.Width > 65535
        || options.Height > 65535) {
        Fail(AviErrorBadFormat,
             "A movie frame of " + std::to_string(options.Width) + " x " + std::to_string(options.Height)
                 + " pixels at " + std::to_string(options.FrameRate) + " frames per second cannot be written");
        return m_result;
    }
    const std::uint64_t imageSize =
        BGRRowSize(static_cast<std::uint32_t>(options.Width)) * std::uint64_t(options.Height);
    if (imageSize > 0x7FFFFFFF) {
        Fail(AviErrorBadFormat, "A movie frame of this size cannot be written");
        return m_result;
    }
    m_imageSize = static_cast<std::uint32_t>(imageSize);
    // The only compressor there is: frames asked to be compressed become Motion-JPEG.
    m_handler = options.Compress ? Code("MJPG") : 0;
    if (options.Compress)
        m_encoder = std::make_unique<TJpegEncoder>();

    // Created exclusively beside the target, so that the rename stays on one file system.
    const std::filesystem::path target(fileName);
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        Fail(AviErrorFileOpen, "Cannot create the movie file " + fileName + ": " + SystemError(errno));
        return m_result;
    }
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    m_file = fdopen(fd, "wb");
    if (!m_file) {
        close(fd);
        unlink(pattern.c_str());
        Fail(AviErrorFileOpen, "Cannot create the movie file " + fileName + ": " + SystemError(errno));
        return m_result;
    }
    std::setvbuf(m_file, nullptr, _IOFBF, 1 << 20);
    m_target = fileName;
    m_temporary = pattern;
    m_position = 0;
    m_riffs.clear();
    m_largestChunk = 0;
    m_frameIndex = m_samplesWritten = m_bytesWritten = 0;
    StartRiff();
    if (m_result != AviOK) {
        const std::int32_t result = m_result;
        Discard();
        return result;
    }
    return AviOK;
}

bool TAVICompressor::Put(const void* data, std::size_t size)
{
    if (m_result != AviOK)
        return false;
    if (size && std::fwrite(data, 1, size, m_file) != size)
        return Fail(AviErrorFileWrite, "Cannot write the movie file " + m_target + ": " + SystemError(errno));
    m_position += size;
    return true;
}

bool TAVICompressor::PatchAt(std::uint64_t position, const std::vector<std::uint8_t>& bytes)
{
    if (m_result != AviOK)
        return false;
    if (fseeko(m_file, static_cast<off_t>(position), SEEK_SET) != 0
        || std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()
        || fseeko(m_file, static_cast<off_t>(m_position), SEEK_SET) != 0)
        return Fail(AviErrorFileWrite, "Cannot write the movie file " + m_target + ": " + SystemError(errno));
    return true;
}

std::vector<std::uint8_t> TAVICompressor::Header() const
{
    const auto width = static_cast<std::uint32_t>(m_options.Width);
    const auto height = static_cast<std::uint32_t>(m_options.Height);
    const auto rate = static_cast<std::uint32_t>(m_options.FrameRate);
    std::uint32_t total = 0;
    for (const TRiff& riff : m_riffs)
        total += static_cast<std::uint32_t>(riff.Chunks.size());
    const std::uint32_t firstFrames = m_riffs.empty() ? 0 : static_cast<std::uint32_t>(m_riffs[0].Chunks.size());
    const std::uint32_t buffer = std::max(m_largestChunk, m_imageSize);
    const std::uint32_t chunkId = Code(m_options.Compress ? "00dc" : "00db");

    TBytes b;
    b.U32(Code("RIFF"));
    b.U32(m_riffs.empty() || !m_riffs[0].End ? 0 : static_cast<std::uint32_t>(m_riffs[0].End - 8));
    b.U32(Code("AVI "));
    const std::size_t hdrl = b.Open(Code("LIST"));
    b.U32(Code("hdrl"));

    const std::size_t avih = b.Open(Code("avih"));
    b.U32(1000000 / rate);
    b.U32(m_largestChunk ? m_largestChunk * rate : static_cast<std::uint32_t>(m_options.BytesPerSecond));
    b.U32(0);
    b.U32(HasIndex | Interleaved);
    b.U32(firstFrames);
    b.U32(0);
    b.U32(1);
    b.U32(buffer);
    b.U32(width);
    b.U32(height);
    b.Zeros(16);
    b.Close(avih);

    const std::size_t strl = b.Open(Code("LIST"));
    b.U32(Code("strl"));
    const std::size_t strh = b.Open(Code("strh"));
    b.U32(Code("vids"));
    b.U32(m_handler);
    b.U32(0);
    b.U16(0);
    b.U16(0);
    b.U32(0);
    b.U32(1);
    b.U32(rate);
    b.U32(0);
    b.U32(total);
    b.U32(buffer);
    b.U32(static_cast<std::uint32_t>(m_options.Quality));
    b.U32(0);
    b.U16(0);
    b.U16(0);
    b.U16(static_cast<std::uint16_t>(width - 1));
    b.U16(static_cast<std::uint16_t>(height - 1));
    b.Close(strh);

    const std::size_t strf = b.Open(Code("strf"));
    b.U32(40);
    b.U32(width);
    b.U32(height);
    b.U16(1);
    b.U16(24);
    b.U32(m_options.Compress ? Code("MJPG") : 0);
    b.U32(m_options.Compress ? width * height * 3 : m_imageSize);
    b.Zeros(16);
    b.Close(strf);

    if (!m_options.StreamName.empty()) {
        const std::size_t strn = b.Open(Code("strn"));
        b.Data.insert(b.Data.end(), m_options.StreamName.begin(), m_options.StreamName.end());
        b.U8(0);
        b.Close(strn);
    }

    // The super index: where each RIFF's own index lies.
    const std::size_t indx = b.Open(Code("indx"));
    b.U16(4);
    b.U8(0);
    b.U8(0);
    std::uint32_t indexes = 0;
    for (const TRiff& riff : m_riffs)
        if (riff.IndexSize)
            ++indexes;
    b.U32(indexes);
    b.U32(chunkId);
    b.Zeros(12);
    for (std::uint32_t i = 0; i < SuperIndexSlots; ++i) {
        if (i < m_riffs.size() && m_riffs[i].IndexSize) {
            b.U64(m_riffs[i].IndexPosition);
            b.U32(m_riffs[i].IndexSize);
            b.U32(static_cast<std::uint32_t>(m_riffs[i].Chunks.size()));
        } else {
            b.Zeros(16);
        }
    }
    b.Close(indx);
    b.Close(strl);
    b.Close(hdrl);

    const std::size_t odml = b.Open(Code("LIST"));
    b.U32(Code("odml"));
    const std::size_t dmlh = b.Open(Code("dmlh"));
    b.U32(total);
    b.Zeros(244);
    b.Close(dmlh);
    b.Close(odml);
    return b.Data;
}

void TAVICompressor::StartRiff()
{
    TRiff riff;
    riff.Start = m_position;
    TBytes b;
    if (m_riffs.empty()) {
        m_riffs.push_back(riff);
        b.Data = Header();
    } else {
        m_riffs.push_back(riff);
        b.U32(Code("RIFF"));
        b.U32(0);
        b.U32(Code("AVIX"));
    }
    m_riffs.back().MoviStart = m_position + b.Data.size();
    b.U32(Code("LIST"));
    b.U32(0);
    b.U32(Code("movi"));
    Put(b.Data.data(), b.Data.size());
}

bool TAVICompressor::FinishRiff()
{
    TRiff& riff = m_riffs.back();
    const std::uint32_t chunkId = Code(m_options.Compress ? "00dc" : "00db");
    // This RIFF's standard index, at the end of its movie list.
    TBytes ix;
    const std::size_t mark = ix.Open(Code("ix00"));
    ix.U16(2);
    ix.U8(0);
    ix.U8(1);
    ix.U32(static_cast<std::uint32_t>(riff.Chunks.size()));
    ix.U32(chunkId);
    ix.U64(riff.MoviStart);
    ix.U32(0);
    for (const TChunk& chunk : riff.Chunks) {
        ix.U32(static_cast<std::uint32_t>(chunk.Position + 8 - riff.MoviStart));
        ix.U32(chunk.Size);
    }
    ix.Close(mark);
    riff.IndexPosition = m_position;
    riff.IndexSize = static_cast<std::uint32_t>(ix.Data.size());
    if (!Put(ix.Data.data(), ix.Data.size()))
        return false;
    TBytes size;
    size.U32(static_cast<std::uint32_t>(m_position - (riff.MoviStart + 8)));
    if (!PatchAt(riff.MoviStart + 4, size.Data))
        return false;

    if (m_riffs.size() == 1) {
        // The classic index of the first RIFF, offsets from the "movi" code.
        TBytes idx;
        const std::size_t idx1 = idx.Open(Code("idx1"));
        for (const TChunk& chunk : riff.Chunks) {
            idx.U32(chunkId);
            idx.U32(KeyFrame);
            idx.U32(static_cast<std::uint32_t>(chunk.Position - (riff.MoviStart + 8)));
            idx.U32(chunk.Size);
        }
        idx.Close(idx1);
        if (!Put(idx.Data.data(), idx.Data.size()))
            return false;
    }
    riff.End = m_position;
    size.Data.clear();
    size.U32(static_cast<std::uint32_t>(riff.End - (riff.Start + 8)));
    return PatchAt(riff.Start + 4, size.Data);
}

bool TAVICompressor::WriteChunk(const void* data, std::uint32_t size)
{
    TRiff* riff = &m_riffs.back();
    const std::uint64_t n = riff->Chunks.size() + 1;
    const std::uint64_t padded = 8 + size + (size & 1);
    const std::uint64_t indexes = 32 + 8 * n + (m_riffs.size() == 1 ? 8 + 16 * n : 0);
    if (!riff->Chunks.empty() && m_position + padded + indexes - riff->Start > RiffLimit) {
        if (m_riffs.size() >= SuperIndexSlots)
            return Fail(AviErrorFileWrite, "The movie " + m_target + " is too long for one file");
        if (!FinishRiff())
            return false;
        StartRiff();
        riff = &m_riffs.back();
    }
    TBytes head;
    head.U32(Code(m_options.Compress ? "00dc" : "00db"));
    head.U32(size);
    const std::uint64_t position = m_position;
    if (!Put(head.Data.data(), head.Data.size()) || !Put(data, size))
        return false;
    if (size & 1) {
        const std::uint8_t zero = 0;
        if (!Put(&zero, 1))
            return false;
    }
    riff->Chunks.push_back({position, size});
    m_largestChunk = std::max(m_largestChunk, size);
    return true;
}

void TAVICompressor::WriteFrame(const void* data, std::size_t size)
{
    m_samplesWritten = m_bytesWritten = 0;
    if (m_file && m_result == AviOK) {
        if (size < m_imageSize) {
            Fail(AviErrorBadFormat,
                 "A movie frame of " + std::to_string(size) + " bytes is smaller than " + std::to_string(m_imageSize));
        } else if (m_encoder) {
            std::string message;
            if (!m_encoder->Encode(static_cast<const std::uint8_t*>(data), BGRRowSize(m_options.Width),
                                   static_cast<std::uint32_t>(m_options.Width),
                                   static_cast<std::uint32_t>(m_options.Height),
                                   std::clamp(m_options.Quality / 100, 1, 100), message))
                Fail(AviErrorCompressor, "Cannot compress a movie frame: " + message);
            else if (WriteChunk(m_encoder->Data(), static_cast<std::uint32_t>(m_encoder->Size()))) {
                m_samplesWritten = 1;
                m_bytesWritten = static_cast<std::int32_t>(m_encoder->Size());
            }
        } else if (WriteChunk(data, m_imageSize)) {
            m_samplesWritten = 1;
            m_bytesWritten = static_cast<std::int32_t>(m_imageSize);
        }
    }
    ++m_frameIndex;
}

void TAVICompressor::Discard()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
    m_temporary.clear();
    m_encoder.reset();
}

std::int32_t TAVICompressor::Close()
{
    if (!m_file)
        return m_result;
    if (FinishRiff())
        PatchAt(0, Header());
    if (m_result == AviOK && std::fflush(m_file) != 0)
        Fail(AviErrorFileWrite, "Cannot write the movie file " + m_target + ": " + SystemError(errno));
    const int closed = std::fclose(m_file);
    m_file = nullptr;
    if (closed != 0)
        Fail(AviErrorFileWrite, "Cannot write the movie file " + m_target + ": " + SystemError(errno));
    if (m_result == AviOK && std::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        Fail(AviErrorFileWrite, "Cannot write the movie file " + m_target + ": " + SystemError(errno));
    if (m_result == AviOK)
        m_temporary.clear();
    else
        Discard();
    m_encoder.reset();
    return m_result;
}

// Writing movies as AVI files: our own RIFF writer with raw 24-bit frames
// or Motion-JPEG through libjpeg, an "idx1" index in the first RIFF and
// OpenDML indexes ("indx", "ix00", further "AVIX" RIFFs) past 1 GB. The
// file grows under a temporary name beside the target and replaces the
// target only when closed complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class TRGBImage;

struct TAVICompressOptions {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // Handler code; only its first four characters count.
    std::string FourCC = "CVID";
    // 0..10000; the JPEG quality is a hundredth of it.
    std::int32_t Quality = 5000;
    std::int32_t FrameRate = 18;
    // At most 63 characters are kept.
    std::string StreamName;
    // Every Motion-JPEG frame stands alone, so every frame is a key frame.
    std::int32_t KeyFrameEvery = 18;
    std::int32_t BytesPerSecond = 153600;
    std::int32_t Flags = 6;
    // False: the frames are stored as they come, uncompressed.
    bool Compress = true;
    // There is no compressor to choose: kept for the callers' options only.
    bool ShowDialog = true;
};

void DefaultAVIOptions(TAVICompressOptions& options);
// The first four characters' bytes in order, as a little-endian number.
std::uint32_t FourCCFromString(const std::string& text);
// Bytes of one row of 24-bit pixels, padded to a multiple of 4.
std::size_t BGRRowSize(std::uint32_t width);
// The image (rows bottom-up) into a buffer of `rows` rows of rowSize bytes,
// red and blue swapped; topDown false keeps the image's row order (a
// bottom-up bitmap), true reverses it. Only the part of the image that fits
// the buffer is copied; the rest of the buffer keeps its bytes.
void CopyImageToBGR(const TRGBImage& image, std::uint8_t* buffer, std::size_t rowSize, std::uint32_t rows,
                    bool topDown);
// Paths here take any UTF-8 name as it is.
inline std::string ShortFileName(const std::string& name)
{
    return name;
}

// Results of TAVICompressor::Open and Close other than 0.
enum TAVIResult : std::int32_t {
    AviOK = 0,
    AviErrorBadFormat = 1,
    AviErrorFileOpen = 2,
    AviErrorFileWrite = 3,
    AviErrorCompressor = 4,
    AviErrorNotOpen = 5,
};

class TAVICompressor {
public:
    TAVICompressor();
    ~TAVICompressor();
    TAVICompressor(const TAVICompressor&) = delete;
    TAVICompressor& operator=(const TAVICompressor&) = delete;

    // 0 when the file could be started; otherwise the reason is in ErrorMessage
    // and an existing file of that name is untouched. ownerWindow is not used.
    std::int32_t Open(const std::string& fileName, const TAVICompressOptions& options, void* ownerWindow);
    // One frame: a bottom-up bitmap of 24-bit BGR pixels in padded rows of the
    // opened size. Without an open file nothing is written; the frame index
    // counts every call.
    void WriteFrame(const void* data, std::size_t size);
    // Completes the indexes and headers and puts the file in place. 0 when the
    // movie is complete; otherwise the first error (of Open or a write), the
    // temporary file is gone and an older file of the name stays.
    std::int32_t Close();

    bool IsOpen() const { return m_file != nullptr; }
    const std::string& ErrorMessage() const { return m_error; }
    std::int32_t FrameIndex() const { return m_frameIndex; }
    std::int32_t SamplesWritten() const { return m_samplesWritten; }
    std::int32_t BytesWritten() const { return m_bytesWritten; }

    // Bytes one RIFF may take before the movie goes on in the next one.
    std::uint64_t RiffLimit = std::uint64_t(1) << 30;

private:
    struct TChunk {
        std::uint64_t Position;  // of the chunk's header in the file
        std::uint32_t Size;  // of its data
    };
    struct TRiff {
        std::uint64_t Start = 0, MoviStart = 0, End = 0;
        std::vector<TChunk> Chunks;
        std::uint64_t IndexPosition = 0;
        std::uint32_t IndexSize = 0;
    };
    class TJpegEncoder;

    bool Fail(std::int32_t result, const std::string& message);
    bool Put(const void* data, std::size_t size);
    bool PatchAt(std::uint64_t position, const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> Header() const;
    void StartRiff();
    bool FinishRiff();
    [[nodiscard]] bool WriteChunk(const void* data, std::uint32_t size);
    void Discard();

    TAVICompressOptions m_options;
    std::string m_target, m_temporary, m_error;
    std::FILE* m_file = nullptr;
    std::int32_t m_result = 0;
    std::uint32_t m_handler = 0, m_imageSize = 0, m_largestChunk = 0;
    std::uint64_t m_position = 0;
    std::vector<TRiff> m_riffs;
    std::unique_ptr<TJpegEncoder> m_encoder;
    std::int32_t m_frameIndex = 0, m_samplesWritten = 0, m_bytesWritten = 0;
};

// The AVI writer read back by the tests' own reader: raw bitmaps byte for
// byte, Motion-JPEG frames decoded the right way up, OpenDML RIFFs with both
// index kinds, and the old file kept whenever a movie fails.
#include "tests/viewer/app/avi_reader.h"
#include "viewer/app/avi_compressor.h"
#include "viewer/engine/base/images.h"

#include <gtest/gtest.h>

#include <jpeglib.h>
#include <unistd.h>

#include <csetjmp>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using avitest::ReadAvi;
using avitest::TAviFile;

fs::path NewFolder(const std::string& name)
{
    const fs::path folder = fs::temp_directory_path() / ("avi_tests." + std::to_string(getpid())) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Every pixel tells where it is: red the column, green the row, blue the frame.
std::unique_ptr<TRGBImage> Pattern(std::uint32_t width, std::uint32_t height, std::uint8_t frame = 0)
{
    auto image = std::make_unique<TRGBImage>(width, height);
    for (std::uint32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint8_t*>(image->RowPtr(y));
        for (std::uint32_t x = 0; x < width; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(x);
            row[3 * x + 1] = static_cast<std::uint8_t>(y);
            row[3 * x + 2] = frame;
        }
    }
    return image;
}

TAVICompressOptions Options(std::int32_t width, std::int32_t height, bool compress)
{
    TAVICompressOptions options;
    DefaultAVIOptions(options);
    options.Width = width;
    options.Height = height;
    options.Compress = compress;
    options.FrameRate = 25;
    options.Quality = 8000;
    return options;
}

TEST(CopyImageToBGR, SwapsRedAndBlueKeepsOrReversesRowsAndClipsToTheBuffer)
{
    const struct {
        const char* Name;
        std::uint32_t ImageWidth, ImageHeight, BufferWidth, BufferRows;
        bool TopDown;
    } cases[] = {
        {"same size, bottom-up", 5, 3, 5, 3, false},
        {"same size, top-down", 5, 3, 5, 3, true},
        {"larger image is clipped", 9, 7, 5, 3, false},
        {"smaller image leaves the rest", 3, 2, 5, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto image = Pattern(c.ImageWidth, c.ImageHeight, 200);
        const std::size_t rowSize = BGRRowSize(c.BufferWidth);
        // One guard row past the end catches a write beyond the buffer.
        std::vector<std::uint8_t> buffer(rowSize * (c.BufferRows + 1), 0xEE);
        CopyImageToBGR(*image, buffer.data(), rowSize, c.BufferRows, c.TopDown);
        for (std::size_t i = rowSize * c.BufferRows; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0xEE);
        for (std::uint32_t row = 0; row < c.BufferRows; ++row)
            for (std::uint32_t x = 0; x < c.BufferWidth; ++x) {
                const std::uint32_t imageRow = c.TopDown ? c.BufferRows - 1 - row : row;
                const std::uint8_t* pixel = &buffer[row * rowSize + 3 * x];
                if (x < c.ImageWidth && imageRow < c.ImageHeight) {
                    EXPECT_EQ(pixel[0], 200) << row << "," << x;
                    EXPECT_EQ(pixel[1], imageRow);
                    EXPECT_EQ(pixel[2], x);
                } else {
                    EXPECT_EQ(pixel[0], 0xEE) << "outside the image, " << row << "," << x;
                }
            }
    }
}

TEST(AVICompressor, RawFramesAreTheBitmapsInPaddedRowsWithBothIndexes)
{
    // Names outside ASCII are used as they are.
    const fs::path file = NewFolder("raw") / "película 1.avi";
    TAVICompressOptions options = Options(641, 480, false);
    options.StreamName = "Tour";
    const std::size_t rowSize = BGRRowSize(641);
    EXPECT_EQ(rowSize, 1924u);
    std::vector<std::uint8_t> buffer(rowSize * 480);
    {
        TAVICompressor avi;
        ASSERT_EQ(avi.Open(file.string(), options, nullptr), AviOK) << avi.ErrorMessage();
        for (std::uint8_t frame = 0; frame < 3; ++frame) {
            CopyImageToBGR(*Pattern(641, 480, frame), buffer.data(), rowSize, 480, false);
            avi.WriteFrame(buffer.data(), buffer.size());
            EXPECT_EQ(avi.SamplesWritten(), 1);
            EXPECT_EQ(avi.BytesWritten(), 923520);
        }
        EXPECT_EQ(avi.FrameIndex(), 3);
        ASSERT_EQ(avi.Close(), AviOK) << avi.ErrorMessage();
    }
    const TAviFile avi = ReadAvi(file);
    ASSERT_EQ(avi.Error, "");
    ASSERT_EQ(avi.Riffs.size(), 1u);
    EXPECT_EQ(avi.Riffs[0].Size + 8, avi.Bytes.size());
    EXPECT_EQ(avi.FrameChunkId, "00db");
    EXPECT_EQ(avi.Compression, std::string("\0\0\0\0", 4));
    EXPECT_EQ(avi.BitCount, 24u);
    EXPECT_EQ(avi.ImageSize, 923520u);
    EXPECT_EQ(avi.BitmapWidth, 641u);
    EXPECT_EQ(avi.BitmapHeight, 480u);
    EXPECT_EQ(avi.StreamType, "vids");
    EXPECT_EQ(avi.Rate, 25u);
    EXPECT_EQ(avi.Scale, 1u);
    EXPECT_EQ(avi.MicroSecPerFrame, 40000u);
    EXPECT_EQ(avi.Quality, 8000u);
    EXPECT_EQ(avi.StreamName, "Tour");
    EXPECT_EQ(avi.Length, 3u);
    EXPECT_EQ(avi.MainTotalFrames, 3u);
    EXPECT_EQ(avi.OpenDmlTotalFrames, 3u);
    ASSERT_TRUE(avi.HasIdx1);
    ASSERT_EQ(avi.Idx1.size(), 3u);
    for (std::uint32_t flags : avi.Idx1Flags)
        EXPECT_EQ(flags, 0x10u) << "every frame is a key frame";
    const auto frames = avi.AllFrames();
    ASSERT_EQ(frames.size(), 3u);
    for (std::uint8_t i = 0; i < 3; ++i) {
        CopyImageToBGR(*Pattern(641, 480, i), buffer.data(), rowSize, 480, false);
        EXPECT_EQ(avi.Frame(frames[i]), buffer) << "frame " << int(i);
    }
}

// The frame decoded through libjpeg, rows from the top.
std::vector<std::uint8_t> DecodeJpeg(const std::vector<std::uint8_t>& data, std::uint32_t& width, std::uint32_t& height)
{
    struct TError {
        jpeg_error_mgr Manager;
        std::jmp_buf Jump;
    } error;
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<TError*>(c->err)->Jump, 1); };
    std::vector<std::uint8_t> pixels;
    if (setjmp(error.Jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = info.output_width;
    height = info.output_height;
    pixels.resize(std::size_t(width) * height * 3);
    while (info.output_scanline < height) {
        JSAMPROW row = pixels.data() + std::size_t(info.output_scanline) * width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

TEST(AVICompressor, CompressedFramesAreMotionJpegTheRightWayUpAtAHundredthOfTheQuality)
{
    const fs::path folder = NewFolder("mjpeg");
    // Top half red, bottom half blue, as the view hands it over (rows bottom-up).
    const std::uint32_t width = 64, height = 48;
    TRGBImage image(width, height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            auto* p = reinterpret_cast<std::uint8_t*>(image.RowPtr(y)) + 3 * x;
            const bool top = y >= height / 2;
            p[0] = top ? 230 : 10;
            p[1] = 20;
            p[2] = top ? 10 : 230;
        }
    const std::size_t rowSize = BGRRowSize(width);
    std::vector<std::uint8_t> buffer(rowSize * height);
    CopyImageToBGR(image, buffer.data(), rowSize, height, false);

    std::size_t sizeAt[2] = {};
    const std::int32_t qualities[2] = {2000, 9500};
    for (int q = 0; q < 2; ++q) {
        SCOPED_TRACE(qualities[q]);
        const fs::path file = folder / ("q" + std::to_string(qualities[q]) + ".avi");
        TAVICompressOptions options = Options(width, height, true);
        options.Quality = qualities[q];
        TAVICompressor avi;
        ASSERT_EQ(avi.Open(file.string(), options, nullptr), AviOK) << avi.ErrorMessage();
        avi.WriteFrame(buffer.data(), buffer.size());
        avi.WriteFrame(buffer.data(), buffer.size());
        ASSERT_EQ(avi.Close(), AviOK) << avi.ErrorMessage();

        const TAviFile read = ReadAvi(file);
        ASSERT_EQ(read.Error, "");
        EXPECT_EQ(read.Handler, "MJPG");
        EXPECT_EQ(read.Compression, "MJPG");
        EXPECT_EQ(read.FrameChunkId, "00dc");
        EXPECT_EQ(read.Quality, static_cast<std::uint32_t>(qualities[q]));
        const auto frames = read.AllFrames();
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(read.Frame(frames[0]), read.Frame(frames[1])) << "one buffer, one encoding";
        std::uint32_t w = 0, h = 0;
        const std::vector<std::uint8_t> pixels = DecodeJpeg(read.Frame(frames[0]), w, h);
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        const std::uint8_t* first = &pixels[(2 * width + 5) * 3];
        const std::uint8_t* last = &pixels[((height - 3) * width + 5) * 3];
        EXPECT_GT(first[0], 180) << "the top of the view is the first row";
        EXPECT_LT(first[2], 60);
        EXPECT_LT(last[0], 60);
        EXPECT_GT(last[2], 180);
        sizeAt[q] = frames[0].Size;
    }
    EXPECT_LT(sizeAt[0], sizeAt[1]) << "a higher quality keeps more";
}

TEST(AVICompressor, PastTheRiffLimitTheMovieGoesOnInOpenDmlRiffs)
{
    const fs::path file = NewFolder("opendml") / "long.avi";
    const TAVICompressOptions options = Options(64, 48, false);
    const std::size_t frameSize = BGRRowSize(64) * 48;
    constexpr int Count = 40;
    std::vector<std::uint8_t> buffer(frameSize);
    TAVICompressor writer;
    writer.RiffLimit = 64 * 1024;
    ASSERT_EQ(writer.Open(file.string(), options, nullptr), AviOK) << writer.ErrorMessage();
    for (int i = 0; i < Count; ++i) {
        std::fill(buffer.begin(), buffer.end(), static_cast<std::uint8_t>(i));
        writer.WriteFrame(buffer.data(), buffer.size());
    }
    ASSERT_EQ(writer.Close(), AviOK) << writer.ErrorMessage();

    const TAviFile avi = ReadAvi(file);
    ASSERT_EQ(avi.Error, "");
    ASSERT_GT(avi.Riffs.size(), 2u);
    std::uint32_t durations = 0;
    for (const auto& riff : avi.Riffs) {
        EXPECT_LE(riff.Size + 8, writer.RiffLimit);
        EXPECT_TRUE(riff.HasStandardIndex);
        EXPECT_FALSE(riff.Frames.empty());
    }
    for (const auto& entry : avi.SuperIndex)
        durations += entry.Duration;
    EXPECT_EQ(avi.SuperIndex.size(), avi.Riffs.size());
    EXPECT_EQ(durations, static_cast<std::uint32_t>(Count));
    // The classic header and index speak of the first RIFF, the OpenDML ones of all.
    EXPECT_EQ(avi.MainTotalFrames, avi.Riffs[0].Frames.size());
    EXPECT_EQ(avi.Idx1.size(), avi.Riffs[0].Frames.size());
    EXPECT_EQ(avi.Length, static_cast<std::uint32_t>(Count));
    EXPECT_EQ(avi.OpenDmlTotalFrames, static_cast<std::uint32_t>(Count));
    const auto frames = avi.AllFrames();
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(Count));
    for (int i = 0; i < Count; ++i)
        EXPECT_EQ(avi.Frame(frames[i]), std::vector<std::uint8_t>(frameSize, static_cast<std::uint8_t>(i)))
            << "frame " << i;
}

TEST(AVICompressor, AFailedMovieKeepsTheOldFileAndLeavesNoTemporary)
{
    const fs::path folder = NewFolder("failures");
    const std::string old = "the previous movie";
    const std::vector<std::uint8_t> frame(BGRRowSize(16) * 16, 7);
    const struct {
        const char* Name;
        std::string File;
        TAVICompressOptions Options;
        std::size_t FrameSize;
        std::int32_t OpenResult, CloseResult;
    } cases[] = {
        {"no such folder", (folder / "missing" / "m.avi").string(), Options(16, 16, true), frame.size(),
         AviErrorFileOpen, AviErrorFileOpen},
        {"no frame size", (folder / "m.avi").string(), Options(0, 16, true), frame.size(), AviErrorBadFormat,
         AviErrorBadFormat},
        {"a frame short of the size", (folder / "m.avi").string(), Options(16, 16, false), frame.size() - 1, AviOK,
         AviErrorBadFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ofstream(folder / "m.avi") << old;
        TAVICompressor avi;
        EXPECT_EQ(avi.Open(c.File, c.Options, nullptr), c.OpenResult);
        avi.WriteFrame(frame.data(), c.FrameSize);
        EXPECT_EQ(avi.FrameIndex(), 1) << "every frame counts";
        EXPECT_EQ(avi.Close(), c.CloseResult);
        EXPECT_FALSE(avi.ErrorMessage().empty());
        std::ifstream in(folder / "m.avi");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"m.avi"});
    }
    // A complete movie replaces the old file, under the file's own name only.
    TAVICompressor avi;
    ASSERT_EQ(avi.Open((folder / "m.avi").string(), Options(16, 16, true), nullptr), AviOK);
    EXPECT_EQ(FolderEntries(folder).size(), 2u) << "the movie grows beside the old file";
    avi.WriteFrame(frame.data(), frame.size());
    ASSERT_EQ(avi.Close(), AviOK);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"m.avi"});
    EXPECT_EQ(ReadAvi(folder / "m.avi").Error, "");
}

}  // namespace

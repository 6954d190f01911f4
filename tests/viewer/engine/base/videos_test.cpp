#include "viewer/engine/base/videos.h"

#include "viewer/engine/base/file_utils.h"
#include "viewer/engine/base/image_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(VideoFrames, FrameIndexFromTimeByPlaybackMode)
{
    struct Row {
        double Time;
        bool Loop, Backwards;
        int Expected;
    };
    const Row rows[] = {
        {0.5, true, false, 2},  // F = 12, M = 2
        {0.5, true, true, 7},  // Q = 1 is a backward pass
        {0.0, true, true, 0},    {0.79, true, true, 0},  // F = 19: the first frame shown twice at the turn
        {0.8, true, true, 0},  // F = 20, Q = 2: forward again
        {-0.04, true, false, 9},  // floor quotient: -1 is the last frame
        {-1, false, false, 0},   {100, false, false, 9}, {0.2, false, false, 5}, {0.5, false, true, 7},
        {100, false, true, 0},   {-1, false, true, 0},   {0.36, false, true, 9},  // F = 9, still forward
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.Time << " loop " << row.Loop << " backwards " << row.Backwards);
        EXPECT_EQ(TVideo::FrameIndexFromTime(row.Time, 10, 25, row.Loop, row.Backwards), row.Expected);
    }
}

// A folder of its own inside the process's private temporary folder.
std::string NewFolder()
{
    std::string name = PrivateTempFolder() + "videoXXXXXX";
    if (!mkdtemp(name.data()))
        return std::string();
    return name + "/";
}

void WriteFrame(const std::string& fileName, std::uint8_t shade)
{
    TRGBImage image(4, 2);
    image.Clear({shade, shade, shade, 255});
    SaveImage(image, fileName);
}

int FilesIn(const std::string& folder)
{
    int n = 0;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

TEST(VideoFrames, SequenceMayStartAtOneAndEndsAtTheFirstGap)
{
    const std::string folder = NewFolder();
    ASSERT_FALSE(folder.empty());
    for (int i = 1; i <= 3; ++i)
        WriteFrame(folder + "frame000" + std::to_string(i) + ".png", static_cast<std::uint8_t>(i * 50));
    WriteFrame(folder + "frame0005.png", 250);  // after the gap: not part of the video

    TVideo video;
    video.LoadFromFile(folder + "frame@counter(4).png");
    EXPECT_TRUE(video.Loaded());
    ASSERT_EQ(video.Count(), 3);
    EXPECT_EQ(video.Width(), 4u);
    EXPECT_EQ(video.Height(), 2u);
    EXPECT_DOUBLE_EQ(video.Duration(), 3 / 25.0);
    EXPECT_EQ(static_cast<TRGBImage*>(video.Items(2))->PixelPtr(0, 0)->Data[0], 150);
    EXPECT_EQ(video.AlphaChannel(5, 0.01f), acNone);
    EXPECT_EQ(FilesIn(folder), 4);  // image sequences are never deleted

    video.Close();
    EXPECT_FALSE(video.Loaded());
    EXPECT_EQ(video.Count(), 0);

    // Without a counter the file is the only frame.
    video.LoadFromFile(folder + "frame0005.png", 8, 0);
    ASSERT_EQ(video.Count(), 1);
    EXPECT_EQ(video.Width(), 8u);
    EXPECT_EQ(video.Height(), 2u);
}

TEST(VideoFrames, MissingFirstFramesAreAnError)
{
    const std::string folder = NewFolder();
    TVideo video;
    try {
        video.LoadFromFile(folder + "none@counter(2).png");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "First video image (\"" + folder + "none00.png\" or \"" + folder
                      + "none01.png\") cannot be loaded (not found, or not supported image format --- in "
                        "case of png make sure libpng is installed). Cannot load the video");
    }
    EXPECT_FALSE(video.Loaded());
    EXPECT_THROW(video.LoadFromFile(folder + "single.png"), Exception);
}

// PATH for one test.
class TPathOverride {
public:
    explicit TPathOverride(const std::string& path)
    {
        if (const char* old = std::getenv("PATH"))
            m_saved = old;
        setenv("PATH", path.c_str(), 1);
    }
    ~TPathOverride() { setenv("PATH", m_saved.c_str(), 1); }

private:
    std::string m_saved;
};

TEST(VideoDecoder, MovieWithoutDecoderFailsBeforeWritingFiles)
{
    const std::string empty = NewFolder();
    const int before = FilesIn(PrivateTempFolder());
    TPathOverride path(empty.substr(0, empty.size() - 1));
    TVideo video;
    try {
        video.LoadFromFile(empty + "movie.avi");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("\"ffmpeg\" (or \"avconv\")"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(FilesIn(PrivateTempFolder()), before);
    EXPECT_FALSE(video.Loaded());
}

TEST(VideoDecoder, DecoderGetsItsArgumentsAndItsFramesAreReadAndRemoved)
{
    const std::string bin = NewFolder();
    const std::string work = NewFolder();
    WriteFrame(work + "source.png", 77);
    // A stand-in decoder: logs its arguments, then writes three frames numbered from 1.
    {
        std::ofstream script(bin + "avconv");
        script << "#!/bin/sh\n"
               << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << work << "args.txt'\n"
               << "for a in \"$@\"; do out=\"$a\"; done\n"
               << "for i in 1 2 3; do cp '" << work << "source.png' \"$(printf \"$out\" $i)\"; done\n";
    }
    ASSERT_EQ(chmod((bin + "avconv").c_str(), 0755), 0);
    std::ofstream(work + "my movie.mp4") << "not read by the stand-in";

    TPathOverride path(bin.substr(0, bin.size() - 1) + ":/bin:/usr/bin");
    testing::internal::CaptureStdout();
    TVideo video;
    video.LoadFromFile(work + "my movie.mp4");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(video.Loaded());
    EXPECT_EQ(video.Count(), 3);
    EXPECT_EQ(static_cast<TRGBImage*>(video.Items(0))->PixelPtr(0, 0)->Data[0], 77);

    std::ifstream argsFile(work + "args.txt");
    std::vector<std::string> args;
    for (std::string line; std::getline(argsFile, line);)
        args.push_back(line);
    ASSERT_EQ(args.size(), 10u);
    EXPECT_EQ(args[0], "-i");
    EXPECT_EQ(args[1], work + "my movie.mp4");
    const std::vector<std::string> middle(args.begin() + 2, args.begin() + 9);
    EXPECT_EQ(middle, (std::vector<std::string>{"-y", "-qscale", "1", "-vframes", "1500", "-f", "image2"}));
    EXPECT_EQ(args[9].rfind(PrivateTempFolder(), 0), 0u);
    EXPECT_EQ(args[9].substr(args[9].size() - 6), "%d.png");

    EXPECT_EQ(printed.rfind("FFMpeg found, executing...\n" + bin + "avconv -i \"" + work + "my movie.mp4\" -y", 0), 0u)
        << printed;
    // The decoded frames were deleted as they were read.
    for (int i = 1; i <= 3; ++i) {
        const std::string frame = args[9].substr(0, args[9].size() - 6) + std::to_string(i) + ".png";
        EXPECT_NE(access(frame.c_str(), F_OK), 0) << frame;
    }
}

}  // namespace

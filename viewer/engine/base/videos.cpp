#include "viewer/engine/base/videos.h"

#include "viewer/engine/base/download.h"
#include "viewer/engine/base/file_utils.h"
#include "viewer/engine/base/image_files.h"
#include "viewer/engine/base/mime_types.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/urls.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const TImageClasses& FrameClasses()
{
    static const TImageClasses classes = {TRGBImage::Class(), TRGBAlphaImage::Class(), TGrayscaleImage::Class(),
                                          TGrayscaleAlphaImage::Class()};
    return classes;
}

void DeleteLoadedFile(const std::string& url)
{
    const std::string fileName = URIToFilenameSafe(url);
    if (!fileName.empty())
        CheckDeleteFile(fileName, true);
}

std::string CommandLineText(const std::string& program, const std::vector<std::string>& arguments)
{
    std::string text = program;
    for (const std::string& a : arguments)
        text += " " + (a.find(' ') != std::string::npos ? "\"" + a + "\"" : a);
    return text;
}

// A temporary file removed when the scope ends, also by an exception.
class TTemporaryFile {
public:
    explicit TTemporaryFile(std::string name) : m_name(std::move(name)) { }
    ~TTemporaryFile()
    {
        if (!m_name.empty())
            std::remove(m_name.c_str());
    }
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
};

}  // namespace

bool IsMovieMimeType(const std::string& mimeType)
{
    return mimeType == "video/x-msvideo" || mimeType == "video/mpeg" || mimeType == "video/ogg"
        || mimeType == "video/quicktime" || mimeType == "video/x-flv" || mimeType == "application/x-shockwave-flash"
        || mimeType == "video/mp4";
}

bool RunProgramAndWait(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The decoder must not read the viewer's own input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    return true;
}

void TVideo::Close()
{
    m_items.clear();
    m_loaded = false;
}

std::uint32_t TVideo::Width() const
{
    return m_items.empty() ? 0 : m_items[0]->Width();
}
std::uint32_t TVideo::Height() const
{
    return m_items.empty() ? 0 : m_items[0]->Height();
}

TAlphaChannel TVideo::AlphaChannel(std::uint8_t alphaTolerance, float wrongPixelsTolerance) const
{
    return m_items.empty() ? acNone : m_items[0]->AlphaChannel(alphaTolerance, wrongPixelsTolerance);
}

void TVideo::LoadFromFile(const std::string& url, std::uint32_t resizeToX, std::uint32_t resizeToY,
                          TResizeInterpolation interpolation)
{
    Close();
    if (IsMovieMimeType(URIMimeType(url)))
        LoadFromDecoder(url, resizeToX, resizeToY, interpolation);
    else
        LoadFromImages(url, false, resizeToX, resizeToY, interpolation);
    m_loaded = true;
}

void TVideo::LoadFromImages(const std::string& pattern, bool removeLoadedFiles, std::uint32_t resizeToX,
                            std::uint32_t resizeToY, TResizeInterpolation interpolation)
{
    std::int32_t replacements = 0;
    FormatNameCounter(pattern, 0, false, replacements);
    if (replacements == 0) {
        m_items.push_back(LoadImage(pattern, FrameClasses(), resizeToX, resizeToY, interpolation));
        if (removeLoadedFiles)
            DeleteLoadedFile(pattern);
        return;
    }

    for (std::int32_t index = 0; Count() < MaxFrames; ++index) {
        const std::string name = FormatNameCounter(pattern, index, false);
        std::unique_ptr<TZidariImage> frame;
        try {
            frame = LoadImage(name, FrameClasses(), resizeToX, resizeToY, interpolation);
        } catch (const std::exception&) {
            // Numbering may start at 1 (as the decoder writes it); any later gap ends the sequence.
            if (index == 0)
                continue;
            break;
        }
        m_items.push_back(std::move(frame));
        if (removeLoadedFiles)
            DeleteLoadedFile(name);
    }

    if (m_items.empty())
        throw Exception(Format("First video image (\"%s\" or \"%s\") cannot be loaded (not found, or not supported "
                               "image format --- in case of png make sure libpng is installed). Cannot load the video",
                               {FormatNameCounter(pattern, 0, false), FormatNameCounter(pattern, 1, false)}));
}

void TVideo::LoadFromDecoder(const std::string& url, std::uint32_t resizeToX, std::uint32_t resizeToY,
                             TResizeInterpolation interpolation)
{
    std::string decoder = PathFileSearch("ffmpeg");
    if (decoder.empty())
        decoder = PathFileSearch("avconv");
    if (decoder.empty())
        throw Exception("You must have the \"ffmpeg\" (or \"avconv\") program installed and on the search path "
                        "(PATH) to load movie files");

    const std::string prefix = GetTempFnamePrefix();
    const std::string outputPattern = prefix + "%d.png";
    const std::string readBackPattern = prefix + "@counter(1).png";

    std::string input = URIToFilenameSafe(url);
    std::unique_ptr<TTemporaryFile> downloaded;
    if (!input.empty()) {
        // The decoder would wait on a pipe for good: it gets only what our
        // own opening accepts.
        const TFileStream readable(input, TFileMode::fmOpenRead);
    } else {
        // Not a local file: the decoder reads a copy.
        std::unique_ptr<TStream> stream = Download(url);
        downloaded = std::make_unique<TTemporaryFile>(GetTempFname());
        StreamSaveToFile(*stream, downloaded->Name());
        input = downloaded->Name();
    }

    const std::vector<std::string> arguments = {"-i",       input,  "-y", "-qscale", "1",
                                                "-vframes", "1500", "-f", "image2",  outputPattern};
    std::fputs("FFMpeg found, executing...\n", stdout);
    std::fputs((CommandLineText(decoder, arguments) + "\n").c_str(), stdout);
    std::fflush(stdout);
    // The exit code tells nothing useful: missing frames show as the sequence's own error.
    RunProgramAndWait(decoder, arguments);
    downloaded.reset();

    LoadFromImages(readBackPattern, true, resizeToX, resizeToY, interpolation);
}

std::int32_t TVideo::FrameIndexFromTime(double time, std::int32_t count, float framesPerSecond, bool timeLoop,
                                        bool timeBackwards)
{
    if (count <= 0)
        return 0;
    const double frame = std::floor(time * framesPerSecond);
    // Times far outside any video's length act like the nearest end.
    const std::int64_t f = std::isnan(frame) ? 0
        : frame > 9e15                       ? std::int64_t(9e15)
        : frame < -9e15                      ? std::int64_t(-9e15)
                                             : static_cast<std::int64_t>(frame);
    std::int64_t q = f / count;
    std::int64_t m = f % count;
    if (m < 0) {
        m += count;
        --q;
    }
    if (timeLoop) {
        if (timeBackwards && (q % 2 != 0))
            return static_cast<std::int32_t>(count - 1 - m);
        return static_cast<std::int32_t>(m);
    }
    if (timeBackwards) {
        if (q < 0 || q > 1)
            return 0;
        if (q == 1)
            return static_cast<std::int32_t>(count - 1 - m);
        return static_cast<std::int32_t>(f);
    }
    if (q < 0)
        return 0;
    if (q > 0)
        return count - 1;
    return static_cast<std::int32_t>(f);
}

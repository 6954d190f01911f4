// The viewer program plays a scene's sounds as a user hears them: OpenAL
// Soft's wave back end records what it plays into a file, whose tone the
// test finds again (Goertzel's filter at the tone against other
// frequencies). A scene without sound, or the tone scene with --no-sound,
// records nothing in the time the tone scene took to play. The program
// runs on the tests' own X server with runtime and settings folders of its own.
#include "tests/viewer/app/viewer_window_test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

extern char** environ;

namespace viewertest {
namespace {

std::string SoundScene(const std::string& name)
{
    return std::string(MIRVALE_TEST_DATA_DIR "/sound/") + name;
}

// The first channel of a recording, from -1 to 1; none when there is no file.
struct TRecording {
    bool Exists = false;
    std::uint32_t Rate = 0;
    std::vector<float> Samples;
};

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The back end writes the lengths of its chunks only when it closes: the
// samples are whatever follows the data chunk's header.
TRecording ReadRecording(const std::filesystem::path& file)
{
    TRecording recording;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return recording;
    recording.Exists = true;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::uint32_t channels = 0, bits = 0;
    bool isFloat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t length = LittleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            const std::uint32_t tag = LittleEndian(bytes, body, 2);
            channels = LittleEndian(bytes, body + 2, 2);
            recording.Rate = LittleEndian(bytes, body + 4, 4);
            bits = LittleEndian(bytes, body + 14, 2);
            // WAVE_FORMAT_EXTENSIBLE names the kind in its sub-format.
            const std::uint32_t kind =
                tag == 0xFFFE && body + 26 <= bytes.size() ? LittleEndian(bytes, body + 24, 2) : tag;
            isFloat = kind == 3;
        } else if (id == "data") {
            const std::size_t frame = channels * bits / 8;
            if (frame == 0)
                break;
            for (std::size_t p = body; p + frame <= bytes.size(); p += frame) {
                if (isFloat && bits == 32) {
                    float sample = 0;
                    std::memcpy(&sample, bytes.data() + p, 4);
                    recording.Samples.push_back(sample);
                } else if (bits == 16) {
                    recording.Samples.push_back(static_cast<std::int16_t>(LittleEndian(bytes, p, 2)) / 32768.0f);
                }
            }
            break;
        }
        at = body + length + (length % 2);
    }
    return recording;
}

// The samples from the first one that is heard on.
std::vector<float> Heard(const std::vector<float>& samples)
{
    std::size_t first = 0;
    while (first < samples.size() && std::fabs(samples[first]) < 0.01f)
        ++first;
    return {samples.begin() + static_cast<std::ptrdiff_t>(first), samples.end()};
}

// Goertzel's filter: the power of the samples at one frequency.
double PowerAt(const std::vector<float>& samples, double frequency, std::uint32_t rate)
{
    const double coefficient = 2 * std::cos(2 * M_PI * frequency / rate);
    double previous = 0, beforePrevious = 0;
    for (float sample : samples) {
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

// mirscope with the arguments, on OpenAL Soft's wave back end (mono 16-bit
// at 22050 Hz) recording into Recording, the extra variables added to its
// environment; ended when the object goes.
class TRecordedViewer {
public:
    TRecordedViewer(const std::string& name, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& extraVariables = {})
    {
        const std::filesystem::path folder = NewFolder("sound-" + name);
        const std::filesystem::path runtime = folder / "runtime";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        Sockets = runtime / "mirvale";
        Recording = folder / "recording.wav";
        const std::filesystem::path conf = WriteFile(folder, "alsoft.conf",
                                                     "[general]\ndrivers = wave\nchannels = mono\n"
                                                     "sample-type = int16\nfrequency = 22050\n[wave]\nfile = "
                                                         + Recording.string() + "\n");
        std::vector<std::string> variables{"XDG_RUNTIME_DIR=" + runtime.string(),
                                           "XDG_CONFIG_HOME=" + (folder / "config").string(),
                                           "ALSOFT_CONF=" + conf.string(), "ALSOFT_DRIVERS=wave"};
        variables.insert(variables.end(), extraVariables.begin(), extraVariables.end());
        for (char** entry = environ; *entry; ++entry) {
            const std::string variable = *entry;
            const auto named = [&variable](const std::string& other) {
                return variable.compare(0, other.find('=') + 1, other, 0, other.find('=') + 1) == 0;
            };
            if (variable.rfind("XDG_RUNTIME_DIR=", 0) != 0 && variable.rfind("XDG_CONFIG_HOME=", 0) != 0
                && variable.rfind("ALSOFT_", 0) != 0
                && std::none_of(extraVariables.begin(), extraVariables.end(), named))
                variables.push_back(variable);
        }
        std::vector<char*> envp = SpawnVector(variables);
        std::vector<std::string> words{MIRSCOPE_PROGRAM};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv = SpawnVector(words);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        m_spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~TRecordedViewer() { End(); }

    bool Started() const { return m_spawned; }
    // Its window listens for the editor once it is shown.
    bool Shown() const
    {
        std::error_code error;
        return std::filesystem::exists(Sockets, error) && !std::filesystem::is_empty(Sockets, error);
    }
    void End()
    {
        if (!m_spawned)
            return;
        m_spawned = false;
        kill(m_pid, SIGTERM);
        rusage usage{};
        if (wait4(m_pid, nullptr, 0, &usage) == m_pid)
            PeakBytes = double(usage.ru_maxrss) * 1024;  // kilobytes on Linux
    }

    std::filesystem::path Recording;
    // The program's peak memory, once it ended.
    double PeakBytes = 0;

private:
    std::filesystem::path Sockets;
    pid_t m_pid = 0;
    bool m_spawned = false;
};

constexpr double HeardSeconds = 1.5;

// What the tone scene of the frequency records, and how long it took to
// have HeardSeconds of it; fails when the tone is not heard.
struct TToneRun {
    TRecording Recording;
    std::chrono::milliseconds Took{0};
    double PeakBytes = 0;
};

TToneRun RecordTone(const std::string& scene, const std::string& name)
{
    TToneRun run;
    const auto start = std::chrono::steady_clock::now();
    TRecordedViewer viewer(name, {scene.find('/') == std::string::npos ? SoundScene(scene) : scene});
    EXPECT_TRUE(viewer.Started());
    const bool heard = WaitFor(
        [&] {
            run.Recording = ReadRecording(viewer.Recording);
            return run.Recording.Rate > 0 && Heard(run.Recording.Samples).size() >= HeardSeconds * run.Recording.Rate;
        },
        testtime::ProcessStartMs);
    run.Took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    viewer.End();
    run.PeakBytes = viewer.PeakBytes;
    EXPECT_TRUE(heard) << "recorded " << run.Recording.Samples.size() << " samples, exists " << run.Recording.Exists;
    return run;
}

TEST(MirscopeSound, TheScenesToneIsWhatTheViewerPlays)
{
    if (!Application())
        GTEST_SKIP() << SkipReason();
    const struct {
        const char* Scene;
        double Frequency;
    } cases[] = {{"tone_440_scene.wrl", 440}, {"tone_1000_scene.wrl", 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Scene);
        const TToneRun run = RecordTone(c.Scene, std::to_string(static_cast<int>(c.Frequency)));
        const std::vector<float> heard = Heard(run.Recording.Samples);
        ASSERT_FALSE(heard.empty());
        const double tone = PowerAt(heard, c.Frequency, run.Recording.Rate);
        for (const double ratio : {0.5, 0.77, 1.3, 1.7}) {
            const double other = PowerAt(heard, c.Frequency * ratio, run.Recording.Rate);
            EXPECT_GT(tone, 100 * other) << "at " << c.Frequency * ratio << " Hz";
        }
        double squares = 0;
        for (float sample : heard)
            squares += double(sample) * sample;
        EXPECT_GT(std::sqrt(squares / static_cast<double>(heard.size())), 0.1) << "loud enough";
    }
}

// A sound file that is a large file of zeros is refused by its first
// bytes, unread: the tone beside it plays, and the program's peak memory
// stays within half the file's 256 MB of the tone scene's alone (the file
// read would show; the allocator's own swings under the sanitizers, some
// 50 MB of a 650 MB peak, do not).
TEST(MirscopeSound, ALargeSoundFileIsRefusedByItsStartAndTheToneBesideItPlays)
{
    if (!Application())
        GTEST_SKIP() << SkipReason();
    const std::filesystem::path folder = NewFolder("sound-large");
    const std::filesystem::path large = folder / "large.wav";
    std::ofstream(large, std::ios::binary).close();
    std::filesystem::resize_file(large, std::uintmax_t(256) << 20);
    std::ifstream toneScene(SoundScene("tone_440_scene.wrl"));
    std::string scene((std::istreambuf_iterator<char>(toneScene)), std::istreambuf_iterator<char>());
    scene.replace(scene.find("\"tone_mono_22050.ogg\""), std::strlen("\"tone_mono_22050.ogg\""),
                  "\"" + SoundScene("tone_mono_22050.ogg") + "\"");
    scene += "Sound { location 0 0 29 source AudioClip { url \"" + large.string() + "\" loop TRUE } }\n";
    const std::filesystem::path withLarge = WriteFile(folder, "scene.wrl", scene);
    const TToneRun alone = RecordTone("tone_440_scene.wrl", "alone");
    const TToneRun beside = RecordTone(withLarge.string(), "beside-large");
    ASSERT_FALSE(Heard(beside.Recording.Samples).empty());
    EXPECT_LT(beside.PeakBytes, alone.PeakBytes + 128.0 * 1024 * 1024)
        << beside.PeakBytes / 1048576 << " MB, the tone alone " << alone.PeakBytes / 1048576 << " MB";
}

// An Ogg Vorbis file near the size limit whose pages are followed by zeros
// is read as far as its pages go: its tone plays, and the peak memory stays
// within half the file's 250 MB of the small file's (the whole file was
// once read and copied: 930 MB).
TEST(MirscopeSound, AnOggFileFollowedByZerosPlaysItsPagesAlone)
{
    if (!Application())
        GTEST_SKIP() << SkipReason();
    const std::filesystem::path folder = NewFolder("sound-ogg-zeros");
    const std::filesystem::path large = folder / "tone_mono_22050.ogg";
    std::filesystem::copy_file(SoundScene("tone_mono_22050.ogg"), large);
    std::filesystem::resize_file(large, std::uintmax_t(250) << 20);
    std::ifstream toneScene(SoundScene("tone_440_scene.wrl"));
    const std::string scene((std::istreambuf_iterator<char>(toneScene)), std::istreambuf_iterator<char>());
    const std::filesystem::path withLarge = WriteFile(folder, "scene.wrl", scene);
    const TToneRun alone = RecordTone("tone_440_scene.wrl", "ogg-alone");
    const TToneRun followed = RecordTone(withLarge.string(), "ogg-followed-by-zeros");
    const std::vector<float> heard = Heard(followed.Recording.Samples);
    ASSERT_FALSE(heard.empty());
    EXPECT_GT(PowerAt(heard, 440, followed.Recording.Rate), 100 * PowerAt(heard, 440 * 1.3, followed.Recording.Rate));
    EXPECT_LT(followed.PeakBytes, alone.PeakBytes + 128.0 * 1024 * 1024)
        << followed.PeakBytes / 1048576 << " MB, the small file " << alone.PeakBytes / 1048576 << " MB";
}

TEST(MirscopeSound, WithoutSoundOrWithNoSoundNothingIsHeard)
{
    if (!Application())
        GTEST_SKIP() << SkipReason();
    // The time the tone scene takes to be heard bounds the runs that must stay silent.
    const TToneRun tone = RecordTone("tone_440_scene.wrl", "measure");
    ASSERT_FALSE(Heard(tone.Recording.Samples).empty());
    // Sound libraries of their names without their functions first on the
    // library path count as missing ones: the viewer once ended at start.
    const char* path = std::getenv("LD_LIBRARY_PATH");
    std::string functionless = "LD_LIBRARY_PATH=";
    functionless += FUNCTIONLESS_LIBRARY_DIR;
    if (path)
        functionless.append(":").append(path);
    const struct {
        const char* Name;
        std::vector<std::string> Arguments;
        std::vector<std::string> Variables;
    } cases[] = {
        {"no-sound-scene", {SoundScene("no_sound_scene.wrl")}, {}},
        {"no-sound-option", {"--no-sound", SoundScene("tone_440_scene.wrl")}, {}},
        {"no-sound-option-last", {SoundScene("tone_440_scene.wrl"), "--no-sound"}, {}},
        {"functionless-libraries", {SoundScene("tone_440_scene.wrl")}, {functionless}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordedViewer viewer(c.Name, c.Arguments, c.Variables);
        ASSERT_TRUE(viewer.Started());
        ASSERT_TRUE(WaitFor([&] { return viewer.Shown(); }, testtime::ProcessStartMs)) << "no window";
        const auto until = std::chrono::steady_clock::now() + tone.Took;
        while (std::chrono::steady_clock::now() < until)
            QTest::qWait(50);
        viewer.End();
        const TRecording recording = ReadRecording(viewer.Recording);
        EXPECT_TRUE(Heard(recording.Samples).empty()) << "heard " << Heard(recording.Samples).size() << " samples";
        // Without anything to play the sound device is not even opened.
        EXPECT_FALSE(recording.Exists);
    }
}

}  // namespace
}  // namespace viewertest

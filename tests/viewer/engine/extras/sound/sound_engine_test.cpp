#include "viewer/engine/extras/sound/repo_sound_engine.h"
#include "viewer/engine/extras/sound/sound_engine.h"

#include "sound_test_support.h"

#include "viewer/engine/base/progress.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/extras/sound/sound_file.h"

#include <AL/alext.h>

#include <unistd.h>

#include <numeric>

using namespace sound_test;

namespace {

std::vector<std::uint8_t> ToneWav(std::uint32_t frames = 44100)
{
    return TWavBuilder().Fmt(1, 1, 44100, 16).Data(Tone16(440, 44100, frames)).Bytes();
}

class SoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseNullAudioDevice();
        Tone = Folder.Write("tone.wav", ToneWav());
    }
    void TearDown() override { OpenALLibraryName = "libopenal.so.1"; }

    // Plays the tone looping, so that the source keeps playing.
    TSound* PlayLooping(TSoundEngine& engine, TSoundBuffer buffer, std::uint32_t importance)
    {
        const float origin[3] = {0, 0, 0};
        return engine.PlaySound(buffer, false, true, importance, 1, 0, 1, origin);
    }

    TScratchFolder Folder;
    std::string Tone;
};

}  // namespace

TEST(SoundVersion, ParsesMajorAndMinor)
{
    const struct {
        const char* text;
        std::int32_t major, minor;
    } rows[] = {{"1.1 ALSOFT 1.19.1", 1, 1},
                {"1.1", 1, 1},
                {"abc", 0, 0},
                {" 2.3 x", 2, 3},
                {"2. 3", 0, 0},
                {"1.x", 0, 0},
                {"", 0, 0}};
    for (const auto& row : rows) {
        std::int32_t major = -1, minor = -1;
        ParseALVersion(row.text, major, minor);
        EXPECT_EQ(major, row.major) << row.text;
        EXPECT_EQ(minor, row.minor) << row.text;
    }
}

// A missing library, and a library of another kind in its place (zlib's,
// which has none of OpenAL's functions and once ended the program).
TEST(SoundEngineWithoutLibrary, StaysSilentAndSaysWhy)
{
    for (const char* library : {"libmirvale-no-such-openal.so", "libz.so.1"}) {
        SCOPED_TRACE(library);
        OpenALLibraryName = library;
        OpenALInitialization();
        EXPECT_FALSE(ALLibraryAvailable);
        {
            TSoundEngine engine;
            EXPECT_EQ(engine.LoadBuffer("/nonexistent.wav"), 0u);
            EXPECT_EQ(engine.Information(), "OpenAL initialization failed:\r\nOpenAL library is not available");
            EXPECT_TRUE(engine.ALInitialized());
            EXPECT_FALSE(engine.ALActive());
            TSoundBuffer none = 0;
            alFreeBuffer(none);  // makes no call: the entry points are not there
            EXPECT_EQ(none, 0u);
        }
    }
    OpenALLibraryName = "libopenal.so.1";
    OpenALInitialization();
    EXPECT_TRUE(ALLibraryAvailable);
}

TEST_F(SoundEngineTest, DisabledSoundOpensNothingAndTellsOnce)
{
    TMemoryStream log;
    SetLog(true, &log);
    TSoundEngine engine;
    engine.SetEnable(false);
    EXPECT_EQ(engine.LoadBuffer(Tone), 0u);
    EXPECT_EQ(engine.LoadBuffer(Tone), 0u);
    SetLog(false);
    std::string text(reinterpret_cast<const char*>(log.Memory()), static_cast<std::size_t>(log.Size()));
    const std::string aborted = "OpenAL initialization aborted: sound is disabled";
    EXPECT_EQ(engine.Information().rfind(aborted, 0), 0u);
    std::size_t first = text.find(aborted);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find(aborted, first + 1), std::string::npos);
    EXPECT_FALSE(engine.ALActive());
}

TEST_F(SoundEngineTest, OpensAndDescribesTheDevice)
{
    TSoundEngine engine;
    int openCloses = 0;
    engine.OnOpenClose.Add(TNotifyEvent{[](void* data, void*) { ++*static_cast<int*>(data); }, &openCloses});
    ASSERT_NE(engine.LoadBuffer(Tone), 0u);
    EXPECT_TRUE(engine.ALActive());
    EXPECT_EQ(engine.Information().rfind("OpenAL initialized successfully\r\n\r\nVersion : ", 0), 0u);
    EXPECT_NE(engine.Information().find("Allocated OpenAL sources: min 4, max 16"), std::string::npos);
    EXPECT_NE(engine.Information().find("vorbisfile library available: TRUE"), std::string::npos);
    EXPECT_TRUE(engine.ALVersionAtLeast(1, 1));
    ASSERT_NE(engine.AllocatedSources(), nullptr);
    EXPECT_EQ(engine.AllocatedSources()->size(), 4u);
    engine.ALContextClose();
    EXPECT_FALSE(engine.ALActive());
    EXPECT_TRUE(engine.Buffers().empty());
    EXPECT_EQ(openCloses, 2);
}

TEST_F(SoundEngineTest, BuffersAreSharedByAbsoluteURL)
{
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(Folder.Path.c_str()), 0);
    TSoundEngine engine;
    double duration = 0;
    TSoundBuffer relative = engine.LoadBuffer("tone.wav", duration);
    TSoundBuffer absolute = engine.LoadBuffer(Tone);
    ASSERT_EQ(chdir(previous), 0);

    ASSERT_NE(relative, 0u);
    EXPECT_EQ(absolute, relative);
    EXPECT_DOUBLE_EQ(duration, 1.0);
    ASSERT_EQ(engine.Buffers().size(), 1u);
    EXPECT_EQ(engine.Buffers()[0].References, 2);

    engine.FreeBuffer(relative);
    EXPECT_EQ(relative, 0u);
    ASSERT_EQ(engine.Buffers().size(), 1u);
    EXPECT_TRUE(AL.alIsBuffer(absolute));
    TSoundBuffer second = absolute;
    engine.FreeBuffer(second);
    EXPECT_TRUE(engine.Buffers().empty());
    EXPECT_FALSE(AL.alIsBuffer(absolute));

    TSoundBuffer none = 0;
    EXPECT_NO_THROW(engine.FreeBuffer(none));
    TSoundBuffer unknown = 999;
    try {
        engine.FreeBuffer(unknown);
        FAIL() << "an unknown buffer was freed";
    } catch (const ESoundBufferNotLoaded& e) {
        EXPECT_EQ(e.Message(), "OpenAL buffer 999 not loaded");
        EXPECT_EQ(unknown, 999u);
    }
}

TEST_F(SoundEngineTest, FailedLoadLeavesNoBuffer)
{
    TSoundEngine engine;
    std::string bad = Folder.Write("bad.wav", {'n', 'o', 'p', 'e', 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_THROW(engine.LoadBuffer(bad), EInvalidWAV);
    EXPECT_TRUE(engine.Buffers().empty());
    std::string mp3 = Folder.Write("a.mp3", {0xFF, 0xFB, 0x90, 0});
    EXPECT_THROW(engine.LoadBuffer(mp3), ESoundFormatNotSupportedByOpenAL);
    EXPECT_TRUE(engine.Buffers().empty());
}

TEST_F(SoundEngineTest, OggLoadsDecoded)
{
    TSoundEngine engine;
    double duration = 0;
    ASSERT_NE(engine.LoadBuffer(SoundData("tone_stereo_22050.ogg"), duration), 0u);
    EXPECT_DOUBLE_EQ(duration, 1.0);
}

TEST_F(SoundEngineTest, FullPoolGivesSourcesByImportance)
{
    TSoundEngine engine;
    TSoundBuffer buffer = engine.LoadBuffer(Tone);
    ASSERT_NE(buffer, 0u);
    std::vector<TSound*> sounds;
    int releasedFirst = 0;
    for (int i = 0; i < 16; ++i) {
        sounds.push_back(PlayLooping(engine, buffer, 10));
        ASSERT_NE(sounds.back(), nullptr) << i;
    }
    sounds[0]->OnRelease = [&](TSound*) { ++releasedFirst; };
    EXPECT_EQ(engine.AllocatedSources()->size(), 16u);
    EXPECT_EQ(PlayLooping(engine, buffer, 9), nullptr);
    EXPECT_EQ(releasedFirst, 0);
    EXPECT_EQ(PlayLooping(engine, buffer, 10), sounds[0]) << "the first of the lowest importance";
    EXPECT_EQ(releasedFirst, 1);
    EXPECT_TRUE(sounds[0]->PlayingOrPaused());
}

TEST_F(SoundEngineTest, LoweredMaximumStopsTheLeastImportant)
{
    TSoundEngine engine;
    TSoundBuffer buffer = engine.LoadBuffer(Tone);
    std::vector<int> released(5, 0);
    for (int i = 0; i < 5; ++i) {
        TSound* sound = PlayLooping(engine, buffer, static_cast<std::uint32_t>(i % 2 ? 10 + i : i));
        ASSERT_NE(sound, nullptr);
        sound->OnRelease = [&released, i](TSound*) { ++released[i]; };
    }
    // Importances 0, 11, 2, 13, 4: the two kept are 13 and 11.
    engine.SetMaxAllocatedSources(2);
    EXPECT_EQ(engine.AllocatedSources()->size(), 2u);
    EXPECT_EQ(released, (std::vector<int>{1, 0, 1, 0, 1}));
    EXPECT_EQ((*engine.AllocatedSources())[0]->Importance(), 13);
    EXPECT_EQ((*engine.AllocatedSources())[1]->Importance(), 11);
    engine.ALContextClose();
    EXPECT_EQ(released, (std::vector<int>{1, 1, 1, 1, 1})) << "closing releases the rest, once each";
}

TEST_F(SoundEngineTest, FinishedSourceIsReusedBeforeThePoolGrows)
{
    TSoundEngine engine;
    TSoundBuffer buffer = engine.LoadBuffer(Tone);
    std::vector<TSound*> sounds;
    for (int i = 0; i < 4; ++i)
        sounds.push_back(PlayLooping(engine, buffer, 5));
    AL.alSourceStop(sounds[2]->ALSource());
    EXPECT_EQ(PlayLooping(engine, buffer, 1), sounds[2]);
    EXPECT_EQ(engine.AllocatedSources()->size(), 4u);
    EXPECT_NE(PlayLooping(engine, buffer, 1), nullptr);
    EXPECT_EQ(engine.AllocatedSources()->size(), 5u);
}

TEST_F(SoundEngineTest, RefreshReleasesFinishedSounds)
{
    TSoundEngine engine;
    TSoundBuffer buffer = engine.LoadBuffer(Tone);
    TSound* sound = PlayLooping(engine, buffer, 5);
    int released = 0;
    sound->OnRelease = [&](TSound*) { ++released; };
    engine.Refresh();
    EXPECT_EQ(released, 0);
    AL.alSourceStop(sound->ALSource());
    engine.Refresh();
    engine.Refresh();
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(sound->Used());
}

TEST_F(SoundEngineTest, EmptyPoolWithoutMaximumGivesNone)
{
    TSoundEngine engine;
    engine.SetMinAllocatedSources(0);
    engine.SetMaxAllocatedSources(0);
    TSoundBuffer buffer = engine.LoadBuffer(Tone);
    EXPECT_EQ(PlayLooping(engine, buffer, 100), nullptr);
    EXPECT_EQ(PlayLooping(engine, 0, 100), nullptr);
}

TEST_F(SoundEngineTest, SettingsRoundTripThroughTheConfiguration)
{
    TZidariConfig config;
    {
        TRepoSoundEngine engine;
        engine.SetMaxAllocatedSources(8);
        engine.SetVolume(0.5f);
        engine.SetEnable(false);
        engine.SaveToConfig(config);
    }
    EXPECT_EQ(config.GetValueInt("sound/allocated_sources/max", 0), 8);
    EXPECT_FALSE(config.GetValueBool("sound/enable", true));
    EXPECT_EQ(config.GetValue("sound/device", "missing"), "missing") << "a default is not written";
    TRepoSoundEngine engine;
    engine.LoadFromConfig(config);
    EXPECT_EQ(engine.MaxAllocatedSources(), 8u);
    EXPECT_FLOAT_EQ(engine.Volume(), 0.5f);
    EXPECT_FALSE(engine.Enable());
}

// ---------------------------------------------------------------------------
// Named sounds

TEST_F(SoundEngineTest, NamedSoundsAreFoundByExactName)
{
    TRepoSoundEngine engine;
    engine.Sounds.push_back({0, "step", "", 1, 0, 1, 10});
    EXPECT_EQ(engine.SoundFromName("", true), 0u);
    EXPECT_EQ(engine.SoundFromName("", false), 0u);
    EXPECT_EQ(engine.SoundFromName("step"), 1u);
    EXPECT_EQ(engine.SoundFromName("Step", false), 0u);
    try {
        engine.SoundFromName("x", true);
        FAIL() << "an unknown required name passed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Unknown sound name \"x\"");
    }
    EXPECT_EQ(engine.Sound(0), nullptr);
    EXPECT_FALSE(engine.ALInitialized()) << "the none entry opens nothing";
    ASSERT_EQ(engine.SoundImportanceNames.size(), 5u);
    EXPECT_EQ(engine.SoundImportanceNames[0], (std::pair<std::string, std::int32_t>("max", 2147483647)));
}

TEST_F(SoundEngineTest, OpeningLoadsNamedSoundsAndStartsTheMusic)
{
    TWarningCapture warnings;
    TRepoSoundEngine engine;
    std::string bad = Folder.Write("bad.wav", {1, 2, 3});
    engine.Sounds.push_back({0, "music", Tone, 0.5f, 0, 1, 10});
    engine.Sounds.push_back({0, "broken", bad, 1, 0, 1, 10});
    engine.Sounds.push_back({0, "silent", "", 1, 0, 1, 10});
    engine.MusicPlayer().PlayedSound = 1;
    engine.ALContextOpen();
    ASSERT_TRUE(engine.ALActive());
    EXPECT_NE(engine.Sounds[1].Buffer, 0u);
    EXPECT_EQ(engine.Sounds[2].Buffer, 0u);
    ASSERT_EQ(warnings.Warnings().size(), 1u);
    EXPECT_EQ(warnings.Warnings()[0].Category, "Sound");
    EXPECT_EQ(warnings.Warnings()[0].Message.rfind("Sound file \"" + bad + "\" cannot be loaded: ", 0), 0u)
        << warnings.Warnings()[0].Message;
    EXPECT_FALSE(Progress().Active());

    TSound* music = engine.MusicPlayer().PlayedSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->Looping());
    EXPECT_FLOAT_EQ(music->Gain(), 0.5f);
    engine.MusicPlayer().SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(music->Gain(), 0.25f);
    EXPECT_NE(engine.Sound(1), nullptr);

    engine.ALContextClose();
    EXPECT_EQ(engine.MusicPlayer().PlayedSource(), nullptr);
    EXPECT_EQ(engine.Sounds[1].Buffer, 0u);
    engine.ALContextOpen();
    EXPECT_NE(engine.Sounds[1].Buffer, 0u) << "a new opening reloads";
    EXPECT_NE(engine.MusicPlayer().PlayedSource(), nullptr);
}

// ---------------------------------------------------------------------------
// Rendering through a loopback device

namespace {

class TLoopbackSoundEngine : public TSoundEngine {
public:
    // Interleaved stereo float samples of the next frames.
    std::vector<float> Render(int frames)
    {
        auto render =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(AL.alcGetProcAddress(ALDevice(), "alcRenderSamplesSOFT"));
        std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
        render(ALDevice(), samples.data(), frames);
        return samples;
    }

protected:
    ALCdevice* OpenDevice() override
    {
        auto open =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(AL.alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        return open ? open(nullptr) : nullptr;
    }
    ALCcontext* CreateContext(ALCdevice* device) override
    {
        const ALCint attributes[] = {
            ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, 44100, 0};
        return AL.alcCreateContext(device, attributes);
    }
};

double Energy(const std::vector<float>& samples, std::size_t channel)
{
    double sum = 0;
    for (std::size_t i = channel; i < samples.size(); i += 2)
        sum += double(samples[i]) * samples[i];
    return sum;
}

}  // namespace

TEST_F(SoundEngineTest, LoopbackRendersWhereTheSoundIs)
{
    TLoopbackSoundEngine engine;
    TSoundBuffer buffer = engine.LoadBuffer(Tone);
    ASSERT_TRUE(engine.ALActive()) << engine.Information();
    const float right[3] = {10, 0, 0}, origin[3] = {0, 0, 0}, ahead[3] = {0, 0, -1}, up[3] = {0, 1, 0};
    engine.UpdateListener(origin, ahead, up);

    TSound* flat = engine.PlaySound(buffer, false, true, 1, 1, 0, 1, origin);
    ASSERT_NE(flat, nullptr);
    std::vector<float> samples = engine.Render(4410);
    EXPECT_GT(Energy(samples, 0) + Energy(samples, 1), 1.0);
    flat->Release();

    ASSERT_NE(engine.PlaySound(buffer, true, true, 1, 1, 0, 1, right), nullptr);
    engine.Render(4410);  // past the mixer's fade-in
    samples = engine.Render(4410);
    EXPECT_GT(Energy(samples, 1), 4 * Energy(samples, 0)) << "right louder than left";

    engine.SetVolume(0);
    engine.Render(4410);
    samples = engine.Render(4410);
    EXPECT_EQ(Energy(samples, 0) + Energy(samples, 1), 0.0);
}

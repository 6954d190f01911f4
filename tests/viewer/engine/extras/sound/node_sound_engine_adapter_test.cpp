// The scenes' sounds through the process-wide engine: an AudioClip in a
// Sound plays its file on an OpenAL source, sources of ended sounds come
// back, a reopened device plays the clip again, and without sound (by
// choice or for want of OpenAL) the scene stays silent and the engine
// says why.
#include "viewer/engine/extras/sound/node_sound_engine_adapter.h"

#include "sound_test_support.h"
#include "tests/viewer/engine/x3d/x3d_test_support.h"

#include "viewer/engine/extras/sound/repo_sound_engine.h"
#include "viewer/engine/x3d/nodes/x3d_sound_nodes.h"

using namespace sound_test;

namespace {

class NodeSoundEngineAdapter : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseNullAudioDevice();
        Tone = Folder.Write("tone.wav", TWavBuilder().Fmt(1, 1, 22050, 16).Data(Tone16(440, 22050, 11025)).Bytes());
    }
    void TearDown() override
    {
        // The engine is the process's: the next test finds it closed and on.
        SoundEngine().ALContextClose();
        SoundEngine().SetEnable(true);
        SoundEngine().EnableSaveToConfig = true;
    }
    // A Sound playing the clip of the given URL, looping.
    std::unique_ptr<TX3DRootNode> ReadScene(const std::string& url, const std::string& soundFields = "")
    {
        return x3d_test::ReadClassic("#VRML V2.0 utf8\nSound { " + soundFields + " source AudioClip { loop TRUE url \""
                                         + url + "\" } }",
                                     "file://" + Folder.Path + "/");
    }
    // The clip of the scene read, started at time 1.
    TAudioClipNode& Play(std::unique_ptr<TX3DRootNode>& root, const std::string& soundFields = "")
    {
        root = ReadScene("tone.wav", soundFields);
        TAudioClipNode& clip = ClipOf(*root);
        At(clip, 1, true);
        return clip;
    }
    static TAudioClipNode& ClipOf(TX3DRootNode& root)
    {
        TAudioClipNode* clip = nullptr;
        root.EnumerateNodes(
            [&](TX3DNode* node) {
                if (auto* found = dynamic_cast<TAudioClipNode*>(node))
                    clip = found;
            },
            true);
        EXPECT_NE(clip, nullptr);
        return *clip;
    }
    static void At(TAudioClipNode& clip, double seconds, bool reset = false)
    {
        clip.TimeHandler().UpdateAtTime({seconds, 0}, reset, 0);
    }
    static ALint SourceState(const TSound& sound)
    {
        ALint state = 0;
        AL.alGetSourcei(sound.ALSource(), AL_SOURCE_STATE, &state);
        return state;
    }
    // The engine's source playing the clip, or none.
    static TSound* PlayingSource()
    {
        const TSoundList* pool = SoundEngine().AllocatedSources();
        if (pool)
            for (TSound* sound : *pool)
                if (sound->Used() && sound->Buffer() != 0)
                    return sound;
        return nullptr;
    }

    TScratchFolder Folder;
    std::string Tone;
};

}  // namespace

TEST_F(NodeSoundEngineAdapter, AClipInASoundPlaysItsFileOnAnOpenALSource)
{
    TNodeSoundEngineAdapter adapter;
    std::unique_ptr<TX3DRootNode> root;
    TAudioClipNode& clip = Play(root, "intensity 0.5 priority 0.25 spatialize FALSE");
    ASSERT_TRUE(SoundEngine().ALActive()) << SoundEngine().Information();
    EXPECT_EQ(SoundEngine().Information().rfind("OpenAL initialized successfully", 0), 0u);
    ASSERT_NE(clip.SoundBuffer(), nullptr);
    EXPECT_DOUBLE_EQ(clip.Duration, 0.5);
    ASSERT_NE(clip.PlayingSound(), nullptr);
    TSound* source = PlayingSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Buffer(), SoundEngine().Buffers().at(0).Buffer);
    EXPECT_EQ(SourceState(*source), AL_PLAYING);
    EXPECT_TRUE(source->Looping());
    EXPECT_FLOAT_EQ(source->Gain(), 0.5f);
    EXPECT_EQ(source->Importance(), 250);
    EXPECT_TRUE(source->Relative());

    // The listener goes to the engine as it is.
    adapter.UpdateListener({1, 2, 3}, {0, 0, -1}, {0, 1, 0});
    EXPECT_EQ(SoundEngine().ListenerPosition()[2], 3);

    // A paused clip gives its source back at once; an ended one with the next refresh.
    clip.FdPauseTime->SetValue(2);
    At(clip, 3);
    EXPECT_EQ(clip.PlayingSound(), nullptr);
    EXPECT_EQ(PlayingSource(), nullptr);
}

// A header claiming samples of no whole bytes would play its data as loud
// noise: the clip is refused with one warning naming it.
TEST_F(NodeSoundEngineAdapter, AClipWhoseSamplesAreNoWholeBytesIsRefusedWithAWarning)
{
    TNodeSoundEngineAdapter adapter;
    for (const std::uint16_t bits : {0, 7}) {
        SCOPED_TRACE(bits);
        const std::string name = "bits" + std::to_string(bits) + ".wav";
        Folder.Write(name, TWavBuilder().Fmt(1, 1, 22050, bits).Data(Tone16(440, 22050, 11025)).Bytes());
        TWarningCapture warnings;
        std::unique_ptr<TX3DRootNode> root = ReadScene(name);
        TAudioClipNode& clip = ClipOf(*root);
        At(clip, 1, true);
        EXPECT_EQ(clip.SoundBuffer(), nullptr);
        EXPECT_EQ(clip.PlayingSound(), nullptr);
        EXPECT_EQ(PlayingSource(), nullptr);
        ASSERT_EQ(warnings.Warnings().size(), 1u);
        const std::string& message = warnings.Warnings()[0].Message;
        EXPECT_NE(message.find(name), std::string::npos) << message;
        EXPECT_NE(message.find(std::to_string(bits) + " bits per sample"), std::string::npos) << message;
    }
}

TEST_F(NodeSoundEngineAdapter, ASoundThatEndedIsReleasedByTheRefresh)
{
    TNodeSoundEngineAdapter adapter;
    std::unique_ptr<TX3DRootNode> root;
    TAudioClipNode& clip = Play(root);
    ASSERT_NE(clip.PlayingSound(), nullptr);
    TSound* source = PlayingSource();
    ASSERT_NE(source, nullptr);
    // As the end of a sound that does not loop.
    AL.alSourceStop(source->ALSource());
    adapter.Refresh();
    EXPECT_EQ(clip.PlayingSound(), nullptr);
    EXPECT_FALSE(source->Used());
}

TEST_F(NodeSoundEngineAdapter, AReopenedDevicePlaysTheClipAgain)
{
    TNodeSoundEngineAdapter adapter;
    std::unique_ptr<TX3DRootNode> root;
    TAudioClipNode& clip = Play(root);
    ASSERT_NE(clip.PlayingSound(), nullptr);

    // Switching sound off closes and reopens the engine without a device.
    SoundEngine().SetEnable(false);
    EXPECT_EQ(clip.PlayingSound(), nullptr);
    EXPECT_EQ(clip.SoundBuffer(), nullptr);
    EXPECT_FALSE(adapter.DeviceOpen());

    SoundEngine().SetEnable(true);
    ASSERT_TRUE(adapter.DeviceOpen());
    ASSERT_NE(clip.SoundBuffer(), nullptr);
    ASSERT_NE(clip.PlayingSound(), nullptr);
    TSound* source = PlayingSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(SourceState(*source), AL_PLAYING);
    // Freed with the scene, the buffer leaves the engine's cache.
    root.reset();
    EXPECT_TRUE(SoundEngine().Buffers().empty());
    EXPECT_EQ(PlayingSource(), nullptr);
}

TEST_F(NodeSoundEngineAdapter, WithoutSoundTheSceneIsSilentAndTheEngineSaysWhy)
{
    const struct {
        const char* Name;
        bool Enable;
        const char* OpenALLibrary;
        const char* Information;
    } cases[] = {
        {"no sound chosen", false, "libopenal.so.1",
         "OpenAL initialization aborted: sound is disabled (by --no-sound command-line option, or menu item or such)"},
        {"no OpenAL", true, "libmirvale-no-such-openal.so",
         "OpenAL initialization failed:\r\nOpenAL library is not available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        OpenALLibraryName = c.OpenALLibrary;
        OpenALInitialization();
        {
            TNodeSoundEngineAdapter adapter(c.Enable);
            std::unique_ptr<TX3DRootNode> root;
            TAudioClipNode& clip = Play(root);
            EXPECT_EQ(SoundEngine().Information(), c.Information);
            EXPECT_EQ(clip.SoundBuffer(), nullptr);
            EXPECT_EQ(clip.PlayingSound(), nullptr);
            EXPECT_FALSE(adapter.DeviceOpen());
            adapter.Refresh();
            adapter.UpdateListener({1, 2, 3}, {0, 0, -1}, {0, 1, 0});
        }
        TearDown();
        UseNullAudioDevice();
    }
    // A choice of the command line is not kept in the settings.
    TNodeSoundEngineAdapter adapter(false);
    adapter.Engine();
    EXPECT_FALSE(SoundEngine().EnableSaveToConfig);
}

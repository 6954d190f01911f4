#include "viewer/engine/x3d/nodes/x3d_sound_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "x3d_event_log.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

ZIDARI_EXCEPTION_CLASS(ESoundFileError, Exception);

// Loads a buffer for every URL holding "good"; its duration is the digit
// after "good" in seconds. Other URLs fail. Every play and release is kept.
class TFakeSoundEngine : public TNodeSoundEngine {
public:
    class TFakeBuffer : public TNodeSoundBuffer {
    public:
        explicit TFakeBuffer(double duration) : m_duration(duration) { }
        double Duration() const override { return m_duration; }

    private:
        double m_duration;
    };
    class TFakeSound : public TNodeSound {
    public:
        explicit TFakeSound(TFakeSoundEngine& engine) : m_engine(engine) { }
        void Release() override
        {
            ++m_engine.Releases;
            if (OnRelease)
                OnRelease(*this);
        }
        void SetPosition(const TVector3Single& position) override { Position = position; }
        TVector3Single Position{};

    private:
        TFakeSoundEngine& m_engine;
    };

    TNodeSoundBuffer* LoadBuffer(const std::string& url) override
    {
        const std::size_t at = url.find("good");
        if (at == std::string::npos || at + 4 >= url.size())
            throw ESoundFileError("cannot decode");
        Buffers.push_back(std::make_unique<TFakeBuffer>(url[at + 4] - '0'));
        return Buffers.back().get();
    }
    void FreeBuffer(TNodeSoundBuffer*) override { ++FreedBuffers; }
    TNodeSound* PlaySound(TNodeSoundBuffer*, const TSoundPlayParameters& parameters) override
    {
        if (!Open)
            return nullptr;
        Played.push_back(parameters);
        Sounds.push_back(std::make_unique<TFakeSound>(*this));
        return Sounds.back().get();
    }
    bool DeviceOpen() const override { return Open; }
    // The scene manager's part: not the nodes'.
    void UpdateListener(const TVector3Single&, const TVector3Single&, const TVector3Single&) override { }
    void Refresh() override { }
    void SetOpen(bool open)
    {
        Open = open;
        NotifyDeviceChanged();
    }

    bool Open = true;
    std::vector<std::unique_ptr<TFakeBuffer>> Buffers;
    std::vector<std::unique_ptr<TFakeSound>> Sounds;
    std::vector<TSoundPlayParameters> Played;
    int Releases = 0;
    int FreedBuffers = 0;
};

class X3DSound : public ::testing::Test {
protected:
    X3DSound() { InstallSoundEngine(&Engine); }
    ~X3DSound() override { InstallSoundEngine(nullptr); }

    // A Sound holding an AudioClip, read from the body of a VRML 97 file.
    std::unique_ptr<TX3DRootNode> Read(const std::string& body)
    {
        return ReadClassic("#VRML V2.0 utf8\n" + body, "http://example.org/sounds/");
    }
    static TSoundNode* FindSound(TX3DRootNode& root)
    {
        TSoundNode* found = nullptr;
        root.Traverse(&TSoundNode::ClassInfo,
                      [&](TX3DNode* node, TX3DGraphTraverseStateStack&, const TTraverseParentInfo*, bool&) {
                          found = dynamic_cast<TSoundNode*>(node);
                      });
        return found;
    }
    static TAudioClipNode* Clip(TSoundNode& sound) { return dynamic_cast<TAudioClipNode*>(sound.FdSource->Value()); }
    static void At(TAudioClipNode& clip, double seconds, bool reset = false)
    {
        clip.TimeHandler().UpdateAtTime({seconds, 0}, reset, 0);
    }

    TFakeSoundEngine Engine;
};

}  // namespace

TEST_F(X3DSound, EffectivePitchAndCycleInterval)
{
    struct TCase {
        float Pitch;
        const char* Url;
        double CycleInterval;
    };
    const TCase cases[] = {
        {1, "good4.wav", 4}, {2, "good4.wav", 2}, {0, "good4.wav", 4}, {-3, "good6.wav", 6}, {2, "missing.wav", 0}};
    for (const TCase& c : cases) {
        TWarningCapture warnings;
        TAudioClipNode clip;
        clip.FdPitch->SetValue(c.Pitch);
        clip.FdUrl->Items().Add(c.Url);
        clip.SetSoundLoaded(true);
        EXPECT_DOUBLE_EQ(clip.CycleInterval(), c.CycleInterval) << c.Pitch << " " << c.Url;
        EXPECT_FLOAT_EQ(clip.EffectivePitch(), c.Pitch > 0 ? c.Pitch : 1);
    }
}

TEST_F(X3DSound, AFailingUrlIsOneWarningAndTheNextGivesTheDuration)
{
    TWarningCapture warnings;
    auto root = Read("Sound { source AudioClip { url [ \"bad.wav\" \"good3.wav\" ] } }");
    TAudioClipNode* clip = Clip(*FindSound(*root));
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->SoundLoaded());
    EXPECT_NE(clip->SoundBuffer(), nullptr);
    EXPECT_DOUBLE_EQ(clip->Duration, 3);
    ASSERT_EQ(warnings.Warnings().size(), 1u);
    const TWarning& w = warnings.Warnings()[0];
    EXPECT_EQ(w.Category, "Audio");
    EXPECT_EQ(w.Message.rfind("Error ESoundFileError when loading sound file from URL \"", 0), 0u) << w.Message;
    EXPECT_NE(w.Message.find("bad.wav\": cannot decode"), std::string::npos) << w.Message;
    // Only the file that loaded holds a buffer; freeing gives it back.
    clip->SetSoundLoaded(false);
    EXPECT_EQ(Engine.FreedBuffers, 1);
    EXPECT_EQ(clip->SoundBuffer(), nullptr);
}

TEST_F(X3DSound, PlaysWithTheSoundsPlaceRangeAndPriority)
{
    struct TCase {
        float Priority;
        std::int32_t Importance;
    };
    const TCase cases[] = {{0, 0}, {0.5f, 500}, {2, 1000}, {-1, 0}, {0.0006f, 1}};
    for (const TCase& c : cases) {
        Engine.Played.clear();
        auto root =
            Read("Transform { translation 1 0 0 scale 2 2 2 children Sound { minFront 3 maxFront 7 "
                 "location 0 0 1 intensity 0.25 priority "
                 + std::to_string(c.Priority) + " source AudioClip { url \"good4.wav\" loop TRUE pitch 0.5 } } }");
        TSoundNode* sound = FindSound(*root);
        ASSERT_NE(sound, nullptr);
        At(*Clip(*sound), 0, true);
        ASSERT_EQ(Engine.Played.size(), 1u) << c.Priority;
        const TSoundPlayParameters& p = Engine.Played[0];
        EXPECT_EQ(p.Importance, c.Importance) << c.Priority;
        EXPECT_FLOAT_EQ(p.ReferenceDistance, 6);
        EXPECT_FLOAT_EQ(p.MaxDistance, 14);
        EXPECT_EQ(TEventLog::Numbers(p.Position, 3), "1 0 2");
        EXPECT_TRUE(p.Spatial);
        EXPECT_TRUE(p.Looping);
        EXPECT_FLOAT_EQ(p.Gain, 0.25f);
        EXPECT_FLOAT_EQ(p.Pitch, 0.5f);
    }
}

TEST_F(X3DSound, PausingReleasesAndResumingPlaysANewSound)
{
    auto root = Read("Sound { source AudioClip { url \"good9.wav\" pauseTime 2 resumeTime 0 } }");
    TSoundNode* sound = FindSound(*root);
    TAudioClipNode* clip = Clip(*sound);
    At(*clip, 1, true);
    ASSERT_EQ(Engine.Sounds.size(), 1u);
    EXPECT_EQ(clip->PlayingSound(), Engine.Sounds[0].get());

    At(*clip, 2);
    EXPECT_TRUE(clip->TimeHandler().PausedNow());
    EXPECT_EQ(Engine.Releases, 1);
    EXPECT_EQ(clip->PlayingSound(), nullptr);

    clip->FdResumeTime->SetValue(3);
    At(*clip, 3);
    ASSERT_EQ(Engine.Sounds.size(), 2u);
    EXPECT_EQ(clip->PlayingSound(), Engine.Sounds[1].get());

    // A new location moves the playing sound.
    TSFVec3f location(nullptr, "set_location", {0, 4, 0});
    sound->FdLocation->EventIn()->Send(location, {3, 1});
    EXPECT_EQ(TEventLog::Numbers(Engine.Sounds[1]->Position, 3), "0 4 0");
}

TEST_F(X3DSound, ClipsPlayOnlyThroughASoundAndOnlyWhenTheEngineGivesASource)
{
    auto lone = Read("AudioClip { url \"good2.wav\" }");
    auto* clip = dynamic_cast<TAudioClipNode*>(lone->FdChildren->GetItem(0));
    ASSERT_NE(clip, nullptr);
    At(*clip, 0, true);
    EXPECT_TRUE(clip->SoundLoaded());
    EXPECT_TRUE(Engine.Played.empty());

    Engine.Open = false;
    auto root = Read("Sound { source AudioClip { url \"good2.wav\" } }");
    TAudioClipNode* held = Clip(*FindSound(*root));
    At(*held, 0, true);
    EXPECT_EQ(held->PlayingSound(), nullptr);
    // The device opens: the buffer is loaded anew and the active clip plays.
    const std::size_t buffersBefore = Engine.Buffers.size();
    Engine.SetOpen(true);
    EXPECT_EQ(Engine.Buffers.size(), buffersBefore + 2);
    ASSERT_EQ(Engine.Played.size(), 1u);
    EXPECT_NE(held->PlayingSound(), nullptr);
}

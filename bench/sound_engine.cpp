// One 60 Hz frame of sound: 32 spatial sources moved, the listener updated,
// the engine's Refresh, and 1/60 s rendered through a loopback device —
// through the sound engine beside the same work done with bare AL calls in
// the same run. The engine's figure must stay under 0.83 ms (5 % of a frame).

#include <benchmark/benchmark.h>

#include <AL/alext.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/figure.h"
#include "viewer/engine/extras/sound/sound_engine.h"

namespace {

constexpr int Sources = 32;
constexpr int Rate = 44100;
constexpr int FrameSamples = Rate / 60;

const ALCint LoopbackAttributes[] = {
    ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, Rate, 0};

ALCdevice* OpenLoopback()
{
    auto open =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(AL.alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    return open ? open(nullptr) : nullptr;
}

void Render(ALCdevice* device, std::vector<float>& samples)
{
    static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(AL.alcGetProcAddress(device, "alcRenderSamplesSOFT"));
    render(device, samples.data(), FrameSamples);
}

// A second of a 440 Hz tone, mono 16-bit.
std::vector<std::int16_t> Tone()
{
    std::vector<std::int16_t> samples(Rate);
    for (int i = 0; i < Rate; ++i)
        samples[i] = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440.0 * i / Rate));
    return samples;
}

class TLoopbackEngine : public TSoundEngine {
public:
    using TSoundEngine::ALDevice;

protected:
    ALCdevice* OpenDevice() override { return OpenLoopback(); }
    ALCcontext* CreateContext(ALCdevice* device) override { return AL.alcCreateContext(device, LoopbackAttributes); }
};

void Position(int source, int step, float out[3])
{
    const float angle = 0.01f * step + source;
    out[0] = 10 * std::cos(angle);
    out[1] = 0;
    out[2] = 10 * std::sin(angle);
}

// Gives every source its position of this step.
template <class TMove> void MoveAll(int step, TMove move)
{
    for (int i = 0; i < Sources; ++i) {
        float position[3];
        Position(i, step, position);
        move(i, position);
    }
}

void SoundEngineFrame(benchmark::State& state)
{
    TLoopbackEngine engine;
    engine.SetMaxAllocatedSources(Sources);
    engine.ALContextOpen();
    if (!engine.ALActive()) {
        state.SkipWithError(engine.Information().c_str());
        return;
    }
    std::vector<std::int16_t> tone = Tone();
    TSoundBuffer buffer = 0;
    alCreateBuffers(1, &buffer);
    AL.alBufferData(buffer, AL_FORMAT_MONO16, tone.data(), static_cast<ALsizei>(tone.size() * 2), Rate);
    std::vector<TSound*> sounds;
    for (int i = 0; i < Sources; ++i) {
        float position[3];
        Position(i, 0, position);
        sounds.push_back(engine.PlaySound(buffer, true, true, 1, 1, 0, 1, position));
    }
    std::vector<float> samples(FrameSamples * 2);
    const float direction[3] = {0, 0, -1}, up[3] = {0, 1, 0};
    int step = 0;
    for (auto _ : state) {
        MoveAll(++step, [&](int i, const float* position) { sounds[i]->SetPosition(position); });
        const float listener[3] = {0.001f * step, 1.7f, 0};
        engine.UpdateListener(listener, direction, up);
        engine.Refresh();
        Render(engine.ALDevice(), samples);
        benchmark::DoNotOptimize(samples.data());
    }
    engine.ALContextClose();
    alFreeBuffer(buffer);
}

void BareALFrame(benchmark::State& state)
{
    ALCdevice* device = OpenLoopback();
    ALCcontext* context = device ? AL.alcCreateContext(device, LoopbackAttributes) : nullptr;
    if (!context) {
        state.SkipWithError("no OpenAL loopback device");
        return;
    }
    AL.alcMakeContextCurrent(context);
    AL.alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    std::vector<std::int16_t> tone = Tone();
    ALuint buffer = 0;
    AL.alGenBuffers(1, &buffer);
    AL.alBufferData(buffer, AL_FORMAT_MONO16, tone.data(), static_cast<ALsizei>(tone.size() * 2), Rate);
    ALuint sources[Sources];
    AL.alGenSources(Sources, sources);
    for (ALuint source : sources) {
        AL.alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        AL.alSourcei(source, AL_LOOPING, AL_TRUE);
        AL.alSourcePlay(source);
    }
    std::vector<float> samples(FrameSamples * 2);
    int step = 0;
    for (auto _ : state) {
        MoveAll(++step, [&](int i, const float* position) {
            AL.alSource3f(sources[i], AL_POSITION, position[0], position[1], position[2]);
        });
        AL.alListener3f(AL_POSITION, 0.001f * step, 1.7f, 0);
        const float orientation[6] = {0, 0, -1, 0, 1, 0};
        AL.alListenerfv(AL_ORIENTATION, orientation);
        // What Refresh asks of every source.
        for (ALuint source : sources) {
            ALint playing = 0;
            AL.alGetSourcei(source, AL_SOURCE_STATE, &playing);
            benchmark::DoNotOptimize(playing);
        }
        AL.alGetError();
        Render(device, samples);
        benchmark::DoNotOptimize(samples.data());
    }
    AL.alDeleteSources(Sources, sources);
    AL.alDeleteBuffers(1, &buffer);
    AL.alcMakeContextCurrent(nullptr);
    AL.alcDestroyContext(context);
    AL.alcCloseDevice(device);
}

}  // namespace

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure("SoundEngineFrame", "BareALFrame",
                             "a 60 Hz sound frame: 32 spatial sources moved, listener, refresh, 1/60 s rendered",
                             "0.83 ms");

BENCHMARK(SoundEngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareALFrame)->Unit(benchmark::kMicrosecond);

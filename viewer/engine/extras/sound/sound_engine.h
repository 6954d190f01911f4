// The sound engine: the OpenAL device and context, the listener, buffers
// shared by URL and the sound settings.
#pragma once

#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/extras/sound/openal_binding.h"
#include "viewer/engine/extras/sound/sound_allocator.h"

#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TRepoSoundEngine;

ZIDARI_EXCEPTION_CLASS(ESoundBufferNotLoaded, Exception);

class EALCError : public EOpenALError {
public:
    EALCError(std::int32_t alcErrorNum, const std::string& message)
        : EOpenALError(message), ALCErrorNum(alcErrorNum) { }
    const char* ClassName() const override { return "EALCError"; }
    std::int32_t ALCErrorNum;
};

// An OpenAL buffer name; 0 is none.
using TSoundBuffer = std::uint32_t;

struct TSoundBuffersCache {
    std::string URL;
    TSoundBuffer Buffer = 0;
    double Duration = 0;
    std::int32_t References = 0;
};

enum TSoundDistanceModel {
    dmNone,
    dmInverseDistance,
    dmInverseDistanceClamped,
    dmLinearDistance,
    dmLinearDistanceClamped,
    dmExponentDistance,
    dmExponentDistanceClamped
};

// Parses "major.minor[ rest]"; anything unparsable gives 0, 0.
void ParseALVersion(const std::string& version, std::int32_t& major, std::int32_t& minor);

class TSoundEngine : public TSoundAllocator {
public:
    TSoundEngine();
    ~TSoundEngine() override;

    void LoadFromConfig(TZidariConfig& config) override;
    void SaveToConfig(TZidariConfig& config) override;
    // Opens device and context; a failure leaves the engine silent (see Information).
    void ALContextOpen() override;
    void ALContextClose() override;

    // Opens the context on first use; 0 while sound is off or unavailable.
    TSoundBuffer LoadBuffer(const std::string& url, double& duration);
    TSoundBuffer LoadBuffer(const std::string& url);
    // One reference less; ESoundBufferNotLoaded for a buffer not loaded here.
    void FreeBuffer(TSoundBuffer& buffer);

    // The playing sound, or none (no source, no buffer, or the buffer never
    // attached within a second).
    TSound* PlaySound(TSoundBuffer buffer, bool spatial, bool looping, std::uint32_t importance, float gain,
                      float minGain, float maxGain, const float position[3], float pitch, float referenceDistance,
                      float maxDistance);
    TSound* PlaySound(TSoundBuffer buffer, bool spatial, bool looping, std::uint32_t importance, float gain,
                      float minGain, float maxGain, const float position[3], float pitch = 1.0f);

    void UpdateListener(const float position[3], const float direction[3], const float up[3]);

    bool ALVersionAtLeast(std::int32_t major, std::int32_t minor) const;

    const std::string& Information() const { return m_information; }
    bool ALActive() const { return m_alActive; }
    bool ALInitialized() const { return m_alInitialized; }
    bool EFXSupported() const { return m_efxSupported; }
    std::int32_t ALMajorVersion() const { return m_alMajorVersion; }
    std::int32_t ALMinorVersion() const { return m_alMinorVersion; }
    const std::vector<TSoundBuffersCache>& Buffers() const { return m_buffers; }
    const float* ListenerPosition() const { return m_listenerPosition; }
    const float* ListenerDirection() const { return m_listenerDirection; }
    const float* ListenerUp() const { return m_listenerUp; }
    // Run with the engine as sender after every opening and closing.
    TNotifyEventList OnOpenClose;

    float Volume() const { return m_volume; }
    void SetVolume(float value);
    const std::string& Device() const { return m_device; }
    void SetDevice(const std::string& value);
    bool Enable() const { return m_enable; }
    void SetEnable(bool value);
    TSoundDistanceModel DistanceModel() const { return m_distanceModel; }
    void SetDistanceModel(TSoundDistanceModel value);
    float DefaultRolloffFactor = 1.0f;
    float DefaultReferenceDistance = 1.0f;
    float DefaultMaxDistance = FLT_MAX;
    bool EnableSaveToConfig = true;
    bool DeviceSaveToConfig = true;

protected:
    // How the device and the context come to be; a test opens a loopback device here.
    virtual ALCdevice* OpenDevice();
    virtual ALCcontext* CreateContext(ALCdevice* device);
    ALCdevice* ALDevice() const { return m_alDevice; }

private:
    void OpenDeviceAndContext(std::string& errorMessage);
    void CloseDeviceAndContext();
    void CheckALC(const std::string& situation);
    void SendDistanceModel();
    std::string InformationDetails();

    std::string m_information;
    std::string m_device;
    bool m_alActive = false;
    std::int32_t m_alMajorVersion = 0, m_alMinorVersion = 0;
    bool m_efxSupported = false;
    float m_volume = 1.0f;
    ALCdevice* m_alDevice = nullptr;
    ALCcontext* m_alContext = nullptr;
    bool m_enable = true;
    bool m_alInitialized = false;
    TSoundDistanceModel m_distanceModel = dmLinearDistanceClamped;
    std::vector<TSoundBuffersCache> m_buffers;
    float m_listenerPosition[3] = {0, 0, 0};
    float m_listenerDirection[3] = {0, 0, -1};
    float m_listenerUp[3] = {0, 1, 0};
};

// The process-wide engine, made on first use.
TRepoSoundEngine& SoundEngine();

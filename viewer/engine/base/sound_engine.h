// What the layers below the sound engine need of it: for the X3D sound
// nodes, buffers loaded from URLs, playing sounds that can be moved and
// released, and word of the device opening or closing; for the scene
// manager, the listener at the camera and the release of finished sounds.
// The real engine lives in a higher layer and is installed here by the
// program; until one is, nothing loads and nothing plays.
#pragma once

#include "viewer/engine/base/vectors.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A loaded sound file, owned by the engine that loaded it.
class TNodeSoundBuffer {
public:
    virtual ~TNodeSoundBuffer() = default;
    // Seconds.
    virtual double Duration() const = 0;
};

// A sound being played, owned by the engine.
class TNodeSound {
public:
    virtual ~TNodeSound() = default;
    // Stops the sound and gives its source back; the release handler runs
    // once, and the sound must not be used after.
    virtual void Release() = 0;
    virtual void SetPosition(const TVector3Single& position) = 0;
    // Called once when the engine releases the sound (on Release, at its
    // end, or when the device closes).
    std::function<void(TNodeSound&)> OnRelease;
};

struct TSoundPlayParameters {
    bool Spatial = true;
    bool Looping = false;
    // 0..1000: which sounds keep a source when there are too few.
    std::int32_t Importance = 0;
    float Gain = 1;
    float MinGain = 0;
    float MaxGain = 1;
    TVector3Single Position{};
    float Pitch = 1;
    float ReferenceDistance = 1;
    float MaxDistance = 10;
};

class TNodeSoundEngine {
public:
    virtual ~TNodeSoundEngine() = default;
    // Throws the loader's exception when the file cannot be read.
    // None while sound is off or unavailable.
    virtual TNodeSoundBuffer* LoadBuffer(const std::string& url) = 0;
    virtual void FreeBuffer(TNodeSoundBuffer* buffer) = 0;
    // None when no source is free or the device is closed.
    virtual TNodeSound* PlaySound(TNodeSoundBuffer* buffer, const TSoundPlayParameters& parameters) = 0;
    virtual bool DeviceOpen() const = 0;
    // Where the sounds are heard from: the camera's view.
    virtual void UpdateListener(const TVector3Single& position, const TVector3Single& direction,
                                const TVector3Single& up) = 0;
    // Gives the sources of sounds that have ended back (their release
    // handlers run).
    virtual void Refresh() = 0;

    // The handlers run, in the order added, after the device opened or
    // closed; a handler is removed by the owner it was added with.
    void AddDeviceChangeHandler(const void* owner, std::function<void()> handler);
    void RemoveDeviceChangeHandler(const void* owner);

protected:
    void NotifyDeviceChanged();

private:
    struct TDeviceChangeHandler {
        const void* Owner;
        std::function<void()> Handler;
    };
    std::vector<TDeviceChangeHandler> m_deviceChangeHandlers;
};

// The installed engine; none until one is installed.
TNodeSoundEngine* NodeSoundEngine();
// The engine (not owned; none to uninstall) that the sound nodes use from
// now on. Nodes made before keep the handlers they added to the former one.
void InstallSoundEngine(TNodeSoundEngine* engine);

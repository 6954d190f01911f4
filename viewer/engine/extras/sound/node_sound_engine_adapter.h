// The process-wide sound engine as the scenes and the scene manager reach
// it (TNodeSoundEngine): its buffers and playing sounds handed out as
// objects of that interface. Installed while it lives. The engine itself
// is made at the first use and opens OpenAL only for the first buffer, so
// a scene without sounds never touches the sound device.
#pragma once

#include "viewer/engine/base/sound_engine.h"

#include <map>
#include <memory>
#include <vector>

class TRepoSoundEngine;
class TSound;

class TNodeSoundEngineAdapter : public TNodeSoundEngine {
public:
    // With enable false the engine stays silent without opening a device,
    // its information saying why; the choice is not saved in the settings.
    explicit TNodeSoundEngineAdapter(bool enable = true);
    ~TNodeSoundEngineAdapter() override;
    TNodeSoundEngineAdapter(const TNodeSoundEngineAdapter&) = delete;
    TNodeSoundEngineAdapter& operator=(const TNodeSoundEngineAdapter&) = delete;

    TNodeSoundBuffer* LoadBuffer(const std::string& url) override;
    void FreeBuffer(TNodeSoundBuffer* buffer) override;
    TNodeSound* PlaySound(TNodeSoundBuffer* buffer, const TSoundPlayParameters& parameters) override;
    bool DeviceOpen() const override;
    void UpdateListener(const TVector3Single& position, const TVector3Single& direction,
                        const TVector3Single& up) override;
    void Refresh() override;

    // The process-wide engine, made on the first call.
    TRepoSoundEngine& Engine();

private:
    class TBuffer;
    class TPlaying;
    static void OpenedOrClosed(void* data, void* sender);

    bool m_enable;
    TRepoSoundEngine* m_engine = nullptr;
    std::vector<std::unique_ptr<TBuffer>> m_buffers;
    // One per source of the engine's pool, reused by every sound it plays.
    std::map<TSound*, std::unique_ptr<TPlaying>> m_playing;
};

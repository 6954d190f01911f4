#include "viewer/engine/extras/sound/node_sound_engine_adapter.h"

#include "viewer/engine/extras/sound/repo_sound_engine.h"

#include <algorithm>

class TNodeSoundEngineAdapter::TBuffer : public TNodeSoundBuffer {
public:
    TBuffer(TSoundBuffer name, double duration) : Name(name), m_duration(duration) { }
    double Duration() const override { return m_duration; }
    const TSoundBuffer Name;

private:
    double m_duration;
};

class TNodeSoundEngineAdapter::TPlaying : public TNodeSound {
public:
    explicit TPlaying(TSound& sound) : Sound(sound) { }
    // The engine's release handler calls ours once.
    void Release() override { Sound.Release(); }
    void SetPosition(const TVector3Single& position) override { Sound.SetPosition(&position[0]); }
    TSound& Sound;
};

TNodeSoundEngineAdapter::TNodeSoundEngineAdapter(bool enable) : m_enable(enable)
{
    InstallSoundEngine(this);
}

TNodeSoundEngineAdapter::~TNodeSoundEngineAdapter()
{
    if (NodeSoundEngine() == this)
        InstallSoundEngine(nullptr);
    if (!m_engine)
        return;
    m_engine->OnOpenClose.Remove(TNotifyEvent{&OpenedOrClosed, this});
    // The engine outlives this object: nothing of it may call back here.
    for (auto& [sound, playing] : m_playing)
        sound->OnRelease = nullptr;
    for (const std::unique_ptr<TBuffer>& buffer : m_buffers) {
        TSoundBuffer name = buffer->Name;
        m_engine->FreeBuffer(name);
    }
}

TRepoSoundEngine& TNodeSoundEngineAdapter::Engine()
{
    if (!m_engine) {
        m_engine = &SoundEngine();
        m_engine->OnOpenClose.Add(TNotifyEvent{&OpenedOrClosed, this});
        if (!m_enable) {
            m_engine->SetEnable(false);
            m_engine->EnableSaveToConfig = false;
        }
    }
    return *m_engine;
}

void TNodeSoundEngineAdapter::OpenedOrClosed(void* data, void*)
{
    auto* self = static_cast<TNodeSoundEngineAdapter*>(data);
    if (!self->m_engine->ALInitialized()) {
        // Closing freed every buffer and source of the engine (the sounds
        // were released on the way).
        self->m_buffers.clear();
        self->m_playing.clear();
    }
    self->NotifyDeviceChanged();
}

TNodeSoundBuffer* TNodeSoundEngineAdapter::LoadBuffer(const std::string& url)
{
    double duration = 0;
    const TSoundBuffer name = Engine().LoadBuffer(url, duration);
    if (name == 0)
        return nullptr;
    m_buffers.push_back(std::make_unique<TBuffer>(name, duration));
    return m_buffers.back().get();
}

void TNodeSoundEngineAdapter::FreeBuffer(TNodeSoundBuffer* buffer)
{
    const auto found = std::find_if(m_buffers.begin(), m_buffers.end(),
                                    [buffer](const std::unique_ptr<TBuffer>& own) { return own.get() == buffer; });
    // A buffer of before the device closed is gone with it.
    if (found == m_buffers.end())
        return;
    TSoundBuffer name = (*found)->Name;
    m_buffers.erase(found);
    Engine().FreeBuffer(name);
}

TNodeSound* TNodeSoundEngineAdapter::PlaySound(TNodeSoundBuffer* buffer, const TSoundPlayParameters& parameters)
{
    const auto found = std::find_if(m_buffers.begin(), m_buffers.end(),
                                    [buffer](const std::unique_ptr<TBuffer>& own) { return own.get() == buffer; });
    if (found == m_buffers.end())
        return nullptr;
    TSound* sound = Engine().PlaySound((*found)->Name, parameters.Spatial, parameters.Looping,
                                       static_cast<std::uint32_t>(std::max(parameters.Importance, 0)), parameters.Gain,
                                       parameters.MinGain, parameters.MaxGain, &parameters.Position[0],
                                       parameters.Pitch, parameters.ReferenceDistance, parameters.MaxDistance);
    if (!sound)
        return nullptr;
    std::unique_ptr<TPlaying>& playing = m_playing[sound];
    if (!playing)
        playing = std::make_unique<TPlaying>(*sound);
    TPlaying* user = playing.get();
    user->OnRelease = nullptr;
    sound->OnRelease = [user](TSound*) {
        std::function<void(TNodeSound&)> handler = std::move(user->OnRelease);
        user->OnRelease = nullptr;
        if (handler)
            handler(*user);
    };
    return user;
}

bool TNodeSoundEngineAdapter::DeviceOpen() const
{
    return m_engine && m_engine->ALActive();
}

void TNodeSoundEngineAdapter::UpdateListener(const TVector3Single& position, const TVector3Single& direction,
                                             const TVector3Single& up)
{
    Engine().UpdateListener(&position[0], &direction[0], &up[0]);
}

void TNodeSoundEngineAdapter::Refresh()
{
    if (DeviceOpen())
        m_engine->Refresh();
}

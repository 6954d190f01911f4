#include "viewer/engine/base/sound_engine.h"

#include <algorithm>

namespace {

TSoundEngine* InstalledSoundEngine = nullptr;

}  // namespace

void TSoundEngine::AddDeviceChangeHandler(const void* owner, std::function<void()> handler)
{
    m_deviceChangeHandlers.push_back({owner, std::move(handler)});
}

void TSoundEngine::RemoveDeviceChangeHandler(const void* owner)
{
    std::erase_if(m_deviceChangeHandlers, [owner](const TDeviceChangeHandler& h) { return h.Owner == owner; });
}

void TSoundEngine::NotifyDeviceChanged()
{
    // A handler may add or remove handlers: run over a copy.
    const std::vector<TDeviceChangeHandler> handlers = m_deviceChangeHandlers;
    for (const TDeviceChangeHandler& h : handlers) h.Handler();
}

TSoundEngine* SoundEngine() { return InstalledSoundEngine; }

void InstallSoundEngine(TSoundEngine* engine) { InstalledSoundEngine = engine; }

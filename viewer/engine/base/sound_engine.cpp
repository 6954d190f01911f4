#include "viewer/engine/base/sound_engine.h"

#include <algorithm>

namespace {

TNodeSoundEngine* InstalledSoundEngine = nullptr;

}  // namespace

void TNodeSoundEngine::AddDeviceChangeHandler(const void* owner, std::function<void()> handler)
{
    m_deviceChangeHandlers.push_back({owner, std::move(handler)});
}

void TNodeSoundEngine::RemoveDeviceChangeHandler(const void* owner)
{
    std::erase_if(m_deviceChangeHandlers, [owner](const TDeviceChangeHandler& h) { return h.Owner == owner; });
}

void TNodeSoundEngine::NotifyDeviceChanged()
{
    // A handler may add or remove handlers: run over a copy.
    const std::vector<TDeviceChangeHandler> handlers = m_deviceChangeHandlers;
    for (const TDeviceChangeHandler& h : handlers)
        h.Handler();
}

TNodeSoundEngine* NodeSoundEngine()
{
    return InstalledSoundEngine;
}

void InstallSoundEngine(TNodeSoundEngine* engine)
{
    InstalledSoundEngine = engine;
}

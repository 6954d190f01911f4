#include "viewer/engine/extras/sound/sound_allocator.h"

#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/extras/sound/openal_binding.h"

#include <algorithm>

TSound::TSound()
{
    CheckAL("prevention OpenAL check in TSound.Create");
    alCreateSources(1, &m_alSource);
    ALenum error = AL.alGetError();
    if (error == AL_INVALID_VALUE)
        throw ENoMoreOpenALSources("No more sound sources available");
    if (error != AL_NO_ERROR) {
        const ALchar* text = AL.alGetString(error);
        throw EALError(error, "OpenAL error " + ALErrorName(error) + " at creation of sound : " + (text ? text : ""));
    }
    m_sourceAllocated = true;
}

TSound::~TSound()
{
    if (m_sourceAllocated && ALLibraryAvailable)
        AL.alDeleteSources(1, &m_alSource);
}

void TSound::Release()
{
    m_used = false;
    AL.alSourceStop(m_alSource);
    SetBuffer(0);
    if (OnRelease) {
        // Cleared before the call, so that a handler may set a new one.
        TReleaseHandler handler = std::move(OnRelease);
        OnRelease = nullptr;
        handler(this);
    }
}

bool TSound::PlayingOrPaused() const
{
    ALint state = alGetSource1i(m_alSource, AL_SOURCE_STATE);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void TSound::SetPosition(const float value[3])
{
    std::copy(value, value + 3, m_position);
    alSourceVector3f(m_alSource, AL_POSITION, value);
}

void TSound::SetLooping(bool value)
{
    m_looping = value;
    AL.alSourcei(m_alSource, AL_LOOPING, value ? AL_TRUE : AL_FALSE);
}

void TSound::SetRelative(bool value)
{
    m_relative = value;
    AL.alSourcei(m_alSource, AL_SOURCE_RELATIVE, value ? AL_TRUE : AL_FALSE);
}

void TSound::SetGain(float value)
{
    m_gain = value;
    AL.alSourcef(m_alSource, AL_GAIN, value);
}

void TSound::SetMinGain(float value)
{
    m_minGain = value;
    AL.alSourcef(m_alSource, AL_MIN_GAIN, value);
}

void TSound::SetMaxGain(float value)
{
    m_maxGain = value;
    AL.alSourcef(m_alSource, AL_MAX_GAIN, value);
}

void TSound::SetPitch(float value)
{
    m_pitch = value;
    AL.alSourcef(m_alSource, AL_PITCH, value);
}

void TSound::SetBuffer(std::uint32_t value)
{
    m_buffer = value;
    AL.alSourcei(m_alSource, AL_BUFFER, static_cast<ALint>(value));
}

void TSound::SetRolloffFactor(float value)
{
    m_rolloffFactor = value;
    AL.alSourcef(m_alSource, AL_ROLLOFF_FACTOR, value);
}

void TSound::SetReferenceDistance(float value)
{
    m_referenceDistance = value;
    AL.alSourcef(m_alSource, AL_REFERENCE_DISTANCE, value);
}

void TSound::SetMaxDistance(float value)
{
    m_maxDistance = value;
    AL.alSourcef(m_alSource, AL_MAX_DISTANCE, value);
}

// ---------------------------------------------------------------------------

void TSoundList::SortByImportance()
{
    std::stable_sort(begin(), end(), [](const TSound* a, const TSound* b) {
        if (a->Used() != b->Used())
            return a->Used();
        return a->Used() && a->Importance() > b->Importance();
    });
}

int TSoundList::IndexOf(const TSound* sound) const
{
    auto it = std::find(begin(), end(), sound);
    return it == end() ? -1 : static_cast<int>(it - begin());
}

int TSoundList::Remove(const TSound* sound)
{
    int index = IndexOf(sound);
    if (index >= 0)
        erase(begin() + index);
    return index;
}

// ---------------------------------------------------------------------------

TSoundAllocator::~TSoundAllocator()
{
    // The engine closes its context first; this only guards a bare allocator.
    if (m_allocatedSources)
        TSoundAllocator::ALContextClose();
}

void TSoundAllocator::FreeSource(TSound* sound)
{
    if (sound->Used())
        sound->Release();
    delete sound;
}

void TSoundAllocator::ALContextOpen()
{
    auto pool = std::make_unique<TSoundList>();
    try {
        for (std::uint32_t i = 0; i < m_minAllocatedSources; ++i) {
            auto sound = std::make_unique<TSound>();
            pool->push_back(sound.release());
        }
    } catch (...) {
        for (TSound* sound : *pool)
            delete sound;
        throw;
    }
    m_allocatedSources = std::move(pool);
}

void TSoundAllocator::ALContextClose()
{
    if (!m_allocatedSources)
        return;
    std::unique_ptr<TSoundList> pool = std::move(m_allocatedSources);
    for (TSound* sound : *pool)
        FreeSource(sound);
}

TSound* TSoundAllocator::AllocateSound(std::int32_t importance)
{
    if (!m_allocatedSources)
        return nullptr;
    TSoundList& pool = *m_allocatedSources;
    TSound* result = nullptr;
    std::size_t lowest = 0;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        if (!pool[i]->Used()) {
            result = pool[i];
            break;
        }
        if (pool[i]->Importance() < pool[lowest]->Importance())
            lowest = i;
    }
    if (!result)
        for (TSound* sound : pool)
            if (!sound->PlayingOrPaused()) {
                result = sound;
                break;
            }
    if (!result && pool.size() < m_maxAllocatedSources) {
        try {
            auto sound = std::make_unique<TSound>();
            pool.push_back(sound.get());
            result = sound.release();
        } catch (const ENoMoreOpenALSources&) {
        }
    }
    if (!result && !pool.empty() && importance >= pool[lowest]->Importance())
        result = pool[lowest];

    if (result) {
        if (result->Used())
            result->Release();
        result->m_importance = importance;
        result->m_used = true;
    }
    CheckAL("allocating sound source (TSoundAllocator.AllocateSound)");
    return result;
}

void TSoundAllocator::Refresh()
{
    CheckAL("before Refresh");
    if (!m_allocatedSources)
        return;
    for (TSound* sound : *m_allocatedSources)
        if (sound->Used() && !sound->PlayingOrPaused())
            sound->Release();
}

void TSoundAllocator::StopAllSources()
{
    if (!m_allocatedSources)
        return;
    for (TSound* sound : *m_allocatedSources)
        if (sound->Used())
            sound->Release();
}

void TSoundAllocator::SetMinAllocatedSources(std::uint32_t value)
{
    if (value == m_minAllocatedSources)
        return;
    m_minAllocatedSources = value;
    if (m_allocatedSources)
        while (m_allocatedSources->size() < m_minAllocatedSources) {
            auto sound = std::make_unique<TSound>();
            m_allocatedSources->push_back(sound.release());
        }
}

void TSoundAllocator::SetMaxAllocatedSources(std::uint32_t value)
{
    if (value == m_maxAllocatedSources)
        return;
    m_maxAllocatedSources = value;
    if (m_allocatedSources && m_allocatedSources->size() > m_maxAllocatedSources) {
        Refresh();
        m_allocatedSources->SortByImportance();
        for (std::size_t i = m_maxAllocatedSources; i < m_allocatedSources->size(); ++i)
            FreeSource((*m_allocatedSources)[i]);
        m_allocatedSources->resize(m_maxAllocatedSources);
    }
}

void TSoundAllocator::LoadFromConfig(TZidariConfig& config)
{
    SetMinAllocatedSources(static_cast<std::uint32_t>(config.GetValueInt("sound/allocated_sources/min", 4)));
    SetMaxAllocatedSources(static_cast<std::uint32_t>(config.GetValueInt("sound/allocated_sources/max", 16)));
}

void TSoundAllocator::SaveToConfig(TZidariConfig& config)
{
    config.SetDeleteValueInt("sound/allocated_sources/min", static_cast<std::int32_t>(m_minAllocatedSources), 4);
    config.SetDeleteValueInt("sound/allocated_sources/max", static_cast<std::int32_t>(m_maxAllocatedSources), 16);
}

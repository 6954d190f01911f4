// OpenAL sources handed out by importance from a pool that grows up to a maximum.
#pragma once

#include "viewer/engine/base/core_utils.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TZidariConfig;

ZIDARI_EXCEPTION_CLASS(ENoMoreOpenALSources, Exception);

// One OpenAL source and its current use. Setters send the value at once.
class TSound {
public:
    using TReleaseHandler = std::function<void(TSound* sound)>;

    // Needs an open context; ENoMoreOpenALSources when OpenAL has no more sources.
    TSound();
    virtual ~TSound();
    TSound(const TSound&) = delete;
    TSound& operator=(const TSound&) = delete;

    // Ends the current use: stops the source, detaches its buffer and runs
    // OnRelease once.
    virtual void Release();
    bool PlayingOrPaused() const;

    bool Used() const { return m_used; }
    std::int32_t Importance() const { return m_importance; }
    std::uint32_t ALSource() const { return m_alSource; }
    TReleaseHandler OnRelease;

    const float* Position() const { return m_position; }
    void SetPosition(const float value[3]);
    bool Looping() const { return m_looping; }
    void SetLooping(bool value);
    bool Relative() const { return m_relative; }
    void SetRelative(bool value);
    float Gain() const { return m_gain; }
    void SetGain(float value);
    float MinGain() const { return m_minGain; }
    void SetMinGain(float value);
    float MaxGain() const { return m_maxGain; }
    void SetMaxGain(float value);
    float Pitch() const { return m_pitch; }
    void SetPitch(float value);
    std::uint32_t Buffer() const { return m_buffer; }
    void SetBuffer(std::uint32_t value);
    float RolloffFactor() const { return m_rolloffFactor; }
    void SetRolloffFactor(float value);
    float ReferenceDistance() const { return m_referenceDistance; }
    void SetReferenceDistance(float value);
    float MaxDistance() const { return m_maxDistance; }
    void SetMaxDistance(float value);

private:
    friend class TSoundAllocator;
    bool m_used = false;
    std::int32_t m_importance = 0;
    std::uint32_t m_alSource = 0;
    bool m_sourceAllocated = false;
    float m_position[3] = {0, 0, 0};
    bool m_looping = false;
    bool m_relative = false;
    float m_gain = 0, m_minGain = 0, m_maxGain = 0, m_pitch = 0;
    std::uint32_t m_buffer = 0;
    float m_rolloffFactor = 0, m_referenceDistance = 0, m_maxDistance = 0;
};

// Sounds not owned by the list.
class TSoundList : public std::vector<TSound*> {
public:
    // Used before unused; among used ones the more important first.
    void SortByImportance();
    int IndexOf(const TSound* sound) const;
    // Removes the first occurrence; its former index or -1.
    int Remove(const TSound* sound);
};

class TSoundAllocator {
public:
    TSoundAllocator() = default;
    virtual ~TSoundAllocator();
    TSoundAllocator(const TSoundAllocator&) = delete;
    TSoundAllocator& operator=(const TSoundAllocator&) = delete;

    virtual void LoadFromConfig(TZidariConfig& config);
    virtual void SaveToConfig(TZidariConfig& config);
    virtual void ALContextOpen();
    virtual void ALContextClose();

    // A free source, else a finished one, else a new one below the maximum,
    // else the least important one when this sound matters at least as much.
    TSound* AllocateSound(std::int32_t importance);
    // Releases used sources that no longer play.
    void Refresh();
    void StopAllSources();

    std::uint32_t MinAllocatedSources() const { return m_minAllocatedSources; }
    void SetMinAllocatedSources(std::uint32_t value);
    std::uint32_t MaxAllocatedSources() const { return m_maxAllocatedSources; }
    void SetMaxAllocatedSources(std::uint32_t value);

    // The pool; none while the context is closed or inactive.
    const TSoundList* AllocatedSources() const { return m_allocatedSources.get(); }

private:
    void FreeSource(TSound* sound);

    std::unique_ptr<TSoundList> m_allocatedSources;
    std::uint32_t m_minAllocatedSources = 4;
    std::uint32_t m_maxAllocatedSources = 16;
};

// The process-wide sound engine's class: named sounds played by index, and
// the music player.
#pragma once

#include "viewer/engine/extras/sound/sound_engine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Index into TRepoSoundEngine::Sounds; 0 plays nothing.
using TSoundType = std::uint32_t;

struct TSoundInfo {
    TSoundBuffer Buffer = 0;
    std::string Name;
    std::string URL;
    float Gain = 0, MinGain = 0, MaxGain = 0;
    std::int32_t DefaultImportance = 0;
};

class TMusicPlayer {
public:
    explicit TMusicPlayer(TRepoSoundEngine& engine) : m_engine(engine) { }
    ~TMusicPlayer();
    TMusicPlayer(const TMusicPlayer&) = delete;
    TMusicPlayer& operator=(const TMusicPlayer&) = delete;

    TSoundType PlayedSound = 0;
    float MusicVolume() const { return m_musicVolume; }
    void SetMusicVolume(float value);
    // Plays PlayedSound looping, at the highest importance.
    void AllocateSource();
    TSound* PlayedSource() const { return m_source; }

private:
    TRepoSoundEngine& m_engine;
    TSound* m_source = nullptr;
    float m_musicVolume = 1.0f;
};

class TRepoSoundEngine : public TSoundEngine {
public:
    TRepoSoundEngine();
    ~TRepoSoundEngine() override;

    void LoadFromConfig(TZidariConfig& config) override;
    void SaveToConfig(TZidariConfig& config) override;
    // Also loads the buffers of the named sounds and starts the music.
    void ALContextOpen() override;
    void ALContextClose() override;

    void AddSoundImportanceName(const std::string& name, std::int32_t importance);
    TSound* Sound(TSoundType soundType, bool looping = false);
    TSound* Sound3D(TSoundType soundType, const float position[3], bool looping = false);
    // 0 for an empty or (not required) unknown name; a required unknown one raises.
    TSoundType SoundFromName(const std::string& name, bool required = true);

    std::vector<std::pair<std::string, std::int32_t>> SoundImportanceNames;
    // Index 0 is the none entry.
    std::vector<TSoundInfo> Sounds;
    TMusicPlayer& MusicPlayer() { return *m_musicPlayer; }

private:
    TSound* PlayNamed(TSoundType soundType, bool spatial, const float position[3], bool looping);

    std::unique_ptr<TMusicPlayer> m_musicPlayer;
};

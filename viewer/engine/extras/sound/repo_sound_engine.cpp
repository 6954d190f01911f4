#include "viewer/engine/extras/sound/repo_sound_engine.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/progress.h"
#include "viewer/engine/base/xml_config.h"

TMusicPlayer::~TMusicPlayer()
{
    if (m_source)
        m_source->Release();
}

void TMusicPlayer::AllocateSource()
{
    if (PlayedSound == 0 || PlayedSound >= m_engine.Sounds.size())
        return;
    const TSoundInfo& info = m_engine.Sounds[PlayedSound];
    const float origin[3] = {0, 0, 0};
    m_source = m_engine.PlaySound(info.Buffer, false, true, 2147483647u, m_musicVolume * info.Gain, 0, 1, origin);
    if (m_source)
        m_source->OnRelease = [this](TSound*) { m_source = nullptr; };
}

void TMusicPlayer::SetMusicVolume(float value)
{
    if (value == m_musicVolume)
        return;
    m_musicVolume = value;
    if (m_source && PlayedSound < m_engine.Sounds.size())
        m_source->SetGain(m_musicVolume * m_engine.Sounds[PlayedSound].Gain);
}

// ---------------------------------------------------------------------------

TRepoSoundEngine::TRepoSoundEngine()
    : SoundImportanceNames{{"max", 2147483647},
                           {"level_event", 100000},
                           {"player", 10000},
                           {"default_creature", 1000},
                           {"minor_non_spatial", 100}},
      Sounds(1), m_musicPlayer(std::make_unique<TMusicPlayer>(*this))
{
}

TRepoSoundEngine::~TRepoSoundEngine()
{
    m_musicPlayer.reset();
    // The engine's own destructor cannot reach this override any more.
    try {
        TRepoSoundEngine::ALContextClose();
    } catch (const Exception& e) {
        WritelnLog("Sound", e.Message());
    }
}

void TRepoSoundEngine::AddSoundImportanceName(const std::string& name, std::int32_t importance)
{
    SoundImportanceNames.emplace_back(name, importance);
}

TSound* TRepoSoundEngine::PlayNamed(TSoundType soundType, bool spatial, const float position[3], bool looping)
{
    if (soundType >= Sounds.size() || Sounds[soundType].Buffer == 0)
        return nullptr;
    if (!ALInitialized())
        ALContextOpen();
    const TSoundInfo& info = Sounds[soundType];
    return PlaySound(info.Buffer, spatial, looping, static_cast<std::uint32_t>(info.DefaultImportance), info.Gain,
                     info.MinGain, info.MaxGain, position, 1.0f);
}

TSound* TRepoSoundEngine::Sound(TSoundType soundType, bool looping)
{
    const float origin[3] = {0, 0, 0};
    return PlayNamed(soundType, false, origin, looping);
}

TSound* TRepoSoundEngine::Sound3D(TSoundType soundType, const float position[3], bool looping)
{
    return PlayNamed(soundType, true, position, looping);
}

TSoundType TRepoSoundEngine::SoundFromName(const std::string& name, bool required)
{
    for (std::size_t i = 0; i < Sounds.size(); ++i)
        if (Sounds[i].Name == name)
            return static_cast<TSoundType>(i);
    if (required)
        throw Exception(Format("Unknown sound name \"%s\"", {name}));
    return 0;
}

void TRepoSoundEngine::ALContextOpen()
{
    TSoundEngine::ALContextOpen();
    if (!ALActive() || Sounds.size() <= 1)
        return;
    Progress().Init(static_cast<std::uint32_t>(Sounds.size() - 1), "Loading sounds");
    try {
        for (std::size_t i = 1; i < Sounds.size(); ++i) {
            TSoundInfo& info = Sounds[i];
            if (!info.URL.empty()) {
                try {
                    info.Buffer = LoadBuffer(info.URL);
                } catch (const std::exception& e) {
                    info.Buffer = 0;
                    OnWarning(wtMinor, "Sound",
                              Format("Sound file \"%s\" cannot be loaded: %s", {info.URL, std::string(e.what())}));
                }
            }
            Progress().Step();
        }
    } catch (...) {
        Progress().Fini();
        throw;
    }
    Progress().Fini();
    m_musicPlayer->AllocateSource();
}

void TRepoSoundEngine::ALContextClose()
{
    if (ALActive()) {
        StopAllSources();
        for (TSoundInfo& info : Sounds)
            FreeBuffer(info.Buffer);
    }
    TSoundEngine::ALContextClose();
}

void TRepoSoundEngine::LoadFromConfig(TZidariConfig& config)
{
    TSoundEngine::LoadFromConfig(config);
    SetVolume(static_cast<float>(config.GetFloat("sound/volume", 1.0)));
    if (m_musicPlayer)
        m_musicPlayer->SetMusicVolume(static_cast<float>(config.GetFloat("sound/music/volume", 1.0)));
}

void TRepoSoundEngine::SaveToConfig(TZidariConfig& config)
{
    TSoundEngine::SaveToConfig(config);
    config.SetDeleteFloat("sound/volume", Volume(), 1.0);
    if (m_musicPlayer)
        config.SetDeleteFloat("sound/music/volume", m_musicPlayer->MusicVolume(), 1.0);
}

TRepoSoundEngine& SoundEngine()
{
    // Made after the configuration it registers with, so freed before it.
    static std::unique_ptr<TRepoSoundEngine> engine = std::make_unique<TRepoSoundEngine>();
    return *engine;
}

#include "viewer/engine/extras/sound/sound_engine.h"

#include "viewer/engine/base/file_utils.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/extras/sound/sound_file.h"
#include "viewer/engine/extras/sound/vorbis_decoding.h"

#include <charconv>
#include <chrono>
#include <thread>

namespace {

// Longest wait in PlaySound for the source to report its new buffer.
constexpr int BufferAttachWaitSteps = 100;
constexpr auto BufferAttachWaitStep = std::chrono::milliseconds(10);

std::string Trimmed(std::string_view text)
{
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

bool ParseInt(const std::string& text, std::int32_t& value)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data() + (text[0] == '+' ? 1 : 0), end, value);
    return ec == std::errc() && ptr == end;
}

std::string ALCErrorName(ALCenum error)
{
    switch (error) {
    case ALC_INVALID_DEVICE: return "ALC_INVALID_DEVICE";
    case ALC_INVALID_CONTEXT: return "ALC_INVALID_CONTEXT";
    case ALC_INVALID_ENUM: return "ALC_INVALID_ENUM";
    case ALC_INVALID_VALUE: return "ALC_INVALID_VALUE";
    case ALC_OUT_OF_MEMORY: return "ALC_OUT_OF_MEMORY";
    default: return Format("ALC_(unknown %d)", {error});
    }
}

std::string ALString(ALenum name)
{
    const ALchar* text = AL.alGetString(name);
    return text ? text : "";
}

}  // namespace

void ParseALVersion(const std::string& version, std::int32_t& major, std::int32_t& minor)
{
    major = minor = 0;
    std::size_t dot = version.find('.');
    if (dot == std::string::npos)
        return;
    std::size_t space = version.find(' ', dot + 1);
    std::string majorText = Trimmed(std::string_view(version).substr(0, dot));
    std::string minorText = Trimmed(
        std::string_view(version).substr(dot + 1, space == std::string::npos ? std::string::npos : space - dot - 1));
    if (!ParseInt(majorText, major) || !ParseInt(minorText, minor))
        major = minor = 0;
}

TSoundEngine::TSoundEngine()
{
    Config().OnLoad.Add(TZidariConfigEvent::Of<TSoundEngine, &TSoundEngine::LoadFromConfig>(this));
    Config().OnSave.Add(TZidariConfigEvent::Of<TSoundEngine, &TSoundEngine::SaveToConfig>(this));
}

TSoundEngine::~TSoundEngine()
{
    Config().OnLoad.Remove(TZidariConfigEvent::Of<TSoundEngine, &TSoundEngine::LoadFromConfig>(this));
    Config().OnSave.Remove(TZidariConfigEvent::Of<TSoundEngine, &TSoundEngine::SaveToConfig>(this));
    try {
        TSoundEngine::ALContextClose();
    } catch (const Exception& e) {
        // A destructor must not throw; an error of the closing device only goes to the log.
        WritelnLog("Sound", e.Message());
    }
}

ALCdevice* TSoundEngine::OpenDevice()
{
    return AL.alcOpenDevice(m_device.empty() ? nullptr : m_device.c_str());
}

ALCcontext* TSoundEngine::CreateContext(ALCdevice* device)
{
    return AL.alcCreateContext(device, nullptr);
}

void TSoundEngine::CheckALC(const std::string& situation)
{
    ALCenum error = AL.alcGetError(m_alDevice);
    if (error == ALC_NO_ERROR)
        return;
    const ALCchar* text = AL.alcGetString(m_alDevice, error);
    std::string errorText =
        text ? std::string(text) : Format("(alc does not recognize this error number : %d)", {error});
    throw EALCError(error, "OpenAL error " + ALCErrorName(error) + " at " + situation + " : " + errorText);
}

void TSoundEngine::OpenDeviceAndContext(std::string& errorMessage)
{
    m_alActive = false;
    m_efxSupported = false;
    errorMessage.clear();
    m_alMajorVersion = m_alMinorVersion = 0;
    try {
        CheckALInitialized();
        m_alDevice = OpenDevice();
        if (!m_alDevice)
            throw EOpenALError(Format("OpenAL's audio device \"%s\" is not available", {m_device}));
        m_alContext = CreateContext(m_alDevice);
        CheckALC("initing OpenAL (alcCreateContext)");
        AL.alcMakeContextCurrent(m_alContext);
        CheckALC("initing OpenAL (alcMakeContextCurrent)");
        m_alActive = true;
        m_efxSupported = Load_EFX(m_alDevice);
        ParseALVersion(ALString(AL_VERSION), m_alMajorVersion, m_alMinorVersion);
    } catch (const EOpenALError& e) {
        errorMessage = e.Message();
        // A device or context opened before the failure is not kept.
        CloseDeviceAndContext();
    }
}

void TSoundEngine::CloseDeviceAndContext()
{
    m_alActive = false;
    m_efxSupported = false;
    if (m_alContext) {
        if (!OpenALSampleImplementation())
            AL.alcMakeContextCurrent(nullptr);
        AL.alcDestroyContext(m_alContext);
        m_alContext = nullptr;
    }
    if (m_alDevice) {
        AL.alcCloseDevice(m_alDevice);
        m_alDevice = nullptr;
    }
}

std::string TSoundEngine::InformationDetails()
{
    return Format("\r\nVersion : %s\r\nVersion Parsed : major: %d, minor: %d\r\nRenderer : %s\r\nVendor : %s\r\n"
                  "Extensions : %s\r\n\r\nAllocated OpenAL sources: min %d, max %d\r\n\r\n"
                  "OggVorbis handling method: %s\r\nvorbisfile library available: %s",
                  {ALString(AL_VERSION), m_alMajorVersion, m_alMinorVersion, ALString(AL_RENDERER), ALString(AL_VENDOR),
                   ALString(AL_EXTENSIONS), MinAllocatedSources(), MaxAllocatedSources(),
                   TSoundOggVorbis::VorbisMethod(), VorbisFileAvailable() ? "TRUE" : "FALSE"});
}

void TSoundEngine::ALContextOpen()
{
    if (!m_enable) {
        m_information = "OpenAL initialization aborted: sound is disabled (by --no-sound command-line option, or "
                        "menu item or such)";
    } else {
        std::string errorMessage;
        OpenDeviceAndContext(errorMessage);
        if (!m_alActive) {
            m_information = "OpenAL initialization failed:\r\n" + errorMessage;
        } else {
            m_information = "OpenAL initialized successfully\r\n" + InformationDetails();
            try {
                AL.alListenerf(AL_GAIN, m_volume);
                SendDistanceModel();
                TSoundAllocator::ALContextOpen();
                CheckAL("initializing sounds (ALContextOpen)");
            } catch (...) {
                TSoundAllocator::ALContextClose();
                for (TSoundBuffersCache& entry : m_buffers)
                    alFreeBuffer(entry.Buffer);
                m_buffers.clear();
                CloseDeviceAndContext();
                throw;
            }
        }
    }
    m_alInitialized = true;
    if (Log())
        WritelnLogMultiline("Sound", m_information);
    OnOpenClose.ExecuteAll(this);
}

void TSoundEngine::ALContextClose()
{
    if (!m_alInitialized)
        return;
    m_alInitialized = false;
    if (m_alActive) {
        TSoundAllocator::ALContextClose();
        for (TSoundBuffersCache& entry : m_buffers)
            alFreeBuffer(entry.Buffer);
        m_buffers.clear();
        m_alActive = false;
        m_efxSupported = false;
        CheckALC("right before closing OpenAL context");
        if (m_alContext) {
            if (!OpenALSampleImplementation())
                AL.alcMakeContextCurrent(nullptr);
            AL.alcDestroyContext(m_alContext);
            m_alContext = nullptr;
            CheckALC("closing OpenAL context");
            if (m_alDevice) {
                AL.alcCloseDevice(m_alDevice);
                m_alDevice = nullptr;
            }
        }
    }
    if (Log())
        WritelnLog("Sound", "OpenAL closed");
    OnOpenClose.ExecuteAll(this);
}

bool TSoundEngine::ALVersionAtLeast(std::int32_t major, std::int32_t minor) const
{
    return m_alMajorVersion > major || (m_alMajorVersion == major && m_alMinorVersion >= minor);
}

void TSoundEngine::SendDistanceModel()
{
    static const ALenum models[] = {AL_NONE,
                                    AL_INVERSE_DISTANCE,
                                    AL_INVERSE_DISTANCE_CLAMPED,
                                    AL_LINEAR_DISTANCE,
                                    AL_LINEAR_DISTANCE_CLAMPED,
                                    AL_EXPONENT_DISTANCE,
                                    AL_EXPONENT_DISTANCE_CLAMPED};
    ALenum model = models[m_distanceModel];
    // OpenAL 1.0 knows only the inverse models.
    if (!ALVersionAtLeast(1, 1)) {
        if (m_distanceModel == dmLinearDistance || m_distanceModel == dmExponentDistance)
            model = AL_INVERSE_DISTANCE;
        else if (m_distanceModel == dmLinearDistanceClamped || m_distanceModel == dmExponentDistanceClamped)
            model = AL_INVERSE_DISTANCE_CLAMPED;
    }
    AL.alDistanceModel(model);
}

TSoundBuffer TSoundEngine::LoadBuffer(const std::string& url, double& duration)
{
    if (!m_alInitialized)
        ALContextOpen();
    if (!m_alActive)
        return 0;
    const std::string absoluteURL = AbsoluteURI(url);
    for (TSoundBuffersCache& entry : m_buffers)
        if (entry.URL == absoluteURL) {
            ++entry.References;
            if (Log())
                WritelnLogFormat("Sound", "Loaded \"%s\" from cache, now has %d references",
                                 {URIDisplay(absoluteURL), entry.References});
            duration = entry.Duration;
            return entry.Buffer;
        }

    TSoundBuffer buffer = 0;
    alCreateBuffers(1, &buffer);
    try {
        TALSoundFile::alBufferDataFromFile(buffer, absoluteURL, duration);
    } catch (...) {
        alFreeBuffer(buffer);
        throw;
    }
    m_buffers.push_back({absoluteURL, buffer, duration, 1});
    return buffer;
}

TSoundBuffer TSoundEngine::LoadBuffer(const std::string& url)
{
    double duration = 0;
    return LoadBuffer(url, duration);
}

void TSoundEngine::FreeBuffer(TSoundBuffer& buffer)
{
    if (buffer == 0)
        return;
    for (auto it = m_buffers.begin(); it != m_buffers.end(); ++it)
        if (it->Buffer == buffer) {
            buffer = 0;
            if (--it->References == 0) {
                alFreeBuffer(it->Buffer);
                m_buffers.erase(it);
            }
            return;
        }
    throw ESoundBufferNotLoaded(Format("OpenAL buffer %d not loaded", {buffer}));
}

TSound* TSoundEngine::PlaySound(TSoundBuffer buffer, bool spatial, bool looping, std::uint32_t importance, float gain,
                                float minGain, float maxGain, const float position[3], float pitch,
                                float referenceDistance, float maxDistance)
{
    if (!m_alActive || buffer == 0)
        return nullptr;
    TSound* sound = AllocateSound(static_cast<std::int32_t>(importance));
    if (!sound)
        return nullptr;
    sound->SetBuffer(buffer);
    sound->SetLooping(looping);
    sound->SetGain(gain);
    sound->SetMinGain(minGain);
    sound->SetMaxGain(maxGain);
    sound->SetPitch(pitch);
    if (spatial) {
        sound->SetRolloffFactor(DefaultRolloffFactor);
        sound->SetReferenceDistance(referenceDistance);
        sound->SetMaxDistance(maxDistance);
        sound->SetRelative(false);
        sound->SetPosition(position);
    } else {
        const float origin[3] = {0, 0, 0};
        sound->SetRolloffFactor(0);
        sound->SetRelative(true);
        sound->SetPosition(origin);
    }
    CheckAL("PlaySound");

    // A library may attach the buffer later; an unbounded wait would hang the viewer.
    for (int step = 0; static_cast<TSoundBuffer>(alGetSource1i(sound->ALSource(), AL_BUFFER)) != buffer; ++step) {
        if (step == BufferAttachWaitSteps) {
            sound->Release();
            return nullptr;
        }
        std::this_thread::sleep_for(BufferAttachWaitStep);
    }
    AL.alSourcePlay(sound->ALSource());
    return sound;
}

TSound* TSoundEngine::PlaySound(TSoundBuffer buffer, bool spatial, bool looping, std::uint32_t importance, float gain,
                                float minGain, float maxGain, const float position[3], float pitch)
{
    return PlaySound(buffer, spatial, looping, importance, gain, minGain, maxGain, position, pitch,
                     DefaultReferenceDistance, DefaultMaxDistance);
}

void TSoundEngine::UpdateListener(const float position[3], const float direction[3], const float up[3])
{
    std::copy(position, position + 3, m_listenerPosition);
    std::copy(direction, direction + 3, m_listenerDirection);
    std::copy(up, up + 3, m_listenerUp);
    if (m_alActive) {
        alListenerVector3f(AL_POSITION, position);
        alListenerOrientation(direction, up);
    }
}

void TSoundEngine::SetVolume(float value)
{
    if (value == m_volume)
        return;
    m_volume = value;
    if (m_alActive)
        AL.alListenerf(AL_GAIN, m_volume);
}

void TSoundEngine::SetDevice(const std::string& value)
{
    if (value != m_device) {
        if (m_alInitialized) {
            ALContextClose();
            OpenALRestart();
            m_device = value;
            ALContextOpen();
        } else {
            m_device = value;
        }
    }
    DeviceSaveToConfig = true;
}

void TSoundEngine::SetEnable(bool value)
{
    if (value != m_enable) {
        if (m_alInitialized) {
            ALContextClose();
            m_enable = value;
            ALContextOpen();
        } else {
            m_enable = value;
        }
    }
    EnableSaveToConfig = true;
}

void TSoundEngine::SetDistanceModel(TSoundDistanceModel value)
{
    if (value == m_distanceModel)
        return;
    m_distanceModel = value;
    if (m_alActive)
        SendDistanceModel();
}

void TSoundEngine::LoadFromConfig(TZidariConfig& config)
{
    TSoundAllocator::LoadFromConfig(config);
    SetDevice(config.GetValue("sound/device", ""));
    SetEnable(config.GetValueBool("sound/enable", true));
}

void TSoundEngine::SaveToConfig(TZidariConfig& config)
{
    TSoundAllocator::SaveToConfig(config);
    if (DeviceSaveToConfig)
        config.SetDeleteValue("sound/device", m_device, "");
    if (EnableSaveToConfig)
        config.SetDeleteValueBool("sound/enable", m_enable, true);
}

#include "viewer/engine/extras/sound/openal_binding.h"

#include "viewer/engine/base/logging.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

std::string OpenALLibraryName = "libopenal.so.1";
bool ALLibraryAvailable = false;
TALEntryPoints AL;
TALCEnumerants ALCEnum{};

namespace {

std::unique_ptr<TDynLib> ALLibrary;
// Whether OpenALInitialization ran: the library is bound when sound is first needed.
bool OpenALBound = false;

// The vendor text of the old OpenAL sample implementation.
const char* const SampleImplementationVendor = "J. Valenzuela";

const char* const EFXEntryPoints[] = {"alGenEffects",
                                      "alDeleteEffects",
                                      "alIsEffect",
                                      "alEffecti",
                                      "alEffectiv",
                                      "alEffectf",
                                      "alEffectfv",
                                      "alGetEffecti",
                                      "alGetEffectiv",
                                      "alGetEffectf",
                                      "alGetEffectfv",
                                      "alGenFilters",
                                      "alDeleteFilters",
                                      "alIsFilter",
                                      "alFilteri",
                                      "alFilteriv",
                                      "alFilterf",
                                      "alFilterfv",
                                      "alGetFilteri",
                                      "alGetFilteriv",
                                      "alGetFilterf",
                                      "alGetFilterfv",
                                      "alGenAuxiliaryEffectSlots",
                                      "alDeleteAuxiliaryEffectSlots",
                                      "alIsAuxiliaryEffectSlot",
                                      "alAuxiliaryEffectSloti",
                                      "alAuxiliaryEffectSlotiv",
                                      "alAuxiliaryEffectSlotf",
                                      "alAuxiliaryEffectSlotfv",
                                      "alGetAuxiliaryEffectSloti",
                                      "alGetAuxiliaryEffectSlotiv",
                                      "alGetAuxiliaryEffectSlotf",
                                      "alGetAuxiliaryEffectSlotfv"};
void* EFX[std::size(EFXEntryPoints)];

}  // namespace

void OpenALFinalization()
{
    ALLibraryAvailable = false;
    AL = TALEntryPoints{};
    ALLibrary.reset();
}

void OpenALInitialization()
{
    OpenALFinalization();
    OpenALBound = true;
    auto library = TDynLib::Load(OpenALLibraryName, false);
    if (!library)
        return;
    TALEntryPoints entries;
    try {
#define MIRVALE_AL_ENTRY(name) entries.name = reinterpret_cast<decltype(entries.name)>(library->Symbol(#name));
#include "viewer/engine/extras/sound/openal_entry_points.inc"
#undef MIRVALE_AL_ENTRY
    } catch (const EDynLibError& e) {
        // A library without one of the functions is no OpenAL we can use.
        WritelnLog("Sound", e.Message());
        return;
    }
    AL = entries;
    ALLibrary = std::move(library);
    ALLibraryAvailable = true;

    if (OpenALSampleImplementation())
        ALCEnum = {0x100, 0x101, 0x102, 0x300, 0x301, 0x302, 0x303, 0x304, 0x305, 0x306};
    else
        ALCEnum = {0x1007, 0x1008, 0x1009, 0x1004, 0x1005, 0x1006, 0x1000, 0x1001, 0x1002, 0x1003};
}

void OpenALRestart()
{
    OpenALFinalization();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    OpenALInitialization();
}

bool OpenALSampleImplementation()
{
    if (!ALLibraryAvailable)
        return false;
    const ALchar* vendor = AL.alGetString(AL_VENDOR);
    // Asked before any context exists: a library may report an error for that.
    AL.alGetError();
    return vendor && std::strcmp(vendor, SampleImplementationVendor) == 0;
}

void OpenALBindOnFirstUse()
{
    if (!OpenALBound)
        OpenALInitialization();
}

void CheckALInitialized()
{
    OpenALBindOnFirstUse();
    if (!ALLibraryAvailable)
        throw EOpenALInitError("OpenAL library is not available");
}

std::string ALErrorName(ALenum error)
{
    switch (error) {
    case AL_NO_ERROR: return "AL_NO_ERROR";
    case AL_INVALID_NAME: return "AL_INVALID_NAME";
    case AL_INVALID_ENUM: return "AL_INVALID_ENUM";
    case AL_INVALID_VALUE: return "AL_INVALID_VALUE";
    case AL_INVALID_OPERATION: return "AL_INVALID_OPERATION";
    case AL_OUT_OF_MEMORY: return "AL_OUT_OF_MEMORY";
    default: return Format("AL_(unknown %d)", {error});
    }
}

void CheckAL(const std::string& situation)
{
    ALenum error = AL.alGetError();
    if (error == AL_NO_ERROR)
        return;
    const ALchar* text = AL.alGetString(error);
    throw EALError(error, "OpenAL error " + ALErrorName(error) + " at " + situation + " : " + (text ? text : ""));
}

bool Load_EFX(ALCdevice* device)
{
    if (!ALLibraryAvailable || !AL.alcIsExtensionPresent(device, "ALC_EXT_EFX"))
        return false;
    for (std::size_t i = 0; i < std::size(EFXEntryPoints); ++i) {
        EFX[i] = AL.alGetProcAddress(EFXEntryPoints[i]);
        if (!EFX[i])
            return false;
    }
    return true;
}

void alCreateSources(ALsizei count, ALuint* sources)
{
    AL.alGenSources(count, sources);
    for (ALsizei i = 0; i < count; ++i) {
        const float none[3] = {0, 0, 0};
        alSourceVector3f(sources[i], AL_DIRECTION, none);
        AL.alSourcef(sources[i], AL_CONE_OUTER_GAIN, 0);
    }
}

void alCreateBuffers(ALsizei count, ALuint* buffers)
{
    AL.alGenBuffers(count, buffers);
}

void alFreeBuffer(ALuint& buffer)
{
    if (buffer == 0)
        return;
    AL.alDeleteBuffers(1, &buffer);
    buffer = 0;
}

ALint alGetSource1i(ALuint source, ALenum attribute)
{
    ALint value = 0;
    AL.alGetSourcei(source, attribute, &value);
    return value;
}

void alSourceVector3f(ALuint source, ALenum attribute, const float value[3])
{
    AL.alSource3f(source, attribute, value[0], value[1], value[2]);
}

void alListenerVector3f(ALenum attribute, const float value[3])
{
    AL.alListener3f(attribute, value[0], value[1], value[2]);
}

void alListenerOrientation(const float direction[3], const float up[3])
{
    const float orientation[6] = {direction[0], direction[1], direction[2], up[0], up[1], up[2]};
    AL.alListenerfv(AL_ORIENTATION, orientation);
}

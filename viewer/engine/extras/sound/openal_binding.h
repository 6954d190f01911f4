// OpenAL bound at run time: the viewer runs silent when the library is
// missing. Also the small AL helpers every sound class uses.
#pragma once

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/dyn_lib.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <string>

ZIDARI_EXCEPTION_CLASS(EOpenALError, Exception);
ZIDARI_EXCEPTION_CLASS(EOpenALInitError, EOpenALError);

class EALError : public EOpenALError {
public:
    EALError(std::int32_t alErrorNum, const std::string& message) : EOpenALError(message), ALErrorNum(alErrorNum) { }
    const char* ClassName() const override { return "EALError"; }
    std::int32_t ALErrorNum;
};

// Library file loaded by OpenALInitialization; settable so that a test can
// name a missing one.
extern std::string OpenALLibraryName;
extern bool ALLibraryAvailable;

// The entry points, valid while ALLibraryAvailable.
struct TALEntryPoints {
#define MIRVALE_AL_ENTRY(name) decltype(&::name) name = nullptr;
#include "viewer/engine/extras/sound/openal_entry_points.inc"
#undef MIRVALE_AL_ENTRY
};
extern TALEntryPoints AL;

// ALC enumerants whose values differ in the old sample implementation.
struct TALCEnumerants {
    std::int32_t FREQUENCY, REFRESH, SYNC, DEFAULT_DEVICE_SPECIFIER, DEVICE_SPECIFIER, EXTENSIONS, MAJOR_VERSION,
        MINOR_VERSION, ATTRIBUTES_SIZE, ALL_ATTRIBUTES;
};
extern TALCEnumerants ALCEnum;

// Unloads an earlier library, then loads OpenALLibraryName; every entry
// point is required: a library without one counts as missing.
void OpenALInitialization();
// OpenALInitialization unless it already ran. Nothing binds the library
// while the program starts, so that a broken one never stops it.
void OpenALBindOnFirstUse();
void OpenALFinalization();
// Finalization, 500 ms pause, initialization.
void OpenALRestart();

bool OpenALSampleImplementation();
// Binds the library on first use; EOpenALInitError "OpenAL library is not
// available" without it.
void CheckALInitialized();
// EALError for a pending AL error.
void CheckAL(const std::string& situation);
// The "AL_xxx" name of an AL error code.
std::string ALErrorName(ALenum error);

// Whether the device has "ALC_EXT_EFX" and all its entry points.
[[nodiscard]] bool Load_EFX(ALCdevice* device);

// Omnidirectional sources: direction (0, 0, 0), cone outer gain 0.
void alCreateSources(ALsizei count, ALuint* sources);
void alCreateBuffers(ALsizei count, ALuint* buffers);
void alFreeBuffer(ALuint& buffer);
ALint alGetSource1i(ALuint source, ALenum attribute);
void alSourceVector3f(ALuint source, ALenum attribute, const float value[3]);
void alListenerVector3f(ALenum attribute, const float value[3]);
void alListenerOrientation(const float direction[3], const float up[3]);

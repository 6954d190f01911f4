// Ogg Vorbis decoded to 16-bit PCM through libvorbisfile, bound at run time.
#pragma once

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/streams.h"

#include <cstdint>
#include <memory>
#include <string>

ZIDARI_EXCEPTION_CLASS(EVorbisLoadError, Exception);
ZIDARI_EXCEPTION_CLASS(EVorbisFileError, EVorbisLoadError);

// Library file loaded by VorbisFileInitialization; settable for tests.
extern std::string VorbisFileLibraryName;
extern bool VorbisFileInited;

// Unloads an earlier library, then loads VorbisFileLibraryName with all its
// entry points: a library without one counts as missing.
void VorbisFileInitialization();
// VorbisFileInited, after VorbisFileInitialization unless it already ran:
// nothing binds the library while the program starts.
bool VorbisFileAvailable();
void VorbisFileFinalization();

// Decoded PCM beyond this raises EVorbisLoadError: a small file must not fill memory.
inline constexpr std::int64_t VorbisDecodedSizeLimit = std::int64_t(256) * 1024 * 1024;

// The whole stream decoded (little-endian signed 16-bit samples); format is
// AL_FORMAT_MONO16 for one channel, AL_FORMAT_STEREO16 otherwise. More than
// sizeLimit decoded bytes raise EVorbisLoadError.
std::unique_ptr<TMemoryStream> VorbisDecode(TStream& stream, std::int32_t& dataFormat, std::uint32_t& frequency,
                                            std::int64_t sizeLimit = VorbisDecodedSizeLimit);

// EVorbisFileError for a non-zero code.
void CheckVorbisFile(int code, const std::string& functionName);
const char* VorbisErrorText(int code);

// libvorbisfile callbacks over a TStream (the data source).
std::size_t VorbisDecoder_read_func(void* ptr, std::size_t size, std::size_t nmemb, void* datasource);
int VorbisDecoder_seek_func(void* datasource, std::int64_t offset, int whence);
int VorbisDecoder_close_func(void* datasource);
long VorbisDecoder_tell_func(void* datasource);

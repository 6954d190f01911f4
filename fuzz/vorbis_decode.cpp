// Decodes any bytes as Ogg Vorbis: PCM within the size limit, or
// EVorbisLoadError (EVorbisFileError with the library's code).
#include "viewer/engine/extras/sound/vorbis_decoding.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!VorbisFileAvailable())
        std::abort();  // the fuzz machine must have libvorbisfile
    TMemoryStream stream;
    stream.WriteBuffer(data, static_cast<std::int64_t>(size));
    stream.SetPosition(0);
    try {
        std::int32_t format = 0;
        std::uint32_t frequency = 0;
        // A small limit keeps runs fast; the check works the same at any limit.
        auto pcm = VorbisDecode(stream, format, frequency, std::int64_t(16) << 20);
        if (pcm->Size() > (std::int64_t(16) << 20) || (format != 0x1101 && format != 0x1103))
            std::abort();
    } catch (const EVorbisLoadError&) {
    }
    return 0;
}

// Reads any bytes as a WAV file: it loads, or fails with EInvalidWAV or a
// stream read error; loaded samples never exceed the bytes given.
#include "viewer/engine/base/logging.h"
#include "viewer/engine/extras/sound/sound_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetOnWarning([](int, const std::string&, const std::string&) {});
    TMemoryStream stream;
    stream.WriteBuffer(data, static_cast<std::int64_t>(size));
    stream.SetPosition(0);
    try {
        TSoundWAV wav(stream);
        if (wav.DataSize() > size || (wav.DataSize() && !wav.Data()))
            std::abort();
        wav.Duration();
    } catch (const EInvalidWAV&) {
    } catch (const EStreamError&) {
    }
    return 0;
}

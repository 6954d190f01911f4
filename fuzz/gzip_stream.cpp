// Reads any bytes through a decompressing gzip stream (with seeks back and
// forth), and checks that compressing the bytes and reading them back gives
// them unchanged.
#include "viewer/engine/base/gzip_stream.h"
#include "viewer/engine/base/streams.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    try {
        TGZFileStream reader(MemoryStreamLoadFromString(bytes, true), false);
        reader.SetOutputLimit(std::int64_t(1) << 22);
        std::string first = ReadGrowingStreamToString(reader);
        if (reader.Seek(0, TSeekOrigin::soBeginning) != 0)
            std::abort();
        std::string again = ReadGrowingStreamToString(reader);
        if (again != first)
            std::abort();
        if (!first.empty()) {
            std::int64_t middle = static_cast<std::int64_t>(first.size() / 2);
            reader.Seek(middle, TSeekOrigin::soBeginning);
            char c;
            if (reader.Read(&c, 1) != 1 || c != first[first.size() / 2])
                std::abort();
        }
    } catch (const Exception&) {
        // Damaged data are refused with an exception: that is all we ask.
    }

    TMemoryStream compressed;
    {
        TGZFileStream writer(&compressed, true);
        writer.SetSourceOwner(false);
        writer.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    }
    compressed.SetPosition(0);
    TGZFileStream reader(&compressed, false);
    reader.SetSourceOwner(false);
    if (ReadGrowingStreamToString(reader) != bytes)
        std::abort();
    return 0;
}

// Parses any text as a data URL and reads its payload, both as a decoding
// stream and as a memory stream; the two must agree, and so must the size
// the decoding stream reports.
#include "viewer/engine/base/data_uri.h"
#include "viewer/engine/base/download.h"
#include "viewer/engine/base/mime_types.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/base/urls.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string url(reinterpret_cast<const char*>(data), size);
    if (!TDataURI::IsDataURI(url))
        url = "data:" + url;

    URIMimeType(url);
    URIDisplay(url, true);

    TDataURI streamed;
    streamed.SetURI(url);
    TDataURI inMemory;
    inMemory.SetForceMemoryStream(true);
    inMemory.SetURI(url);
    if (streamed.Valid() != inMemory.Valid())
        std::abort();
    if (!streamed.Valid()) {
        if (streamed.Stream() != nullptr)
            std::abort();
        return 0;
    }
    TStream* stream = streamed.Stream();
    std::int64_t payloadSize = stream->Size();
    std::string payload = ReadGrowingStreamToString(*stream);
    if (static_cast<std::int64_t>(payload.size()) != payloadSize
        || ReadGrowingStreamToString(*inMemory.Stream()) != payload)
        std::abort();
    if (!payload.empty() && stream->Seek(0, TSeekOrigin::soBeginning) == 0) {
        char c;
        if (stream->Read(&c, 1) != 1 || c != payload[0])
            std::abort();
    }

    std::string mimeType;
    std::unique_ptr<TStream> downloaded = Download(url, soGzip, mimeType);
    if (mimeType != streamed.MimeType() || ReadGrowingStreamToString(*downloaded) != payload)
        std::abort();
    return 0;
}

// The classic reader and writer as the X3D fuzz targets use them: a read
// whose structural errors are expected, and the text written back.
#pragma once

#include "viewer/engine/base/streams.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"

#include <memory>
#include <string>

// Null when the reader refuses the bytes.
inline std::unique_ptr<TX3DRootNode> FuzzReadClassic(const std::string& text, const std::string& baseUrl)
{
    try {
        TBufferedReadStream stream(MemoryStreamLoadFromString(text, true), true, 256);
        return std::unique_ptr<TX3DRootNode>(LoadX3DClassicStream(stream, baseUrl));
    } catch (const EX3DClassicReadError&) {
    } catch (const EX3DGzipCompressed&) {
    }
    return nullptr;
}

inline std::string FuzzWrittenClassic(TX3DRootNode& root)
{
    TMemoryStream stream;
    TX3DWriterNames writer(stream, root.ForcedVersion, TX3DEncoding::xeClassic);
    root.SaveToStream(writer);
    return stream.Size() ? std::string(reinterpret_cast<const char*>(stream.Memory()), std::size_t(stream.Size()))
                         : std::string();
}

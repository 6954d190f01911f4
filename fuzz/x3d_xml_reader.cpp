// The XML reader over any bytes (gzip-compressed ones decompressed first):
// what it reads is written back in both encodings and each is read again,
// so both writers meet every graph the XML reader can make; the graph is
// then started as the viewer starts a scene.
#include "fuzz/viewed_scene_fuzz.h"
#include "viewer/engine/base/gzip_stream.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/xml_utils.h"
#include "viewer/engine/x3d/reading/x3d_xml_reader.h"
#include "x3d_round_trip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace {

void IgnoreWarning(int, const std::string&, const std::string&) { }

const std::string BaseUrl = "file:///fuzz/";

std::unique_ptr<TX3DRootNode> ReadXml(const std::string& text)
{
    try {
        return std::unique_ptr<TX3DRootNode>(LoadX3DXmlDocument(text, BaseUrl));
    } catch (const EX3DError&) {
    } catch (const EXMLReadError&) {
    } catch (const ECheckFailed&) {
    } catch (const EDOMChildElementError&) {
    }
    return nullptr;
}

std::string WrittenXml(TX3DRootNode& root)
{
    TMemoryStream stream;
    TX3DWriterNames writer(stream, root.ForcedVersion, TX3DEncoding::xeXml);
    root.SaveToStream(writer);
    return stream.Size() ? std::string(reinterpret_cast<const char*>(stream.Memory()), std::size_t(stream.Size()))
                         : std::string();
}

// Gzip data decompressed within a bound; null when damaged.
bool Decompress(std::string& text)
{
    try {
        TGZFileStream reader(MemoryStreamLoadFromString(text, true), false);
        reader.SetOutputLimit(std::int64_t(1) << 22);
        text = ReadGrowingStreamToString(reader);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (SetOnWarning(&IgnoreWarning), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.size() >= 2 && text[0] == '\x1f' && text[1] == '\x8b' && !Decompress(text))
        return 0;
    std::unique_ptr<TX3DRootNode> root = ReadXml(text);
    if (!root)
        return 0;
    const TX3DVersionNumber v = root->ForcedVersion;
    const std::string version = std::to_string(v.Major) + "." + std::to_string(v.Minor);
    ReadXml("<X3D version=\"" + version + "\" profile=\"Full\"><Scene>" + WrittenXml(*root) + "</Scene></X3D>");
    FuzzReadClassic("#X3D V" + version + " utf8\nPROFILE Full\n" + FuzzWrittenClassic(*root), BaseUrl);
    viewed_scene_fuzz::StartAsViewed(std::move(root));
    return 0;
}

// PROTO expansion over any bytes: PROTO and EXTERNPROTO declarations, IS
// clauses, instances and ROUTEs, read by the classic reader, written back
// and read again. EXTERNPROTO URLs reach only the library files of a
// private folder: inputs that could name anything else (another folder, a
// protocol, an escaped separator) are passed over.
#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/reading/x3d_prototypes.h"
#include "x3d_round_trip.h"
#include "fuzz_scratch.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace {

void IgnoreWarning(int, const std::string&, const std::string&) { }

// The libraries the inputs may name: "lib.wrl#Name" and "more.wrl#Name",
// the second reaching back into the first and into itself.
bool WriteLibraries(const FuzzScratchFolder& folder)
{
    std::ofstream(folder / "lib.wrl", std::ios::binary)
        << "#VRML V2.0 utf8\n"
           "PROTO Box2 [ exposedField SFVec3f size 1 1 1 eventIn SFVec3f set_at eventOut SFVec3f at_changed ] {\n"
           "  DEF T Transform { scale IS size set_translation IS set_at translation_changed IS at_changed\n"
           "    children Shape { geometry Box {} } }\n"
           "  ROUTE T.translation_changed TO T.set_center\n"
           "}\n"
           "PROTO Pair [ field SFVec3f size 2 2 2 field MFNode items [] ] {\n"
           "  Group { children [ Box2 { size IS size } Transform { children IS items } ] }\n"
           "}\n";
    std::ofstream(folder / "more.wrl", std::ios::binary)
        << "#VRML V2.0 utf8\n"
           "EXTERNPROTO Box2 [ exposedField SFVec3f size ] \"lib.wrl#Box2\"\n"
           "EXTERNPROTO Loop [ ] \"more.wrl#Loop\"\n"
           "PROTO Loop [ field SFVec3f size 3 3 3 ] { Group { children [ Box2 { size IS size } Loop {} ] } }\n";
    return true;
}

const FuzzScratchFolder& Libraries()
{
    static const FuzzScratchFolder folder("x3d-prototypes");
    static const bool written = WriteLibraries(folder);
    (void)written;
    return folder;
}

// Only plain names stay in the private folder.
bool StaysInTheLibraries(const std::string& text)
{
    return text.find_first_of("/\\:%") == std::string::npos && text.find("..") == std::string::npos;
}

// The budget of the expansions a reading makes, far below the viewer's, so
// that the inputs that reach it stay within the fuzzer's memory and time.
constexpr std::int64_t ExpansionBudget = std::int64_t(64) << 20;

std::unique_ptr<TX3DRootNode> Read(const std::string& text)
{
    const TX3DExpansionLimits limits(ExpansionBudget);
    return FuzzReadClassic(text, "file://" + Libraries().Path() + "/");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (SetOnWarning(&IgnoreWarning), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!StaysInTheLibraries(text))
        return 0;
    std::unique_ptr<TX3DRootNode> root = Read(text);
    if (!root)
        return 0;
    const std::string header = text.substr(0, text.find('\n') + 1);
    Read(header + FuzzWrittenClassic(*root));
    return 0;
}

// The whole classic reader over any bytes: header line, X3D header
// statements, DEF/USE, node bodies, unknown nodes, interface declarations,
// IMPORT/EXPORT. What it reads is written back and read again, so the
// writer meets every graph the reader can make.
#include "viewer/engine/base/logging.h"
#include "x3d_round_trip.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

void IgnoreWarning(int, const std::string&, const std::string&) {}

std::unique_ptr<TX3DRootNode> Read(const std::string& text) { return FuzzReadClassic(text, "file:///fuzz/"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (SetOnWarning(&IgnoreWarning), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<TX3DRootNode> root = Read(text);
    if (!root) return 0;
    // The header line is what the lexer accepted; the body comes from the writer.
    const std::string header = text.substr(0, text.find('\n') + 1);
    Read(header + FuzzWrittenClassic(*root));
    return 0;
}

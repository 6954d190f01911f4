// The whole classic reader over any bytes: header line, X3D header
// statements, DEF/USE, node bodies, unknown nodes, interface declarations,
// IMPORT/EXPORT. What it reads is written back and read again, so the
// writer meets every graph the reader can make. Every geometry node read
// also gives its proxies, boxes and counts, as the scene core asks them,
// and the graph is at last started as the viewer starts a scene.
#include "fuzz/viewed_scene_fuzz.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "x3d_round_trip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace {

void IgnoreWarning(int, const std::string&, const std::string&) { }

std::unique_ptr<TX3DRootNode> Read(const std::string& text)
{
    return FuzzReadClassic(text, "file:///fuzz/");
}

// Both details, as the scene core asks them; the proxy's state is the caller's.
void AskGeometry(TAbstractGeometryNode& geometry)
{
    TX3DGraphTraverseState state;
    for (bool overTriangulate : {false, true}) {
        TX3DGraphTraverseState* proxyState = &state;
        TAbstractGeometryNode* proxy = geometry.Proxy(proxyState, overTriangulate);
        try {
            geometry.BoundingBox(state, proxy, proxyState);
            geometry.LocalBoundingBox(state, proxy, proxyState);
            TMFVec3f* coord = nullptr;
            // Counts need either coordinates, a proxy or their own formula.
            if (proxy || geometry.Coord(state, coord)) {
                geometry.VerticesCount(state, overTriangulate, proxy, proxyState);
                geometry.TrianglesCount(state, overTriangulate, proxy, proxyState);
            }
        } catch (...) {
            if (proxy)
                TX3DNode::FreeWhenUnreferenced(proxy);
            if (proxyState != &state)
                delete proxyState;
            throw;
        }
        if (proxy)
            TX3DNode::FreeWhenUnreferenced(proxy);
        if (proxyState != &state)
            delete proxyState;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (SetOnWarning(&IgnoreWarning), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<TX3DRootNode> root = Read(text);
    if (!root)
        return 0;
    root->EnumerateNodes(
        &TAbstractGeometryNode::ClassInfo,
        [](TX3DNode* node) { AskGeometry(static_cast<TAbstractGeometryNode&>(*node)); }, false);
    // The header line is what the lexer accepted; the body comes from the writer.
    const std::string header = text.substr(0, text.find('\n') + 1);
    Read(header + FuzzWrittenClassic(*root));
    viewed_scene_fuzz::StartAsViewed(std::move(root));
    return 0;
}

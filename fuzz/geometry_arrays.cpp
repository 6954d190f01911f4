// Any bytes read as a classic file, loaded into a scene, and the vertex
// arrays built for every shape that has a generator, with texture units,
// face indexes, volumetric fog and a colour callback switched on so that
// every level of the generator runs, and their repeated triangles noted.
// Nothing may read outside a list. The same bytes read again are then
// started as the viewer starts a scene.
#include "fuzz/viewed_scene_fuzz.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/scene/geometry_generators.h"
#include "viewer/engine/scene/scene_core.h"
#include "viewer/engine/scene/shape.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

void IgnoreWarning(int, const std::string&, const std::string&) { }

TX3DRootNode* Read(const std::string& text)
{
    try {
        TBufferedReadStream stream(MemoryStreamLoadFromString(text, true), true, 256);
        return LoadX3DClassicStream(stream, "file:///fuzz/");
    } catch (const EX3DClassicReadError&) {
    } catch (const EX3DGzipCompressed&) {
    }
    return nullptr;
}

// Every written index must name a vertex of the blocks.
void CheckIndexes(const TGeometryArrays& arrays)
{
    if (!arrays.IndexList)
        return;
    for (std::int32_t i = 0; i < arrays.IndexList->Count(); ++i) {
        const std::int32_t k = (*arrays.IndexList)[i];
        if (k < 0 || k >= arrays.VertexCount())
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (SetOnWarning(&IgnoreWarning), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    TX3DRootNode* root = Read(text);
    if (!root)
        return 0;
    viewed_scene_fuzz::StartAsViewed(std::unique_ptr<TX3DRootNode>(Read(text)));
    TZidariSceneCore scene(nullptr);
    scene.LoadRootNode(root, true);
    std::vector<TShape*> shapes;
    TShapeTreeIterator it(scene.ShapeTree(), false);
    while (it.Advance())
        shapes.push_back(it.Current());
    for (TShape* shape : shapes) {
        // Only coordinate-based geometry: the generator never asks a primitive for anything.
        if (!GeneratorClassFor(shape->SourceGeometry()))
            continue;
        const TGeneratorClassRef make = GeneratorClassFor(shape->Geometry());
        if (!make)
            continue;
        std::unique_ptr<TArraysGenerator> generator = make(*shape, true);
        generator->TexCoordUnits = 2;
        generator->WantFaceIndexes = true;
        generator->ShapeOpacity = 0.5f;
        generator->FogIsVolumetric = true;
        generator->VolumetricFogDirection = {0, 1, 0};
        generator->VertexColorCallback = [](TVector3Single& color, TShape&, const TVector3Single&, std::int32_t) {
            color[0] = 1 - color[0];
        };
        try {
            const std::unique_ptr<TGeometryArrays> arrays = generator->BuildArrays();
            CheckIndexes(*arrays);
            // The repeated triangles a draw leaves out, found among the vertices.
            arrays->NoteRepeatedTriangles();
        } catch (const Exception&) {
            // Slot conflicts of the content are reported to the caller by design.
        }
    }
    return 0;
}

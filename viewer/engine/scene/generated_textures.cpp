#include "viewer/engine/scene/generated_textures.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/scene/shape.h"
#include "viewer/engine/x3d/nodes/x3d_cube_map_texturing_nodes.h"

std::int32_t TGeneratedTextureList::IndexOfTextureNode(const TX3DNode* textureNode) const
{
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i].TextureNode == textureNode)
            return static_cast<std::int32_t>(i);
    return -1;
}

TGeneratedTexture* TGeneratedTextureList::FindTextureNode(const TX3DNode* textureNode)
{
    const std::int32_t i = IndexOfTextureNode(textureNode);
    return i >= 0 ? &(*this)[static_cast<std::size_t>(i)] : nullptr;
}

void TGeneratedTextureList::AddShapeTexture(TShape* shape, TX3DNode* texture)
{
    auto* generated = dynamic_cast<IX3DGeneratedTextureNode*>(texture);
    if (!generated)
        return;
    if (TGeneratedTexture* existing = FindTextureNode(texture)) {
        // A cube map is captured around its shape: with two shapes the place is ambiguous.
        if (existing->Shape != shape && dynamic_cast<TGeneratedCubeMapTextureNode*>(texture))
            OnWarning(wtMajor, "VRML/X3D",
                      "The same GeneratedCubeMapTexture node is used (instanced) within at least two different VRML "
                      "shapes. This is bad, as we don't know from which shape should environment be captured");
        return;
    }
    TGeneratedTextureHandler& handler = generated->GeneratedTextureHandler();
    handler.UpdateNeeded = true;
    push_back({texture, &handler, shape});
}

void TGeneratedTextureList::CollectFrom(TShapeTreeGroup& shapeTree)
{
    shapeTree.VisitShapes(
        [&](TShape* shape) { shape->ForEachTexture([&](TX3DNode* texture) { AddShapeTexture(shape, texture); }); },
        false, false, false);
}

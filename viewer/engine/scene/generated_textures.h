// The generated textures of a scene (those rendered from the scene rather
// than loaded), each with the one shape from whose place it is rendered.
// Every node offering a generated-texture handler is collected, whatever
// its class.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_generated_texture_handler.h"

#include <cstdint>
#include <vector>

class TShape;
class TShapeTreeGroup;
class TX3DNode;

struct TGeneratedTexture {
    TX3DNode* TextureNode = nullptr;
    TGeneratedTextureHandler* Handler = nullptr;
    TShape* Shape = nullptr;
};

class TGeneratedTextureList : public std::vector<TGeneratedTexture> {
public:
    // -1 when the node is not listed.
    std::int32_t IndexOfTextureNode(const TX3DNode* textureNode) const;
    // Null when the node is not listed.
    TGeneratedTexture* FindTextureNode(const TX3DNode* textureNode);
    // Lists the texture with the shape and asks for its rendering, once per
    // node; a cube map met again in another shape warns and keeps the first.
    void AddShapeTexture(TShape* shape, TX3DNode* texture);
    // The generated textures of every shape of the tree, in shape order.
    void CollectFrom(TShapeTreeGroup& shapeTree);
};

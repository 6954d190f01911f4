// The program class the renderer links for shapes, screen effects and
// shader nodes: before drawing it binds the texture-valued fields of the
// shader nodes to free texture units and points their sampler uniforms there.
#pragma once

#include "viewer/engine/render/x3d_shader_program.h"

#include <cstdint>

class TGLRenderer;

class TX3DGLSLProgram : public TX3DShaderProgram {
public:
    explicit TX3DGLSLProgram(TGLRenderer& ownerRenderer) : OwnerRenderer(ownerRenderer) { }

    // Whose texture-node renderers bind the textures.
    TGLRenderer& OwnerRenderer;

    // False when a texture node could not be bound; a field whose uniform
    // cannot be set is dropped, so it is not tried again on later frames.
    bool BeforeDrawUniforms(std::uint32_t& boundTextureUnits) override;

private:
    // The unit the node was bound to, or -1.
    std::int32_t BindTextureNode(TX3DNode* node, std::uint32_t& boundTextureUnits, bool& allBound);
};

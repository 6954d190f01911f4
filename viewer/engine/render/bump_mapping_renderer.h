// Binds an appearance's normal map to the next free texture unit and
// tells the shader generator to bump-map with it.
#pragma once

#include "viewer/engine/render/texture_node_renderers.h"

#include <cstdint>
#include <memory>
#include <vector>

class TAppearanceNode;
class TShader;

class TBumpMappingRenderer : public TResourceRenderer {
public:
    TBumpMappingRenderer(TGLRenderer& ownerRenderer, TAppearanceNode* appearance);

    TAppearanceNode* Appearance() const;
    void PrepareNormalMap(TX3DGraphTraverseState& state);
    void Release() override;
    // Called when the shape leaves texture units free: binds the normal map
    // to the unit, sets up the shader and advances the unit.
    bool EnableNormalMap(std::int32_t& textureUnit, TShader& shader);

private:
    // A 2D texture node that is not a movie.
    TX3DNode* AllowedNormalMap() const;
};

class TBumpMappingRendererList : public TResourceRendererList {
public:
    void PrepareAppearance(TX3DGraphTraverseState& state, TGLRenderer& renderer);
    // The item of the state's appearance when its normal map was enabled, else null.
    TBumpMappingRenderer* EnableAppearance(TX3DGraphTraverseState& state, std::int32_t& textureUnit, TShader& shader);
};

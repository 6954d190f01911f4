#include "viewer/engine/render/bump_mapping_renderer.h"

#include "viewer/engine/render/gl_renderer.h"
#include "viewer/engine/render/shader_generation.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/x3d_node_class_cast.h"

namespace {

TAppearanceNode* AppearanceOf(TX3DGraphTraverseState& state)
{
    auto* shapeNode = X3DNodeAs<TAbstractShapeNode>(state.ShapeNode);
    return shapeNode ? shapeNode->GetAppearance() : nullptr;
}

}  // namespace

TBumpMappingRenderer::TBumpMappingRenderer(TGLRenderer& ownerRenderer, TAppearanceNode* appearance)
    : TResourceRenderer(ownerRenderer, appearance)
{
}

TAppearanceNode* TBumpMappingRenderer::Appearance() const
{
    return static_cast<TAppearanceNode*>(SourceNode());
}

TX3DNode* TBumpMappingRenderer::AllowedNormalMap() const
{
    TX3DNode* map = Appearance()->FdNormalMap->Value();
    return X3DNodeAs<TAbstractTexture2DNode>(map) && !X3DNodeAs<TMovieTextureNode>(map) ? map : nullptr;
}

void TBumpMappingRenderer::PrepareNormalMap(TX3DGraphTraverseState& state)
{
    if (OwnerRenderer().NormalMappingInEffect() == nmNone)
        return;
    if (TX3DNode* map = AllowedNormalMap())
        OwnerRenderer().TextureRenderers().PrepareNode(&state, map, OwnerRenderer());
}

void TBumpMappingRenderer::Release()
{
    if (TX3DNode* map = AllowedNormalMap())
        OwnerRenderer().TextureRenderers().ReleaseNode(map);
}

bool TBumpMappingRenderer::EnableNormalMap(std::int32_t& textureUnit, TShader& shader)
{
    TGLRenderer& renderer = OwnerRenderer();
    const TNormalMapMethod method = renderer.NormalMappingInEffect();
    if (!renderer.NormalMapSupported || method == nmNone)
        return false;
    TX3DNode* map = AllowedNormalMap();
    auto* image = map ? dynamic_cast<TGLImageTextureNode*>(renderer.TextureRenderers().RendererOfNode(map)) : nullptr;
    // Binding selects the unit and binds the map's 2D texture; false without one.
    if (!image || !image->BindToUnit(textureUnit))
        return false;
    renderer.NormalMapActive = true;
    const bool heightsInAlpha = static_cast<TAbstractTextureNode*>(map)->EffectiveAlphaChannel() != acNone;
    shader.SetupBumpMapping(static_cast<TBumpMethod>(method), textureUnit, heightsInAlpha,
                            Appearance()->FdHeightMapScale->Value());
    ++textureUnit;
    return true;
}

void TBumpMappingRendererList::PrepareAppearance(TX3DGraphTraverseState& state, TGLRenderer& renderer)
{
    TAppearanceNode* appearance = AppearanceOf(state);
    // Most appearances have no normal map: no renderer for them (a scene may have a hundred thousand).
    if (!appearance || !appearance->FdNormalMap->Value() || FindNodeIndex(appearance) != -1)
        return;
    auto item = std::make_unique<TBumpMappingRenderer>(renderer, appearance);
    item->PrepareNormalMap(state);
    Add(std::move(item));
}

TBumpMappingRenderer* TBumpMappingRendererList::EnableAppearance(TX3DGraphTraverseState& state,
                                                                 std::int32_t& textureUnit, TShader& shader)
{
    auto* item = static_cast<TBumpMappingRenderer*>(RendererOfNode(AppearanceOf(state)));
    return item && item->EnableNormalMap(textureUnit, shader) ? item : nullptr;
}

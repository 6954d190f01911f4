#include "viewer/engine/view/scene_rendering_attributes.h"

#include "viewer/engine/view/zidari_scene.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TZidariSceneList

std::int32_t TZidariSceneList::IndexOf(const TZidariScene* scene) const
{
    const auto found = std::find(m_items.begin(), m_items.end(), scene);
    return found == m_items.end() ? -1 : static_cast<std::int32_t>(found - m_items.begin());
}

std::int32_t TZidariSceneList::Remove(const TZidariScene* scene)
{
    const std::int32_t index = IndexOf(scene);
    if (index >= 0)
        m_items.erase(m_items.begin() + index);
    return index;
}

void TZidariSceneList::GLContextClose()
{
    for (TZidariScene* scene : m_items)
        if (scene)
            scene->GLContextClose();
}

void TZidariSceneList::ReleaseRendererSide()
{
    for (TZidariScene* scene : m_items)
        if (scene)
            scene->ReleaseRendererSide();
}

void TZidariSceneList::ViewChangedSuddenly()
{
    for (TZidariScene* scene : m_items)
        if (scene)
            scene->ViewChangedSuddenly();
}

// ---------------------------------------------------------------------------
// TSceneRenderingAttributes

void TSceneRenderingAttributes::SetShapeOcclusionQueries(bool value)
{
    if (m_shapeOcclusionQueries == value)
        return;
    m_shapeOcclusionQueries = value;
    if (!value)
        return;
    m_attachedScenes.ViewChangedSuddenly();
    for (std::int32_t i = 0; i < m_attachedScenes.Count(); ++i)
        if (TZidariScene* scene = m_attachedScenes.Items(i))
            scene->ShapeObjectsPrepared = false;
}

void TSceneRenderingAttributes::SetShaderUse(TShaderUse value)
{
    if (value == ShaderUse())
        return;
    TRenderingAttributes::SetShaderUse(value);
    for (std::int32_t i = 0; i < m_attachedScenes.Count(); ++i)
        if (TZidariScene* scene = m_attachedScenes.Items(i))
            scene->ShapesPrepared = false;
}

void TSceneRenderingAttributes::DropStaleResources()
{
    TRenderingAttributes::DropStaleResources();
    m_attachedScenes.ReleaseRendererSide();
}

void TSceneRenderingAttributes::Assign(const TPersistent& source)
{
    if (const auto* other = dynamic_cast<const TSceneRenderingAttributes*>(&source)) {
        SetBlendTransparent(other->BlendTransparent());
        SetDefaultBlendSource(other->DefaultBlendSource());
        SetDefaultBlendDestination(other->DefaultBlendDestination());
        SetSortTransparentShapes(other->SortTransparentShapes());
        SetSceneControlsBlending(other->SceneControlsBlending());
        SetShapeOcclusionQueries(other->ShapeOcclusionQueries());
        HierarchicalOcclusionQueries = other->HierarchicalOcclusionQueries;
    }
    TRenderingAttributes::Assign(source);
}

static bool ContextCountsSamples()
{
    return GLFeatures && GLFeatures->HasOcclusionQuery && GLFeatures->OcclusionQueryBits > 0;
}

bool TSceneRenderingAttributes::UseOcclusionQuery() const
{
    return m_shapeOcclusionQueries && !HierarchicalOcclusionQueries && ContextCountsSamples();
}

bool TSceneRenderingAttributes::UseHierarchicalOcclusionQuery() const
{
    return HierarchicalOcclusionQueries && ContextCountsSamples();
}

TGLRendererContextCache& SharedRendererContextCache()
{
    static TGLRendererContextCache cache;
    return cache;
}

// The rendering attributes of whole scenes: blending of transparent
// shapes, wireframe effects and occlusion queries, on top of what the
// renderer reads. Several scenes may share one renderer, so the attributes
// keep the scenes that use them and tell them when a change makes what
// they prepared stale.
#pragma once

#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/render/renderer_context_cache.h"
#include "viewer/engine/render/rendering_attributes.h"

#include <cstdint>
#include <vector>

class TZidariScene;

// References to scenes; the list never frees them.
class TZidariSceneList {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
    TZidariScene* Items(std::int32_t index) const { return m_items.at(static_cast<std::size_t>(index)); }
    TZidariScene* First() const { return m_items.front(); }
    TZidariScene* Last() const { return m_items.back(); }
    void Add(TZidariScene* scene) { m_items.push_back(scene); }
    // By identity; -1 when absent.
    std::int32_t IndexOf(const TZidariScene* scene) const;
    // The first occurrence; its former index, or -1.
    std::int32_t Remove(const TZidariScene* scene);

    // Over every scene, skipping null entries.
    void GLContextClose();
    void ReleaseRendererSide();
    void ViewChangedSuddenly();

private:
    std::vector<TZidariScene*> m_items;
};

enum TWireframeEffect : std::uint8_t { weNormal, weWireframeOnly, weSolidWireframe, weSilhouette };

class TSceneRenderingAttributes : public TRenderingAttributes {
public:
    TSceneRenderingAttributes() = default;
    static TRenderingAttributes* Create() { return new TSceneRenderingAttributes(); }

    TZidariSceneList& AttachedScenes() { return m_attachedScenes; }

    bool BlendTransparent() const { return m_blendTransparent; }
    virtual void SetBlendTransparent(bool value) { m_blendTransparent = value; }
    GLenum DefaultBlendSource() const { return m_defaultBlendSource; }
    virtual void SetDefaultBlendSource(GLenum value) { m_defaultBlendSource = value; }
    GLenum DefaultBlendDestination() const { return m_defaultBlendDestination; }
    virtual void SetDefaultBlendDestination(GLenum value) { m_defaultBlendDestination = value; }
    bool SortTransparentShapes() const { return m_sortTransparentShapes; }
    virtual void SetSortTransparentShapes(bool value) { m_sortTransparentShapes = value; }
    bool SceneControlsBlending() const { return m_sceneControlsBlending; }
    virtual void SetSceneControlsBlending(bool value) { m_sceneControlsBlending = value; }
    bool ShapeOcclusionQueries() const { return m_shapeOcclusionQueries; }
    // Switching on resets the attached scenes' occlusion state and shape preparation.
    virtual void SetShapeOcclusionQueries(bool value);

    TVector3Single OutlineColor{0, 0, 0};
    TWireframeEffect WireframeEffect = weNormal;
    bool HierarchicalOcclusionQueries = false;
    bool ShowHierarchicalQueryResults = false;

    // The attached scenes prepare their shapes again.
    void SetShaderUse(TShaderUse value) override;
    // The attached scenes release their renderer side as well.
    void DropStaleResources() override;
    void Assign(const TPersistent& source) override;
    const char* ClassName() const override { return "TSceneRenderingAttributes"; }

    // Per-shape queries: asked for, not overridden by the hierarchical
    // ones, and the context counts samples.
    bool UseOcclusionQuery() const;
    bool UseHierarchicalOcclusionQuery() const;

private:
    TZidariSceneList m_attachedScenes;
    bool m_blendTransparent = true;
    GLenum m_defaultBlendSource = GL_SRC_ALPHA;
    GLenum m_defaultBlendDestination = GL_ONE_MINUS_SRC_ALPHA;
    bool m_sortTransparentShapes = false;
    bool m_sceneControlsBlending = true;
    bool m_shapeOcclusionQueries = false;
};

// The renderer cache of every scene made without its own; lives as long
// as the program.
TGLRendererContextCache& SharedRendererContextCache();

// The texture-node renderers whose pictures come from the renderer itself:
// the scene seen from a viewpoint (RenderedTexture), from one point in the
// six axis directions (GeneratedCubeMapTexture) and the depth seen from a
// light (GeneratedShadowMap). Each owns an offscreen target beside its
// OpenGL texture; TGLRenderer::RegenerateTexture decides when to redraw.
#pragma once

#include "viewer/engine/base/vector_types.h"
#include "viewer/engine/render/texture_node_renderers.h"

#include <functional>
#include <memory>

class TGLRenderToTexture;
class TAbstractViewpointNode;
class TAbstractLightNode;

// Draws the whole scene with the current rendering camera.
using TRenderFromViewFunction = std::function<void()>;

// The camera of the frame, for a RenderedTexture that shows the current viewpoint.
struct TCurrentCameraView {
    TAbstractViewpointNode* Viewpoint = nullptr;
    bool Known = false;
    TVector3Single Position{0, 0, 0};
    TVector3Single Direction{0, 0, -1};
    TVector3Single Up{0, 1, 0};
};

class TGLRenderedTextureNode : public TGLSingleTextureNode {
public:
    using TGLSingleTextureNode::TGLSingleTextureNode;
    ~TGLRenderedTextureNode() override;
    static bool HandlesNode(TX3DNode* node);
    void PrepareTexture(TX3DGraphTraverseState* state) override;
    void Release() override;
    bool BindToUnit(std::int32_t unit) override { return BindTexture(unit, GL_TEXTURE_2D); }
    void Update(const TRenderFromViewFunction& render, float projectionNear, float projectionFar,
                bool& needsRestoreViewport, const TCurrentCameraView& camera);

    std::int32_t TargetWidth = 0;
    std::int32_t TargetHeight = 0;
    bool WantsMipmaps = false;
    bool IsDepthMap = false;

private:
    std::unique_ptr<TGLRenderToTexture> m_offscreenTarget;
};

class TGLGeneratedCubeMapTextureNode : public TGLCubeMapTextureNode {
public:
    using TGLCubeMapTextureNode::TGLCubeMapTextureNode;
    ~TGLGeneratedCubeMapTextureNode() override;
    static bool HandlesNode(TX3DNode* node);
    void PrepareTexture(TX3DGraphTraverseState* state) override;
    void Release() override;
    void Update(const TRenderFromViewFunction& render, float projectionNear, float projectionFar,
                bool& needsRestoreViewport, const TVector3Single& capturePoint);

    std::int32_t EdgeSize = 0;
    bool WantsMipmaps = false;

private:
    std::unique_ptr<TGLRenderToTexture> m_offscreenTarget;
};

class TGLGeneratedShadowMap : public TGLSingleTextureNode {
public:
    using TGLSingleTextureNode::TGLSingleTextureNode;
    ~TGLGeneratedShadowMap() override;
    static bool HandlesNode(TX3DNode* node);
    static bool VarianceWanted(const TRenderingAttributes& attributes);
    void PrepareTexture(TX3DGraphTraverseState* state) override;
    void Release() override;
    bool BindToUnit(std::int32_t unit) override { return BindTexture(unit, GL_TEXTURE_2D); }
    void Update(const TRenderFromViewFunction& render, bool& needsRestoreViewport, TAbstractLightNode& light);

protected:
    // A shadow map: its size, its light and whether it is only shown as depths.
    void EnableInShader(std::int32_t unit, const TTextureEnv& env, TShader& shader) override;

    bool UsesVariance = false;
    bool WantsMipmaps = false;
    std::int32_t EdgeSize = 0;
    bool NoCompare = false;

private:
    std::unique_ptr<TGLRenderToTexture> m_offscreenTarget;
};

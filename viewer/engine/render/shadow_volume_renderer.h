// A frame with stencil shadow volumes for one light. Per frame the frustum
// and the light position are set; RenderWithShadows then draws the scene
// unlit, counts the shadow volumes into the stencil buffer and draws the
// receivers lit where the stencil stayed 0. While the volumes are drawn,
// every scene classifies its box here (may its shadow be seen, does it
// need z-fail and caps) and draws its volume under the stencil set up here.
#pragma once

#include "viewer/engine/base/frustum.h"
#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/vector_types.h"
#include "viewer/engine/scene/render_params.h"

#include <cstdint>
#include <functional>

// What a 3D item receives to draw its shadow volume.
class TBaseShadowVolumeRenderer {
public:
    virtual ~TBaseShadowVolumeRenderer() = default;
};

enum TStencilFaceMode : std::uint8_t { sfmBothFaces, sfmFrontFaces, sfmBackFaces };

class TGLShadowVolumeRenderer : public TBaseShadowVolumeRenderer {
public:
    using TRenderSceneFunc = std::function<void(TRenderParams& params)>;
    using TRenderVolumesFunc = std::function<void()>;

    // With the context current: stencil wrapping and the separate-faces call.
    void PrepareForContext();
    // Once per frame, before RenderWithShadows; resets the statistics.
    void SetFrustumAndLight(const TFrustum& frustum, const TVector4Single& lightPosition);
    // For each scene in the volume pass: ClassifyScene, then ApplyStencilSetup.
    void PrepareForScene(const TBox3D& box);
    void ClassifyScene(const TBox3D& box);
    // Sets the stencil operations of StencilFaceMode and UseZFail, unless
    // the shadow cannot be seen or they are set already this frame.
    void ApplyStencilSetup();
    // renderScene draws every object with the params; renderVolumes makes
    // every scene call PrepareForScene and draw its volume. With
    // drawVolumes the volumes are shown too, as translucent yellow.
    void RenderWithShadows(TRenderParams& params, const TRenderSceneFunc& renderScene,
                           const TRenderVolumesFunc& renderVolumes, bool drawVolumes);

    // The frustum planes whose inner side holds the light.
    TVector4Single LightPlanes[6]{};
    std::int32_t LightPlanesCount = 0;
    TFrustum Frustum{};
    TFrustumCorners FrustumCornerPoints{};

    bool HasStencilWrap = false;
    GLenum StencilIncrement = GL_INCR;
    GLenum StencilDecrement = GL_DECR;
    bool HasTwoSidedStencil = false;

    bool ShadowMaybeVisible = false;
    bool UseZFail = false;
    // z-fail, and the scene's box may be inside the frustum.
    bool UseZFailWithCaps = false;
    // Homogeneous: W = 0 for a directional light.
    TVector4Single LightPosition{};
    TVector4Double LightPositionDouble{};
    TStencilFaceMode StencilFaceMode = sfmBothFaces;

    bool CollectStatistics = true;
    std::int32_t StatScenes = 0;
    std::int32_t StatShadowInvisible = 0;
    std::int32_t StatZPass = 0;
    std::int32_t StatZFailNoCaps = 0;
    std::int32_t StatZFailWithCaps = 0;

    virtual ~TGLShadowVolumeRenderer() override = default;

protected:
    // One stencil operation call: face GL_FRONT or GL_BACK with the
    // separate-faces call, GL_FRONT_AND_BACK with plain glStencilOp.
    virtual void StencilOp(GLenum face, GLenum fail, GLenum depthFail, GLenum depthPass);

private:
    // Whether the box may meet the volume between the near rectangle and the light.
    bool BoxMayMeetNearVolume(const TBox3D& box) const;
    void VolumePass(const TRenderVolumesFunc& renderVolumes);

    void (*m_stencilOpSeparate)(GLenum, GLenum, GLenum, GLenum) = nullptr;
    bool m_stencilSetupDone = false;
    TStencilFaceMode m_stencilSetupMode = sfmBothFaces;
    bool m_stencilSetupZFail = false;
};

// The parameters of one rendering pass, handed to every render call of the
// 3D tree together with the frustum.
#pragma once

#include <cstdint>

#include "viewer/engine/base/matrices.h"

class T3D;
class TLightInstancesList;

class TRenderParams {
public:
    virtual ~TRenderParams() = default;

    // The rendering camera's current matrix; this default has none and
    // answers the identity. The renderer's params supply the camera.
    virtual TMatrix4Single CameraMatrix() const { return IdentityMatrix4Single; }
    // The camera matrix, times ExtraTransform unless that is the identity.
    TMatrix4Single ModelViewTransform() const;

    bool TransparentPass = false;
    bool ShadowReceiversPass = false;
    bool InShadowPass = false;
    std::int32_t StencilTestDepth = 0;
    std::uint8_t PassIndex = 0;
    // Applied by transformed groups on the way down.
    TMatrix4Single ExtraTransform = IdentityMatrix4Single;
    bool ExtraTransformIsIdentity = true;
    std::int32_t OcclusionBoxesDrawn = 0;
    // Counted in pass 0 only: shapes drawn, and the active visible shapes of every opaque pass.
    std::int32_t ShapesRendered = 0;
    std::int32_t ShapesVisible = 0;

    // The lights every shape of the scene sees besides its own (the
    // headlight, global lights); none here.
    virtual TLightInstancesList* BaseLights(T3D* scene) { return nullptr; }
};

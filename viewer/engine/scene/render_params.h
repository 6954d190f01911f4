// The parameters of one rendering pass, handed to every render call of the
// 3D tree together with the frustum.
#pragma once

#include <cstdint>

#include "viewer/engine/base/matrices.h"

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
};

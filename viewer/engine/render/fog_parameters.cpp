#include "viewer/engine/render/fog_parameters.h"

#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/render/rendering_attributes.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"

#include <cmath>

float FogTransformScale(IAbstractFogObject* fog)
{
    auto* local = dynamic_cast<TLocalFogNode*>(fog);
    return local ? local->TransformScale : 1.0f;
}

bool FogWantsVolumetric(IAbstractFogObject* fog)
{
    return fog && fog->FogVolumetric()->Value();
}

TFogParameters ComputeFogParameters(IAbstractFogObject* fog, const TRenderingAttributes& attributes)
{
    TFogParameters p;
    // A range of 0 is no fog, and so is one too far to reach (an infinite
    // one would make every fog formula divide infinity by infinity).
    const float range = fog ? fog->FogVisibilityRange()->Value() * FogTransformScale(fog) : 0;
    p.FogOn = attributes.DrawMode() == dmComplete && range > 0 && std::isfinite(range);
    p.FogIsVolumetric = p.FogOn && FogWantsVolumetric(fog) && GLFeatures && GLFeatures->HasFogCoord;
    if (p.FogIsVolumetric) {
        p.VolumetricFogStart = fog->FogVolumetricVisibilityStart()->Value() * FogTransformScale(fog);
        p.VolumetricFogDirection = fog->FogVolumetricDirection()->Value();
    }
    return p;
}

// What the renderer and the context cache both derive from the fog in
// effect: whether fog is drawn at all, and whether it is volumetric (along
// a direction, through fog coordinates) on this implementation.
#pragma once

#include "viewer/engine/base/vectors.h"

class IAbstractFogObject;
class TRenderingAttributes;

struct TFogParameters {
    bool FogOn = false;
    bool FogIsVolumetric = false;
    TVector3Single VolumetricFogDirection{0, 0, 0};
    float VolumetricFogStart = 0;
};

// The scale of the place where the fog stands (1 for a bound Fog).
float FogTransformScale(IAbstractFogObject* fog);
// The fog asks for volumetric fog (whether or not the implementation has it).
bool FogWantsVolumetric(IAbstractFogObject* fog);
TFogParameters ComputeFogParameters(IAbstractFogObject* fog, const TRenderingAttributes& attributes);

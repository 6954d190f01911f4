// The OpenGL drawing of the game layer's debug aids (wire boxes, spheres,
// axis crosses, the creatures' captions), drawn in the fixed-function
// state of the opaque pass.
#pragma once

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/vectors.h"

#include <functional>

class TRenderParams;

// The pass the aids are drawn in: the opaque pass of the shadow-volume receivers.
bool DebugAidsPass(const TRenderParams& params);

// Runs draw with lighting off, depth test on and the pass's modelview
// matrix loaded (the camera times the transform of the objects above);
// the enable state and the matrix are restored afterwards, also when draw raises.
void DrawDebugAids(const TRenderParams& params, const std::function<void()>& draw);

inline const TVector4Single DebugBoxColor{0.5f, 0.5f, 0.5f, 1};
inline const TVector4Single DebugAxisColor{1, 1, 0, 1};

// In the current colour and matrix: 10 slices and 10 stacks around the
// middle, turned by the rotation (its translation is not used).
void DrawDebugWireSphere(const TVector3Single& middle, float radius, const TMatrix4Single& rotation);

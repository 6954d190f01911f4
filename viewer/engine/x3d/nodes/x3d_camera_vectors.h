// Camera vectors as the viewer's navigation gives them: the rotation that
// turns the default camera to a direction and up, and a camera that sees a
// whole box along one axis.
#pragma once

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/base/vectors.h"

// The rotation (axis, angle in radians) that turns the default camera, which
// looks along -Z with up +Y, to look along direction with up. Up is taken
// without its part along direction; an up parallel to direction is replaced
// by some vector orthogonal to it, and a zero direction gives no rotation.
TVector4Single OrientationFromDirectionUp(const TVector3Single& direction, const TVector3Single& up);

// Direction and up are the unit vectors of the axes (0..2), negated when not
// positive; gravityUp is up. Position stands on the middle of the box,
// moved along the direction axis to twice the box's average size before the
// face the camera looks at; (0, 0, 0) for an empty box.
void CameraViewForBox(const TBox3D& box, int directionAxis, int upAxis, bool directionPositive, bool upPositive,
                      TVector3Single& position, TVector3Single& direction, TVector3Single& up,
                      TVector3Single& gravityUp);

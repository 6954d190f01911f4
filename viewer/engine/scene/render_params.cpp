#include "viewer/engine/scene/render_params.h"

TMatrix4Single TRenderParams::ModelViewTransform() const
{
    if (ExtraTransformIsIdentity)
        return CameraMatrix();
    return CameraMatrix() * ExtraTransform;
}

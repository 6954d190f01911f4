// The scene seen from one point in the six axis directions, rendered into
// the faces of a cube-map texture (generated cube maps).
#pragma once

#include "viewer/engine/base/gl/gl_binding.h"
#include "viewer/engine/base/vector_types.h"

#include <cstdint>
#include <functional>

class TGLRenderToTexture;

struct TCubeFaceView {
    TVector3Single Direction;
    TVector3Single Up;
};

// In the order of the face targets GL_TEXTURE_CUBE_MAP_POSITIVE_X + side.
extern const TCubeFaceView CubeFaceViews[6];

// Renders each face with a 90-degree square projection; the projection
// matrix is restored afterwards, the viewport is left at the face size.
void CaptureCubeMapFaces(GLuint texture, std::int32_t size, const TVector3Single& capturePoint,
                         const std::function<void()>& render, float projectionNear, float projectionFar,
                         TGLRenderToTexture& renderToTexture);

#include "viewer/engine/render/cube_map_capture.h"

#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/gl/render_to_texture.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/scene/rendering_camera.h"

const TCubeFaceView CubeFaceViews[6] = {
    {{1, 0, 0}, {0, -1, 0}},  {{-1, 0, 0}, {0, -1, 0}}, {{0, 1, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, -1, 0}},  {{0, 0, -1}, {0, -1, 0}},
};

void CaptureCubeMapFaces(GLuint texture, std::int32_t size, const TVector3Single& capturePoint,
                         const std::function<void()>& render, float projectionNear, float projectionFar,
                         TGLRenderToTexture& renderToTexture)
{
    renderToTexture.CompleteTextureTarget = GL_TEXTURE_CUBE_MAP;
    const TMatrix4Single savedProjection = CurrentProjectionMatrix();
    const TMatrix4Single projection = SetPerspectiveProjection(90, 1, projectionNear, projectionFar);
    for (int side = 0; side < 6; ++side) {
        renderToTexture.RenderBegin();
        renderToTexture.SetTexture(texture, GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(side));
        glViewport(0, 0, size, size);
        TRenderingCamera& camera = ActiveRenderingCamera();
        camera.TargetKind = ctCubeMapEnvironment;
        camera.SetFromMatrices(LookDirMatrix(capturePoint, CubeFaceViews[side].Direction, CubeFaceViews[side].Up),
                               FastLookDirMatrix(CubeFaceViews[side].Direction, CubeFaceViews[side].Up), projection);
        render();
        renderToTexture.RenderEnd(side < 5);
    }
    SetProjectionMatrix(savedProjection);
}

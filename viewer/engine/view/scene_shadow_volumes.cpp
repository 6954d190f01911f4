// The scene's stencil shadow volume: the silhouette of its shadow-casting
// triangles as the light sees them, extruded to infinity, with light and
// dark caps for z-fail. Drawn in immediate mode straight from the core's
// cached lists; nothing is kept between frames.
#include "viewer/engine/base/gl/gl_binding.h"
#include "viewer/engine/render/shadow_volume_renderer.h"
#include "viewer/engine/scene/shadow_edges.h"
#include "viewer/engine/scene/triangle.h"
#include "viewer/engine/view/scene_rendering_attributes.h"
#include "viewer/engine/view/scene_shadow_volumes.h"
#include "viewer/engine/view/zidari_scene.h"

namespace {

TVector4Single Point(const TVector3Single& v)
{
    return {v[0], v[1], v[2], 1};
}
// At infinity, away from the light.
TVector4Single AwayFrom(const TVector3Single& v, const TVector4Single& light)
{
    return {v[0] - light[0], v[1] - light[1], v[2] - light[2], 0};
}

}  // namespace

void TGLShadowVolumeSink::BeginCaps()
{
    glPushAttrib(GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_NEVER);
}

void TGLShadowVolumeSink::EndCaps()
{
    glPopAttrib();
}
void TGLShadowVolumeSink::Begin(GLenum mode)
{
    glBegin(mode);
}
void TGLShadowVolumeSink::End()
{
    glEnd();
}
void TGLShadowVolumeSink::Vertex(const TVector4Single& v)
{
    glVertex4f(v[0], v[1], v[2], v[3]);
}

void TZidariScene::RenderShadowVolume(TBaseShadowVolumeRenderer* shadowVolumeRenderer, bool parentTransformIsIdentity,
                                      const TMatrix4Single& parentTransform)
{
    auto* renderer = dynamic_cast<TGLShadowVolumeRenderer*>(shadowVolumeRenderer);
    if (!renderer || !GetExists() || !CastShadowVolumes)
        return;
    TBox3D box = BoundingBox();
    if (!parentTransformIsIdentity)
        box = box.Transform(parentTransform);
    renderer->PrepareForScene(box);
    if (renderer->ShadowMaybeVisible)
        RenderSilhouetteShadowVolume(renderer->LightPosition, parentTransformIsIdentity, parentTransform,
                                     renderer->UseZFailWithCaps, renderer->UseZFail);
}

void TZidariScene::RenderSilhouetteShadowVolume(const TVector4Single& lightPosition, bool transformIsIdentity,
                                                const TMatrix4Single& transform, bool lightCap, bool darkCap)
{
    TGLShadowVolumeSink sink;
    RenderSilhouetteShadowVolume(lightPosition, transformIsIdentity, transform, lightCap, darkCap, sink);
}

void TZidariScene::RenderSilhouetteShadowVolume(const TVector4Single& lightPosition, bool transformIsIdentity,
                                                const TMatrix4Single& transform, bool lightCap, bool darkCap,
                                                TShadowVolumeSink& sink)
{
    // Volumes of an open model would let light leak through the hole.
    if (TBorderEdgeList* border = BorderEdges(); !border || border->Count() > 0)
        return;
    TManifoldEdgeList* manifold = ManifoldEdges();
    TTrianglesShadowCastersList* triangles = ShadowCasterTriangles();
    if (!manifold || !triangles)
        return;

    const bool positional = lightPosition[3] != 0;
    darkCap = darkCap && positional;
    const auto corner = [&](std::int32_t triangle, std::int32_t slot) {
        const TVector3Single& v = triangles->L()[triangle][slot % 3];
        return transformIsIdentity ? v : MatrixMultPoint(transform, v);
    };

    TBooleanList planeSide;
    planeSide.SetCount(triangles->Count());
    const auto sideAndCaps = [&](std::int32_t index, bool withLightCap, bool withDarkCap) {
        TTriangle3Single t = triangles->L()[index];
        if (!transformIsIdentity)
            t = TransformTriangleAsPoints(t, transform);
        const bool facesLight = VectorDotProduct4Single(TriangleRawPlane(t), lightPosition) > 0;
        planeSide.L()[index] = facesLight;
        if (!facesLight)
            return;
        if (withLightCap)
            for (int i = 0; i < 3; ++i)
                sink.Vertex(Point(t[i]));
        if (withDarkCap)
            for (int i = 2; i >= 0; --i)
                sink.Vertex(AwayFrom(t[i], lightPosition));
    };

    const std::int32_t opaqueCount = Attributes().BlendTransparent() && Attributes().DrawMode() == dmComplete
        ? triangles->OpaqueCount
        : triangles->Count();
    const bool caps = lightCap || darkCap;
    if (caps) {
        sink.BeginCaps();
        sink.Begin(GL_TRIANGLES);
    }
    for (std::int32_t i = 0; i < opaqueCount; ++i)
        sideAndCaps(i, lightCap, darkCap);
    if (caps) {
        sink.End();
        sink.EndCaps();
    }
    // Light passes through blended triangles: both of their sides need closing.
    sink.Begin(GL_TRIANGLES);
    for (std::int32_t i = opaqueCount; i < triangles->Count(); ++i)
        sideAndCaps(i, true, positional);
    sink.End();

    sink.Begin(positional ? GL_QUADS : GL_TRIANGLES);
    for (std::int32_t e = 0; e < manifold->Count(); ++e) {
        const TManifoldEdge& edge = manifold->L()[e];
        const bool side0 = planeSide.L()[edge.FirstTriangle];
        const bool side1 = planeSide.L()[edge.SecondTriangle];
        if (side0 == side1)
            continue;
        const std::int32_t k = edge.EdgeSlot;
        const TVector3Single p0 = side0 ? corner(edge.FirstTriangle, k + 1) : corner(edge.FirstTriangle, k);
        const TVector3Single p1 = side0 ? corner(edge.FirstTriangle, k) : corner(edge.FirstTriangle, k + 1);
        sink.Vertex(Point(p0));
        sink.Vertex(Point(p1));
        if (positional) {
            sink.Vertex(AwayFrom(p1, lightPosition));
            sink.Vertex(AwayFrom(p0, lightPosition));
        } else {
            sink.Vertex(lightPosition);
        }
    }
    sink.End();
}

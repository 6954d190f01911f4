#include "viewer/engine/render/shadow_volume_renderer.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/gl/gl_binding.h"
#include "viewer/engine/base/gl/gl_version.h"
#include "viewer/engine/scene/triangle.h"

namespace {

TVector3Double Point3(const TVector4Double& v)
{
    return {v[0], v[1], v[2]};
}

TVector3Double Plus(const TVector3Double& a, const TVector3Double& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

// A plane excludes the box when it is a real plane and every corner lies strictly on its positive side.
bool PlaneExcludesBox(const TVector4Double& plane, const TVector3Single (&corners)[8])
{
    if (plane[0] == 0 && plane[1] == 0 && plane[2] == 0)
        return false;
    for (const TVector3Single& c : corners)
        if (plane[0] * c[0] + plane[1] * c[1] + plane[2] * c[2] + plane[3] <= 0)
            return false;
    return true;
}

}  // namespace

void TGLShadowVolumeRenderer::PrepareForContext()
{
    HasStencilWrap = (GLFeatures && GLFeatures->HasGL20) || GLExtensionListed("GL_EXT_stencil_wrap");
    StencilIncrement = HasStencilWrap ? GL_INCR_WRAP_EXT : GL_INCR;
    StencilDecrement = HasStencilWrap ? GL_DECR_WRAP_EXT : GL_DECR;
    m_stencilOpSeparate = GLExt.glStencilOpSeparate;
    // A 1.x context may hand out the name without the function behind it.
    if (!GLVersion || GLVersion->Major <= 1)
        m_stencilOpSeparate = nullptr;
    if (!m_stencilOpSeparate && GLExtensionListed("GL_ATI_separate_stencil"))
        m_stencilOpSeparate = GLExt.glStencilOpSeparateATI;
    HasTwoSidedStencil = m_stencilOpSeparate != nullptr;
}

void TGLShadowVolumeRenderer::SetFrustumAndLight(const TFrustum& frustum, const TVector4Single& lightPosition)
{
    Frustum = frustum;
    LightPosition = lightPosition;
    LightPositionDouble = {lightPosition[0], lightPosition[1], lightPosition[2], lightPosition[3]};
    Frustum.ComputeCorners(FrustumCornerPoints);
    LightPlanesCount = 0;
    const int planes = frustum.FarAtInfinity ? 5 : 6;
    for (int i = 0; i < planes; ++i) {
        const TVector4Single& p = frustum.Planes[i];
        if (p[0] * lightPosition[0] + p[1] * lightPosition[1] + p[2] * lightPosition[2] + p[3] * lightPosition[3] >= 0)
            LightPlanes[LightPlanesCount++] = p;
    }
    m_stencilSetupDone = false;
    StatScenes = StatShadowInvisible = StatZPass = StatZFailNoCaps = StatZFailWithCaps = 0;
}

bool TGLShadowVolumeRenderer::BoxMayMeetNearVolume(const TBox3D& box) const
{
    TVector3Single corners[8];
    box.Corners(corners);
    const TVector3Double c0 = Point3(FrustumCornerPoints[0]), c1 = Point3(FrustumCornerPoints[1]),
                         c2 = Point3(FrustumCornerPoints[2]), c3 = Point3(FrustumCornerPoints[3]);
    const TVector3Double l = Point3(LightPositionDouble);
    TVector4Double n = TrianglePlane3Double(c2, c1, c0);
    if (LightPositionDouble[3] != 0) {
        const double side = n[0] * LightPositionDouble[0] + n[1] * LightPositionDouble[1]
            + n[2] * LightPositionDouble[2] + n[3] * LightPositionDouble[3];
        TVector4Double sides[4];
        if (side > 0) {
            n = {-n[0], -n[1], -n[2], -n[3]};
            sides[0] = TrianglePlane3Double(c1, c0, l);
            sides[1] = TrianglePlane3Double(c2, c1, l);
            sides[2] = TrianglePlane3Double(c3, c2, l);
            sides[3] = TrianglePlane3Double(c0, c3, l);
        } else {
            sides[0] = TrianglePlane3Double(c0, c1, l);
            sides[1] = TrianglePlane3Double(c1, c2, l);
            sides[2] = TrianglePlane3Double(c2, c3, l);
            sides[3] = TrianglePlane3Double(c3, c0, l);
        }
        if (PlaneExcludesBox(n, corners))
            return false;
        for (const TVector4Double& s : sides)
            if (PlaneExcludesBox(s, corners))
                return false;
        return true;
    }
    // The prism from the near rectangle towards the light. Its sides are
    // oriented as the positional light's are, the inside negative: when the
    // near plane's normal points to the light, the corners go in reverse.
    const double d = n[0] * l[0] + n[1] * l[1] + n[2] * l[2];
    TVector4Double sides[4];
    if (d > 0) {
        sides[0] = TrianglePlane3Double(c1, c0, Plus(c1, l));
        sides[1] = TrianglePlane3Double(c2, c1, Plus(c2, l));
        sides[2] = TrianglePlane3Double(c3, c2, Plus(c3, l));
        sides[3] = TrianglePlane3Double(c0, c3, Plus(c0, l));
    } else {
        sides[0] = TrianglePlane3Double(c0, c1, Plus(c0, l));
        sides[1] = TrianglePlane3Double(c1, c2, Plus(c1, l));
        sides[2] = TrianglePlane3Double(c2, c3, Plus(c2, l));
        sides[3] = TrianglePlane3Double(c3, c0, Plus(c3, l));
    }
    for (const TVector4Double& s : sides)
        if (PlaneExcludesBox(s, corners))
            return false;
    return true;
}

void TGLShadowVolumeRenderer::ClassifyScene(const TBox3D& box)
{
    // An empty box holds nothing that casts a shadow.
    ShadowMaybeVisible = !box.IsEmpty();
    if (ShadowMaybeVisible) {
        TVector3Single corners[8];
        box.Corners(corners);
        for (std::int32_t i = 0; i < LightPlanesCount && ShadowMaybeVisible; ++i) {
            const TVector4Single& p = LightPlanes[i];
            bool allBehind = true;
            for (const TVector3Single& c : corners)
                if (p[0] * c[0] + p[1] * c[1] + p[2] * c[2] + p[3] >= 0) {
                    allBehind = false;
                    break;
                }
            if (allBehind)
                ShadowMaybeVisible = false;
        }
    }
    UseZFail = ShadowMaybeVisible && BoxMayMeetNearVolume(box);
    UseZFailWithCaps = UseZFail && Frustum.BoxMayCollide(box);
    if (CollectStatistics) {
        ++StatScenes;
        if (!ShadowMaybeVisible)
            ++StatShadowInvisible;
        else if (!UseZFail)
            ++StatZPass;
        else if (!UseZFailWithCaps)
            ++StatZFailNoCaps;
        else
            ++StatZFailWithCaps;
    }
}

void TGLShadowVolumeRenderer::StencilOp(GLenum face, GLenum fail, GLenum depthFail, GLenum depthPass)
{
    if (face == GL_FRONT_AND_BACK)
        glStencilOp(fail, depthFail, depthPass);
    else
        m_stencilOpSeparate(face, fail, depthFail, depthPass);
}

void TGLShadowVolumeRenderer::ApplyStencilSetup()
{
    if (!ShadowMaybeVisible)
        return;
    if (m_stencilSetupDone && m_stencilSetupMode == StencilFaceMode && m_stencilSetupZFail == UseZFail)
        return;
    switch (StencilFaceMode) {
    case sfmBothFaces:
        if (UseZFail) {
            StencilOp(GL_FRONT, GL_KEEP, StencilDecrement, GL_KEEP);
            StencilOp(GL_BACK, GL_KEEP, StencilIncrement, GL_KEEP);
        } else {
            StencilOp(GL_FRONT, GL_KEEP, GL_KEEP, StencilIncrement);
            StencilOp(GL_BACK, GL_KEEP, GL_KEEP, StencilDecrement);
        }
        break;
    case sfmFrontFaces:
        if (UseZFail)
            StencilOp(GL_FRONT_AND_BACK, GL_KEEP, StencilDecrement, GL_KEEP);
        else
            StencilOp(GL_FRONT_AND_BACK, GL_KEEP, GL_KEEP, StencilIncrement);
        break;
    case sfmBackFaces:
        if (UseZFail)
            StencilOp(GL_FRONT_AND_BACK, GL_KEEP, StencilIncrement, GL_KEEP);
        else
            StencilOp(GL_FRONT_AND_BACK, GL_KEEP, GL_KEEP, StencilDecrement);
        break;
    default: throw EInternalError("shadowvolumes 456");
    }
    m_stencilSetupDone = true;
    m_stencilSetupMode = StencilFaceMode;
    m_stencilSetupZFail = UseZFail;
}

void TGLShadowVolumeRenderer::PrepareForScene(const TBox3D& box)
{
    ClassifyScene(box);
    ApplyStencilSetup();
}

void TGLShadowVolumeRenderer::VolumePass(const TRenderVolumesFunc& renderVolumes)
{
    glEnable(GL_STENCIL_TEST);
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_DEPTH_TEST);
    SetWriteMasks(false);
    glStencilFunc(GL_ALWAYS, 0, 0);
    if (HasTwoSidedStencil) {
        StencilFaceMode = sfmBothFaces;
        renderVolumes();
    } else {
        glEnable(GL_CULL_FACE);
        StencilFaceMode = sfmFrontFaces;
        glCullFace(GL_BACK);
        renderVolumes();
        // The second run sees the same scenes: count them once.
        StencilFaceMode = sfmBackFaces;
        const bool collect = CollectStatistics;
        CollectStatistics = false;
        glCullFace(GL_FRONT);
        try {
            renderVolumes();
        } catch (...) {
            CollectStatistics = collect;
            throw;
        }
        CollectStatistics = collect;
    }
    SetWriteMasks(true);
    glPopAttrib();
    glDisable(GL_STENCIL_TEST);
}

void TGLShadowVolumeRenderer::RenderWithShadows(TRenderParams& params, const TRenderSceneFunc& renderScene,
                                                const TRenderVolumesFunc& renderVolumes, bool drawVolumes)
{
    const auto pass = [&](bool inShadow, bool transparent, bool receivers) {
        params.InShadowPass = inShadow;
        params.TransparentPass = transparent;
        params.ShadowReceiversPass = receivers;
        renderScene(params);
    };
    // Opaque objects that receive no shadows, then the receivers as if in shadow.
    pass(false, false, false);
    pass(true, false, true);

    VolumePass(renderVolumes);

    // The same shapes again, with other lighting.
    ++params.PassIndex;

    // The receivers lit where no volume left a count.
    glPushAttrib(GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LEQUAL);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(GL_EQUAL, 0, 255);
    glEnable(GL_STENCIL_TEST);
    ++params.StencilTestDepth;
    pass(false, false, true);
    --params.StencilTestDepth;
    glDisable(GL_STENCIL_TEST);
    glPopAttrib();

    if (drawVolumes) {
        const bool collect = CollectStatistics;
        CollectStatistics = false;
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glColor4f(1, 1, 0, 0.3f);
        glDepthMask(GL_FALSE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
        renderVolumes();
        glPopAttrib();
        CollectStatistics = collect;
    }

    // Transparent objects, receivers first.
    pass(false, true, true);
    params.ShadowReceiversPass = false;
    renderScene(params);
}

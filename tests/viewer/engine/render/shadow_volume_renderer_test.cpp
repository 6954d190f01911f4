#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/render/shadow_volume_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs its stencil operation calls instead of making them.
class TRecordingShadowVolumes : public TGLShadowVolumeRenderer {
public:
    std::vector<std::string> Ops;

protected:
    void StencilOp(GLenum face, GLenum fail, GLenum depthFail, GLenum depthPass) override
    {
        Ops.push_back(Name(face) + " " + Name(fail) + " " + Name(depthFail) + " " + Name(depthPass));
    }

private:
    static std::string Name(GLenum e)
    {
        switch (e) {
        case GL_FRONT: return "front";
        case GL_BACK: return "back";
        case GL_FRONT_AND_BACK: return "both";
        case GL_KEEP: return "keep";
        case GL_INCR: return "incr";
        case GL_DECR: return "decr";
        case GL_INCR_WRAP: return "incr-wrap";
        case GL_DECR_WRAP: return "decr-wrap";
        default: return std::to_string(e);
        }
    }
};

TBox3D Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return {{{x0, y0, z0}, {x1, y1, z1}}};
}

// The camera at the origin looking down -Z, 90° each way, near 1, far 100:
// the near rectangle spans -1 … 1 in x and y at z = -1.
TFrustum CameraFrustum()
{
    TFrustum f;
    f.InitFromMatrices(PerspectiveProjMatrixDeg(90, 1, 1, 100), IdentityMatrix4Single);
    return f;
}

const TVector4Single LightBehindCamera{0, 0, 1, 0};
const TVector4Single LampAboveCamera{0, 5, 0, 1};

struct TClassifyCase {
    const char* Rule;
    TVector4Single Light;
    TBox3D Box;
    bool MaybeVisible, ZFail, Caps;
};

TEST(ShadowVolumeRenderer, ClassifiesScenesByLightPlanesAndTheNearVolume)
{
    const TClassifyCase cases[] = {
        // Light from behind: only the far plane faces it; a box beyond it casts nothing seen.
        {"beyond the far plane", LightBehindCamera, Box(-1, -1, -300, 1, 1, -200), false, false, false},
        {"aside of the near volume", LightBehindCamera, Box(3, -0.5f, -10, 4, 0.5f, -9), true, false, false},
        {"in line with the near rectangle", LightBehindCamera, Box(-0.5f, -0.5f, -10, 0.5f, 0.5f, -9), true, true,
         true},
        {"around the camera, behind it", LightBehindCamera, Box(-0.5f, -0.5f, 2, 0.5f, 0.5f, 3), true, true, false},
        // A lamp above the camera: the box between lamp and near rectangle may shadow the eye.
        {"between lamp and camera", LampAboveCamera, Box(-0.5f, 0.5f, -1.5f, 0.5f, 3, -0.5f), true, true, true},
        {"between lamp and camera, out of view", LampAboveCamera, Box(-0.5f, 2, -1.5f, 0.5f, 3, -0.5f), true, true,
         false},
        {"away from the lamp's near volume", LampAboveCamera, Box(10, -1, -10, 11, 1, -9), true, false, false},
        {"empty", LightBehindCamera, TBox3D{{{1, 1, 1}, {-1, -1, -1}}}, false, false, false},
    };
    for (const TClassifyCase& c : cases) {
        SCOPED_TRACE(c.Rule);
        TRecordingShadowVolumes r;
        r.SetFrustumAndLight(CameraFrustum(), c.Light);
        r.ClassifyScene(c.Box);
        EXPECT_EQ(r.ShadowMaybeVisible, c.MaybeVisible);
        EXPECT_EQ(r.UseZFail, c.ZFail);
        EXPECT_EQ(r.UseZFailWithCaps, c.Caps);
        EXPECT_EQ(r.StatScenes, 1);
        const std::int32_t counted = !c.MaybeVisible ? r.StatShadowInvisible
            : !c.ZFail                               ? r.StatZPass
            : !c.Caps                                ? r.StatZFailNoCaps
                                                     : r.StatZFailWithCaps;
        EXPECT_EQ(counted, 1);
        EXPECT_EQ(r.StatShadowInvisible + r.StatZPass + r.StatZFailNoCaps + r.StatZFailWithCaps, 1);
    }
}

TEST(ShadowVolumeRenderer, LightPlanesAreTheFrustumPlanesFacingTheLight)
{
    TRecordingShadowVolumes r;
    TFrustum f = CameraFrustum();
    r.SetFrustumAndLight(f, LightBehindCamera);
    ASSERT_EQ(r.LightPlanesCount, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.LightPlanes[0][i], f.Planes[TFrustum::fpFar][i]);
    // A lamp inside the frustum is on the inner side of every plane.
    r.SetFrustumAndLight(f, {0, 0, -5, 1});
    EXPECT_EQ(r.LightPlanesCount, 6);
    // With the far plane at infinity it is never taken.
    f.FarAtInfinity = true;
    r.SetFrustumAndLight(f, {0, 0, -5, 1});
    EXPECT_EQ(r.LightPlanesCount, 5);
    // No light planes: every shadow may be seen.
    r.SetFrustumAndLight(f, {0, 0, 0, 0});
    r.SetFrustumAndLight(f, LightBehindCamera);
    r.LightPlanesCount = 0;
    r.ClassifyScene(Box(-1, -1, -300, 1, 1, -200));
    EXPECT_TRUE(r.ShadowMaybeVisible);
}

TEST(ShadowVolumeRenderer, StencilOperationsFollowTheFaceModeAndZFail)
{
    struct TCase {
        TStencilFaceMode Mode;
        bool ZFail;
        std::vector<std::string> Ops;
    };
    const TCase cases[] = {
        {sfmBothFaces, true, {"front keep decr-wrap keep", "back keep incr-wrap keep"}},
        {sfmBothFaces, false, {"front keep keep incr-wrap", "back keep keep decr-wrap"}},
        {sfmFrontFaces, true, {"both keep decr-wrap keep"}},
        {sfmFrontFaces, false, {"both keep keep incr-wrap"}},
        {sfmBackFaces, true, {"both keep incr-wrap keep"}},
        {sfmBackFaces, false, {"both keep keep decr-wrap"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Mode) + (c.ZFail ? " z-fail" : " z-pass"));
        TRecordingShadowVolumes r;
        r.StencilIncrement = GL_INCR_WRAP;
        r.StencilDecrement = GL_DECR_WRAP;
        r.SetFrustumAndLight(CameraFrustum(), LightBehindCamera);
        r.StencilFaceMode = c.Mode;
        r.ShadowMaybeVisible = true;
        r.UseZFail = c.ZFail;
        r.ApplyStencilSetup();
        EXPECT_EQ(r.Ops, c.Ops);
    }
    TRecordingShadowVolumes r;
    r.ShadowMaybeVisible = true;
    r.StencilFaceMode = static_cast<TStencilFaceMode>(3);
    try {
        r.ApplyStencilSetup();
        ADD_FAILURE() << "no exception";
    } catch (const EInternalError& e) {
        EXPECT_NE(e.Message().find("shadowvolumes 456"), std::string::npos) << e.Message();
    }
}

TEST(ShadowVolumeRenderer, TheStencilIsSetOnlyWhenTheChoiceChangesWithinAFrame)
{
    TRecordingShadowVolumes r;
    r.SetFrustumAndLight(CameraFrustum(), LightBehindCamera);
    r.StencilFaceMode = sfmFrontFaces;
    // Two z-pass scenes, an invisible one, then a z-fail one.
    r.PrepareForScene(Box(3, -0.5f, -10, 4, 0.5f, -9));
    r.PrepareForScene(Box(-4, -0.5f, -10, -3, 0.5f, -9));
    r.PrepareForScene(Box(-1, -1, -300, 1, 1, -200));
    EXPECT_EQ(r.Ops, std::vector<std::string>{"both keep keep incr"});
    r.PrepareForScene(Box(-0.5f, -0.5f, -10, 0.5f, 0.5f, -9));
    EXPECT_EQ(r.Ops.size(), 2u);
    EXPECT_EQ(r.Ops[1], "both keep decr keep");
    // Another face mode, then a new frame: set again.
    r.StencilFaceMode = sfmBackFaces;
    r.PrepareForScene(Box(-0.5f, -0.5f, -10, 0.5f, 0.5f, -9));
    EXPECT_EQ(r.Ops.size(), 3u);
    EXPECT_EQ(r.StatScenes, 5);
    EXPECT_EQ(r.StatShadowInvisible, 1);
    r.SetFrustumAndLight(CameraFrustum(), LightBehindCamera);
    EXPECT_EQ(r.StatScenes, 0);
    EXPECT_EQ(r.StatZPass + r.StatZFailWithCaps + r.StatShadowInvisible + r.StatZFailNoCaps, 0);
    r.PrepareForScene(Box(-0.5f, -0.5f, -10, 0.5f, 0.5f, -9));
    EXPECT_EQ(r.Ops.size(), 4u);
}

class ShadowVolumeFrame : public GLTest {
protected:
    struct TPassRecord {
        bool InShadow, Transparent, Receivers;
        int PassIndex, StencilDepth;
        bool StencilTest;
    };
    // Renders one frame with one scene whose volume pass logs its face mode and culled face.
    void Frame(TRecordingShadowVolumes& r, bool drawVolumes)
    {
        r.SetFrustumAndLight(CameraFrustum(), LightBehindCamera);
        TRenderParams params;
        r.RenderWithShadows(
            params,
            [&](TRenderParams& p) {
                Passes.push_back({p.InShadowPass, p.TransparentPass, p.ShadowReceiversPass, p.PassIndex,
                                  p.StencilTestDepth, glIsEnabled(GL_STENCIL_TEST) == GL_TRUE});
            },
            [&] {
                r.PrepareForScene(Box(3, -0.5f, -10, 4, 0.5f, -9));
                GLint culled = 0;
                glGetIntegerv(GL_CULL_FACE_MODE, &culled);
                const bool culling = glIsEnabled(GL_CULL_FACE);
                GLboolean colorMask[4];
                glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
                Volumes.push_back(std::to_string(r.StencilFaceMode)
                                  + (culling ? culled == GL_BACK ? " cull back" : " cull front" : "")
                                  + (colorMask[0] ? " colour" : ""));
            },
            drawVolumes);
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
        GLboolean depthMask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        EXPECT_TRUE(depthMask);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    std::vector<TPassRecord> Passes;
    std::vector<std::string> Volumes;
};

TEST_F(ShadowVolumeFrame, ContextHasWrappingAndSeparateFaceStencil)
{
    TGLShadowVolumeRenderer r;
    r.PrepareForContext();
    // Mesa's compatibility context is 2.0 and above.
    EXPECT_TRUE(r.HasStencilWrap);
    EXPECT_EQ(r.StencilIncrement, static_cast<GLenum>(GL_INCR_WRAP));
    EXPECT_EQ(r.StencilDecrement, static_cast<GLenum>(GL_DECR_WRAP));
    EXPECT_TRUE(r.HasTwoSidedStencil);
}

TEST_F(ShadowVolumeFrame, PassesDrawUnlitVolumesLitAndTransparentInOrder)
{
    TRecordingShadowVolumes r;
    r.HasTwoSidedStencil = true;
    Frame(r, false);
    const TPassRecord expected[] = {
        {false, false, false, 0, 0, false}, {true, false, true, 0, 0, false},  {false, false, true, 1, 1, true},
        {false, true, true, 1, 0, false},   {false, true, false, 1, 0, false},
    };
    ASSERT_EQ(Passes.size(), std::size(expected));
    for (std::size_t i = 0; i < Passes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Passes[i].InShadow, expected[i].InShadow);
        EXPECT_EQ(Passes[i].Transparent, expected[i].Transparent);
        EXPECT_EQ(Passes[i].Receivers, expected[i].Receivers);
        EXPECT_EQ(Passes[i].PassIndex, expected[i].PassIndex);
        EXPECT_EQ(Passes[i].StencilDepth, expected[i].StencilDepth);
        EXPECT_EQ(Passes[i].StencilTest, expected[i].StencilTest);
    }
    // One volume run with both faces, colour writes off; the stencil set once.
    EXPECT_EQ(Volumes, std::vector<std::string>{"0"});
    EXPECT_EQ(r.Ops, (std::vector<std::string>{"front keep keep incr", "back keep keep decr"}));
}

TEST_F(ShadowVolumeFrame, WithoutSeparateFacesTheVolumesRunTwiceFrontFacesFirst)
{
    TRecordingShadowVolumes r;
    r.HasTwoSidedStencil = false;
    Frame(r, false);
    EXPECT_EQ(Volumes, (std::vector<std::string>{"1 cull back", "2 cull front"}));
    EXPECT_EQ(r.Ops, (std::vector<std::string>{"both keep keep incr", "both keep keep decr"}));
    // Counted once, and counting is on again after the frame.
    EXPECT_EQ(r.StatScenes, 1);
    EXPECT_EQ(r.StatZPass, 1);
    EXPECT_TRUE(r.CollectStatistics);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(ShadowVolumeFrame, ShownVolumesAreDrawnOnceMoreInColourWithoutCounting)
{
    TRecordingShadowVolumes r;
    r.HasTwoSidedStencil = true;
    Frame(r, true);
    EXPECT_EQ(Volumes, (std::vector<std::string>{"0", "0 colour"}));
    EXPECT_EQ(r.StatScenes, 1);
    EXPECT_TRUE(r.CollectStatistics);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

}  // namespace

// Fixed-function light set-up: slots kept between shapes, the spot terms
// and the colours read back from OpenGL.
#include "tests/viewer/engine/base/gl/gl_test_support.h"
#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"

using namespace render_test;

namespace {

TLightInstance InstanceOf(TX3DNode* node)
{
    TLightInstance instance;
    instance.Node = node;
    instance.Transform = IdentityMatrix4Single;
    return instance;
}

TVector4Single LightValue(GLenum light, GLenum name)
{
    TVector4Single v{};
    glGetLightfv(light, name, v.Data);
    return v;
}

}  // namespace

using LightsRenderer = GLTest;

TEST_F(LightsRenderer, TwoShapesUnderOneHeadlightSetTheSlotsOnce)
{
    TFeaturesOverride features(*GLFeatures);
    features.Features().MaxLights = 8;
    TDirectionalLightNode headlight;
    TLightInstancesList lights;
    lights.Add(InstanceOf(&headlight));

    TVRMLGLLightsRenderer drawer(nullptr);
    for (int i = 1; i < 8; ++i)
        glEnable(GL_LIGHT0 + static_cast<GLenum>(i));
    drawer.ApplyLights(&lights, nullptr);
    EXPECT_EQ(drawer.SlotsSent, 8u);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    for (int i = 1; i < 8; ++i)
        EXPECT_FALSE(glIsEnabled(GL_LIGHT0 + static_cast<GLenum>(i)));

    drawer.ApplyLights(&lights, nullptr);
    EXPECT_EQ(drawer.SlotsSent, 8u);
    EXPECT_EQ(drawer.SlotsKept, 8u);
    glDisable(GL_LIGHT0);
}

TEST_F(LightsRenderer, LightsThatAreOffTakeNoSlot)
{
    TPointLightNode off, on;
    off.FdOn->SetValue(false);
    TLightInstancesList lights;
    lights.Add(InstanceOf(&off));
    lights.Add(InstanceOf(&on));
    TDirectionalLightNode filtered;
    lights.Add(InstanceOf(&filtered));
    TVRMLGLLightsRenderer drawer([&](const TLightInstance& light, bool& lightOn) {
        if (light.Node == &filtered)
            lightOn = false;
    });
    drawer.ApplyLights(&lights, nullptr);
    // The point light took slot 0: positional, cut-off 180, attenuation 1 0 0.
    EXPECT_EQ(LightValue(GL_LIGHT0, GL_POSITION)[3], 1.0f);
    EXPECT_EQ(LightValue(GL_LIGHT0, GL_SPOT_CUTOFF)[0], 180.0f);
    EXPECT_EQ(LightValue(GL_LIGHT0, GL_CONSTANT_ATTENUATION)[0], 1.0f);
    EXPECT_EQ(LightValue(GL_LIGHT0, GL_QUADRATIC_ATTENUATION)[0], 0.0f);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    glDisable(GL_LIGHT0);
}

TEST_F(LightsRenderer, SpotTermsAndColours)
{
    const struct {
        float BeamWidth, CutOffAngle;
        float Exponent, Cutoff;
    } cases[] = {
        {0.05f, 0.5f, 10, 0.5f * 180 / 3.14159265f},
        {0.6f, 0.5f, 0, 0.5f * 180 / 3.14159265f},
        {0.05f, 3.14159265f, 10, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.BeamWidth);
        TSpotLightNode spot;
        spot.FdBeamWidth->SetValue(c.BeamWidth);
        spot.FdCutOffAngle->SetValue(c.CutOffAngle);
        TLightInstancesList lights;
        lights.Add(InstanceOf(&spot));
        TVRMLGLLightsRenderer drawer(nullptr);
        drawer.ApplyLights(&lights, nullptr);
        EXPECT_NEAR(LightValue(GL_LIGHT0, GL_SPOT_EXPONENT)[0], c.Exponent, 1e-4);
        EXPECT_NEAR(LightValue(GL_LIGHT0, GL_SPOT_CUTOFF)[0], c.Cutoff, 1e-3);
    }

    // A negative ambient intensity takes the diffuse colour.
    const struct {
        float AmbientIntensity;
        TVector4Single Ambient;
    } ambients[] = {{-1, {0.5f, 0.25f, 0, 1}}, {0.5f, {0.5f, 0.25f, 0, 1}}, {0, {0, 0, 0, 1}}};
    for (const auto& a : ambients) {
        SCOPED_TRACE(a.AmbientIntensity);
        TDirectionalLightNode light;
        light.FdColor->SetValue({1, 0.5f, 0});
        light.FdIntensity->SetValue(a.AmbientIntensity == 0.5f ? 1.0f : 0.5f);
        light.FdAmbientIntensity->SetValue(a.AmbientIntensity);
        TLightInstancesList lights;
        lights.Add(InstanceOf(&light));
        TVRMLGLLightsRenderer drawer(nullptr);
        drawer.ApplyLights(&lights, nullptr);
        const TVector4Single ambient = LightValue(GL_LIGHT0, GL_AMBIENT);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(ambient[i], a.Ambient[i], 1e-6) << i;
        EXPECT_EQ(LightValue(GL_LIGHT0, GL_POSITION)[3], 0.0f);
    }
    glDisable(GL_LIGHT0);
}

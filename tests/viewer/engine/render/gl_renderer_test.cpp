// The renderer's pass bracket and per-shape state: line styles, fog
// decisions on a hand-built capability record, the draw modes, and
// warnings told once per node.
#include "tests/viewer/engine/base/gl/gl_test_support.h"
#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

using namespace render_test;

using GLRenderer = GLTest;

namespace {

GLint IntegerOf(GLenum name)
{
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

float FloatOf(GLenum name)
{
    GLfloat v = 0;
    glGetFloatv(name, &v);
    return v;
}

// A geometry that holds something (a box) that no generator draws, as a new
// kind of node would before its generator is written.
class TUndrawableGeometry : public TAbstractX3DGeometryNode {
    X3D_NODE_CLASS(TUndrawableGeometry)
public:
    explicit TUndrawableGeometry(const std::string& nodeName = "", const std::string& baseUrl = "")
        : TAbstractX3DGeometryNode(nodeName, baseUrl)
    {
    }
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*,
                            const TX3DGraphTraverseState*) override
    {
        return TBox3D{{{0, 0, 0}, {1, 1, 1}}};
    }
};

X3D_EXTENSION_CLASS(TUndrawableGeometry, TAbstractX3DGeometryNode, "UndrawableGeometry");

void RegisterUndrawableGeometry()
{
    TNodesManager& registry = NodesManagerInstance();
    if (!registry.NodeTypeNameToClass("UndrawableGeometry", TX3DVersionNumber{2, 0}))
        registry.RegisterNodeClass(&TUndrawableGeometry::ClassInfo);
}

// Draws the scene's shapes in one pass, leaving the pass open for the caller to look at.
void DrawShapes(TRenderScene& scene, IAbstractFogObject* fog = nullptr)
{
    scene.Renderer.BeginPass(nullptr, nullptr, 0);
    for (TTestGLShape* shape : scene.Shapes())
        scene.Renderer.DrawShape(*shape, fog);
}

}  // namespace

TEST_F(GLRenderer, LinePropertiesChooseWidthAndStipple)
{
    const struct {
        const char* LineProperties;
        bool Stippled;
        GLint Pattern;
        float Width;
    } cases[] = {
        {"LineProperties { linetype 9 linewidthScaleFactor 3 }", true, 0xFCCC, 6},
        {"LineProperties { linetype 3 }", true, 0xCCCC, 1},
        {"LineProperties { linetype 1 linewidthScaleFactor 0.1 }", false, 0, 1},
        {"LineProperties { applied FALSE linetype 2 linewidthScaleFactor 4 }", false, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.LineProperties);
        TRenderScene scene;
        scene.Load(std::string("Shape { appearance Appearance { lineProperties ") + c.LineProperties
                   + " } geometry IndexedLineSet { coord Coordinate { point [ 0 0 0, 1 1 0 ] } coordIndex [ 0 1 ] } }");
        Context->BindScreen();
        DrawShapes(scene);
        EXPECT_EQ(glIsEnabled(GL_LINE_STIPPLE), c.Stippled);
        if (c.Stippled) {
            EXPECT_EQ(IntegerOf(GL_LINE_STIPPLE_PATTERN), c.Pattern);
        }
        EXPECT_EQ(FloatOf(GL_LINE_WIDTH), c.Width);
        scene.Renderer.EndPass();
        EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    }
}

TEST_F(GLRenderer, VolumetricFogWithoutFogCoordinatesIsDepthFogFiveTimesLonger)
{
    TRenderScene scene;
    scene.Load("Fog { volumetric TRUE visibilityRange 20 } Shape { geometry QUAD }");
    TFeaturesOverride features(*GLFeatures);
    features.Features().HasFogCoord = false;
    scene_test::TWarningCatcher warnings;
    Context->BindScreen();
    DrawShapes(scene, scene.FogStack()->TopNode());
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_EQ(IntegerOf(GL_FOG_MODE), GL_LINEAR);
    EXPECT_EQ(FloatOf(GL_FOG_END), 100.0f);
    EXPECT_FALSE(scene.Renderer.FogIsVolumetric());
    scene.Renderer.EndPass();
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_EQ(scene_test::Warnings(),
              std::vector<std::string>{"VRML/X3D: Volumetric fog not supported, your graphic card (OpenGL) doesn't "
                                       "support EXT_fog_coord"});
}

TEST_F(GLRenderer, ExponentialFogDensityFollowsTheRange)
{
    TRenderScene scene;
    scene.Load("Fog { fogType \"EXPONENTIAL\" visibilityRange 30 } Shape { geometry QUAD }");
    Context->BindScreen();
    DrawShapes(scene, scene.FogStack()->TopNode());
    EXPECT_EQ(IntegerOf(GL_FOG_MODE), GL_EXP);
    EXPECT_FLOAT_EQ(FloatOf(GL_FOG_DENSITY), 0.1f);
    scene.Renderer.EndPass();
}

TEST_F(GLRenderer, OneColorModeLeavesTheCallersState)
{
    TRenderScene scene;
    scene.Renderer.Attributes().SetDrawMode(dmOneColor);
    Context->BindScreen();
    const GLenum kept[] = {GL_TEXTURE_GEN_S, GL_ALPHA_TEST, GL_LIGHTING, GL_FOG};
    for (GLenum capability : kept)
        glEnable(capability);
    scene.Renderer.BeginPass(nullptr, nullptr, 0);
    for (GLenum capability : kept)
        EXPECT_TRUE(glIsEnabled(capability)) << capability;
    scene.Renderer.EndPass();
    for (GLenum capability : kept) {
        EXPECT_TRUE(glIsEnabled(capability)) << capability;
        glDisable(capability);
    }

    // The complete mode puts them into the known state.
    scene.Renderer.Attributes().SetDrawMode(dmComplete);
    for (GLenum capability : kept)
        glEnable(capability);
    scene.Renderer.BeginPass(nullptr, nullptr, 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    scene.Renderer.EndPass();
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

TEST_F(GLRenderer, LightingFollowsTheMaterialAndTheSwitch)
{
    const struct {
        const char* Appearance;
        bool LightingEnabled;
        bool Lit;
    } cases[] = {
        {"appearance Appearance { material Material { } }", true, true},
        {"appearance Appearance { material Material { } }", false, false},
        {"", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Appearance);
        TRenderScene scene;
        scene.Renderer.Attributes().LightingEnabled = c.LightingEnabled;
        scene.Load(std::string("Shape { ") + c.Appearance + " geometry QUAD }");
        Context->BindScreen();
        DrawShapes(scene);
        EXPECT_EQ(glIsEnabled(GL_LIGHTING), c.Lit);
        scene.Renderer.EndPass();
    }
}

// A geometry with something to draw and no generator is told of once per node;
// one that holds nothing to draw (an Arc2D) draws nothing without a word.
TEST_F(GLRenderer, DrawWarningsComeOncePerNode)
{
    RegisterUndrawableGeometry();
    TRenderScene scene;
    scene.Load("Shape { geometry UndrawableGeometry { } } Shape { geometry UndrawableGeometry { } } "
               "Shape { geometry Arc2D { } } IndexedFaceSet { coord Coordinate { "
               "point [ 0 0 0, 1 0 0, 0 1 0 ] } coordIndex [ 0 1 2 ] }");
    scene_test::TWarningCatcher warnings;
    for (int frame = 0; frame < 3; ++frame)
        scene.RenderFrame(*Context);
    const std::vector<std::string>& w = scene_test::Warnings();
    EXPECT_EQ(std::count(w.begin(), w.end(), "VRML/X3D: Rendering of node kind \"UndrawableGeometry\" not implemented"),
              2)
        << ::testing::PrintToString(w);
    EXPECT_EQ(std::count(w.begin(), w.end(), "VRML/X3D: Rendering of node kind \"Arc2D\" not implemented"), 0);
}

TEST_F(GLRenderer, PreparingCreatesArraysWithoutDrawing)
{
    TRenderScene scene;
    scene.Load("Shape { geometry QUAD }");
    Context->BindScreen();
    ClearScreen();
    ++scene.Renderer.PreparingCount;
    DrawShapes(scene);
    scene.Renderer.EndPass();
    --scene.Renderer.PreparingCount;
    ASSERT_TRUE(scene.Shapes()[0]->ArraysEntry);
    EXPECT_NE(scene.Shapes()[0]->ArraysEntry->BufferIds[bkCoordinate], 0u);
    EXPECT_EQ(PixelAt(*GrabPicture(*Context), 128, 128)[0], 0);
}

TEST_F(GLRenderer, InvalidStateValuesAreInternalErrors)
{
    TRenderScene scene;
    EXPECT_THROW(scene.Renderer.SetCullFace(3), EInternalError);
    EXPECT_THROW(scene.Renderer.ApplyLineType(5), EInternalError);
}

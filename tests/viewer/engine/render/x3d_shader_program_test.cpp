// User shaders: the declared fields of a ComposedShader become uniforms,
// set at link time and again when a routed value changes the field.
#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "tests/viewer/engine/base/gl/gl_test_support.h"
#include "tests/viewer/engine/render/glsl_test_support.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/render/shader_generation.h"
#include "viewer/engine/scene/scene_core.h"
#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/x3d_root_node.h"
#include "viewer/engine/x3d/nodes/x3d_shader_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"

#include <memory>

using namespace glsl_test;

namespace {

// Counts the redraws asked for.
class TCountingScene : public TZidariSceneCore {
public:
    TCountingScene() : TZidariSceneCore(nullptr) { }
    void VisibleChangeHere(TVisibleChanges changes) override
    {
        ++Redraws;
        LastChanges = changes;
        TZidariSceneCore::VisibleChangeHere(changes);
    }
    using TZidariSceneCore::VisibleChangeHere;
    int Redraws = 0;
    TVisibleChanges LastChanges = 0;
};

TX3DRootNode* ReadX3D(const std::string& body)
{
    std::unique_ptr<TPeekCharStream> stream(
        new TBufferedReadStream(MemoryStreamLoadFromString("#X3D V3.2 utf8\nPROFILE Full\n" + body, true), true, 4096));
    return LoadX3DClassicStream(*stream, "");
}

const char* const ShaderScene =
    "Shape { appearance DEF A Appearance { shaders DEF S ComposedShader {\n"
    "  language \"GLSL\"\n"
    "  inputOutput SFFloat amount 0.25\n"
    "  inputOutput SFColor tint 1 0.5 0\n"
    "  inputOutput SFString label \"x\"\n"
    "  initializeOnly SFFloat x 3\n"
    "  inputOnly SFFloat pulse\n"
    "  inputOutput SFNode picture NULL\n"
    "  parts [\n"
    "    ShaderPart { type \"VERTEX\" url \"void main(void)\n{ gl_Position = ftransform(); }\" }\n"
    "    ShaderPart { type \"FRAGMENT\" url \"uniform float amount;\nuniform vec4 tint;\nuniform float pulse;\n"
    "void main(void)\n{ gl_FragColor = tint * amount + vec4(pulse); }\" }\n"
    "  ]\n"
    "} } geometry Box { } }";

class X3DShaderProgram : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        scene.LoadRootNode(ReadX3D(ShaderScene), true);
        appearance =
            dynamic_cast<TAppearanceNode*>(scene.RootNode()->TryFindNode(&TAppearanceNode::ClassInfo, "A", false));
        shaderNode = dynamic_cast<TComposedShaderNode*>(
            scene.RootNode()->TryFindNode(&TComposedShaderNode::ClassInfo, "S", false));
        ASSERT_NE(appearance, nullptr);
        ASSERT_NE(shaderNode, nullptr);
    }
    void TearDown() override
    {
        TGLSLProgram::Disable();
        program.reset();
        scene.LoadRootNode(nullptr, true);
    }
    void Link()
    {
        TComposedShaderNode* chosen = nullptr;
        ASSERT_TRUE(shader.UseShaderNodeCode(*appearance->FdShaders, chosen));
        ASSERT_EQ(chosen, shaderNode);
        program = std::make_unique<TX3DShaderProgram>();
        shader.GenerateAndLink(*program);
    }

    TCountingScene scene;
    TAppearanceNode* appearance = nullptr;
    TComposedShaderNode* shaderNode = nullptr;
    TShader shader;
    std::unique_ptr<TX3DShaderProgram> program;
};

}  // namespace

TEST_F(X3DShaderProgram, DeclaredFieldsBecomeUniformsAtLink)
{
    TWarningCatcher warnings;
    Link();
    EXPECT_EQ(UniformFloats(*program, "amount", 1)[0], 0.25f);
    // A colour is a vec4 with alpha 1.
    EXPECT_EQ(UniformFloats(*program, "tint", 4), (std::vector<float>{1, 0.5f, 0, 1}));
    EXPECT_EQ(TWarningCatcher::Messages(),
              (std::vector<std::string>{
                  "VRML/X3D: Setting uniform GLSL variable from X3D field type \"SFString\" not supported",
                  "VRML/X3D: Uniform variable \"x\" not found (or not used) in the shader source code"}));
    // The node field is left to texture binding.
    ASSERT_EQ(program->TextureFields().size(), 1u);
    EXPECT_EQ(program->TextureFields()[0]->Name(), "picture");
    // Watched: the output events of amount, tint and label, and the input event pulse; not x.
    EXPECT_EQ(program->WatchedEvents().size(), 4u);
}

TEST_F(X3DShaderProgram, RoutedValueChangesTheUniformAndRedraws)
{
    Link();
    TX3DField* amount = shaderNode->InterfaceDeclarations()->FindFieldByName("amount");
    ASSERT_NE(amount, nullptr);
    const int redrawsBefore = scene.Redraws;
    amount->EventIn()->Send(TSFFloat(nullptr, "", 0.75f));
    EXPECT_EQ(UniformFloats(*program, "amount", 1)[0], 0.75f);
    EXPECT_EQ(scene.Redraws, redrawsBefore + 1);
    EXPECT_EQ(scene.LastChanges, vcVisibleGeometry | vcVisibleNonGeometry);
    // The program that was current before the change is current again.
    EXPECT_EQ(TGLSLProgram::ActiveProgram(), nullptr);
}

TEST_F(X3DShaderProgram, InputOnlyEventSetsItsUniformOnlyWhenItArrives)
{
    Link();
    EXPECT_EQ(UniformFloats(*program, "pulse", 1)[0], 0);
    TX3DEvent* pulse = nullptr;
    for (std::int32_t i = 0; i < shaderNode->InterfaceDeclarations()->Count(); ++i)
        if (TX3DEvent* e = shaderNode->InterfaceDeclarations()->Items(i)->Event; e && e->Name() == "pulse")
            pulse = e;
    ASSERT_NE(pulse, nullptr);
    pulse->Send(TSFFloat(nullptr, "", 0.5f));
    EXPECT_EQ(UniformFloats(*program, "pulse", 1)[0], 0.5f);
}

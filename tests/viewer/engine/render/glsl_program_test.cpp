// Compiling, linking and feeding GLSL programs on the test context, through
// the OpenGL 2.0 calls and through the ARB extension calls.
#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "tests/viewer/engine/base/gl/gl_test_support.h"
#include "tests/viewer/engine/render/glsl_test_support.h"
#include "viewer/engine/render/glsl_program.h"

#include <memory>

using namespace glsl_test;

namespace {

const char* const VertexCode =
    "uniform float used_float;\n"
    "uniform vec3 used_vec3;\n"
    "uniform int used_ints[3];\n"
    "uniform mat4 used_mat4;\n"
    "attribute vec4 weight;\n"
    "varying vec4 colour;\n"
    "void main(void) {\n"
    "  colour = vec4(used_vec3 * used_float, 1.0) + used_mat4 * weight + vec4(float(used_ints[2]));\n"
    "  gl_Position = ftransform();\n"
    "}\n";

const char* const FragmentCode = "uniform float unused_but_declared;\n"
                                 "varying vec4 colour;\n"
                                 "void main(void) { gl_FragColor = colour; }\n";

class GLSLProgram : public GLTest {
protected:
    void TearDown() override { TGLSLProgram::Disable(); }

    std::unique_ptr<TGLSLProgram> Linked()
    {
        auto program = std::make_unique<TGLSLProgram>();
        program->AddVertexStage(VertexCode);
        program->AddFragmentStage(FragmentCode);
        program->Link(true);
        return program;
    }
};

}  // namespace

TEST_F(GLSLProgram, LinksAndSetsUniformsOfEveryKind)
{
    ASSERT_EQ(TGLSLProgram::DetectSupport(), TGLSupportLevel::Standard);
    auto program = Linked();
    EXPECT_EQ(program->ShaderObjectIds().size(), 2u);
    program->Enable();
    program->SetUniform("used_float", 2.5f);
    program->SetUniform("used_vec3", TVector3Single{1, 2, 3});
    TLongIntList ints;
    ints.SetCount(3);
    ints[0] = 4, ints[1] = 5, ints[2] = 6;
    program->SetUniform("used_ints", ints);
    TMatrix4Single m = IdentityMatrix4Single;
    m[3][0] = 7;  // column 3, row 0: column-major, no transposition
    program->SetUniform("used_mat4", m);
    EXPECT_EQ(UniformFloats(*program, "used_float", 1)[0], 2.5f);
    EXPECT_EQ(UniformFloats(*program, "used_vec3", 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(UniformInt(*program, "used_ints[2]"), 6);
    EXPECT_EQ(UniformFloats(*program, "used_mat4", 16)[12], 7);
    EXPECT_GE(program->AttributeLocation("weight"), 0);
    EXPECT_THROW(program->AttributeLocation("no_such_attribute"), EGLSLAttributeNotFound);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLSLProgram, UniformTheCompilerDroppedFollowsTheNotFoundAction)
{
    auto program = Linked();
    program->Enable();
    TWarningCatcher warnings;
    try {
        program->SetUniform("unused_but_declared", 1.0f);
        ADD_FAILURE() << "no exception";
    } catch (const EGLSLUniformNotFound& e) {
        EXPECT_EQ(e.Message(),
                  "Uniform variable \"unused_but_declared\" not found (or not used) in the shader source code");
    }
    program->UniformNotFoundAction = TUniformNotFoundAction::Ignore;
    EXPECT_NO_THROW(program->SetUniform("unused_but_declared", 1.0f));
    EXPECT_TRUE(TWarningCatcher::Messages().empty());
    program->UniformNotFoundAction = TUniformNotFoundAction::Warning;
    program->SetUniform("unused_but_declared", 1.0f);
    ASSERT_EQ(TWarningCatcher::Messages().size(), 1u);
    EXPECT_EQ(TWarningCatcher::Messages()[0].rfind("GLSL: Uniform variable \"unused_but_declared\"", 0), 0u);
    // A forced exception raises whatever the action says.
    program->UniformNotFoundAction = TUniformNotFoundAction::Ignore;
    EXPECT_THROW(program->SetUniform("unused_but_declared", 1.0f, true), EGLSLUniformNotFound);
}

TEST_F(GLSLProgram, WrongUniformTypeIsReportedOnlyWhenChecked)
{
    auto program = Linked();
    program->Enable();
    // A vec3 set as a float: a GL error, left pending without the check.
    program->SetUniform("used_vec3", 1.0f);
    EXPECT_NE(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    program->UniformTypeCheckAction = TUniformTypeCheckAction::Exception;
    try {
        program->SetUniform("used_vec3", 1.0f);
        ADD_FAILURE() << "no exception";
    } catch (const EGLSLUniformNotFound& e) {
        EXPECT_EQ(e.Message().rfind("Error when setting GLSL uniform variable \"used_vec3\". Probably the type", 0),
                  0u);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLSLProgram, CompileAndLinkFailuresAreTheirOwnExceptions)
{
    TGLSLProgram program;
    try {
        program.AddVertexStage("void main(void) { this is not GLSL }");
        ADD_FAILURE() << "no exception";
    } catch (const EGLSLShaderCompileError& e) {
        EXPECT_EQ(e.Message().rfind("Vertex shader not compiled:\r\n", 0), 0u);
    }
    // The failed shader was not attached; the good one is.
    EXPECT_TRUE(program.ShaderObjectIds().empty());
    program.AddFragmentStage("void helper(void);\nvoid main(void) { helper(); gl_FragColor = vec4(1.0); }\n");
    EXPECT_EQ(program.ShaderObjectIds().size(), 1u);
    try {
        program.Link(true);
        ADD_FAILURE() << "no exception";
    } catch (const EGLSLProgramLinkError& e) {
        EXPECT_EQ(e.Message().rfind("GLSL program not linked\r\n", 0), 0u);
    }
}

TEST_F(GLSLProgram, EnableTwiceMakesOneGLCall)
{
    auto program = Linked();
    TGLSLProgram::Disable();
    TUseProgramCounter counter;
    program->Enable();
    program->Enable();
    EXPECT_EQ(TUseProgramCounter::Count(), 1);
    EXPECT_EQ(TGLSLProgram::ActiveProgram(), program.get());
    TGLSLProgram::Disable();
    TGLSLProgram::Disable();
    EXPECT_EQ(TUseProgramCounter::Count(), 2);
    EXPECT_EQ(TGLSLProgram::ActiveProgram(), nullptr);
}

TEST_F(GLSLProgram, ExtensionPathWorksWhereOpenGL20IsMissing)
{
    TGLFeatures features = *GLFeatures;
    features.HasGL20 = false;
    TFeaturesOverride without20(features);
    ASSERT_EQ(TGLSLProgram::DetectSupport(), TGLSupportLevel::Extension);
    auto program = Linked();
    EXPECT_EQ(program->Support(), TGLSupportLevel::Extension);
    program->Enable();
    program->SetUniform("used_float", 0.75f);
    EXPECT_EQ(UniformFloats(*program, "used_float", 1)[0], 0.75f);
    EXPECT_THROW(program->SetUniform("unused_but_declared", 1.0f), EGLSLUniformNotFound);
    TGLSLProgram::Disable();
}

TEST_F(GLSLProgram, WithoutSupportNoProgramCanBeMade)
{
    TGLFeatures* saved = GLFeatures;
    GLFeatures = nullptr;
    EXPECT_EQ(TGLSLProgram::DetectSupport(), TGLSupportLevel::None);
    try {
        TGLSLProgram program;
        ADD_FAILURE() << "no exception";
    } catch (const EGLSLError& e) {
        EXPECT_EQ(e.Message(), "Cannot create GLSL shader program");
    }
    GLFeatures = saved;
}

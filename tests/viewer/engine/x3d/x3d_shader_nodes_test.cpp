#include "viewer/engine/x3d/nodes/x3d_shader_nodes.h"

#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/reading/x3d_xml_reader.h"
#include "x3d_scene_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

TEST(X3DShaderNodes, TypeNamesItsStageIgnoringCaseAndWarnsOncePerKind)
{
    struct TCase {
        const char* Type;
        bool Known;
        TShaderType Stage;
        std::vector<std::string> Warnings;
    };
    const TCase cases[] = {
        {"VERTEX", true, stVertex, {}},
        {"GEOMETRY", true, stGeometry, {}},
        {"fragment", true, stFragment, {"Shader \"type\" should be uppercase, but is not: \"fragment\""}},
        {"PIXEL", false, stVertex, {"Unknown \"type\" for shader: \"PIXEL\""}},
        {"pixel",
         false,
         stVertex,
         {"Shader \"type\" should be uppercase, but is not: \"pixel\"", "Unknown \"type\" for shader: \"pixel\""}},
    };
    for (const TCase& c : cases) {
        TShaderPartNode part;
        part.FdType->SetValue(c.Type);
        TWarningCapture warnings;
        for (int call = 0; call < 2; ++call) {
            TShaderType stage = stVertex;
            EXPECT_EQ(part.FdType->StageOfType(stage), c.Known) << c.Type;
            EXPECT_EQ(stage, c.Stage) << c.Type;
        }
        EXPECT_EQ(warnings.Messages(), c.Warnings) << c.Type;
        for (const TWarning& w : TWarningCapture::Warnings())
            EXPECT_EQ(w.Kind, 1);
    }
}

TEST(X3DShaderNodes, MultiLineUrlItemIsTheSourceItself)
{
    TWarningCapture warnings;
    TShaderPartNode shaderPart;
    auto* part = &shaderPart;
    part->FdUrl->Items().Add("missing.glsl");
    part->FdUrl->Items().Add("void main()\n{ }");
    EXPECT_EQ(part->SourceText(), "void main()\n{ }");
    // The first item was tried and failed: one warning naming it.
    ASSERT_EQ(warnings.Messages().size(), 1u) << ::testing::PrintToString(warnings.Messages());
    EXPECT_NE(warnings.Messages()[0].find("when loading shader source from URL"), std::string::npos);
    EXPECT_NE(warnings.Messages()[0].find("missing.glsl"), std::string::npos);
    EXPECT_EQ(TWarningCapture::Warnings()[0].Kind, 0);
}

TEST(X3DShaderNodes, SourceIsReadOnceAndAgainAfterUrlChanges)
{
    TScratchFolder folder;
    folder.WriteFile("first.txt", "uniform float a;");
    folder.WriteFile("second.txt", "uniform float b;");
    TShaderPartNode part("", folder.Path.string() + "/");
    part.FdUrl->Items().Add("first.txt");
    TWarningCapture warnings;
    EXPECT_EQ(part.SourceText(), "uniform float a;");
    // Cached: a changed file is not read again until url changes.
    folder.WriteFile("first.txt", "changed");
    EXPECT_EQ(part.SourceText(), "uniform float a;");
    TMFString newUrl(nullptr, "url", {std::string("second.txt")});
    part.FdUrl->EventIn()->Send(newUrl, TX3DTime{1, 0});
    EXPECT_EQ(part.SourceText(), "uniform float b;");
    // Served as text/plain: no MIME complaint.
    EXPECT_TRUE(warnings.Messages().empty());
}

TEST(X3DShaderNodes, SourceOfAnotherMimeTypeWarnsAndIsUsed)
{
    TScratchFolder folder;
    folder.WriteFile("shader.png", "not really an image");
    TShaderPartNode part("", folder.Path.string() + "/");
    part.FdUrl->Items().Add("shader.png");
    TWarningCapture warnings;
    EXPECT_EQ(part.SourceText(), "not really an image");
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_EQ(warnings.Messages()[0].rfind("MIME type \"image/png\" not recognized as shader source. Using anyway.", 0),
              0u);
}

TEST(X3DShaderNodes, ShadersAcceptDeclaredFieldsAndPartsOnly)
{
    TWarningCapture warnings;
    auto root =
        ReadClassic("#X3D V3.2 utf8\nPROFILE Full\n"
                    "Shape { appearance Appearance { shaders DEF S ComposedShader {\n"
                    "  language \"GLSL\"\n"
                    "  inputOutput SFFloat weight 0.5\n"
                    "  parts [ ShaderPart { type \"FRAGMENT\" } ShaderProgram { } ]\n"
                    "} } geometry IndexedFaceSet { attrib [ FloatVertexAttribute { name \"w\" numComponents 2 } "
                    "Matrix3VertexAttribute { } Matrix4VertexAttribute { } ] } }");
    TX3DNode* shader = root->TryFindNode(&TComposedShaderNode::ClassInfo, "S", false);
    ASSERT_NE(shader, nullptr);
    auto* composed = dynamic_cast<TComposedShaderNode*>(shader);
    EXPECT_EQ(composed->FdLanguage->Value(), "GLSL");
    ASSERT_NE(composed->InterfaceDeclarations(), nullptr);
    EXPECT_EQ(composed->InterfaceDeclarations()->Count(), 1);
    EXPECT_TRUE(X3DNodeSupports<IX3DProgrammableShaderObject>(*composed));
    // The ShaderProgram is no part.
    EXPECT_EQ(warnings.Messages(),
              std::vector<std::string>{"Node \"ShaderProgram\" is not allowed in the field \"parts\" of the node "
                                       "\"ComposedShader\""});
    TX3DNode* attribute = root->TryFindNode(&TFloatVertexAttributeNode::ClassInfo, "", false);
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(dynamic_cast<TFloatVertexAttributeNode*>(attribute)->FdNumComponents->Value(), 2);
    EXPECT_EQ(attribute->DefaultContainerField, "attrib");
    EXPECT_EQ(composed->DefaultContainerField, "shaders");
}

TEST(X3DShaderNodes, XmlTextOfAPartIsItsSource)
{
    TWarningCapture warnings;
    std::unique_ptr<TX3DRootNode> root(
        LoadX3DXmlDocument("<X3D version='3.2' profile='Full'><Scene><Shape><Appearance><ComposedShader>"
                           "<ShaderPart DEF='P' type='VERTEX'><![CDATA[void main()\n{}]]></ShaderPart>"
                           "</ComposedShader></Appearance></Shape></Scene></X3D>",
                           ""));
    auto* part = dynamic_cast<TShaderPartNode*>(root->TryFindNode(&TShaderPartNode::ClassInfo, "P", false));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->SourceText(), "void main()\n{}");
    EXPECT_TRUE(warnings.Messages().empty()) << ::testing::PrintToString(warnings.Messages());
}

#include "viewer/engine/x3d/reading/x3d_xml_reader.h"

#include "viewer/engine/base/urls.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/base/xml_utils.h"

#include "viewer/engine/x3d/nodes/x3d_core_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/reading/x3d_prototypes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_unknown_nodes.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

using namespace x3d_test;

namespace {

std::unique_ptr<TX3DRootNode> ReadXml(const std::string& text)
{
    return std::unique_ptr<TX3DRootNode>(LoadX3DXmlDocument(text, "file:///scene/a.x3d"));
}

std::string Scene(const std::string& body, const std::string& x3dAttributes = "version=\"3.2\" profile=\"Interchange\"",
                  const std::string& head = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<X3D " + x3dAttributes + ">" + head + "<Scene>" + body
        + "</Scene></X3D>\n";
}

std::string WrittenXml(TX3DRootNode& root)
{
    TMemoryStream stream;
    TX3DWriterNames writer(stream, root.ForcedVersion, TX3DEncoding::xeXml);
    root.SaveToStream(writer);
    const auto* bytes = reinterpret_cast<const char*>(stream.Memory());
    return bytes ? std::string(bytes, static_cast<std::size_t>(stream.Size())) : std::string();
}

bool Warned(const TWarningCapture& warnings, const std::string& message)
{
    const std::vector<std::string> messages = warnings.Messages();
    return std::find(messages.begin(), messages.end(), message) != messages.end();
}

}  // namespace

TEST(X3DXmlReader, HeadVersionProfileAndUnits)
{
    struct TRow {
        std::string Attributes;
        std::string Head;
        std::string Warning;
        TX3DVersionNumber Version;
        float LengthScale;
    };
    const TRow rows[] = {
        {"profile=\"Full\"", "", "Missing X3D version number, assuming 3.2", X3D32, 1},
        {"version=\"2.0\" profile=\"Full\"", "", "X3D version number too low (2.0)", X3D32, 1},
        {"version=\"3.3\"", "", "X3D \"profile\" attribute missing", X3D33, 1},
        {"version=\"3.2\" profile=\"Full\"",
         "<head><unit category=\"length\" name=\"cm\" conversionFactor=\"0.01\"/></head>",
         "UNIT declaration found, but X3D version is < 3.3", X3D32, 0.01f},
        {"version=\"3.3\" profile=\"Full\"", "<head><unit category=\"length\" conversionFactor=\"0.01\"/></head>",
         "Missing <unit> category", X3D33, 1},
        {"version=\"3.3\" profile=\"Full\"",
         "<head><unit category=\"length\" name=\"x\" conversionFactor=\"-2\"/></head>",
         "UNIT conversion factor -2 must be positive and finite, ignored", X3D33, 1},
    };
    for (const TRow& row : rows) {
        TWarningCapture warnings;
        std::unique_ptr<TX3DRootNode> root = ReadXml(Scene("<Group/>", row.Attributes, row.Head));
        EXPECT_EQ(warnings.Messages(), std::vector<std::string>{row.Warning}) << row.Attributes << row.Head;
        EXPECT_EQ(root->ForcedVersion.Major, row.Version.Major);
        EXPECT_EQ(root->ForcedVersion.Minor, row.Version.Minor);
        EXPECT_FLOAT_EQ(root->LengthScale, row.LengthScale);
        EXPECT_EQ(root->FdChildren->Count(), 1);
    }
}

TEST(X3DXmlReader, AWrongRootFailsTheLoad)
{
    TWarningCapture warnings;
    try {
        ReadXml("<x3d version=\"3.2\" profile=\"Full\"><Scene/></x3d>");
        ADD_FAILURE() << "lower-case root read";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Root element of X3D file must be <X3D>");
    }
}

// As in the classic encoding, one such element is a warning and the rest of the scene reads.
TEST(X3DXmlReader, AnUnknownPrototypeOrAnUndefinedUseAtAnyLevelIsAWarning)
{
    struct TRow {
        std::string Element;
        std::string Warning;
        std::size_t Children;  // of the root, the element after it included
    };
    const TRow rows[] = {
        {"<ProtoInstance name=\"X\"/>", "<ProtoInstance> specifies unknown prototype name \"X\"", 2},
        {"<ProtoInstance/>", "<ProtoInstance> doesn't specify \"name\" of the prototype", 2},
        {"<Transform><ProtoInstance name=\"X\"><fieldValue name=\"a\" value=\"1\"/></ProtoInstance></Transform>",
         "<ProtoInstance> specifies unknown prototype name \"X\"", 2},
        {"<Group USE=\"Nowhere\"/>", "Incorrect USE clause: node name \"Nowhere\" undefined", 1},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Element);
        TWarningCapture warnings;
        std::unique_ptr<TX3DRootNode> root = ReadXml(Scene(row.Element + "<Group DEF=\"After\"/>"));
        EXPECT_EQ(warnings.Messages(), std::vector<std::string>{row.Warning});
        ASSERT_EQ(static_cast<std::size_t>(root->FdChildren->Count()), row.Children);
        EXPECT_EQ(root->FdChildren->GetItem(root->FdChildren->Count() - 1)->NodeName, "After");
    }
    // The unknown instance keeps its name for the USEs after it, as an unknown node type does.
    TWarningCapture warnings;
    std::unique_ptr<TX3DRootNode> root =
        ReadXml(Scene("<ProtoInstance DEF=\"P\" name=\"X\"/><Transform><Group USE=\"P\"/></Transform>"));
    ASSERT_EQ(root->FdChildren->Count(), 2);
    auto* unknown = dynamic_cast<TX3DUnknownNode*>(root->FdChildren->GetItem(0));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->NodeTypeName(), "X");
    auto* transform = dynamic_cast<TTransformNode*>(root->FdChildren->GetItem(1));
    ASSERT_NE(transform, nullptr);
    ASSERT_EQ(transform->FdChildren->Count(), 1);
    EXPECT_EQ(transform->FdChildren->GetItem(0), unknown);
}

// One <field> element that names no known type or access, or lacks its
// name, is a warning wherever an interface is declared: that declaration
// is left out, the others of the interface and the rest of the scene read.
TEST(X3DXmlReader, AFaultyFieldDeclarationIsAWarningAndOnlyItIsLeftOut)
{
    const struct {
        const char* Field;
        const char* Warning;
    } faults[] = {
        {R"(<field name="f" type="SFNoSuchType" accessType="inputOutput"/>)", "Field type \"SFNoSuchType\" unknown"},
        {R"(<field name="f" type="SFFloat" accessType="InputOutput"/>)", "Access type \"InputOutput\" unknown"},
        {R"(<field type="SFFloat" accessType="initializeOnly"/>)", "Missing name in X3D interface declaration"},
    };
    // The kept declaration, then where the interface is read.
    const std::string kept = R"(<field name="ok" type="SFFloat" accessType="initializeOnly" value="2"/>)";
    const std::string keptExternal = R"(<field name="ok" type="SFFloat" accessType="initializeOnly"/>)";
    using TPlace = std::function<std::string(const std::string&)>;
    const TPlace prototype = [&](const std::string& f) {
        return "<ProtoDeclare name=\"P\"><ProtoInterface>" + f + kept
            + "</ProtoInterface><ProtoBody><Group/></ProtoBody></ProtoDeclare>";
    };
    const TPlace external = [&](const std::string& f) {
        return "<ExternProtoDeclare name=\"P\" url='\"urn:web3d:x3d:node:Group\"'>" + f + keptExternal
            + "</ExternProtoDeclare>";
    };
    const TPlace script = [&](const std::string& f) { return "<Script DEF=\"S\">" + f + kept + "</Script>"; };
    for (const auto& fault : faults)
        for (const TPlace& place : {prototype, external, script}) {
            const std::string element = place(fault.Field);
            SCOPED_TRACE(element);
            TWarningCapture warnings;
            std::unique_ptr<TX3DRootNode> root = ReadXml(Scene(element + "<Group DEF=\"After\"/>"));
            EXPECT_EQ(warnings.Messages(), std::vector<std::string>{fault.Warning});
            EXPECT_EQ(root->FdChildren->GetItem(root->FdChildren->Count() - 1)->NodeName, "After");
            const TX3DInterfaceDeclarationList* declarations = root->Prototypes().Count() > 0
                ? &root->Prototypes()[0]->InterfaceDeclarations()
                : root->FdChildren->GetItem(0)->InterfaceDeclarations();
            ASSERT_NE(declarations, nullptr);
            ASSERT_EQ(declarations->Count(), 1);
            EXPECT_EQ((*declarations)[0]->FieldOrEvent->Name(), "ok");
        }
}

TEST(X3DXmlReader, BodyRulesOfUseUnknownNodesAndContainerFields)
{
    TWarningCapture warnings;
    std::unique_ptr<TX3DRootNode> root =
        ReadXml(Scene("<Transform DEF=\"T\"/><Group USE=\"T\" containerField=\"children\"/><Foo/>"
                      "<Shape><Appearance><Material DEF=\"M1\"/><Material DEF=\"M2\"/></Appearance></Shape>"
                      "<Transform DEF=\"Outer\"><Shape containerField=\"foo\"/></Transform>"));
    ASSERT_EQ(root->FdChildren->Count(), 5);
    EXPECT_EQ(root->FdChildren->GetItem(0), root->FdChildren->GetItem(1));
    EXPECT_NE(dynamic_cast<TTransformNode*>(root->FdChildren->GetItem(1)), nullptr);
    EXPECT_NE(dynamic_cast<TX3DUnknownNode*>(root->FdChildren->GetItem(2)), nullptr);
    EXPECT_TRUE(Warned(warnings, "Unknown X3D node type \"Foo\""));

    auto* shape = dynamic_cast<TShapeNode*>(root->FdChildren->GetItem(3));
    ASSERT_NE(shape, nullptr);
    auto* appearance = dynamic_cast<TAppearanceNode*>(shape->FdAppearance->Value());
    ASSERT_NE(appearance, nullptr);
    ASSERT_NE(appearance->FdMaterial->Value(), nullptr);
    EXPECT_EQ(appearance->FdMaterial->Value()->NodeName, "M2");
    EXPECT_TRUE(Warned(warnings, "X3D XML: More than one value specified for SFNode field Appearance.material"));

    auto* outer = dynamic_cast<TTransformNode*>(root->FdChildren->GetItem(4));
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->FdChildren->Count(), 1);
    EXPECT_NE(dynamic_cast<TShapeNode*>(outer->FdChildren->GetItem(0)), nullptr);
    EXPECT_TRUE(Warned(warnings,
                       "X3D XML: containerField indicated unknown field name (\"foo\" by node \"Shape\" "
                       "inside node \"Transform\"), using the default containerField value \"children\" "
                       "succeded"));
}

TEST(X3DXmlReader, StandardDoctypeIsQuietAndDeclaredEntitiesAreNeverExpanded)
{
    {
        TWarningCapture warnings;
        ReadXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE X3D PUBLIC \"ISO//Web3D//DTD X3D 3.2//EN\" "
                "\"http://www.web3d.org/specifications/x3d-3.2.dtd\">\n<X3D version=\"3.2\" "
                "profile=\"Full\"><Scene><Group/></Scene></X3D>");
        EXPECT_TRUE(warnings.Messages().empty());
    }
    TWarningCapture warnings;
    std::unique_ptr<TX3DRootNode> root =
        ReadXml("<?xml version=\"1.0\"?>\n<!DOCTYPE X3D [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n"
                "<X3D version=\"3.2\" profile=\"Full\"><Scene><WorldInfo title=\"&e;\"/><Group/></Scene></X3D>");
    EXPECT_EQ(warnings.Messages().size(), 1u);
    ASSERT_EQ(root->FdChildren->Count(), 2);
    auto* info = dynamic_cast<TWorldInfoNode*>(root->FdChildren->GetItem(0));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->FdTitle->Value(), "&e;");
}

TEST(X3DXmlReader, PrototypesRoutesAndInstancesReadAndWriteBackAsInstances)
{
    TWarningCapture warnings;
    const std::string text =
        Scene("<ProtoDeclare name=\"Board\"><ProtoInterface>"
              "<field accessType=\"inputOutput\" type=\"SFFloat\" name=\"width\" value=\"1\"/></ProtoInterface>"
              "<ProtoBody><Transform><Shape/></Transform></ProtoBody></ProtoDeclare>"
              "<ProtoInstance DEF=\"B\" name=\"Board\"><fieldValue name=\"width\" value=\"2\"/></ProtoInstance>"
              "<TimeSensor DEF=\"Clock\"/><TimeSensor DEF=\"Other\"/>"
              "<ROUTE fromNode=\"Clock\" fromField=\"isActive\" toNode=\"Other\" toField=\"set_enabled\"/>");
    std::unique_ptr<TX3DRootNode> root = ReadXml(text);
    EXPECT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    EXPECT_EQ(root->Prototypes().Count(), 1);
    EXPECT_EQ(root->Routes().Count(), 1);
    ASSERT_EQ(root->FdChildren->Count(), 3);
    EXPECT_EQ(root->FdChildren->GetItem(0)->NodeName, "B");
    EXPECT_NE(dynamic_cast<TTransformNode*>(root->FdChildren->GetItem(0)), nullptr);

    const std::string xml = WrittenXml(*root);
    EXPECT_NE(xml.find("<ProtoInstance name=\"Board\" DEF=\"B\">"), std::string::npos) << xml;
    const std::size_t fieldValue = xml.find("<fieldValue name=\"width\"");
    ASSERT_NE(fieldValue, std::string::npos) << xml;
    const std::size_t lineStart = xml.rfind('\n', fieldValue) + 1;
    const std::size_t valueLine = xml.find('\n', fieldValue) + 1;
    const std::size_t value = xml.find("value=\"2\" />", valueLine);
    ASSERT_NE(value, std::string::npos) << xml;
    EXPECT_GT(value - valueLine, fieldValue - lineStart) << xml;

    // Read back through the file frame, written classic: the same graph as the classic reading.
    std::unique_ptr<TX3DRootNode> again = ReadXml(Scene(xml));
    EXPECT_EQ(WrittenClassic(*again), WrittenClassic(*root));
}

TEST(X3DXmlReader, ClassicFilesConvertToXmlAndBackUnchanged)
{
    const std::string classic =
        "#X3D V3.2 utf8\nPROFILE Interchange\n"
        "PROTO Shelf [ inputOutput SFFloat width 1 initializeOnly SFNode look NULL ] { Transform { "
        "children Shape { appearance Appearance { material Material { } } } } }\n"
        "DEF S Shelf { width 2.5 }\n"
        "DEF G Group { children [ DEF Sh Shape { } USE Sh ] }\n"
        "DEF Clock TimeSensor { loop TRUE }\nDEF Other TimeSensor { }\n"
        "ROUTE Clock.isActive TO Other.set_enabled\n";
    TWarningCapture warnings;
    std::unique_ptr<TX3DRootNode> root = ReadClassic(classic, "file:///scene/a.x3dv");
    const std::string classicOnce = WrittenClassic(*root);
    std::unique_ptr<TX3DRootNode> fromXml = ReadXml(Scene(WrittenXml(*root)));
    EXPECT_EQ(WrittenClassic(*fromXml), classicOnce);
    auto* group = dynamic_cast<TGroupNode*>(fromXml->FdChildren->GetItem(1));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->FdChildren->Count(), 2);
    EXPECT_EQ(group->FdChildren->GetItem(0), group->FdChildren->GetItem(1));
    EXPECT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
}

TEST(X3DXmlReader, ModelFilesByNameIncludingGzip)
{
    const TScratchFolder folder;
    const std::string text = Scene("<Group DEF=\"G\"/>");
    // Compressed data under the plain name are seen as such.
    for (const auto& [name, compressed] :
         {std::pair{"plain.x3d", false}, {"packed.x3d.gz", true}, {"packed.x3dz", true}, {"hidden.x3d", true}}) {
        SCOPED_TRACE(name);
        std::unique_ptr<TX3DRootNode> root(LoadModelFromUrl(folder.WriteFile(name, text, compressed), false, false));
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->FdChildren->Count(), 1);
        EXPECT_EQ(root->FdChildren->GetItem(0)->NodeName, "G");
    }
}

// Too deep is refused as the classic reader refuses it: the nodes before
// stay, the statement too deep and the rest are skipped, what it built is
// freed.
TEST(X3DXmlReader, DeepNestingIsRefusedAndWhatWasBuiltIsFreed)
{
    std::string body = "<Group DEF=\"Before\"/>";
    for (int i = 0; i < MaxX3DNodeNesting + 1; ++i)
        body += "<Group>";
    for (int i = 0; i < MaxX3DNodeNesting + 1; ++i)
        body += "</Group>";
    TWarningCapture warnings;
    std::unique_ptr<TX3DRootNode> root = ReadXml(Scene(body + "<Group DEF=\"After\"/>"));
    EXPECT_EQ(
        warnings.Messages(),
        std::vector<std::string>{"Error when reading, will skip the rest of X3D file: " + X3DNodeNestingMessage()});
    ASSERT_EQ(root->FdChildren->Count(), 1);
    EXPECT_EQ(root->FdChildren->GetItem(0)->NodeName, "Before");
    EXPECT_EQ(X3DNodeNesting(), 0);

    // A declaration too deep leaves none behind; the one before stays.
    std::string declarations = "<ProtoDeclare name='Before'><ProtoBody><Group/></ProtoBody></ProtoDeclare>";
    for (int i = 0; i < MaxX3DNodeNesting + 1; ++i)
        declarations += "<ProtoDeclare name='P'><ProtoBody>";
    for (int i = 0; i < MaxX3DNodeNesting + 1; ++i)
        declarations += "</ProtoBody></ProtoDeclare>";
    warnings.Warnings().clear();
    root = ReadXml(Scene(declarations));
    EXPECT_EQ(warnings.Messages(),
              std::vector<std::string>{"Error when reading, will skip the rest of X3D file: "
                                       + X3DNodeNestingMessage(TX3DNestingKind::PrototypeBody)});
    ASSERT_EQ(root->Prototypes().Count(), 1);
    EXPECT_EQ(static_cast<TX3DPrototypeBase*>(root->Prototypes()[0])->Name, "Before");
    EXPECT_EQ(X3DNodeNesting(), 0);
}

TEST(X3DXmlReader, ExternProtoDeclareFindsItsPrototypeInAnXmlLibrary)
{
    const TScratchFolder folder;
    folder.WriteFile("lib.x3d",
                     Scene("<ProtoDeclare name=\"Leg\"><ProtoInterface>"
                           "<field accessType=\"inputOutput\" type=\"SFVec3f\" name=\"at\" value=\"0 0 0\"/>"
                           "</ProtoInterface><ProtoBody><Transform><IS><connect nodeField=\"translation\" "
                           "protoField=\"at\"/></IS></Transform></ProtoBody></ProtoDeclare>"));
    TWarningCapture warnings;
    std::unique_ptr<TX3DRootNode> root(LoadX3DXmlDocument(
        Scene("<ExternProtoDeclare name=\"Leg\" url='\"lib.x3d#Leg\"'>"
              "<field accessType=\"inputOutput\" type=\"SFVec3f\" name=\"at\"/></ExternProtoDeclare>"
              "<ProtoInstance name=\"Leg\"><fieldValue name=\"at\" value=\"1 2 3\"/></ProtoInstance>"),
        FilenameToURISafe((folder.Path / "scene.x3d").string())));
    EXPECT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    ASSERT_EQ(root->FdChildren->Count(), 1);
    auto* transform = dynamic_cast<TTransformNode*>(root->FdChildren->GetItem(0));
    ASSERT_NE(transform, nullptr);
    EXPECT_TRUE(VectorsPerfectlyEqual(transform->FdTranslation->Value(), TVector3Single{1, 2, 3}));
}

TEST(X3DXmlReader, BodyProblemsWarnAndTheReadGoesOn)
{
    struct TRow {
        std::string Element;
        std::string Warning;
    };
    const TRow rows[] = {
        {"<Transform><![CDATA[text]]></Transform>",
         "VRML/X3D node Transform doesn't allow CDATA section, but it's specified"},
        {"<Transform><field accessType=\"inputOutput\" type=\"SFFloat\" name=\"f\"/></Transform>",
         "X3D XML: specified <field> inside node, but this node doesn't allow interface declaration with such "
         "accessType"},
        {"<Transform><Group containerField=\"translation\"/></Transform>",
         "X3D field \"translation\" is not SFNode or MFNode, but a node value (XML element) is specified"},
        {"<Transform><Material containerField=\"nothing\"/></Transform>",
         "Unknown X3D field name (indicated by containerField value) \"nothing\" by node \"Material\" inside node "
         "\"Transform\""},
        {"<Transform><IS><connect nodeField=\"nothing\" protoField=\"p\"/></IS></Transform>",
         "<connect> element \"nodeField\" doesn't indicate any known field/event name: \"nothing\""},
        {"<Transform><Group USE=\"Later\"/></Transform>", "Incorrect USE clause: node name \"Later\" undefined"},
    };
    for (const TRow& row : rows) {
        TWarningCapture warnings;
        std::unique_ptr<TX3DRootNode> root = ReadXml(Scene(row.Element + "<Group DEF=\"After\"/>"));
        EXPECT_EQ(warnings.Messages(), std::vector<std::string>{row.Warning}) << row.Element;
        ASSERT_EQ(root->FdChildren->Count(), 2) << row.Element;
        EXPECT_EQ(root->FdChildren->GetItem(1)->NodeName, "After");
    }
}

TEST(X3DXmlReader, AnUnknownAttributeTakesNoPosition)
{
    TWarningCapture warnings;
    std::unique_ptr<TX3DRootNode> root = ReadXml(Scene("<Transform bogus=\"1\" translation=\"1 0 0\"/>"));
    EXPECT_EQ(warnings.Messages(),
              std::vector<std::string>{"Unknown X3D field name (unhandled X3D XML attribute) \"bogus\" in node "
                                       "\"Transform\""});
    auto* transform = dynamic_cast<TTransformNode*>(root->FdChildren->GetItem(0));
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->FdTranslation->PositionInParent(), 0);
}

// Graphs read from classic files, written as XML, read back and written
// classic again keep every node, name, share, value, route, prototype and
// instance.
#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/reading/x3d_xml_reader.h"
#include "x3d_nested_scenes.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace x3d_test;

namespace {

const std::filesystem::path DataFolder = std::filesystem::path(MIRVALE_TEST_DATA_DIR) / "x3d";

// VRML 97 graphs go to XML as X3D 3.2, the oldest version it has.
TX3DVersionNumber XmlVersion(const TX3DRootNode& root)
{
    return root.ForcedVersion.Major >= 3 ? root.ForcedVersion : X3D32;
}

std::string Written(TX3DRootNode& root, TX3DVersionNumber version, TX3DEncoding encoding)
{
    TMemoryStream stream;
    TX3DWriterNames writer(stream, version, encoding);
    root.SaveToStream(writer);
    const auto* bytes = reinterpret_cast<const char*>(stream.Memory());
    return bytes ? std::string(bytes, static_cast<std::size_t>(stream.Size())) : std::string();
}

// The XML file: the frame and head around what the writer gives.
std::string XmlFile(TX3DRootNode& root)
{
    const TX3DVersionNumber v = XmlVersion(root);
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<X3D version=\"" + std::to_string(v.Major) + "."
        + std::to_string(v.Minor) + "\" profile=\""
        + (root.ProfileName.empty() ? std::string("Full") : root.ProfileName) + "\">\n<head>\n";
    for (int i = 0; i < root.ComponentLevels.Count(); ++i)
        text += "<component name=\"" + root.ComponentLevels.Keys(i) + "\" level=\""
            + std::to_string(root.ComponentLevels.Data(i)) + "\"/>\n";
    for (int i = 0; i < root.MetaValues.Count(); ++i)
        text += "<meta name=\"" + root.MetaValues.Keys(i) + "\" content=\"" + root.MetaValues.Data(i) + "\"/>\n";
    if (root.LengthScale != 1)
        text +=
            "<unit category=\"length\" name=\"metre\" conversionFactor=\"" + FloatToRawStr(root.LengthScale) + "\"/>\n";
    return text + "</head>\n<Scene>\n" + Written(root, v, TX3DEncoding::xeXml) + "</Scene>\n</X3D>\n";
}

// The classic file of the version with the head the root read.
std::string ClassicFile(TX3DRootNode& root, TX3DVersionNumber v)
{
    std::string text = "#X3D V" + std::to_string(v.Major) + "." + std::to_string(v.Minor) + " utf8\nPROFILE "
        + root.ProfileName + "\n";
    for (int i = 0; i < root.ComponentLevels.Count(); ++i)
        text += "COMPONENT " + root.ComponentLevels.Keys(i) + ":" + std::to_string(root.ComponentLevels.Data(i)) + "\n";
    if (root.LengthScale != 1)
        text += "UNIT length metre " + FloatToRawStr(root.LengthScale) + "\n";
    for (int i = 0; i < root.MetaValues.Count(); ++i)
        text += "META \"" + root.MetaValues.Keys(i) + "\" \"" + root.MetaValues.Data(i) + "\"\n";
    return text + Written(root, v, TX3DEncoding::xeClassic);
}

// XML writes a node's attribute-valued fields before its child elements, so
// the first conversion may reorder a node's fields; after it both encodings
// give back exactly what they were given.
// quiet: no read gives a warning (the exported scene names a furniture
// library the fixture does not have).
void ExpectConversionKeepsTheGraph(const std::filesystem::path& file, bool quiet = true)
{
    SCOPED_TRACE(file.filename().string());
    TWarningCapture warnings;
    std::unique_ptr<TX3DRootNode> classic(LoadX3DClassicFromUrl(file.string(), false, false));
    const TX3DVersionNumber version = XmlVersion(*classic);
    const std::string baseUrl = AbsoluteURI(file.string());
    const std::string xml = XmlFile(*classic);
    std::unique_ptr<TX3DRootNode> fromXml(LoadX3DXmlDocument(xml, baseUrl));
    EXPECT_EQ(XmlFile(*fromXml), xml);
    const std::string classicText = ClassicFile(*fromXml, version);
    std::unique_ptr<TX3DRootNode> again = ReadClassic(classicText, baseUrl);
    EXPECT_EQ(XmlFile(*again), xml);
    EXPECT_EQ(ClassicFile(*again, version), classicText);

    EXPECT_EQ(fromXml->ProfileName, classic->ProfileName.empty() ? "Full" : classic->ProfileName);
    EXPECT_FLOAT_EQ(fromXml->LengthScale, classic->LengthScale);
    EXPECT_EQ(fromXml->ComponentLevels.Count(), classic->ComponentLevels.Count());
    EXPECT_EQ(fromXml->FdChildren->Count(), classic->FdChildren->Count());
    EXPECT_EQ(fromXml->Prototypes().Count(), classic->Prototypes().Count());
    EXPECT_EQ(fromXml->Routes().Count(), classic->Routes().Count());
    EXPECT_EQ(fromXml->ExportItems().Count(), classic->ExportItems().Count());
    EXPECT_EQ(fromXml->ImportItems().Count(), classic->ImportItems().Count());
    if (quiet) {
        EXPECT_TRUE(warnings.Messages().empty()) << ::testing::PrintToString(warnings.Messages());
    }
}

}  // namespace

TEST(X3DEncodingConversion, CorporaConvertToXmlAndBackKeepingTheGraph)
{
    int files = 0;
    for (const char* folder : {"classic", "vrml97"})
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder / folder)) {
            ExpectConversionKeepsTheGraph(entry.path());
            ++files;
        }
    EXPECT_GT(files, 0);
    // The scene the plan editor exports.
    ExpectConversionKeepsTheGraph(
        std::filesystem::path(MIRVALE_TEST_DATA_DIR) / "fuzz" / "x3d_parser" / "exported_scene.wrl", false);
}

// Scenes nested as deep as the readers allow, in every kind of nesting they
// count, are written in both encodings and read back whole: the writers
// and the copies of the prototype bodies walk them to the bottom.
TEST(X3DEncodingConversion, ScenesAsDeepAsTheReadersAllowConvertKeepingTheGraph)
{
    using namespace x3d_nested_scenes;
    for (TX3DNestingKind kind : AllX3DNestingKinds) {
        SCOPED_TRACE(X3DNodeNestingMessage(kind));
        const TScratchFolder folder;
        const std::filesystem::path file = folder.Path / SceneFileName(TX3DEncoding::xeClassic);
        std::ofstream(file, std::ios::binary)
            << NestedScene(kind, TX3DEncoding::xeClassic, MaxX3DNodeNesting - 3, Box(TX3DEncoding::xeClassic, "1 0 0"));
        ExpectConversionKeepsTheGraph(file);
    }
}

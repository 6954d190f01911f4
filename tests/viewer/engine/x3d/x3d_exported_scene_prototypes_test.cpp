// The whole scene the plan editor exports: its 61 external prototypes into
// the program's library, the marker, viewpoints bound by routes, background
// and lights read without a warning, with the library loaded once.
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/reading/x3d_nodes_cache.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/reading/x3d_prototypes.h"
#include "viewer/engine/x3d/x3d_root_node.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace x3d_test;

namespace {

const std::string FixtureFolder = std::string(MIRVALE_TEST_DATA_DIR) + "/x3d/prototypes";
const std::string LibraryUrl = "file://" + FixtureFolder + "/library_cs.wrl";

std::string FixtureText(const std::string& name)
{
    return FileText(FixtureFolder + "/" + name);
}

// The scene as the export writes it, its declarations naming the library.
std::string SceneText()
{
    std::string text = FixtureText("exported_scene.wrl");
    const std::string placeholder = "@LIBRARY@";
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
        text.replace(at, placeholder.size(), LibraryUrl + "#");
    return text;
}

// Without the lines of node classes this tree does not have yet
// (Background, PointLight, NavigationInfo and the routes that bind them).
std::string SceneTextWithoutMissingClasses()
{
    std::istringstream lines(SceneText());
    std::string result, line;
    while (std::getline(lines, line))
        if (line.find("Background") == std::string::npos && line.find("PointLight") == std::string::npos
            && line.find("NAV") == std::string::npos)
            result += line + "\n";
    return result;
}

std::unique_ptr<TX3DRootNode> Read(const std::string& text)
{
    return ReadClassic(text, "file:///tmp/mirvale/");
}

// Prototype nodes met among the active nodes stand where an expansion failed.
int UnexpandedInstances(TX3DNode& root)
{
    int count = 0;
    root.EnumerateNodes([&count](TX3DNode* node) { count += dynamic_cast<TX3DPrototypeNode*>(node) != nullptr; }, true);
    return count;
}

void ExpectReadWholeWithTheLibraryOnce(const std::string& text)
{
    TWarningCapture warnings;
    auto root = Read(text);
    EXPECT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    int externals = 0;
    for (int i = 0; i < root->Prototypes().Count(); ++i) {
        auto* external = dynamic_cast<TX3DExternalPrototype*>(root->Prototypes()[i]);
        ASSERT_NE(external, nullptr);
        EXPECT_NE(external->ReferencedPrototype, nullptr) << external->Name;
        ++externals;
    }
    EXPECT_EQ(externals, 61);
    EXPECT_EQ(X3DNodesCache().CachedNodesCount(), 1);
    const TCachedNode* library = X3DNodesCache().FindUrl(LibraryUrl);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->References, 61);
    EXPECT_EQ(UnexpandedInstances(*root), 0);

    // The marker: a transparent Rectangle instance above the scene.
    TX3DNode* marker = nullptr;
    root->EnumerateNodes(
        [&marker](TX3DNode* node) {
            if (!marker && node->IsPrototypeInstance() && node->InstanceSourceNode()->NodeTypeName() == "Rectangle")
                marker = node;
        },
        true);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->NodeTypeName(), "Shape");

    root.reset();
    EXPECT_TRUE(X3DNodesCache().Empty());
}

}  // namespace

TEST(X3DExportedScenePrototypes, DeclarationsMarkerAndFloorReadWholeWithTheLibraryOnce)
{
    ExpectReadWholeWithTheLibraryOnce(SceneTextWithoutMissingClasses());
}

TEST(X3DExportedScenePrototypes, WholeSceneReadsWithoutAWarning)
{
    ExpectReadWholeWithTheLibraryOnce(SceneText());
}

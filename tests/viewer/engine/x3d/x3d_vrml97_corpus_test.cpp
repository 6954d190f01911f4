// Real-world-style VRML 97 files: a PROTO library used through EXTERNPROTO,
// nested PROTOs with IS chains, routes through prototype interfaces,
// nested DEF/USE. They read without a warning, and what is written reads
// and writes again to the same bytes.
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/reading/x3d_nodes_cache.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/reading/x3d_prototypes.h"
#include "viewer/engine/x3d/reading/x3d_routes.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace x3d_test;

namespace {

const std::string CorpusFolder = std::string(MIRVALE_TEST_DATA_DIR) + "/x3d/vrml97";
const std::string CorpusUrl = "file://" + CorpusFolder + "/";

std::string CorpusText(const std::string& name)
{
    return FileText(CorpusFolder + "/" + name);
}

// Read with the corpus folder as base, so that relative EXTERNPROTO URLs
// find the library also when the text comes from the writer.
std::unique_ptr<TX3DRootNode> Read(const std::string& text)
{
    return ReadClassic(text, CorpusUrl);
}

void ExpectStableRoundTrip(const std::string& name)
{
    TWarningCapture warnings;
    auto first = Read(CorpusText(name));
    ASSERT_TRUE(warnings.Messages().empty()) << name << ": " << warnings.Messages().front();
    const std::string once = WrittenClassic(*first);
    auto second = Read("#VRML V2.0 utf8\n" + once);
    const std::string twice = WrittenClassic(*second);
    EXPECT_EQ(once, twice) << name;
    auto third = Read("#VRML V2.0 utf8\n" + twice);
    EXPECT_EQ(WrittenClassic(*third), twice) << name;
    EXPECT_TRUE(warnings.Messages().empty()) << name << ": " << warnings.Messages().front();
}

}  // namespace

TEST(X3DVrml97Corpus, FilesReadWithoutWarningAndWriteBackStably)
{
    for (const std::string name : {"furniture_lib.wrl", "room.wrl"})
        ExpectStableRoundTrip(name);
    EXPECT_TRUE(X3DNodesCache().Empty());

    // An instance used twice is written once, then as USE.
    auto root = Read(CorpusText("room.wrl"));
    const std::string text = WrittenClassic(*root);
    EXPECT_NE(text.find("DEF LAMP Lamp {"), std::string::npos) << text;
    EXPECT_NE(text.find("USE LAMP"), std::string::npos) << text;
    EXPECT_EQ(text.find("DEF LAMP Lamp {", text.find("DEF LAMP Lamp {") + 1), std::string::npos) << text;
    EXPECT_NE(text.find("ROUTE DESK.place_changed TO CORNER.set_translation"), std::string::npos) << text;
}

TEST(X3DVrml97Corpus, RoomExpandsItsNestedPrototypesAndSharesWhatItUses)
{
    TWarningCapture warnings;
    auto root = Read(CorpusText("room.wrl"));
    auto* floor = dynamic_cast<TTransformNode*>(root->FdChildren->GetItem(1));
    ASSERT_NE(floor, nullptr);
    // DiningSet -> Place -> Transform, at IS at through two levels.
    auto* dining = dynamic_cast<TTransformNode*>(floor->FdChildren->GetItem(1));
    ASSERT_NE(dining, nullptr);
    EXPECT_EQ(dining->NodeName, "DINING");
    EXPECT_EQ(dining->InstanceSourceNode()->NodeTypeName(), "DiningSet");
    EXPECT_TRUE(VectorsPerfectlyEqual(dining->FdTranslation->Value(), TVector3Single{1, 0, 1}));
    ASSERT_EQ(dining->FdChildren->Count(), 3);
    // The library's Table, with the set's wood colour passed down.
    TX3DNode* table = dining->FdChildren->GetItem(0);
    EXPECT_EQ(table->InstanceSourceNode()->NodeTypeName(), "Table");

    // The lamp used twice is one node.
    auto* corner = dynamic_cast<TTransformNode*>(floor->FdChildren->GetItem(3));
    ASSERT_NE(corner, nullptr);
    auto* second = dynamic_cast<TTransformNode*>(corner->FdChildren->GetItem(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->FdChildren->GetItem(0), corner->FdChildren->GetItem(0));

    // The desk's output leaves through its interface and moves the corner.
    auto* desk = dynamic_cast<TTransformNode*>(floor->FdChildren->GetItem(4));
    ASSERT_NE(desk, nullptr);
    TSFVec3f place(nullptr, "place", {3, 0, 1});
    desk->InstanceSourceNode()->FindEvent("set_place")->Send(place, TX3DTime{1, 0});
    EXPECT_TRUE(VectorsPerfectlyEqual(desk->FdTranslation->Value(), TVector3Single{3, 0, 1}));
    EXPECT_TRUE(VectorsPerfectlyEqual(corner->FdTranslation->Value(), TVector3Single{3, 0, 1}));
    EXPECT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
}

TEST(X3DVrml97Corpus, AnimatedFileReadsAndWritesBackStably)
{
    ExpectStableRoundTrip("animated.wrl");
}

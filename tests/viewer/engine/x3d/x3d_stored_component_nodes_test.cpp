// The components whose nodes only store their values (DIS, layering and
// layout, rigid bodies, picking and followers, particles) and the other
// vendor's nodes: files using every class read, write and read back to
// the same bytes, and what the nodes hold is drawn or not as each says.
#include "viewer/engine/x3d/nodes/x3d_dis_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry2d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_layering_layout_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_other_vendor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_particle_system_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_picking_follower_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rigid_body_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_text_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "x3d_node_test_support.h"
#include "x3d_scene_test_support.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

const std::string CorpusFolder = std::string(MIRVALE_TEST_DATA_DIR) + "/x3d/components/";

std::unique_ptr<TX3DRootNode> Read(const std::string& text)
{
    return ReadClassic(text);
}

// The geometries of the shapes a traversal reaches, which are those the scene makes shapes of.
std::vector<TX3DNode*> DrawnGeometries(TX3DNode& root)
{
    std::vector<TX3DNode*> result;
    auto handler = [&](TX3DNode* node, TX3DGraphTraverseStateStack&, const TTraverseParentInfo*, bool&) {
        result.push_back(static_cast<TShapeNode*>(node)->FdGeometry->Value());
    };
    root.Traverse(&TShapeNode::ClassInfo, handler);
    return result;
}

}  // namespace

TEST(X3DStoredComponentNodes, CorpusFilesReadWriteAndReadBackToTheSameBytes)
{
    for (const std::string name : {"dis.x3dv", "layering_layout.x3dv", "rigid_body.x3dv", "picking_followers.x3dv",
                                   "particles.x3dv", "vrml97_hanim_nurbs.wrl", "other_vendor.wrl"}) {
        SCOPED_TRACE(name);
        const std::string text = FileText(CorpusFolder + name);
        const std::string header =
            text.substr(0, text.find('\n') + 1) + (text.starts_with("#X3D") ? "PROFILE Full\n" : "");
        TWarningCapture warnings;
        auto first = Read(text);
        EXPECT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
        const std::string once = WrittenClassic(*first);
        auto second = Read(header + once);
        const std::string twice = WrittenClassic(*second);
        EXPECT_EQ(once, twice);
        EXPECT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    }
}

TEST(X3DStoredComponentNodes, ContainersThatAreNotTraversedKeepTheirShapeUndrawn)
{
    const std::string header = "#X3D V3.2 utf8\nPROFILE Full\n";
    for (const std::string body : {
             "EspduTransform { children [ Shape { geometry Box { } } ] }",
             "LayerSet { layers [ Layer { children [ Shape { geometry Box { } } ] } ] }",
             "LayoutGroup { children [ Shape { geometry Box { } } ] }",
             "PickableGroup { children [ Shape { geometry Box { } } ] }",
             "CollidableShape { shape Shape { geometry Box { } } }",
         }) {
        SCOPED_TRACE(body);
        auto root = Read(header + body);
        ASSERT_EQ(root->FdChildren->Count(), 1);
        EXPECT_TRUE(DrawnGeometries(*root).empty());
        // The shape is kept: it is written back.
        EXPECT_NE(WrittenClassic(*root).find("Box"), std::string::npos);
    }
}

TEST(X3DStoredComponentNodes, VendorLayersAndCircleDrawLikeTheirStandardParents)
{
    auto root = Read("#VRML V2.0 utf8\n"
                     "Layer3D { childrenLayer [ Layer3D { children [ Shape { geometry Sphere { } } ] } ]"
                     " children [ Shape { geometry Circle { radius 2 } } ] }");
    const std::vector<TX3DNode*> drawn = DrawnGeometries(*root);
    ASSERT_EQ(drawn.size(), 1u);
    auto* circle = dynamic_cast<TCircleNode*>(drawn[0]);
    ASSERT_NE(circle, nullptr);

    // The same proxy as a Circle2D of the radius.
    TCircle2DNode standard;
    standard.FdRadius->SetValue(2);
    TX3DGraphTraverseState state;
    TX3DGraphTraverseState* s1 = &state;
    TX3DGraphTraverseState* s2 = &state;
    std::unique_ptr<TAbstractGeometryNode> mine(circle->Proxy(s1, false));
    std::unique_ptr<TAbstractGeometryNode> theirs(standard.Proxy(s2, false));
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(SavedNode(*mine), SavedNode(*theirs));
    EXPECT_NE(SavedNode(*mine).find("0 2 0"), std::string::npos) << SavedNode(*mine);
}

TEST(X3DStoredComponentNodes, NamesOutsideTheFieldListsMeetTheUnknownFieldHandling)
{
    const std::string header = "#X3D V3.2 utf8\nPROFILE Full\n";
    for (const std::string body : {"UniversalJoint { stop1Bounce 0.5 }", "Contact { minBounceSpeed 0.5 }",
                                   "PolylineEmitter { set_coordIndex [ 0 ] }"}) {
        SCOPED_TRACE(body);
        TWarningCapture warnings;
        auto root = Read(header + body);
        EXPECT_FALSE(warnings.Messages().empty());
    }
    TUniversalJointNode joint;
    EXPECT_NE(joint.FindField("stopBounce1"), nullptr);
    EXPECT_EQ(joint.FindField("stop1Bounce"), nullptr);
    TCollidableShapeNode collidable;
    // initializeOnly: no events.
    EXPECT_EQ(collidable.FindFieldOrEvent("set_shape"), nullptr);
}

TEST(X3DStoredComponentNodes, ScreenFontStyleIsNotTheTextFontStyle)
{
    auto root = Read("#X3D V3.2 utf8\nPROFILE Full\n"
                     "Shape { geometry Text { fontStyle ScreenFontStyle { } } }");
    auto* text = dynamic_cast<TTextNode*>(FirstChild<TShapeNode>(*root)->FdGeometry->Value());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetFontStyle(), nullptr);
}

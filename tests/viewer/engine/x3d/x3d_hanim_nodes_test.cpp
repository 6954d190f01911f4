#include "viewer/engine/x3d/nodes/x3d_hanim_nodes.h"

#include "x3d_event_log.h"
#include "x3d_scene_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace x3d_test;

namespace {

// Joint A (centre 1 0 0) with child joint C (centre 2 0 0), joint B at the
// origin. Skin point 0 is half A, half B; point 1 is all A; point 2 is
// listed by no joint.
const char* const Humanoid = R"(#X3D V3.2 utf8
PROFILE Full
HAnimHumanoid {
  skeleton [
    DEF A HAnimJoint { name "a" center 1 0 0 skinCoordIndex [ 0 1 ] skinCoordWeight [ 0.5 1 ]
      children DEF C HAnimJoint { name "c" center 2 0 0 } }
    DEF B HAnimJoint { name "b" skinCoordIndex [ 0 ] skinCoordWeight [ 0.5 ] }
  ]
  joints [ USE A USE B USE C ]
  skin Shape { geometry PointSet { coord DEF SKIN Coordinate { point [ 2 0 0, 3 0 0, 5 5 5 ] } } }
  skinCoord USE SKIN
}
)";

struct THumanoid {
    std::unique_ptr<TX3DRootNode> Root;
    THAnimHumanoidNode* Node = nullptr;
    THAnimJointNode* Joint(const char* name) const
    {
        return dynamic_cast<THAnimJointNode*>(Root->TryFindNode(&THAnimJointNode::ClassInfo, name, false));
    }
    // One traversal: the joints take their transformations, the humanoid its skin.
    void Traverse() const
    {
        Root->Traverse(&THAnimHumanoidNode::ClassInfo,
                       [](TX3DNode*, TX3DGraphTraverseStateStack&, const TTraverseParentInfo*, bool&) {});
    }
    std::string Point(int i) const
    {
        return TEventLog::Numbers(dynamic_cast<TCoordinateNode*>(Node->FdSkinCoord->Value())->FdPoint->Item(i), 3);
    }
};

THumanoid ReadHumanoid(const std::string& text = Humanoid)
{
    THumanoid h{ReadClassic(text)};
    h.Node = FirstChild<THAnimHumanoidNode>(*h.Root);
    EXPECT_NE(h.Node, nullptr);
    return h;
}

}  // namespace

TEST(X3DHAnim, SkinPointsFollowTheirWeightedJoints)
{
    THumanoid h = ReadHumanoid();
    h.Traverse();
    EXPECT_EQ(h.Point(0), "2 0 0");
    EXPECT_EQ(h.Point(1), "3 0 0");

    // A quarter turn of A about y around its centre (1, 0, 0).
    h.Joint("A")->FdRotation->SetValue({0, 1, 0, 1.5707963f});
    h.Traverse();
    // Point 0 alone would go to (1, 0, -1); half of that, half at rest.
    EXPECT_EQ(h.Point(0), "1.5 0 -0.5");
    EXPECT_EQ(h.Point(1), "1 0 -2");
    EXPECT_EQ(h.Point(2), "5 5 5");
    // Back at identity the skin rests again.
    h.Joint("A")->FdRotation->SetValue({0, 0, 1, 0});
    h.Traverse();
    EXPECT_EQ(h.Point(0), "2 0 0");
}

TEST(X3DHAnim, TurningAParentJointMovesTheChildsCentreAndSendsIt)
{
    THumanoid h = ReadHumanoid();
    TBindingScene scene;
    THAnimJointNode* a = h.Joint("A");
    THAnimJointNode* c = h.Joint("C");
    a->SetScene(&scene);
    c->SetScene(&scene);
    TEventLog log{c->FdCenter->EventOut()};
    h.Traverse();
    EXPECT_EQ(log.Take(), std::vector<std::string>{});

    a->FdRotation->SetValue({0, 1, 0, 1.5707963f});
    h.Traverse();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"center_changed 1 0 -1"}));
    EXPECT_EQ(TEventLog::Numbers(c->FdCenter->Value(), 3), "1 0 -1");
    EXPECT_GT(scene.VisibleChanges, 0);
    EXPECT_EQ(TEventLog::Numbers(c->InitialCenter(), 3), "2 0 0");
    // Unchanged, a second traversal sends nothing more.
    h.Traverse();
    EXPECT_EQ(log.Take(), std::vector<std::string>{});
}

TEST(X3DHAnim, SkinIndexesOutsideTheSkinAreWarnedAboutAndSkipped)
{
    const struct {
        const char* Index;
        const char* Message;
    } cases[] = {
        {"4",
         "HAnimJoint.skinCoord references not existing coordinate index 4 (while we have only 4 skin "
         "coordinates in HAnimHumanoid.skin)"},
        {"-1",
         "HAnimJoint.skinCoord references not existing coordinate index -1 (while we have only 4 skin "
         "coordinates in HAnimHumanoid.skin)"},
    };
    for (const auto& c : cases) {
        TWarningCapture warnings;
        THumanoid h = ReadHumanoid(std::string("#X3D V3.2 utf8\nPROFILE Full\nHAnimHumanoid { joints HAnimJoint { "
                                               "skinCoordIndex [ 3 ")
                                   + c.Index + " ] } skinCoord Coordinate { point [ 0 0 0, 1 0 0, 2 0 0, 3 0 0 ] } }");
        EXPECT_EQ(warnings.Messages(), std::vector<std::string>{c.Message});
        ASSERT_EQ(h.Node->SkinTable().size(), 4u);
        // Index 3 still counts, with weight 1 for want of a weight.
        ASSERT_EQ(h.Node->SkinTable()[3].Weights.size(), 1u);
        EXPECT_FLOAT_EQ(h.Node->SkinTable()[3].Weights[0], 1);
    }
}

TEST(X3DHAnim, TheSkinTableNeverKeepsAJointThatLeftOrWasFreed)
{
    THumanoid h = ReadHumanoid();
    ASSERT_EQ(h.Node->SkinTable()[0].Joints.size(), 2u);

    // New joints through set_joints: the table is built from them.
    TMFNode onlyB(nullptr, "set_joints", static_cast<const TX3DNodeInterface*>(nullptr));
    onlyB.Add(h.Joint("B"));
    h.Node->FdJoints->EventIn()->Send(onlyB, {1, 0});
    EXPECT_EQ(h.Node->SkinTable()[0].Joints, std::vector<THAnimJointNode*>{h.Joint("B")});
    EXPECT_TRUE(h.Node->SkinTable()[1].Joints.empty());

    // B is held only by joints and skeleton; freed, it leaves the table.
    onlyB.Clear();
    h.Node->FdSkeleton->Clear();
    h.Node->FdJoints->Clear();
    EXPECT_TRUE(h.Node->SkinTable()[0].Joints.empty());
    EXPECT_TRUE(h.Node->SkinTable()[0].Weights.empty());
    h.Traverse();
    EXPECT_EQ(h.Point(0), "2 0 0");
}

TEST(X3DHAnim, ASkinWhosePointCountChangedStaysAsItIs)
{
    THumanoid h = ReadHumanoid();
    auto* coordinate = dynamic_cast<TCoordinateNode*>(h.Node->FdSkinCoord->Value());
    coordinate->FdPoint->Items().Add({9, 9, 9});
    h.Joint("A")->FdRotation->SetValue({0, 1, 0, 1.5707963f});
    h.Traverse();
    EXPECT_EQ(h.Node->AnimateSkin(), nullptr);
    EXPECT_EQ(h.Point(0), "2 0 0");
}

// Frames from key models: shared frames for equal keys, interpolated frames
// sharing the unchanged nodes, the jump between structurally different
// keys, the frame shown at a time, and the limits of a load.
#include "game_test_support.h"
#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/extras/game/key_model_frames.h"
#include "viewer/engine/extras/game/precalculated_animation.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/x3d_root_node.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

using namespace game_test;

namespace {

std::string Mover(float x, const std::string& name = "Mover")
{
    return "DEF " + name + " Transform { translation " + std::to_string(x)
        + " 0 0 children Shape { geometry Box { } } }";
}

class PrecalculatedAnimationTest : public ::testing::Test {
protected:
    // Key i is the text keys[i] at times[i].
    void LoadKeys(const std::vector<std::string>& keys, const std::vector<float>& times, std::uint32_t scenesPerTime)
    {
        TX3DNodeList roots(true);
        TSingleList keyTimes;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            roots.Add(ReadVrml97(keys[i]));
            keyTimes.Add(times[i]);
        }
        Roots.clear();
        for (std::int32_t i = 0; i < roots.Count(); ++i)
            Roots.push_back(roots.Items(i));
        Animation.Load(roots, true, keyTimes, scenesPerTime, 0.001f);
    }
    static TTransformNode* MoverOf(TZidariScene* scene)
    {
        return static_cast<TTransformNode*>(scene->RootNode()->FindNode(&TTransformNode::ClassInfo, "Mover", false));
    }
    static TX3DNode* ShapeOf(TZidariScene* scene)
    {
        TX3DNode* shape = nullptr;
        scene->RootNode()->EnumerateNodes(
            &TShapeNode::ClassInfo, [&](TX3DNode* node) { shape = node; }, false);
        return shape;
    }

    TZidariPrecalculatedAnimation Animation{nullptr};
    std::vector<TX3DNode*> Roots;
};

}  // namespace

TEST_F(PrecalculatedAnimationTest, IdenticalKeysShareOneFrameFreedOnce)
{
    TFreedNodes freed("Mover");
    LoadKeys({Mover(0), Mover(0)}, {0, 1}, 30);
    ASSERT_EQ(Animation.ScenesCount(), 31);
    for (std::int32_t i = 0; i < 31; ++i)
        EXPECT_EQ(Animation.Scenes(i), Animation.FirstScene()) << i;
    EXPECT_EQ(Animation.FirstScene()->RootNode(), Roots[0]);
    // The second key graph went at load: nothing of it is shown.
    EXPECT_EQ(freed.Count(), 1);
    Animation.Close();
    EXPECT_EQ(freed.Count(), 2);
    EXPECT_EQ(Animation.ScenesCount(), 0);
    EXPECT_FALSE(Animation.Loaded());
}

TEST_F(PrecalculatedAnimationTest, TranslationStepIsInterpolatedSharingTheShapes)
{
    LoadKeys({Mover(0), Mover(10)}, {0, 1}, 10);
    ASSERT_EQ(Animation.ScenesCount(), 11);
    EXPECT_FLOAT_EQ(Animation.TimeBegin(), 0);
    EXPECT_FLOAT_EQ(Animation.TimeEnd(), 1);
    EXPECT_EQ(Animation.Scenes(10)->RootNode(), Roots[1]);

    std::set<TZidariScene*> distinct;
    TX3DNode* shape = ShapeOf(Animation.FirstScene());
    for (std::int32_t i = 0; i <= 10; ++i) {
        TZidariScene* frame = Animation.Scenes(i);
        distinct.insert(frame);
        EXPECT_NEAR(MoverOf(frame)->FdTranslation->Value()[0], float(i), 1e-4) << i;
        EXPECT_EQ(ShapeOf(frame), shape) << "frame " << i << " copied the unchanged shape";
    }
    EXPECT_EQ(distinct.size(), 11u);
}

TEST_F(PrecalculatedAnimationTest, FramesAreBuiltOnlyWhenAsked)
{
    LoadKeys({Mover(0), Mover(10)}, {0, 1}, 10);
    // Reading a frame's graph leaves its scene unbuilt; asking for the scene builds it.
    TX3DRootNode* graph = Animation.Frame(5)->Graph();
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(Animation.Frame(5)->Built());
    EXPECT_NEAR(static_cast<TTransformNode*>(graph->FindNode(&TTransformNode::ClassInfo, "Mover", false))
                    ->FdTranslation->Value()[0],
                5.0f, 1e-4);
    EXPECT_EQ(Animation.Scenes(5)->RootNode(), graph);
    EXPECT_TRUE(Animation.Frame(5)->Built());
    EXPECT_EQ(Animation.Frame(5)->Graph(), graph);
    EXPECT_FALSE(Animation.Frame(4)->Built());
}

TEST_F(PrecalculatedAnimationTest, DifferentNamesJumpAndSayWhy)
{
    TLogCapture log;
    LoadKeys({Mover(0, "a"), Mover(10, "b")}, {0, 1}, 10);
    ASSERT_EQ(Animation.ScenesCount(), 11);
    EXPECT_EQ(log.Occurrences("Nodes 0 and 1 structurally different, so animation will not be smoothed between "
                              "them: Models are structurally different: Different names of nodes: \"a\" and \"b\""),
              1u)
        << log.Text();
    for (std::int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(Animation.Scenes(i), Animation.FirstScene()) << i;
    EXPECT_EQ(Animation.Scenes(10)->RootNode(), Roots[1]);
}

TEST(KeyModelFrames, StructuralDifferencesAreNamed)
{
    struct {
        std::string Key1, Key2, Detail;
    } cases[] = {
        {"Group { }", "Transform { }", "Different nodes classes: \"TGroupNode\" and \"TTransformNode\""},
        {"Shape { geometry Box { } }", "Shape { }", "Field \"geometry\" of type SFNode is once NULL and once not-NULL"},
        {"Group { children [ Group { } ] }", "Group { children [ Group { } Group { } ] }",
         "Different number of children in MFNode fields: \"1\" and \"2\""},
        {"Coordinate { point [ 0 0 0, 1 1 1, 2 2 2 ] }", "Coordinate { point [ 0 0 0, 1 1 1, 2 2 2, 3 3 3 ] }",
         "Different length of multiple-value fields \"point\" and \"point\": \"3\" and \"4\""},
        {"Switch { whichChoice 0 }", "Switch { whichChoice 1 }",
         "Fields \"whichChoice\" (class \"TSFInt32\") are not equal"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TX3DRootNode> a(ReadVrml97(c.Key1)), b(ReadVrml97(c.Key2));
        try {
            CheckNodesStructurallyEqual(a.get(), b.get(), 0.001);
            ADD_FAILURE() << "no difference found for " << c.Key1;
        } catch (const EModelsStructureDifferent& e) {
            EXPECT_EQ(e.Message(), "Models are structurally different: " + c.Detail);
        }
    }
    // Interpolable values may differ.
    std::unique_ptr<TX3DRootNode> a(ReadVrml97(Mover(0))), b(ReadVrml97(Mover(5)));
    EXPECT_NO_THROW(CheckNodesStructurallyEqual(a.get(), b.get(), 0.001));
}

TEST_F(PrecalculatedAnimationTest, FrameShownAtATime)
{
    LoadKeys({Mover(0), Mover(0)}, {0, 1}, 10);
    ASSERT_EQ(Animation.ScenesCount(), 11);
    struct {
        bool Loop, Backwards;
        double Time;
        std::int32_t Position;
    } cases[] = {
        {true, false, 1.05, 0},  {true, false, -0.05, 10}, {true, false, 0.5, 5},   {true, true, 1.05, 10},
        {true, true, 2.05, 0},   {true, true, -0.05, 0},   {false, false, 1.2, 10}, {false, false, -1, 0},
        {false, false, 0.35, 3}, {false, true, 1.5, 5},    {false, true, 2.5, 0},   {false, true, -0.5, 0},
        {false, true, 0.35, 3},
    };
    for (const auto& c : cases) {
        Animation.TimeBackwards = c.Backwards;
        EXPECT_EQ(Animation.ScenePosition(c.Time, c.Loop), c.Position)
            << "time " << c.Time << " loop " << c.Loop << " backwards " << c.Backwards;
    }
    EXPECT_EQ(Animation.ScenePosition(std::numeric_limits<double>::quiet_NaN(), true), 0);
    // Far times select with 64-bit floored division, not a wrapped 32-bit one.
    Animation.TimeBackwards = false;
    EXPECT_EQ(Animation.ScenePosition(-1e12 - 0.05, true), 10);
}

TEST_F(PrecalculatedAnimationTest, EqualKeyTimesNeverDivideByZero)
{
    LoadKeys({Mover(0), Mover(1)}, {0, 0}, 10);
    // A step shorter than one frame still adds one position.
    ASSERT_EQ(Animation.ScenesCount(), 2);
    for (double time : {0.0, 0.5, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(Animation.ScenePosition(time, true), 0) << time;
        EXPECT_EQ(Animation.ScenePosition(time, false), 0) << time;
    }
}

TEST_F(PrecalculatedAnimationTest, MoreThan65535PositionsAreRefused)
{
    TFreedNodes freed("Mover");
    EXPECT_THROW(LoadKeys({Mover(0), Mover(1)}, {0, 10000}, 10), EPrecalculatedAnimationTooLong);
    EXPECT_THROW(LoadKeys({Mover(0), Mover(1)}, {0, 1}, 4000000000u), EPrecalculatedAnimationTooLong);
    // Both refused second keys were freed, and the first frame of the first
    // load when the second load closed the animation; the last frame goes at Close.
    EXPECT_EQ(freed.Count(), 3);
    Animation.Close();
    EXPECT_EQ(freed.Count(), 4);
    LoadKeys({Mover(0), Mover(0)}, {0, 65534}, 1);
    EXPECT_EQ(Animation.ScenesCount(), 65535);
}

TEST_F(PrecalculatedAnimationTest, ShadowMapSettingsReachEveryFrame)
{
    LoadKeys({Mover(0), Mover(3)}, {0, 1}, 3);
    Animation.SetShadowMaps(false);
    Animation.SetShadowMapsDefaultSize(512);
    for (std::int32_t i = 0; i < Animation.ScenesCount(); ++i) {
        EXPECT_FALSE(Animation.Scenes(i)->ShadowMaps()) << i;
        EXPECT_EQ(Animation.Scenes(i)->ShadowMapsDefaultSize(), 512u) << i;
    }
    LoadKeys({Mover(0)}, {0}, 3);
    EXPECT_FALSE(Animation.FirstScene()->ShadowMaps());
}

// A frame's graph is shared with the other frames, yet the walk that builds its scene
// knows what it holds: generated textures are listed where there are some, and a frame
// without any is not searched for them.
TEST_F(PrecalculatedAnimationTest, FramesListTheGeneratedTexturesTheirKeysHold)
{
    const std::string cube = "Shape { appearance Appearance { texture GeneratedCubeMapTexture { } } geometry Box { } }";
    LoadKeys({"Group { children [ " + Mover(0) + " " + cube + " ] }",
              "Group { children [ " + Mover(2) + " " + cube + " ] }"},
             {0, 1}, 2);
    ASSERT_EQ(Animation.ScenesCount(), 3);
    for (std::int32_t i = 0; i < Animation.ScenesCount(); ++i) {
        TAnimationScene* frame = Animation.Scenes(i);
        frame->EnsureLoaded();
        EXPECT_EQ(frame->GeneratedTextureEntries().size(), 1u) << i;
    }
    LoadKeys({Mover(0), Mover(2)}, {0, 1}, 2);
    for (std::int32_t i = 0; i < Animation.ScenesCount(); ++i) {
        Animation.Scenes(i)->EnsureLoaded();
        EXPECT_TRUE(Animation.Scenes(i)->GeneratedTextureEntries().empty()) << i;
    }
}

TEST_F(PrecalculatedAnimationTest, FramesCountAsOneObjectAndTheFirstCollides)
{
    LoadKeys({Mover(0), Mover(10)}, {0, 1}, 10);
    for (std::int32_t i = 0; i < Animation.ScenesCount(); ++i)
        EXPECT_EQ(Animation.Scenes(i)->CollisionOwner(), Animation.FirstScene()) << i;
    // The box of the first frame is around x = 0, of the last around x = 10.
    EXPECT_TRUE(Animation.BoxCollision(Box3D({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), nullptr));
    EXPECT_FALSE(Animation.BoxCollision(Box3D({9.5f, -0.5f, -0.5f}, {10.5f, 0.5f, 0.5f}), nullptr));
    Animation.CollisionUseLastScene = true;
    EXPECT_TRUE(Animation.BoxCollision(Box3D({9.5f, -0.5f, -0.5f}, {10.5f, 0.5f, 0.5f}), nullptr));
    const TBox3D box = Animation.BoundingBox();
    EXPECT_FLOAT_EQ(box.Data[0][0], -1);
    EXPECT_FLOAT_EQ(box.Data[1][0], 11);
}

TEST_F(PrecalculatedAnimationTest, IdleAdvancesTimeAndShownFrame)
{
    LoadKeys({Mover(0), Mover(10)}, {0, 1}, 10);
    TRemoveRequest remove = rrKeep;
    Animation.Idle(0.25f, remove);
    EXPECT_DOUBLE_EQ(Animation.Time(), 0.25);
    EXPECT_EQ(Animation.CurrentScene(), Animation.Scenes(2));
    Animation.TimePlayingSpeed = 2;
    Animation.Idle(0.25f, remove);
    EXPECT_DOUBLE_EQ(Animation.Time(), 0.75);
    Animation.TimePlaying = false;
    Animation.Idle(0.25f, remove);
    EXPECT_DOUBLE_EQ(Animation.Time(), 0.75);
}

TEST(PrecalculatedAnimationFile, LoadsKeysAndPlayingFlags)
{
    TLogCapture log;
    TZidariPrecalculatedAnimation animation(nullptr);
    animation.LoadFromFile(DataFile("wave.tanim"), false, true, 2.0f);
    // 5 scenes per second, smoothness 2, 2 seconds.
    EXPECT_EQ(animation.ScenesCount(), 21);
    EXPECT_TRUE(animation.TimeLoop);
    EXPECT_TRUE(animation.TimeBackwards);
    EXPECT_EQ(log.Occurrences("Loaded " + DataFile("wave.tanim") + ": 21 precalculated scenes"), 1u) << log.Text();
}

TEST(AnimationSmoothness, KeptInTheConfigurationOnlyWhenNotOne)
{
    TZidariConfig config;
    AnimationSmoothness = 2.5f;
    SaveAnimationSmoothness(config);
    AnimationSmoothness = 1;
    LoadAnimationSmoothness(config);
    EXPECT_FLOAT_EQ(AnimationSmoothness, 2.5f);
    AnimationSmoothness = 1;
    SaveAnimationSmoothness(config);
    EXPECT_EQ(config.GetValue("video_options/animation_smoothness", "absent"), "absent");
    LoadAnimationSmoothness(config);
    EXPECT_FLOAT_EQ(AnimationSmoothness, 1);
}

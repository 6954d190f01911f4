// The scene attributes and the scenes that share them.
#include "tests/viewer/engine/view/view_test_support.h"

using namespace view_test;

using SceneAttributes = GLTest;

TEST_F(SceneAttributes, SwitchingQueriesOnResetsTheScenesSwitchingOffLeavesThem)
{
    auto scene = SceneFrom(OneQuad);
    TSceneRenderingAttributes& attributes = scene->Attributes();
    scene->PrepareResources(prRender, false, nullptr);
    ASSERT_TRUE(scene->ShapeObjectsPrepared);

    attributes.SetShapeOcclusionQueries(true);
    EXPECT_FALSE(scene->ShapeObjectsPrepared);

    scene->PrepareResources(prRender, false, nullptr);
    ASSERT_TRUE(scene->ShapeObjectsPrepared);
    attributes.SetShapeOcclusionQueries(false);
    EXPECT_TRUE(scene->ShapeObjectsPrepared);
    EXPECT_TRUE(scene->ShapesPrepared);
}

TEST_F(SceneAttributes, OnlyOneQueryKindIsEffectiveAndOnlyWhereSamplesAreCounted)
{
    const struct {
        bool Shape, Hierarchical;
        std::int32_t CounterBits;
        bool ShapeEffective, HierarchicalEffective;
    } cases[] = {
        {true, false, 32, true, false}, {true, true, 32, false, true}, {false, true, 32, false, true},
        {true, false, 0, false, false}, {true, true, 0, false, false},
    };
    TFeaturesOverride features(*GLFeatures);
    features.Features().HasOcclusionQuery = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Shape << c.Hierarchical << " bits " << c.CounterBits);
        features.Features().OcclusionQueryBits = c.CounterBits;
        TSceneRenderingAttributes attributes;
        attributes.SetShapeOcclusionQueries(c.Shape);
        attributes.HierarchicalOcclusionQueries = c.Hierarchical;
        EXPECT_EQ(attributes.UseOcclusionQuery(), c.ShapeEffective);
        EXPECT_EQ(attributes.UseHierarchicalOcclusionQuery(), c.HierarchicalEffective);
    }
}

TEST_F(SceneAttributes, AssignFromPlainAttributesCopiesOnlyTheirSettings)
{
    TSceneRenderingAttributes target;
    target.SetBlendTransparent(false);
    target.SetSortTransparentShapes(true);
    TRenderingAttributes plain;
    plain.LineWidthPixels = 7;
    target.Assign(plain);
    EXPECT_EQ(target.LineWidthPixels, 7);
    EXPECT_FALSE(target.BlendTransparent());
    EXPECT_TRUE(target.SortTransparentShapes());

    TSceneRenderingAttributes source;
    source.SetDefaultBlendDestination(GL_ONE);
    source.HierarchicalOcclusionQueries = true;
    target.Assign(source);
    EXPECT_TRUE(target.BlendTransparent());
    EXPECT_FALSE(target.SortTransparentShapes());
    EXPECT_EQ(target.DefaultBlendDestination(), static_cast<GLenum>(GL_ONE));
    EXPECT_TRUE(target.HierarchicalOcclusionQueries);
}

TEST_F(SceneAttributes, ANewShaderModePreparesTheShapesAgain)
{
    auto scene = SceneFrom(OneQuad);
    scene->PrepareResources(prRender, false, nullptr);
    ASSERT_TRUE(scene->ShapesPrepared);
    scene->Attributes().SetShaderUse(scene->Attributes().ShaderUse());
    EXPECT_TRUE(scene->ShapesPrepared);
    scene->Attributes().SetShaderUse(suNever);
    EXPECT_FALSE(scene->ShapesPrepared);
}

TEST(SceneList, RemoveAnswersTheFormerIndexByIdentity)
{
    auto a = std::make_unique<TZidariScene>(nullptr);
    auto b = std::make_unique<TZidariScene>(nullptr);
    TZidariSceneList list;
    list.Add(a.get());
    list.Add(b.get());
    list.Add(a.get());
    EXPECT_EQ(list.IndexOf(b.get()), 1);
    EXPECT_EQ(list.Remove(a.get()), 0);
    EXPECT_EQ(list.Remove(a.get()), 1);
    EXPECT_EQ(list.Remove(a.get()), -1);
    EXPECT_EQ(list.First(), b.get());
}

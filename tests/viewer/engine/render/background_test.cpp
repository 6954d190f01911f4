// The background's sky and ground sphere, cube sides, clear colour and
// sphere radius.
#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/render/background.h"
#include "viewer/engine/x3d/nodes/x3d_cad_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_extension_scene_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <cmath>

using namespace render_test;

namespace {

// The background node of the VRML text, and what it builds.
class BackgroundGraph : public ::testing::Test {
protected:
    void Build(const std::string& body, float radius = 10)
    {
        m_root.reset(scene_test::ReadVrml97("DEF B " + body));
        node = static_cast<TAbstractBackgroundNode*>(m_root->FindNode(&TX3DNode::ClassInfo, "B", false));
        ASSERT_NE(node, nullptr);
        background.BuildFromNode(*node, radius);
    }
    // The per-vertex-coloured sphere; null when there is none.
    TIndexedFaceSetNode* Sphere() const
    {
        TIndexedFaceSetNode* found = nullptr;
        background.BackgroundTransform()->EnumerateNodes(
            &TIndexedFaceSetNode::ClassInfo, [&](TX3DNode* n) { found = static_cast<TIndexedFaceSetNode*>(n); }, false);
        return found;
    }
    static std::int32_t Faces(const TIndexedFaceSetNode& faces)
    {
        std::int32_t count = 0;
        for (std::int32_t i = 0; i < faces.FdCoordIndex->Count(); ++i)
            count += faces.FdCoordIndex->Item(i) == -1;
        return count;
    }
    static const TMFVec3f& Points(const TIndexedFaceSetNode& faces)
    {
        return *static_cast<TCoordinateNode*>(faces.FdCoord->Value())->FdPoint;
    }
    static const TMFColor& Colors(const TIndexedFaceSetNode& faces)
    {
        return *static_cast<TColorNode*>(faces.FdColor->Value())->FdColor;
    }

    TBackground background;
    TAbstractBackgroundNode* node = nullptr;

private:
    std::unique_ptr<TX3DRootNode> m_root;
};

TEST_F(BackgroundGraph, TwoSkyColoursMakeAZenithCapAndABottomCap)
{
    Build("Background { skyColor [ 1 0 0, 0 0 1 ] skyAngle [ 1.57 ] }");
    TIndexedFaceSetNode* sphere = Sphere();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FALSE(sphere->FdSolid->Value());
    EXPECT_EQ(Faces(*sphere), 48);
    ASSERT_EQ(Points(*sphere).Count(), 26);
    EXPECT_EQ(Colors(*sphere).Count(), 26);
    EXPECT_TRUE(vector_ops::PerfectlyEqual(Points(*sphere).Item(0), TVector3Single{0, 10, 0}));
    EXPECT_TRUE(vector_ops::PerfectlyEqual(Points(*sphere).Item(25), TVector3Single{0, -10, 0}));
    EXPECT_NEAR(Points(*sphere).Item(1)[0], 10 * std::sin(1.57f), 1e-5);
    EXPECT_TRUE(vector_ops::PerfectlyEqual(Colors(*sphere).Item(0), TVector3Single{1, 0, 0}));
    EXPECT_TRUE(vector_ops::PerfectlyEqual(Colors(*sphere).Item(25), TVector3Single{0, 0, 1}));
    // The bottom cap's last triangle joins the last ring point to the first.
    const TMFInt32& index = *sphere->FdCoordIndex;
    const std::int32_t last = index.Count() - 4;
    EXPECT_EQ((std::vector<std::int32_t>{index.Item(last), index.Item(last + 1), index.Item(last + 2)}),
              (std::vector<std::int32_t>{25, 1, 24}));
    EXPECT_TRUE(vector_ops::PerfectlyEqual(background.BackgroundClearColor(), TVector4Single{1, 0, 0, 1}));
}

TEST_F(BackgroundGraph, OneSkyColourGivesNoGeometryButTheClearColour)
{
    scene_test::TWarningCatcher warnings;
    Build("Background { skyColor [ 0.2 0.4 0.6 ] }");
    EXPECT_EQ(Sphere(), nullptr);
    EXPECT_TRUE(vector_ops::PerfectlyEqual(background.BackgroundClearColor(), TVector4Single{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_TRUE(scene_test::Warnings().empty());
}

TEST_F(BackgroundGraph, InconsistentSkyAndGroundWarnAndAreCut)
{
    scene_test::TWarningCatcher warnings;
    Build(
        "Background { skyColor [ 1 0 0, 0 1 0, 0 0 1 ] skyAngle [ 1 ] groundColor [ 1 1 1 ] groundAngle [ 0.5 0.7 ] }");
    const std::vector<std::string> expected = {
        "VRML/X3D: Background node incorrect: Sky must have exactly one more Color than Angles",
        "VRML/X3D: Background node incorrect: Ground must have exactly one more Color than Angles"};
    EXPECT_EQ(scene_test::Warnings(), expected);
    TIndexedFaceSetNode* sphere = Sphere();
    ASSERT_NE(sphere, nullptr);
    // Only the first two sky colours; the single ground colour makes no ground.
    EXPECT_EQ(Points(*sphere).Count(), 26);
    for (std::int32_t i = 0; i < Colors(*sphere).Count(); ++i)
        EXPECT_FALSE(vector_ops::PerfectlyEqual(Colors(*sphere).Item(i), TVector3Single{0, 0, 1}));
}

TEST_F(BackgroundGraph, GroundRingsCutTheSkyBelowTheirTop)
{
    Build("Background { skyColor [ 1 0 0, 0 1 0, 0 0 1, 1 1 0 ] skyAngle [ 1 1.6 2.2 ] "
          "groundColor [ 0 0 0, 0.5 0.5 0.5, 1 1 1 ] groundAngle [ 1.0 1.4 ] }");
    TIndexedFaceSetNode* sphere = Sphere();
    ASSERT_NE(sphere, nullptr);
    // Sky: zenith cap to 1, ring at 1.6, ring at 2.2 (the angle before it,
    // 1.6, is above the ground's top at pi - 1.4); no bottom cap, as 2.2 is
    // below it. Ground: nadir cap to pi - 1.0, ring at pi - 1.4.
    EXPECT_EQ(Points(*sphere).Count(), (1 + 24 + 24 + 24) + (1 + 24 + 24));
    EXPECT_EQ(Faces(*sphere), (24 + 24 + 24) + (24 + 24));
    const TVector3Single nadir = Points(*sphere).Item(73);
    EXPECT_TRUE(vector_ops::PerfectlyEqual(nadir, TVector3Single{0, -10, 0}));
    EXPECT_NEAR(Points(*sphere).Item(74 + 24)[1], 10 * std::cos(std::numbers::pi_v<float> - 1.4f), 1e-5);
}

TEST_F(BackgroundGraph, SideTexturesBecomeQuadsOnTheInscribedCube)
{
    // A red pixel for the faces that are read; the back's picture cannot be, and that face is left out.
    const std::string red =
        "\"data:image/png;base64,"
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC\"";
    Build("Background { skyColor [ 0 0 0 ] frontUrl " + red + " topUrl " + red + " backUrl \"nosuch.png\" }", 3);
    TX3DNode* transform = background.BackgroundTransform();
    std::vector<TQuadSetNode*> quads;
    transform->EnumerateNodes(
        &TQuadSetNode::ClassInfo, [&](TX3DNode* n) { quads.push_back(static_cast<TQuadSetNode*>(n)); }, false);
    ASSERT_EQ(quads.size(), 2u);
    const float half = 3 / std::sqrt(3.0f);
    // Sides in the order back, bottom, front, left, right, top: front, then top.
    const TMFVec3f& front = *static_cast<TCoordinateNode*>(quads[0]->FdCoord->Value())->FdPoint;
    EXPECT_NEAR(front.Item(0)[2], -half, 1e-5);
    EXPECT_NEAR(front.Item(2)[0], half, 1e-5);
    const TMFVec3f& top = *static_cast<TCoordinateNode*>(quads[1]->FdCoord->Value())->FdPoint;
    for (std::int32_t i = 0; i < 4; ++i)
        EXPECT_NEAR(top.Item(i)[1], half, 1e-5);
    const TMFVec2f& texCoord = *static_cast<TTextureCoordinateNode*>(quads[1]->FdTexCoord->Value())->FdPoint;
    EXPECT_TRUE(vector_ops::PerfectlyEqual(texCoord.Item(2), TVector2Single{1, 1}));
}

TEST(Background, SkySphereRadiusStaysWellInsideTheProjection)
{
    EXPECT_EQ(TBackground::SkySphereRadiusFor(1, 100, 50), 50);
    EXPECT_NEAR(TBackground::SkySphereRadiusFor(1, 100, 99), (std::sqrt(3.0f) + 100) / 2, 1e-4);
    EXPECT_NEAR(TBackground::SkySphereRadiusFor(1, 100, 1), (std::sqrt(3.0f) + 100) / 2, 1e-4);
}

class BackgroundPicture : public GLTest { };

TEST_F(BackgroundPicture, SkyAboveAndTheBottomCapBelowTheHorizon)
{
    std::unique_ptr<TX3DRootNode> root(
        scene_test::ReadVrml97("DEF B Background { skyColor [ 1 0 0, 0 0 1 ] skyAngle [ 1.57 ] }"));
    TBackground background;
    background.BuildFromNode(*static_cast<TAbstractBackgroundNode*>(root->FindNode(&TX3DNode::ClassInfo, "B", false)),
                             TBackground::SkySphereRadiusFor(0.1f, 100, 50));
    Context->BindScreen();
    ClearBuffers(cbClearColor | cbClearDepth, {0.5f, 0.5f, 0.5f, 1});
    SetPerspectiveProjection(90, 1, 0.1f, 100);
    // Looking up at 45 degrees: the zenith is in the top of the picture.
    const TMatrix4Single view = FastLookDirMatrix({0, 1, -1}, {0, 1, 1});
    background.Render(false, view);
    glFinish();
    const auto picture = GrabPicture(*Context);
    const TVector3Byte top = PixelAt(*picture, 128, 250);
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 60);
    background.SetRotationMatrix(IdentityMatrix4Single);
    Context->BindScreen();
    SetPerspectiveProjection(90, 1, 0.1f, 100);
    background.Render(false, FastLookDirMatrix({0, -1, -1}, {0, 1, -1}));
    glFinish();
    const auto down = GrabPicture(*Context);
    const TVector3Byte bottom = PixelAt(*down, 128, 10);
    EXPECT_TRUE(vector_ops::PerfectlyEqual(bottom, TVector3Byte{0, 0, 255}))
        << int(bottom[0]) << " " << int(bottom[1]) << " " << int(bottom[2]);
}

}  // namespace

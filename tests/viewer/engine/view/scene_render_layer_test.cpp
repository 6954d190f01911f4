// What the rendered scene takes from the render layer: the bound
// background drawn in a frame, shadow maps given to their receivers on
// load, generated textures redrawn by the frame, and textures released with
// the scene's renderer side.
#include "tests/viewer/engine/view/view_test_support.h"

#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/render/shadow_map_receivers.h"
#include "viewer/engine/render/texture_node_renderers.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

using namespace view_test;

namespace {

const std::string Pixels = "PixelTexture { image 1 1 3 0xFF0000 }";
const std::string Face = "coord Coordinate { point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0 ] } coordIndex [ 0 1 2 3 -1 ]";

template <class T> T* Named(TZidariScene& scene, const std::string& name)
{
    return dynamic_cast<T*>(scene.RootNode()->FindNode(&TX3DNode::ClassInfo, name, false));
}

bool Listed(TZidariScene& scene, const TX3DNode* node)
{
    return scene.GeneratedTextureEntries().IndexOfTextureNode(node) >= 0;
}

// Counts the renders of a generated texture by its "rendering" TRUE events.
class TRenderCounter {
public:
    explicit TRenderCounter(TRenderedTextureNode& node)
    {
        TX3DEventReceive receive;
        receive.Code = [](void* data, TX3DEvent*, const TX3DField& value, const TX3DTime&) {
            if (dynamic_cast<const TSFBool&>(value).Value())
                ++static_cast<TRenderCounter*>(data)->Renders;
        };
        receive.Data = this;
        node.EventRendering->OnReceive().Add(receive);
    }
    int Renders = 0;
};

class SceneWithRenderLayer : public TManagerFixture {
protected:
    // A fresh manager and context state for the next case of a table.
    void Restart()
    {
        TearDown();
        SetUp();
    }
};

// The sky is drawn behind the world: a red square in the middle, the sky's
// colours around it.
TEST_F(SceneWithRenderLayer, TheBoundBackgroundShowsInTheFrameBehindTheWorld)
{
    struct TCase {
        std::string Background;
        std::array<int, 3> Top, Bottom;
    };
    const TCase cases[] = {
        // One colour: no sphere, the buffer cleared in it.
        {"Background { skyColor 0 1 0 }", {0, 255, 0}, {0, 255, 0}},
        // Blue from the horizon down; above it the colour goes towards red at the zenith.
        {"Background { skyColor [ 1 0 0, 0 0 1 ] skyAngle [ 1.57 ] }", {-1, -1, -1}, {0, 0, 255}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Background);
        Restart();
        Manager->ClearColor = {1, 1, 1, 1};
        Show(c.Background
             + " Viewpoint { position 0 0 10 } "
               "Shape { appearance Appearance { material Material { diffuseColor 1 0 0 "
               "emissiveColor 1 0 0 } } geometry Box { size 1 1 1 } }");
        Frame();
        const auto picture = render_test::GrabPicture(*Context);
        const std::uint32_t w = picture->Width(), h = picture->Height();
        const auto centre = Rgb(render_test::PixelAt(*picture, w / 2, h / 2));
        EXPECT_GT(centre[0], 2 * centre[1] + 10);
        EXPECT_GT(centre[0], 2 * centre[2] + 10);
        const auto bottom = Rgb(render_test::PixelAt(*picture, 2, 2));
        const auto top = Rgb(render_test::PixelAt(*picture, 2, h - 3));
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(bottom[k], c.Bottom[k], 3) << "channel " << k;
        if (c.Top[0] >= 0) {
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(top[k], c.Top[k], 3) << "channel " << k;
        } else {
            // Between the two sky colours, neither the clear colour nor the horizon's.
            EXPECT_GT(top[0], 20);
            EXPECT_GT(top[2], top[0]);
            EXPECT_LT(top[1], 10);
        }
    }
}

TEST_F(SceneWithRenderLayer, ALightWithShadowsGivesItsReceiversAShadowMapOnLoad)
{
    Show("DEF Sun SpotLight { shadows TRUE location 0 0 5 direction 0 0 -1 } "
         "DEF S Shape { appearance Appearance { texture DEF Img "
         + Pixels + " } geometry DEF G IndexedFaceSet { " + Face
         + " texCoord DEF TC TextureCoordinate { point [ 0 0, 1 0, 1 1, 0 1 ] } } }");
    // Appended, not concatenated: GCC 12 takes the inlined copy of a temporary for an overflow.
    std::string mapName = "Sun_ShadowMap";
    mapName += ShadowMapsGeneratedSuffix;
    auto* texture =
        dynamic_cast<TMultiTextureNode*>(Named<TShapeNode>(*Scene, "S")->GetAppearance()->FdTexture->Value());
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->FdTexture->Count(), 2);
    EXPECT_EQ(texture->FdTexture->GetItem(0)->NodeName, "Img");
    auto* map = dynamic_cast<TGeneratedShadowMapNode*>(texture->FdTexture->GetItem(1));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->NodeName, mapName);
    EXPECT_EQ(map->FdSize->Value(), static_cast<std::int32_t>(Scene->ShadowMapsDefaultSize()));
    // The frame updates it like any generated texture of the shape.
    EXPECT_TRUE(Listed(*Scene, map));
    auto* texCoord =
        dynamic_cast<TMultiTextureCoordinateNode*>(Named<TIndexedFaceSetNode>(*Scene, "G")->FdTexCoord->Value());
    ASSERT_NE(texCoord, nullptr);
    EXPECT_EQ(texCoord->FdTexCoord->GetItem(0)->NodeName, "TC");

    // Off: the generated node leaves the graph and the list; the wrapper stays.
    Scene->SetShadowMaps(false);
    auto* after = dynamic_cast<TMultiTextureNode*>(Named<TShapeNode>(*Scene, "S")->GetAppearance()->FdTexture->Value());
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->FdTexture->Count(), 1);
    EXPECT_EQ(after->FdTexture->GetItem(0)->NodeName, "Img");
    for (const TGeneratedTexture& entry : Scene->GeneratedTextureEntries())
        EXPECT_NE(entry.TextureNode->NodeName, mapName);
    Frame();
}

int GreyAt(const TRGBImage& picture, std::uint32_t x, std::uint32_t y)
{
    const TVector3Byte p = render_test::PixelAt(picture, x, y);
    return (p[0] + p[1] + p[2]) / 3;
}

// Neighbouring pixels of the row, from x on, that differ by more than 12 grey levels.
int JumpsInRow(const TRGBImage& picture, std::uint32_t y, std::uint32_t x, std::uint32_t count)
{
    int jumps = 0;
    for (std::uint32_t i = x + 1; i < x + count; ++i)
        if (std::abs(GreyAt(picture, i, y) - GreyAt(picture, i - 1, y)) > 12)
            ++jumps;
    return jumps;
}

// Seen from straight above: a 12 m floor lit by a spot light from the upper
// left, under it a 1 m box whose shadow falls from x 0 to 2.25 along z 0.
std::string LitFloor(bool shadows, bool box)
{
    return std::string("Viewpoint { position 0 12 0.01 orientation 1 0 0 -1.5708 } NavigationInfo { headlight FALSE } "
                       "SpotLight { location -3 6 0 direction 0.5 -1 0 cutOffAngle 1.2 beamWidth 1.2 shadows ")
        + (shadows ? "TRUE" : "FALSE")
        + " } Shape { appearance Appearance { material Material { } } "
          "geometry IndexedFaceSet { coord Coordinate { point [ -6 0 -6, -6 0 6, 6 0 6, 6 0 -6 ] } "
          "coordIndex [ 0 1 2 3 -1 ] } } "
        + (box ? "Transform { translation 0 1.5 0 children Shape { appearance Appearance { material Material { } } "
                 "geometry Box { size 1 1 1 } } }"
               : "");
}

// The slope offset of the light's depth must cover every texel the
// sampling compares with, or the floor shadows itself in stripes.
TEST_F(SceneWithRenderLayer, ALitFloorWithShadowsIsSmoothAndTheBoxCastsItsShadowOnIt)
{
    const TShadowMapSampling samplings[] = {smsSimple, smsPCF4, smsPCF4Bilinear, smsPCF16};
    for (const TShadowMapSampling sampling : samplings) {
        SCOPED_TRACE(static_cast<int>(sampling));
        const auto picture = [&](bool shadows, bool box) {
            Restart();
            Show(LitFloor(shadows, box));
            Scene->Attributes().SetShadowMapSampling(sampling);
            Frame();
            return render_test::GrabPicture(*Context);
        };
        const auto plain = picture(false, false);
        const auto shadowed = picture(true, false);
        const std::uint32_t w = plain->Width(), h = plain->Height();
        for (const std::uint32_t y : {h / 4, h / 2, 3 * h / 4}) {
            EXPECT_EQ(JumpsInRow(*plain, y, w / 4, 100), 0) << "row " << y;
            EXPECT_EQ(JumpsInRow(*shadowed, y, w / 4, 100), 0) << "row " << y;
        }
        // The floor is lit where nothing stands between it and the light.
        EXPECT_GT(GreyAt(*shadowed, w / 2, h / 2), 150);

        const auto withBox = picture(true, true);
        // Pixels of the floor at x (metres) along the middle row; 4.97 m from the middle to the edge.
        const auto floorAt = [&](float x) {
            return GreyAt(*withBox, static_cast<std::uint32_t>(w / 2 + x / 4.97f * w / 2), h / 2);
        };
        const int lit = floorAt(-1.5f);
        EXPECT_GT(lit, 150);
        // In the shadow right beside the box and near its far end; lit past it.
        for (const float x : {0.7f, 2.0f})
            EXPECT_LT(floorAt(x), lit / 3) << "at " << x;
        EXPECT_GT(floorAt(2.6f), lit * 2 / 3);
    }
}

TEST_F(SceneWithRenderLayer, AGeneratedTextureIsRedrawnByTheFrameAsItsUpdateAsks)
{
    struct TCase {
        const char* Update;
        bool ChangeEveryFrame;
        int Renders;
        const char* UpdateAfter;
    };
    // Three frames each.
    const TCase cases[] = {
        {"ALWAYS", true, 3, "ALWAYS"},
        // Only the first frame, which follows the load, asks for it.
        {"ALWAYS", false, 1, "ALWAYS"},
        {"NEXT_FRAME_ONLY", true, 1, "NONE"},
        {"NONE", true, 0, "NONE"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Update) + (c.ChangeEveryFrame ? " with changes" : " without changes"));
        Restart();
        Show(std::string("Viewpoint { position 0 0 5 } Shape { appearance Appearance { texture DEF T "
                         "RenderedTexture { update \"")
             + c.Update + "\" dimensions [ 64 64 ] } } geometry QUAD }");
        auto* node = Named<TRenderedTextureNode>(*Scene, "T");
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(Listed(*Scene, node));
        TRenderCounter counter(*node);
        for (int frame = 0; frame < 3; ++frame) {
            if (c.ChangeEveryFrame && frame > 0)
                Scene->VisibleChangeHere(vcVisibleNonGeometry);
            Frame();
        }
        EXPECT_EQ(counter.Renders, c.Renders);
        EXPECT_EQ(node->GeneratedTextureHandler().FdUpdate->Value(), c.UpdateAfter);
        // The screen's viewport is back after drawing into the texture.
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], static_cast<GLint>(Context->Width()));
        EXPECT_EQ(viewport[3], static_cast<GLint>(Context->Height()));
    }
}

using SceneRendererSide = GLTest;

TEST_F(SceneRendererSide, ReleasingFreesTheScenesTexturesButNotThoseOfAnotherSceneOnTheSameRenderer)
{
    const std::string body = "Shape { appearance Appearance { texture DEF T " + Pixels + " } geometry QUAD }";
    auto owner = SceneFrom(body);
    auto sharing = TZidariScene::CreateWithRenderer(nullptr, &owner->Renderer());
    sharing->LoadRootNode(scene_test::ReadVrml97(body), true);
    for (TZidariScene* scene : {owner.get(), sharing.get()})
        scene->PrepareResources(prRender, false, nullptr);
    TGLTextureNodes& textures = owner->Renderer().TextureRenderers();
    TX3DNode* ownTexture = Named<TX3DNode>(*owner, "T");
    TX3DNode* sharedTexture = Named<TX3DNode>(*sharing, "T");
    ASSERT_NE(textures.RendererOfNode(ownTexture), nullptr);
    ASSERT_NE(textures.RendererOfNode(sharedTexture), nullptr);

    sharing->ReleaseRendererSide();
    EXPECT_EQ(textures.RendererOfNode(sharedTexture), nullptr);
    EXPECT_NE(textures.RendererOfNode(ownTexture), nullptr);

    owner->ReleaseRendererSide();
    EXPECT_EQ(textures.RendererOfNode(ownTexture), nullptr);
    sharing.reset();
}

}  // namespace

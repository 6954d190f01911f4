// The game layer's drawing, read back from the test context: the creatures'
// captions and 3D debug aids, the walking creature's targets, the debug
// boxes of lying items and of the player, the player drawn over the world,
// the captions' font and the items' pictures over the context's life.
#include "creature_test_support.h"
#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "tests/viewer/engine/base/gl/gl_test_support.h"

#include "viewer/engine/base/gl/builtin_outline_fonts.h"
#include "viewer/engine/base/gl/gl_context_events.h"
#include "viewer/engine/base/gl/gl_images.h"
#include "viewer/engine/base/image_files.h"
#include "viewer/engine/cameras/walk_camera.h"
#include "viewer/engine/extras/game/game_layer.h"
#include "viewer/engine/extras/game/items.h"
#include "viewer/engine/extras/game/player.h"
#include "viewer/engine/extras/game/walk_attack_creature.h"
#include "viewer/engine/render/renderer_context_cache.h"
#include "viewer/engine/scene/rendering_camera.h"
#include "viewer/engine/view/scene_rendering_attributes.h"

#include <array>
#include <cmath>
#include <fstream>

using namespace creature_test;

namespace {

// Two green cubes of 0.2 at opposite corners: the box (-0.4..0.4, 0..2,
// -0.1..0.1) of the creature is mostly empty, so its wire box shows.
const std::string CornersModel = R"(#VRML V2.0 utf8
Transform { translation -0.3 0.1 0 children Shape {
  appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 0 0.6 0 } }
  geometry Box { size 0.2 0.2 0.2 } } }
Transform { translation 0.3 1.9 0 children Shape {
  appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 0 0.6 0 } }
  geometry Box { size 0.2 0.2 0.2 } } }
)" + CreatureTimeSensors;

using TColor = std::array<int, 3>;
const TColor White{255, 255, 255}, Grey{128, 128, 128}, Yellow{255, 255, 0}, Red{255, 0, 0}, Green{0, 255, 0},
    Blue{0, 0, 255};

// The view: orthographic, x -2..2 and y -1..3 over the 256 x 256 pixels
// (64 pixels a unit), looking down -Z from z = 10.
int PixelX(float x)
{
    return static_cast<int>(std::floor((x + 2) * 64));
}
int PixelY(float y)
{
    return static_cast<int>(std::floor((y + 1) * 64));
}

struct TRegion {
    int X0, Y0, X1, Y1;  // inclusive, clipped to the picture
};

bool Matches(const TRGBImage& image, int x, int y, const TColor& color)
{
    const TVector3Byte& p = *image.PixelPtr(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(p[c]) - color[c]) > 3)
            return false;
    return true;
}

template <class Test> int CountWhere(const TRGBImage& image, const TRegion& r, const TColor& color, Test test)
{
    int count = 0;
    for (int y = std::max(r.Y0, 0); y <= std::min(r.Y1, 255); ++y)
        for (int x = std::max(r.X0, 0); x <= std::min(r.X1, 255); ++x)
            if (test(x, y) && Matches(image, x, y, color))
                ++count;
    return count;
}

int Count(const TRGBImage& image, const TRegion& r, const TColor& color)
{
    return CountWhere(image, r, color, [](int, int) { return true; });
}

int CountAll(const TRGBImage& image, const TColor& color)
{
    return Count(image, {0, 0, 255, 255}, color);
}

// The leftmost and rightmost column of the colour in the rows, or {-1, -1}.
std::pair<int, int> ColumnSpan(const TRGBImage& image, int y0, int y1, const TColor& color)
{
    std::pair<int, int> span{-1, -1};
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < 256; ++x)
            if (Matches(image, x, y, color)) {
                if (span.first < 0 || x < span.first)
                    span.first = x;
                span.second = std::max(span.second, x);
            }
    return span;
}

// Draws a flat rectangle at depth z in its parent's frame, in the opaque receivers pass.
class TQuad : public T3D {
public:
    TQuad(float x0, float y0, float x1, float y1, float z, const TVector4Single& color)
        : T3D(nullptr), m_box{{{x0, y0, z}, {x1, y1, z}}}, m_color(color)
    {
    }
    TBox3D BoundingBox() override { return m_box; }
    void Render(const TFrustum&, TRenderParams& params) override
    {
        if (params.TransparentPass || !params.ShadowReceiversPass)
            return;
        glPushMatrix();
        GLLoadMatrix(params.ModelViewTransform());
        glDisable(GL_LIGHTING);
        SetGLColorRGBA(m_color);
        const float z = m_box.Data[0][2];
        glBegin(GL_QUADS);
        glVertex3f(m_box.Data[0][0], m_box.Data[0][1], z);
        glVertex3f(m_box.Data[1][0], m_box.Data[0][1], z);
        glVertex3f(m_box.Data[1][0], m_box.Data[1][1], z);
        glVertex3f(m_box.Data[0][0], m_box.Data[1][1], z);
        glEnd();
        glPopMatrix();
    }

private:
    TBox3D m_box;
    TVector4Single m_color;
};

// A still creature whose caption lines the test chooses.
class TCaptionedCreature : public TStillCreature {
public:
    using TStillCreature::TStillCreature;
    std::vector<std::string> DebugCaption() override { return Lines; }
    static inline std::vector<std::string> Lines;
};

class TCaptionedResource : public TStillCreatureResource {
public:
    using TStillCreatureResource::TStillCreatureResource;
    TCreatureClass CreatureClass() const override
    {
        return [](TComponent* owner, float maxLife) -> TCreature* { return new TCaptionedCreature(owner, maxLife); };
    }
};

// The close and open of the context as a window sees them: every close
// handler (which also drops the process's OpenGL information), then the
// information read again and every open handler.
void ReopenContext()
{
    GLContextCloseEvents().ExecuteBackward();
    InitGLInformation();
    GLContextOpenEvents().ExecuteForward();
}

class GameDrawingTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        InitializeGameLayer();
        // The test context opened before the handlers were added.
        if (!DebugCaptionsFont)
            GLContextOpenEvents().ExecuteForward();
        std::ofstream(Files.Path + "/creature.wrl") << CornersModel;
    }
    void TearDown() override
    {
        RenderDebug3D = false;
        RenderDebugCaptions = false;
        ActiveRenderingCamera().TargetKind = ctScreen;
        SetCurrentDepthRange(TDepthRangeMode::drmFull);
    }

    // One frame of the object over black, in the pass given.
    std::unique_ptr<TRGBImage> Draw(T3D& root, bool transparentPass = false, bool receiversPass = true)
    {
        Context->BindScreen();
        const TMatrix4Single projection = SetOrthoProjection(-2, 2, -1, 3, 0.1f, 100);
        const TMatrix4Single view = LookDirMatrix({0, 0, 10}, {0, 0, -1}, {0, 1, 0});
        TMatrix4Single rotation = view;
        rotation[3] = {0, 0, 0, 1};
        ActiveRenderingCamera().SetFromMatrices(view, rotation, projection);
        ClearBuffers(cbClearColor | cbClearDepth, {0, 0, 0, 1});
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_MODELVIEW);
        GLLoadMatrix(view);
        TBasicRenderParams params;
        params.TransparentPass = transparentPass;
        params.ShadowReceiversPass = receiversPass;
        root.Render(ActiveRenderingCamera().Frustum(), params);
        glFinish();
        return GrabScreenRGBImage(Rectangle(0, 0, 256, 256), cbColorAttachment0);
    }

    // Standing at the origin, looking down -Z, so that its right is +X and
    // its captions face the camera; radius 1 around the middle (0, 1, 0).
    TCreature* MakeCreature()
    {
        Files.Read(Captioned, "radius=\"1\"", StillAnimations);
        return Captioned.CreateCreature(World, {0, 0, 0}, {0, 0, -1}, 100);
    }

    // Grey of the wire box's left edge (x = -0.4), away from the other aids.
    int BoxEdgeGrey(const TRGBImage& image)
    {
        return Count(image, {PixelX(-0.4f) - 1, 70, PixelX(-0.4f) + 1, 115}, Grey);
    }
    // Grey on the sides of the sphere's outline (64 pixels around (128, 128)).
    int SphereGrey(const TRGBImage& image)
    {
        return CountWhere(image, {0, 60, 255, 196}, Grey, [](int x, int y) {
            const float d = std::hypot(x - 127.5f, y - 127.5f);
            return d >= 56 && d <= 67 && std::abs(x - 127.5f) > 36;
        });
    }
    // Yellow of the axis cross's horizontal line through the middle.
    int CrossYellow(const TRGBImage& image) { return Count(image, {90, 125, 166, 130}, Yellow); }

    TScratchResources Files;
    // The kinds outlive the world's creatures and items.
    TCaptionedResource Captioned{"Captioned"};
    TWalkAttackCreatureResource Walker{"Walker"};
    TItemResource Crate{"Crate"};
    TPlayerWorld World;
};

}  // namespace

TEST_F(GameDrawingTest, CreatureDebugAidsOnlyWithTheirFlagsInTheOpaqueReceiversPass)
{
    TCaptionedCreature::Lines = {"WWWWWW"};
    MakeCreature();
    struct Case {
        bool captions, aids, transparentPass, receiversPass;
        bool expectCaption, expectAids;
    };
    for (const Case& c : std::vector<Case>{
             {false, false, false, true, false, false},
             {true, false, false, true, true, false},
             {false, true, false, true, false, true},
             {true, true, false, true, true, true},
             {true, true, true, true, false, false},
             {true, true, false, false, false, false},
         }) {
        SCOPED_TRACE(testing::Message() << "captions " << c.captions << " aids " << c.aids << " transparent "
                                        << c.transparentPass << " receivers " << c.receiversPass);
        RenderDebugCaptions = c.captions;
        RenderDebug3D = c.aids;
        const auto image = Draw(World, c.transparentPass, c.receiversPass);
        // The model itself is drawn whatever the flags, in its own pass.
        EXPECT_EQ(Count(*image, {PixelX(0.2f), PixelY(1.8f), PixelX(0.4f) - 1, PixelY(2) - 1}, {0, 153, 0}) > 50,
                  c.receiversPass && !c.transparentPass);
        // Captions: above the box's top (y 2) only.
        EXPECT_EQ(Count(*image, {0, PixelY(2), 255, 255}, White) > 30, c.expectCaption);
        EXPECT_EQ(Count(*image, {0, 0, 255, PixelY(2) - 2}, White), 0);
        EXPECT_EQ(BoxEdgeGrey(*image) > 30, c.expectAids);
        EXPECT_EQ(SphereGrey(*image) > 20, c.expectAids);
        EXPECT_EQ(CrossYellow(*image) > 40, c.expectAids);
    }
}

TEST_F(GameDrawingTest, CaptionRowsClimbFromTheBoxTopLastLineFirst)
{
    // One row is 1/8 of the box's 2 units: 0.25, 16 pixels.
    TCaptionedCreature::Lines = {"I", "WWWWWW"};
    MakeCreature();
    RenderDebugCaptions = true;
    const auto image = Draw(World);
    const int top = PixelY(2);
    const auto lower = ColumnSpan(*image, top, top + 15, White);
    const auto upper = ColumnSpan(*image, top + 16, top + 31, White);
    ASSERT_GE(lower.first, 0);
    ASSERT_GE(upper.first, 0);
    // The last line ("WWWWWW") in the first row, the first ("I") above it,
    // both starting at the creature's position (x 0) and running right.
    EXPECT_GT(lower.second - lower.first, 50);
    EXPECT_LT(upper.second - upper.first, 12);
    EXPECT_NEAR(lower.first, PixelX(0), 6);
    EXPECT_NEAR(upper.first, PixelX(0), 6);
    EXPECT_EQ(Count(*image, {0, top + 33, 255, 255}, White), 0);
}

TEST_F(GameDrawingTest, DeadOrMissingCreaturesDrawNoSphereOrNothing)
{
    TCreature* creature = MakeCreature();
    RenderDebug3D = true;
    creature->SetHealth(0);
    auto image = Draw(World);
    EXPECT_EQ(SphereGrey(*image), 0);
    EXPECT_GT(BoxEdgeGrey(*image), 30);
    EXPECT_GT(CrossYellow(*image), 40);

    ++CreaturesDisabledCount;
    image = Draw(World);
    --CreaturesDisabledCount;
    EXPECT_EQ(CountAll(*image, Grey), 0);
    EXPECT_EQ(CountAll(*image, Yellow), 0);
}

TEST_F(GameDrawingTest, DebugAidsLeaveTheEnableStateAndMatrixAsFound)
{
    MakeCreature();
    Draw(World);
    // The state after a frame from the same start, without and with the aids.
    const auto stateAfterFrame = [&](bool aids) {
        RenderDebug3D = RenderDebugCaptions = aids;
        TBasicRenderParams params;
        glEnable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_MODELVIEW);
        GLLoadMatrix(TranslationMatrix({1, 2, 3}));
        World.Render(ActiveRenderingCamera().Frustum(), params);
        TMatrix4Single matrix;
        glGetFloatv(GL_MODELVIEW_MATRIX, &matrix[0][0]);
        return std::array<float, 5>{float(glIsEnabled(GL_LIGHTING)), float(glIsEnabled(GL_DEPTH_TEST)), matrix[3][0],
                                    matrix[3][1], matrix[3][2]};
    };
    const auto plain = stateAfterFrame(false);
    EXPECT_EQ(stateAfterFrame(true), plain);
    glDisable(GL_LIGHTING);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GameDrawingTest, WalkingCreatureMarksItsTargetInBlueAndTheEnemyInRed)
{
    Files.Read(Walker, "", WalkAttackAnimations);
    auto* walker = static_cast<TWalkAttackCreature*>(Walker.CreateCreature(World, {0, 0, 0}, {0, 0, -1}, 100));
    walker->HasAlternativeTarget = true;
    walker->AlternativeTarget = {-1.5f, 2.5f, 0};
    walker->HasLastSensedEnemy = true;
    walker->LastSensedEnemy = {1.5f, 2.5f, 0};
    const TRegion left{PixelX(-2), PixelY(2.1f), PixelX(-1), 255}, right{PixelX(1), PixelY(2.1f), 255, 255};

    auto image = Draw(World);
    EXPECT_EQ(CountAll(*image, Blue) + CountAll(*image, Red), 0);

    RenderDebug3D = true;
    image = Draw(World);
    EXPECT_GT(Count(*image, left, Blue), 20);
    EXPECT_EQ(Count(*image, right, Blue), 0);
    EXPECT_GT(Count(*image, right, Red), 20);
    EXPECT_EQ(Count(*image, left, Red), 0);

    walker->HasAlternativeTarget = false;
    walker->HasLastSensedEnemy = false;
    image = Draw(World);
    EXPECT_EQ(CountAll(*image, Blue) + CountAll(*image, Red), 0);
}

TEST_F(GameDrawingTest, LyingItemShowsItsRotatedBoxAndMiddleWithRenderDebug3D)
{
    Files.Read(Crate, "caption=\"Crate\" image=\"crate.png\"", "<base time_sensor=\"Idle\"/>");
    {
        TWarningCatcher missingPicture;
        Crate.Prepare(nullptr, {0, 1, 0});
    }
    TItemOnWorld* lying = Crate.CreateItem(1)->PutOnWorld(World, {0, 0, 0});
    lying->GravityEnabled = false;
    // The model's box (0.8 across X, 0.2 across Z) turned by 45 degrees
    // reaches (0.4 + 0.1) / sqrt(2) to each side.
    const int edge = PixelX(-0.5f / std::sqrt(2.0f));
    const TRegion rotatedEdge{edge - 1, 70, edge + 1, 115};

    auto image = Draw(World);
    EXPECT_EQ(CountAll(*image, Grey) + CountAll(*image, Yellow), 0);

    RenderDebug3D = true;
    image = Draw(World);
    EXPECT_GT(Count(*image, rotatedEdge, Grey), 30);
    EXPECT_GT(Count(*image, {PixelX(-0.75f), 0, PixelX(-0.45f), 255}, Yellow), 5);
    EXPECT_GT(Count(*image, {PixelX(0.45f), 0, PixelX(0.75f), 255}, Yellow), 5);

    image = Draw(World, true, true);
    EXPECT_EQ(CountAll(*image, Grey) + CountAll(*image, Yellow), 0);
    // An item the game says does not exist shows nothing.
    ItemOnWorldExists = [](const TItemOnWorld&) { return false; };
    image = Draw(World);
    ItemOnWorldExists = nullptr;
    EXPECT_EQ(CountAll(*image, Grey) + CountAll(*image, Yellow), 0);
    Crate.Release();
}

TEST_F(GameDrawingTest, PlayerBoxIsAWireBoxFromTheFeetToAboveTheEyes)
{
    auto* player = new TPlayer(&World);
    player->DefaultPreferredHeight = 1.6f;
    player->UpdateCamera();
    player->Camera().SetView({0, 1.5f, 5}, {0, 0, -1}, {0, 1, 0});
    player->SetView({0, 1.5f, 5}, {0, 0, -1}, {0, 1, 0});
    World.Add(player);
    World.Player = player;
    const TBox3D box = player->BoundingBox();
    ASSERT_FALSE(box.IsEmpty());
    const float r = player->Camera().Radius();
    EXPECT_NEAR(box.Data[1][1], 1.5f + r, 1e-4);
    EXPECT_NEAR(box.Data[0][1], 1.5f - player->PreferredHeight(), 1e-4);
    const int bottom = PixelY(box.Data[0][1]) + 3, top = PixelY(box.Data[1][1]) - 3;
    const TRegion leftEdge{PixelX(box.Data[0][0]) - 1, bottom, PixelX(box.Data[0][0]) + 1, top};
    const TRegion rightEdge{PixelX(box.Data[1][0]) - 1, bottom, PixelX(box.Data[1][0]) + 1, top};
    ASSERT_GT(top - bottom, 20);

    auto image = Draw(World);
    EXPECT_EQ(CountAll(*image, Grey), 0);

    RenderDebug3D = true;
    image = Draw(World);
    EXPECT_GT(Count(*image, leftEdge, Grey), top - bottom - 4);
    EXPECT_GT(Count(*image, rightEdge, Grey), top - bottom - 4);
    // Nothing between the edges but the lines across at the eye and the feet.
    EXPECT_EQ(Count(*image, {PixelX(box.Data[0][0]) + 3, bottom, PixelX(box.Data[1][0]) - 3, top}, Grey), 0);
}

TEST_F(GameDrawingTest, PlayerChildrenDrawOverTheWorldUnlessToldOrInAVarianceShadowMap)
{
    // Red (near, left half) before the player, blue (nearer, right half)
    // after it; the player's green child lies behind both.
    TQuad red(-2, -1, 0, 3, 5, {1, 0, 0, 1});
    TQuad blue(0, -1, 2, 3, 8, {0, 0, 1, 1});
    TQuad green(-2, -1, 2, 3, -8, {0, 1, 0, 1});
    auto* player = new TPlayer(&World);
    player->Camera().SetView({0, 0, 10}, {0, 0, -1}, {0, 1, 0});
    player->SetView({0, 0, 10}, {0, 0, -1}, {0, 1, 0});
    player->Add(&green);
    World.Add(&red);
    World.Add(player);
    World.Add(&blue);
    World.Player = player;

    struct Case {
        bool onTop;
        TRenderingTargetKind target;
        TColor left, right;
        TDepthRangeMode rangeAfter;
    };
    for (const Case& c : std::vector<Case>{
             {true, ctScreen, Green, Green, TDepthRangeMode::drmFar},
             {false, ctScreen, Red, Blue, TDepthRangeMode::drmFull},
             {true, ctVarianceShadowMap, Red, Blue, TDepthRangeMode::drmFull},
             {true, ctShadowMap, Green, Green, TDepthRangeMode::drmFar},
         }) {
        SCOPED_TRACE(testing::Message() << "on top " << c.onTop << " target " << int(c.target));
        player->RenderOnTop = c.onTop;
        SetCurrentDepthRange(TDepthRangeMode::drmFull);
        ActiveRenderingCamera().TargetKind = c.target;
        const auto image = Draw(World);
        EXPECT_TRUE(Matches(*image, 64, 128, c.left));
        EXPECT_TRUE(Matches(*image, 192, 128, c.right));
        EXPECT_EQ(CurrentDepthRange(), c.rangeAfter);
    }
    player->List()->Remove(&green);
    World.List()->Remove(&red);
    World.List()->Remove(&blue);
}

TEST_F(GameDrawingTest, CaptionsFontIsSharedAndGoesAndComesWithTheContext)
{
    ASSERT_NE(DebugCaptionsFont, nullptr);
    TGLRendererContextCache& cache = SharedRendererContextCache();
    EXPECT_EQ(DebugCaptionsFont, &cache.OutlineFont(OutlineFontSans()));
    const GLuint lists = DebugCaptionsFont->ListBase;
    ASSERT_NE(lists, 0u);
    EXPECT_TRUE(glIsList(lists + 'W'));

    GLContextCloseEvents().ExecuteBackward();
    EXPECT_EQ(DebugCaptionsFont, nullptr);
    EXPECT_FALSE(glIsList(lists + 'W'));
    InitGLInformation();
    GLContextOpenEvents().ExecuteForward();
    ASSERT_NE(DebugCaptionsFont, nullptr);
    EXPECT_TRUE(glIsList(DebugCaptionsFont->ListBase + 'W'));

    // The font made again draws the captions.
    TCaptionedCreature::Lines = {"WWWWWW"};
    MakeCreature();
    RenderDebugCaptions = true;
    EXPECT_GT(Count(*Draw(World), {0, PixelY(2), 255, 255}, White), 30);
}

// --- the items' pictures

namespace {

class ItemPictureTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        InitializeGameLayer();
        TRGBImage picture(4, 2);
        for (std::uint32_t y = 0; y < 2; ++y)
            for (std::uint32_t x = 0; x < 4; ++x)
                *picture.PixelPtr(x, y) = {200, 10, 10};
        SaveImage(picture, Files.Path + "/potion.png");
        Files.Read(Potion, "caption=\"Potion\" image=\"potion.png\"", "<base time_sensor=\"Idle\"/>");
        Resources().Add(&Potion);
    }
    void TearDown() override
    {
        Resources().Extract(Resources().IndexOf(&Potion));
        Potion.Release();
    }

    TScratchResources Files;
    TItemResource Potion{"potion"};
};

}  // namespace

TEST_F(ItemPictureTest, ThePictureIsReadOnceAndSharedByTheKindsItems)
{
    TZidariImage* image = Potion.Image();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 4u);
    EXPECT_EQ(image->Height(), 2u);
    EXPECT_EQ(Potion.Image(), image);
    std::unique_ptr<TInventoryItem> one(Potion.CreateItem(1)), other(Potion.CreateItem(3));
    EXPECT_EQ(one->Resource->GLImage(), other->Resource->GLImage());
}

TEST_F(ItemPictureTest, PreparingUploadsThePictureTheContextsCloseAndTheReleaseFreeIt)
{
    Potion.Prepare(nullptr, {0, 1, 0});
    ASSERT_TRUE(Potion.HasGLImage());
    TGLImage* uploaded = Potion.GLImage();
    EXPECT_EQ(uploaded->Width(), 4u);
    const GLuint texture = uploaded->Texture();
    EXPECT_TRUE(glIsTexture(texture));

    ReopenContext();
    EXPECT_FALSE(Potion.HasGLImage());
    EXPECT_FALSE(glIsTexture(texture));
    ASSERT_NE(Potion.GLImage(), nullptr);
    EXPECT_TRUE(glIsTexture(Potion.GLImage()->Texture()));
    EXPECT_EQ(Potion.GLImage()->Height(), 2u);

    const GLuint remade = Potion.GLImage()->Texture();
    Potion.Release();
    EXPECT_FALSE(Potion.HasGLImage());
    EXPECT_FALSE(glIsTexture(remade));
}

TEST_F(ItemPictureTest, AMissingPictureWarnsOnceAndLeavesTheItemWithout)
{
    TItemResource lost("lost");
    Files.Read(lost, "caption=\"Lost\" image=\"nowhere.png\"", "<base time_sensor=\"Idle\"/>");
    TWarningCatcher warnings;
    EXPECT_NO_THROW(lost.Prepare(nullptr, {0, 1, 0}));
    EXPECT_TRUE(lost.Prepared());
    EXPECT_EQ(lost.GLImage(), nullptr);
    EXPECT_EQ(lost.Image(), nullptr);
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find("Cannot load the picture of item \"lost\""), std::string::npos);
    lost.Release();
}

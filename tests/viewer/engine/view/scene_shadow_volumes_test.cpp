// Stencil shadows in whole frames: a cube above a floor, lit from the side,
// darkens the floor where its volume falls, unless the cube is open, casts
// no shadows or the viewport does not use shadow volumes.
#include "tests/viewer/engine/view/view_test_support.h"

#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/render/shadow_volume_renderer.h"
#include "viewer/engine/view/scene_shadow_volumes.h"

#include <algorithm>
#include <set>

using namespace view_test;

namespace {

const std::string CubePoints =
    "coord Coordinate { point [ -.5 1 -.5, .5 1 -.5, .5 1 .5, -.5 1 .5, -.5 2 -.5, .5 2 -.5, .5 2 .5, -.5 2 .5 ] } ";
// Outward faces; the last one is the top.
const std::string CubeSides = "0 1 2 3 -1 3 2 6 7 -1 0 4 5 1 -1 1 5 6 2 -1 0 3 7 4 -1 ";
const std::string CubeTop = "4 7 6 5 -1 ";

// Seen from 10 above, looking down with +X to the right.
std::string FloorWith(const std::string& light)
{
    return "NavigationInfo { headlight FALSE } "
           "Viewpoint { position 0 10 0 orientation 1 0 0 -1.5708 fieldOfView 0.785398 } "
        + light
        + " Shape { appearance Appearance { material Material { diffuseColor 1 1 1 } } "
          "geometry IndexedFaceSet { coord Coordinate { point [ -10 0 10, 10 0 10, 10 0 -10, -10 0 -10 ] } "
          "coordIndex [ 0 1 2 3 -1 ] } }";
}

class SceneShadowVolumes : public TManagerFixture {
protected:
    void TearDown() override
    {
        if (Manager)
            Manager->Items().Clear();
        Caster.reset();
        TManagerFixture::TearDown();
    }
    // The floor's grey at world (x, 0, 0).
    int FloorAt(float x)
    {
        Frame();
        auto picture = render_test::GrabPicture(*Context);
        const float half = static_cast<float>(std::min(Context->Width(), Context->Height())) / 2;
        const auto px = static_cast<std::uint32_t>(static_cast<float>(Context->Width()) / 2 + x / 4.1421f * half);
        const auto py = static_cast<std::uint32_t>(Context->Height() / 2);
        return render_test::PixelAt(*picture, px, py)[0];
    }

    std::unique_ptr<TZidariScene> Caster;
};

TEST_F(SceneShadowVolumes, TheCubeDarkensTheFloorOnlyWhenClosedAndCasting)
{
    ASSERT_TRUE(GLFeatures->StencilShadowsPossible) << "the test context has no stencil buffer";
    const std::string point = "PointLight { location -5 5 0 shadowVolumes TRUE shadowVolumesMain TRUE }";
    const std::string directional =
        "DirectionalLight { direction 1 -1 0 global TRUE shadowVolumes TRUE shadowVolumesMain TRUE }";
    const struct {
        const char* Name;
        const std::string& Light;
        bool Closed, Casts, Shadow;
    } cases[] = {
        {"point light, closed cube", point, true, true, true},
        {"directional light, closed cube", directional, true, true, true},
        {"point light, open cube", point, false, true, false},
        {"point light, cube casting nothing", point, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Manager->SetMainScene(nullptr);
        Manager->SetCamera(nullptr);
        Manager->Items().Clear();
        Show(FloorWith(c.Light));
        Caster = SceneFrom("Shape { appearance Appearance { material Material { } } geometry IndexedFaceSet { "
                           + CubePoints + "coordIndex [ " + CubeSides + (c.Closed ? CubeTop : "") + "] } }");
        Caster->CastShadowVolumes = c.Casts;
        Manager->Items().Add(Caster.get());

        // Only this case's frames count: earlier tests of the program may leave an error flag.
        while (glGetError() != GL_NO_ERROR) { }
        Manager->ShadowVolumes = false;
        const int lit = FloorAt(1.8f);
        Manager->ShadowVolumes = true;
        const int shadowed = FloorAt(1.8f);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        ASSERT_GT(lit, 60);
        if (c.Shadow) {
            EXPECT_LT(shadowed, lit / 2) << "lit " << lit;
        } else {
            EXPECT_NEAR(shadowed, lit, 4);
        }
        // Away from the cube the floor stays lit either way.
        EXPECT_GT(FloorAt(-3), 30);
    }
}

// Keeps what a volume sends, primitive by primitive.
class TRecordingSink : public TShadowVolumeSink {
public:
    struct TPrimitive {
        GLenum Mode;
        bool Caps;
        std::vector<TVector4Single> Vertices;
    };
    void BeginCaps() override { m_inCaps = true; }
    void EndCaps() override { m_inCaps = false; }
    void Begin(GLenum mode) override { Primitives.push_back({mode, m_inCaps, {}}); }
    void End() override { }
    void Vertex(const TVector4Single& v) override { Primitives.back().Vertices.push_back(v); }
    std::vector<TPrimitive> Primitives;

private:
    bool m_inCaps = false;
};

using TEdge = std::pair<std::array<float, 3>, std::array<float, 3>>;

TEST(SilhouetteShadowVolume, CubeUnderALightExtrudesItsTopEdgesAndCapsItsTop)
{
    const struct {
        const char* Name;
        TVector4Single Light;
        bool Closed;
        float Shift;
    } cases[] = {
        {"point light", {0, 5, 0, 1}, true, 0},
        {"point light, shifted parent", {10, 5, 0, 1}, true, 10},
        {"directional light", {0, 1, 0, 0}, true, 0},
        {"open cube", {0, 5, 0, 1}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto cube = SceneFrom("Shape { geometry IndexedFaceSet { " + CubePoints + "coordIndex [ " + CubeSides
                              + (c.Closed ? CubeTop : "") + "] } }");
        TRecordingSink sink;
        const bool identity = c.Shift == 0;
        cube->RenderSilhouetteShadowVolume(c.Light, identity, TranslationMatrix({c.Shift, 0, 0}), true, true, sink);
        std::vector<TVector4Single> all;
        for (const auto& p : sink.Primitives)
            all.insert(all.end(), p.Vertices.begin(), p.Vertices.end());
        if (!c.Closed) {
            EXPECT_TRUE(all.empty()) << all.size() << " vertices from an open model";
            continue;
        }
        const bool positional = c.Light[3] != 0;
        const auto isTopCorner = [&](const TVector4Single& v) {
            return v[3] == 1 && v[1] == 2 && std::fabs(std::fabs(v[0] - c.Shift) - 0.5f) < 1e-6f
                && std::fabs(std::fabs(v[2]) - 0.5f) < 1e-6f;
        };
        // Caps: the top as it is, and (positional lights only) pushed to infinity away from the light.
        const auto caps =
            std::find_if(sink.Primitives.begin(), sink.Primitives.end(), [](const auto& p) { return p.Caps; });
        ASSERT_NE(caps, sink.Primitives.end());
        EXPECT_EQ(caps->Mode, static_cast<GLenum>(GL_TRIANGLES));
        std::int32_t lightCap = 0, darkCap = 0;
        for (const TVector4Single& v : caps->Vertices) {
            if (v[3] == 0) {
                ++darkCap;
                EXPECT_LT(v[1], 0) << "a dark cap corner points towards the light";
            } else {
                ++lightCap;
                EXPECT_TRUE(isTopCorner(v)) << v[0] << " " << v[1] << " " << v[2];
            }
        }
        EXPECT_EQ(lightCap, 6);
        EXPECT_EQ(darkCap, positional ? 6 : 0);

        // Sides: one per top edge, from the edge's two corners.
        const auto& sides = sink.Primitives.back();
        EXPECT_FALSE(sides.Caps);
        EXPECT_EQ(sides.Mode, static_cast<GLenum>(positional ? GL_QUADS : GL_TRIANGLES));
        const std::size_t perSide = positional ? 4 : 3;
        ASSERT_EQ(sides.Vertices.size() % perSide, 0u);
        std::set<TEdge> edges;
        for (std::size_t i = 0; i < sides.Vertices.size(); i += perSide) {
            const TVector4Single& p0 = sides.Vertices[i];
            const TVector4Single& p1 = sides.Vertices[i + 1];
            EXPECT_TRUE(isTopCorner(p0) && isTopCorner(p1));
            // An edge of the top square, not its diagonal.
            EXPECT_TRUE((p0[0] == p1[0]) != (p0[2] == p1[2]));
            edges.insert({{p0[0], p0[1], p0[2]}, {p1[0], p1[1], p1[2]}});
            if (positional) {
                EXPECT_EQ(sides.Vertices[i + 2][3], 0);
                EXPECT_NEAR(sides.Vertices[i + 2][0], p1[0] - c.Light[0], 1e-5f);
                EXPECT_NEAR(sides.Vertices[i + 3][0], p0[0] - c.Light[0], 1e-5f);
            } else {
                for (int k = 0; k < 4; ++k)
                    EXPECT_EQ(sides.Vertices[i + 2][k], c.Light[k]);
            }
        }
        EXPECT_EQ(edges.size(), 4u);
    }
}

}  // namespace

namespace {

// The renderer hears only of casters, and of their box where the parent puts it.
TEST_F(SceneShadowVolumes, TheRendererClassifiesOnlyCastersByTheirTransformedBox)
{
    auto cube =
        SceneFrom("Shape { geometry IndexedFaceSet { " + CubePoints + "coordIndex [ " + CubeSides + CubeTop + "] } }");
    TGLShadowVolumeRenderer renderer;
    renderer.PrepareForContext();
    TFrustum frustum;
    frustum.InitFromMatrices(PerspectiveProjMatrixDeg(90, 1, 1, 100), IdentityMatrix4Single);
    // A lamp inside the view: every plane of the view bounds what its shadows can reach.
    const TVector4Single lamp{0, 5, -10, 1};
    const struct {
        const char* Name;
        bool Casts;
        TVector3Single Shift;
        std::int32_t Scenes, Invisible;
    } cases[] = {
        {"caster in view", true, {0, 0, -20}, 1, 0},
        {"not a caster", false, {0, 0, -20}, 0, 0},
        {"caster moved far to the right", true, {500, 0, -20}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        renderer.SetFrustumAndLight(frustum, lamp);
        cube->CastShadowVolumes = c.Casts;
        cube->RenderShadowVolume(&renderer, false, TranslationMatrix(c.Shift));
        EXPECT_EQ(renderer.StatScenes, c.Scenes);
        EXPECT_EQ(renderer.StatShadowInvisible, c.Invisible);
    }
}

}  // namespace

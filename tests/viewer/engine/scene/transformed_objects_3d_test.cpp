#include "viewer/engine/scene/transformed_objects_3d.h"

#include <gtest/gtest.h>

#include "tests/viewer/engine/scene/scene_test_support.h"

namespace {

const TBox3D UnitBox = Box3D({0, 0, 0}, {1, 1, 1});

class TTransformStandIn : public T3DCustomTransform {
public:
    using T3DCustomTransform::T3DCustomTransform;
    TVector3Single Translation = ZeroVector3Single;
    TVector3Single Scale{1, 1, 1};
    bool TranslationOnly = false;
    TVector3Single CurrentTranslation() const override { return Translation; }
    TVector3Single CurrentScale() const override { return Scale; }
    bool IsTranslationOnly() const override { return TranslationOnly; }
    void Translate(const TVector3Single& t) override { Translation = Translation + t; }
};

class TSphereSpy : public TBoxObject {
public:
    using TBoxObject::TBoxObject;
    float LastRadius = -1;
    bool SphereCollision(const TVector3Single& pos, float radius, const TTriangleIgnoreFunc& ignore) override
    {
        LastRadius = radius;
        return TBoxObject::SphereCollision(pos, radius, ignore);
    }
};

TEST(TransformedObjects3D, TranslationMovesBoxAndQueries)
{
    for (bool translationOnly : {true, false}) {
        TTransformStandIn transform(nullptr);
        transform.TranslationOnly = translationOnly;
        transform.Translation = {1, 2, 3};
        TBoxObject child(nullptr, UnitBox);
        transform.Add(&child);
        const TBox3D box = transform.BoundingBox();
        EXPECT_TRUE(VectorsEqualEpsilon(box[0], TVector3Single{1, 2, 3}, 1e-6f)) << translationOnly;
        EXPECT_TRUE(VectorsEqualEpsilon(box[1], TVector3Single{2, 3, 4}, 1e-6f)) << translationOnly;
        float height, childHeight;
        const TTriangle* ground;
        EXPECT_TRUE(transform.HeightCollision({1.5f, 10, 3.5f}, {0, 1, 0}, nullptr, height, ground));
        EXPECT_TRUE(child.HeightCollision({0.5f, 8, 0.5f}, {0, 1, 0}, nullptr, childHeight, ground));
        EXPECT_FLOAT_EQ(height, childHeight);
        auto hit = transform.RayCollision({1.5f, 10, 3.5f}, {0, -1, 0}, nullptr);
        ASSERT_TRUE(hit);
        EXPECT_TRUE(VectorsEqualEpsilon(hit->LastNode().HitPoint, TVector3Single{1.5f, 3, 3.5f}, 1e-5f));
        EXPECT_TRUE(VectorsPerfectlyEqual(hit->LastNode().NodeRayOrigin, TVector3Single{1.5f, 10, 3.5f}));
        EXPECT_TRUE(VectorsEqualEpsilon(hit->FirstNode().HitPoint, TVector3Single{0.5f, 1, 0.5f}, 1e-5f));
        transform.Clear();
    }
}

TEST(TransformedObjects3D, ScaleShrinksTheSphereRadius)
{
    TTransformStandIn transform(nullptr);
    transform.Scale = {2, 2, 2};
    TSphereSpy child(nullptr, UnitBox);
    transform.Add(&child);
    EXPECT_TRUE(transform.SphereCollision({2.5f, 1, 1}, 1, nullptr));
    EXPECT_FLOAT_EQ(child.LastRadius, 0.5f);
    EXPECT_FALSE(transform.SphereCollision({3.5f, 1, 1}, 1, nullptr));
    transform.Clear();
}

TEST(TransformedObjects3D, RenderAppliesAndRestoresExtraTransform)
{
    struct TRenderSpy : TBoxObject {
        using TBoxObject::TBoxObject;
        TMatrix4Single Seen = ZeroMatrix4Single;
        bool Visible = false;
        void Render(const TFrustum& frustum, TRenderParams& params) override
        {
            Seen = params.ExtraTransform;
            Visible = frustum.BoxMayCollide(Box);
        }
    };
    TTransformStandIn transform(nullptr);
    transform.TranslationOnly = true;
    transform.Translation = {0, 0, -5};
    TRenderSpy child(nullptr, UnitBox);
    transform.Add(&child);
    TFrustum frustum;
    frustum.InitFromMatrices(PerspectiveProjMatrixDeg(60, 1, 1, 10), IdentityMatrix4Single);
    TRenderParams params;
    transform.Render(frustum, params);
    EXPECT_TRUE(child.Visible);  // the box at z -5..-4 in world space
    EXPECT_TRUE(MatricesPerfectlyEqual(child.Seen, TranslationMatrix({0, 0, -5})));
    EXPECT_TRUE(params.ExtraTransformIsIdentity);
    EXPECT_TRUE(MatricesPerfectlyEqual(params.ExtraTransform, IdentityMatrix4Single));
    transform.Clear();
}

TEST(TransformedObjects3D, OrientMapsLocalAxes)
{
    T3DOrient orient(nullptr);
    orient.SetView({1, 2, 3}, {1, 0, 0}, {0, 1, 0});
    TMatrix4Single m, inverse;
    orient.TransformMatrices(m, inverse);
    // Local -Z is the direction, local +Y the up.
    EXPECT_TRUE(VectorsEqualEpsilon(MatrixMultPoint(m, {0, 0, -1}), TVector3Single{2, 2, 3}, 1e-6f));
    EXPECT_TRUE(VectorsEqualEpsilon(MatrixMultPoint(m, {0, 1, 0}), TVector3Single{1, 3, 3}, 1e-6f));
    EXPECT_TRUE(MatricesEqualEpsilon(m * inverse, IdentityMatrix4Single, 1e-6f));
    orient.OrientationKind = static_cast<TOrientationKind>(7);
    EXPECT_THROW(orient.TransformMatrix(), EInternalError);
    orient.SetDirectionAndUp({0, 0, -2}, {0, 1, 1}, true);
    EXPECT_NEAR(VectorDotProduct(orient.OrientCamera().Up, orient.Direction()), 0, 1e-6);
    EXPECT_NEAR(VectorLen(orient.Direction()), 1, 1e-6);
}

// The queries of an oriented object meet its child where the child really
// is, turned by the orientation: just inside a corner of the child's box is
// a hit for every query, just outside nothing, at any heading and kind.
TEST(TransformedObjects3D, OrientedQueriesFindTheChildAtItsTurnedCorners)
{
    // Off the origin and longer along local x, so a wrong turn or middle shows.
    const TBox3D local = Box3D({0.5f, 0, -0.5f}, {2.5f, 2, 0.5f});
    const struct {
        TOrientationKind Kind;
        TVector3Single Direction, Up;
    } orientations[] = {
        {okYUpLookMinusZ, {1, 0, 0}, {0, 1, 0}},
        {okYUpLookMinusZ, {0.8660254f, 0, 0.5f}, {0, 1, 0}},
        {okYUpLookMinusZ, {-0.6f, 0, -0.8f}, {0, 1, 0}},
        {okYUpLookMinusZ, {0.6f, 0.48f, 0.64f}, {0, 1, 0}},
        {okZUpLookMinusY, {0.5f, 0.8660254f, 0}, {0, 0, 1}},
        {okZUpLookPlusX, {-0.8f, 0.6f, 0}, {0, 0, 1}},
    };
    // Local points: a corner from inside, and beyond each far face.
    const struct {
        TVector3Single Local;
        bool Inside;
    } points[] = {
        {{2.45f, 1.95f, 0.45f}, true}, {{0.55f, 0.05f, -0.45f}, true}, {{2.6f, 1, 0}, false},
        {{0.4f, 1, 0}, false},         {{1.5f, 1, 0.6f}, false},       {{1.5f, 1, -0.6f}, false},
    };
    const TVector3Single position{10, 1, -4};
    for (const auto& o : orientations) {
        T3DOrient orient(nullptr);
        orient.OrientationKind = o.Kind;
        orient.SetView(position, o.Direction, o.Up);
        TBoxObject child(nullptr, local);
        orient.Add(&child);
        const TMatrix4Single toWorld = orient.TransformMatrix();
        const TVector3Single up = MatrixMultDirection(toWorld, {0, 1, 0});
        const TVector3Single middle = MatrixMultPoint(toWorld, local.Middle());
        for (const auto& p : points) {
            SCOPED_TRACE(::testing::Message()
                         << "kind " << o.Kind << " direction " << o.Direction[0] << "," << o.Direction[1] << ","
                         << o.Direction[2] << " point " << p.Local[0] << "," << p.Local[1] << "," << p.Local[2]);
            const TVector3Single w = MatrixMultPoint(toWorld, p.Local);
            EXPECT_EQ(orient.SphereCollision(w, 0.01f, nullptr), p.Inside);
            EXPECT_EQ(orient.BoxCollision(Box3DAroundPoint(w, 0.02f), nullptr), p.Inside);
            // From far above, down through the point: the child's top is 2 - y below.
            const TVector3Single above = w + up * 10;
            float height;
            const TTriangle* ground;
            EXPECT_EQ(orient.HeightCollision(above, up, nullptr, height, ground), p.Inside);
            if (p.Inside) {
                EXPECT_NEAR(height, 10 - (2 - p.Local[1]), 1e-3f);
            }
            EXPECT_EQ(orient.SegmentCollision(above, w - up * 10, nullptr, false), p.Inside);
            // Coming in from outward of the middle: blocked at a point inside, free up to one outside.
            EXPECT_EQ(orient.MoveAllowedExact(w + (w - middle) * 3, w, true, 0.01f, EmptyBox3D, EmptyBox3D, nullptr),
                      !p.Inside);
        }
        // Far away every query is answered without the child and the same way.
        const TVector3Single far = position + TVector3Single{50, 0, 50};
        EXPECT_FALSE(orient.SphereCollision(far, 1, nullptr));
        EXPECT_TRUE(orient.MoveAllowedExact(far, far + up, true, 1, EmptyBox3D, EmptyBox3D, nullptr));
        orient.Clear();
    }
}

TEST(TransformedObjects3D, DamageDeathAndPushback)
{
    TTestWorld world(nullptr);
    T3DAlive alive(nullptr);
    TBoxObject body(nullptr, UnitBox);
    alive.Add(&body);
    world.Add(&alive);
    alive.SetHealth(5);
    TRemoveRequest request = rrKeep;
    alive.Idle(1, request);
    alive.TakeDamage(6, {1, 0, 0}, 0, nullptr);
    EXPECT_FLOAT_EQ(alive.Health, -1);
    EXPECT_TRUE(alive.Dead());
    EXPECT_FLOAT_EQ(alive.DeathTime, 1);
    alive.Idle(1, request);
    alive.TakeDamage(1, {1, 0, 0}, 2, nullptr);
    EXPECT_FLOAT_EQ(alive.DeathTime, 1);

    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        alive.Idle(0.5f, request);
        xs.push_back(alive.Position()[0]);
    }
    EXPECT_EQ(xs, (std::vector<float>{0.5f, 1, 1.5f, 2, 2, 2}));
    EXPECT_EQ(alive.PushbackDistanceLeft, 0);
    world.Clear();
    alive.Clear();

    // Outside a world nothing moves it.
    alive.TakeDamage(1, {1, 0, 0}, 2, nullptr);
    alive.Idle(0.5f, request);
    EXPECT_FLOAT_EQ(alive.Position()[0], 2);
}

TEST(TransformedObjects3D, FallsToTheGroundAndReports)
{
    struct TFaller : TTransformStandIn {
        using TTransformStandIn::TTransformStandIn;
        std::vector<float> Fallen;
        void NotifyFallen(float height) override { Fallen.push_back(height); }
    };
    TTestWorld world(nullptr);
    TBoxObject floor(nullptr, Box3D({-10, -1, -10}, {10, 0, 10}));
    TFaller faller(nullptr);
    faller.TranslationOnly = true;
    faller.Translation = {0, 3, 0};
    TBoxObject body(nullptr, Box3D({-0.5f, 0, -0.5f}, {0.5f, 2, 0.5f}));
    faller.Add(&body);
    world.Add(&floor);
    world.Add(&faller);
    faller.GravityEnabled = true;
    faller.FallingSpeed = 1;
    TRemoveRequest request = rrKeep;
    for (int i = 0; i < 20 && (i == 0 || faller.IsFalling); ++i)
        faller.Idle(1, request);
    EXPECT_FALSE(faller.IsFalling);
    EXPECT_NEAR(faller.Translation[1], 0.01f, 0.02f);
    ASSERT_EQ(faller.Fallen.size(), 1u);
    EXPECT_NEAR(faller.Fallen[0], 3, 0.02f);
    world.Clear();

    // Resting exactly at its standing height: no fall, no rise.
    TTestWorld world2(nullptr);
    TBoxObject floor2(nullptr, Box3D({-10, -1, -10}, {10, 0, 10}));
    TFaller resting(nullptr);
    resting.TranslationOnly = true;
    TBoxObject body2(nullptr, Box3D({-0.5f, 0, -0.5f}, {0.5f, 2, 0.5f}));
    resting.Add(&body2);
    world2.Add(&floor2);
    world2.Add(&resting);
    resting.GravityEnabled = true;
    resting.FallingSpeed = 1;
    resting.RisingSpeed = 1;
    resting.Idle(1, request);
    EXPECT_EQ(resting.Translation[1], 0);
    world2.Clear();
}

}  // namespace

#include "viewer/engine/scene/transformed_objects_3d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "viewer/engine/base/planes.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"

TOrientationKind DefaultOrientationKind = okYUpLookMinusZ;

namespace {

TBox3D BoxAntiTranslated(const TBox3D& box, const TVector3Single& t)
{
    return box.IsEmpty() ? box : box.AntiTranslate(t);
}
TBox3D BoxTransformed(const TBox3D& box, const TMatrix4Single& m)
{
    return box.IsEmpty() ? box : box.Transform(m);
}

// --- the test of a query's reach before the children are asked

bool Finite(const TBox3D& box)
{
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(box[c][k]))
                return false;
    return true;
}

// Grown by far more than the rounding of the conversions into the
// children's space; false when a coordinate is not finite.
bool GrowForRounding(TBox3D& box)
{
    float largest = 0;
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 3; ++k)
            largest = std::max(largest, std::fabs(box[c][k]));
    if (!std::isfinite(largest))
        return false;
    const float margin = 1e-4f * (1 + largest);
    for (int k = 0; k < 3; ++k) {
        box[0][k] -= margin;
        box[1][k] += margin;
    }
    return true;
}

// Both boxes not empty; touching counts.
bool Overlap(const TBox3D& a, const TBox3D& b)
{
    for (int k = 0; k < 3; ++k)
        if (a[1][k] < b[0][k] || b[1][k] < a[0][k])
            return false;
    return true;
}

// Whether the points p + t d, t from t0 to t1, may meet the box. Anything
// not finite may: only a sure miss answers false.
bool LineMayMeet(const TBox3D& box, const TVector3Single& p, const TVector3Single& d, float t0, float t1)
{
    for (int k = 0; k < 3; ++k) {
        if (d[k] == 0) {
            if (p[k] < box[0][k] || p[k] > box[1][k])
                return false;
            continue;
        }
        float a = (box[0][k] - p[k]) / d[k];
        float b = (box[1][k] - p[k]) / d[k];
        if (a > b)
            std::swap(a, b);
        if (a > t0)
            t0 = a;
        if (b < t1)
            t1 = b;
        if (t0 > t1)
            return false;
    }
    return true;
}

// What a move may touch: the way from the old to the new position, the
// sphere around both, and the moving boxes. False when that is not known.
bool MoveReach(const TVector3Single& oldPos, const TVector3Single& newPos, bool isRadius, float radius,
               const TBox3D& oldBox, const TBox3D& newBox, TBox3D& reach)
{
    reach = Box3D(oldPos, oldPos);
    reach.AddPoint(newPos);
    if (isRadius) {
        if (!(radius >= 0))
            return false;
        reach.ExpandVar(radius);
    }
    if (!oldBox.IsEmpty())
        reach.Add(oldBox);
    if (!newBox.IsEmpty())
        reach.Add(newBox);
    return Finite(reach);
}

constexpr float Unbounded = std::numeric_limits<float>::infinity();

}  // namespace

// ---------------------------------------------------------------------------
// T3DCustomTransform

void T3DCustomTransform::TransformMatricesMult(TMatrix4Single& transform, TMatrix4Single& inverse) const
{
    MultiplyTransformMatrices(transform, inverse, CurrentCenter(), CurrentRotation(), CurrentScale(),
                              CurrentScaleOrientation(), CurrentTranslation());
}

void T3DCustomTransform::TransformMatrices(TMatrix4Single& transform, TMatrix4Single& inverse) const
{
    transform = IdentityMatrix4Single;
    inverse = IdentityMatrix4Single;
    TransformMatricesMult(transform, inverse);
}

TMatrix4Single T3DCustomTransform::TransformMatrix() const
{
    TMatrix4Single transform, inverse;
    TransformMatrices(transform, inverse);
    return transform;
}

TMatrix4Single T3DCustomTransform::InverseTransformMatrix() const
{
    TMatrix4Single transform, inverse;
    TransformMatrices(transform, inverse);
    return inverse;
}

bool T3DCustomTransform::WorldBoxOfLocal(const TBox3D& local, TBox3D& world) const
{
    if (!IsTranslationOnly())
        return false;
    world = local.Translate(CurrentTranslation());
    return true;
}

bool T3DCustomTransform::QueryReach(TBox3D& reach)
{
    const TBox3D local = LocalBoundingBox();
    return !local.IsEmpty() && WorldBoxOfLocal(local, reach) && GrowForRounding(reach);
}

float T3DCustomTransform::MeanScaleFactor() const
{
    const TVector3Single s = CurrentScale();
    return (s[0] + s[1] + s[2]) / 3;
}

TBox3D T3DCustomTransform::BoundingBox()
{
    const TBox3D local = LocalBoundingBox();
    if (IsTranslationOnly())
        return local.IsEmpty() ? local : local.Translate(CurrentTranslation());
    return BoxTransformed(local, TransformMatrix());
}

void T3DCustomTransform::Render(const TFrustum& frustum, TRenderParams& params)
{
    const bool translationOnly = IsTranslationOnly();
    const TVector3Single t = CurrentTranslation();
    if (translationOnly && IsZeroVector(t)) {
        T3DList::Render(frustum, params);
        return;
    }
    const TMatrix4Single savedTransform = params.ExtraTransform;
    const bool savedIsIdentity = params.ExtraTransformIsIdentity;
    params.ExtraTransformIsIdentity = false;
    TFrustum localFrustum;
    if (translationOnly) {
        params.ExtraTransform = params.ExtraTransform * TranslationMatrix(t);
        localFrustum = frustum.Move(-t);
    } else {
        TMatrix4Single inverse = IdentityMatrix4Single;
        TransformMatricesMult(params.ExtraTransform, inverse);
        localFrustum = frustum.Transform(inverse);
    }
    struct TRestore {
        TRenderParams& Params;
        TMatrix4Single Transform;
        bool IsIdentity;
        ~TRestore()
        {
            Params.ExtraTransform = Transform;
            Params.ExtraTransformIsIdentity = IsIdentity;
        }
    } restore{params, savedTransform, savedIsIdentity};
    T3DList::Render(localFrustum, params);
}

void T3DCustomTransform::RenderShadowVolume(TBaseShadowVolumeRenderer* shadowVolumeRenderer,
                                            bool parentTransformIsIdentity, const TMatrix4Single& parentTransform)
{
    const TVector3Single t = CurrentTranslation();
    if (IsTranslationOnly() && IsZeroVector(t)) {
        T3DList::RenderShadowVolume(shadowVolumeRenderer, parentTransformIsIdentity, parentTransform);
        return;
    }
    const TMatrix4Single m = IsTranslationOnly() ? TranslationMatrix(t) : TransformMatrix();
    T3DList::RenderShadowVolume(shadowVolumeRenderer, false, m * parentTransform);
}

int T3DCustomTransform::GravityCoordinate() const
{
    // Outside a world the default orientation's up, +Y.
    T3DWorld* world = World();
    return world ? world->GravityAxisIndex() : 1;
}

void T3DCustomTransform::MiddleBox(int gravityCoordinate, TBox3D& box, float& bottom)
{
    box = UseFixedMiddleBox ? FixedMiddleBox : LocalBoundingBox();
    bottom = GravityEnabled || box.IsEmpty() ? 0 : box[0][gravityCoordinate];
}

TVector3Single T3DCustomTransform::Middle()
{
    const int gc = GravityCoordinate();
    TBox3D box;
    float bottom;
    MiddleBox(gc, box, bottom);
    TVector3Single result = CurrentTranslation();
    result[gc] += bottom + StandingHeight();
    return result;
}

float T3DCustomTransform::StandingHeight()
{
    const int gc = GravityCoordinate();
    TBox3D box;
    float bottom;
    MiddleBox(gc, box, bottom);
    if (box.IsEmpty())
        return 0;
    return (box[1][gc] - bottom) * MiddleFraction;
}

void T3DCustomTransform::Idle(float compSpeed, TRemoveRequest& removeMe)
{
    T3DList::Idle(compSpeed, removeMe);
    // Falling and rising ask the world; an object outside one stays put.
    if (!GetExists() || !GravityEnabled || !World())
        return;
    const float h = StandingHeight();
    if (h != 0 && (FallingSpeed != 0 || RisingSpeed != 0))
        GravityStep(h, compSpeed);
}

void T3DCustomTransform::GravityStep(float h, float compSpeed)
{
    const TVector3Single up = World()->GetGravityUp();
    const bool wasFalling = IsFalling;
    float above;
    const bool found = QueryHeight(Middle(), above);
    if (FallingSpeed != 0 && above > h * 1.01f) {
        if (!IsFalling)
            FallStartPoint = Middle();
        IsFalling = true;
        float distance = compSpeed * FallingSpeed;
        if (found) {
            float unused;
            float limit = above - h;
            if (!Sphere(unused))
                limit -= 0.01f;
            distance = std::min(distance, limit);
        }
        if (!MoveBy(up * -distance, true, true))
            IsFalling = false;
    } else {
        IsFalling = false;
        if (RisingSpeed != 0 && above < h / 1.01f)
            MoveBy(up * std::min(h - above, compSpeed * RisingSpeed), false, true);
    }
    if (wasFalling && !IsFalling) {
        const TVector3Single upDir = Normalized(up);
        const TVector3Single a = upDir * VectorDotProduct(FallStartPoint, upDir);
        const TVector3Single b = upDir * VectorDotProduct(Middle(), upDir);
        const TVector3Single fall = a - b;
        if (VectorDotProduct(fall, upDir) > 0)
            NotifyFallen(VectorLen(fall));
    }
}

bool T3DCustomTransform::HeightCollision(const TVector3Single& position, const TVector3Single& gravityUp,
                                         const TTriangleIgnoreFunc& trianglesToIgnore, float& aboveHeight,
                                         const TTriangle*& aboveGround)
{
    aboveHeight = NoGroundHeight;
    aboveGround = nullptr;
    if (!GetCollides())
        return false;
    // The ground is looked for along the line of gravity through the position.
    if (TBox3D reach; QueryReach(reach) && !LineMayMeet(reach, position, gravityUp, -Unbounded, Unbounded))
        return false;
    if (IsTranslationOnly())
        return T3DList::HeightCollision(position - CurrentTranslation(), gravityUp, trianglesToIgnore, aboveHeight,
                                        aboveGround);
    const TMatrix4Single inverse = InverseTransformMatrix();
    return T3DList::HeightCollision(MatrixMultPoint(inverse, position), MatrixMultDirection(inverse, gravityUp),
                                    trianglesToIgnore, aboveHeight, aboveGround);
}

bool T3DCustomTransform::MoveAllowed(const TVector3Single& oldPos, const TVector3Single& proposedNewPos,
                                     TVector3Single& newPos, bool isRadius, float radius, const TBox3D& oldBox,
                                     const TBox3D& newBox, const TTriangleIgnoreFunc& trianglesToIgnore)
{
    if (!GetCollides()) {
        newPos = proposedNewPos;
        return true;
    }
    if (IsTranslationOnly()) {
        const TVector3Single t = CurrentTranslation();
        TVector3Single localNew;
        if (!T3DList::MoveAllowed(oldPos - t, proposedNewPos - t, localNew, isRadius, radius,
                                  BoxAntiTranslated(oldBox, t), BoxAntiTranslated(newBox, t), trianglesToIgnore))
            return false;
        newPos = localNew + t;
        return true;
    }
    TMatrix4Single transform, inverse;
    TransformMatrices(transform, inverse);
    TVector3Single localNew;
    if (!T3DList::MoveAllowed(MatrixMultPoint(inverse, oldPos), MatrixMultPoint(inverse, proposedNewPos), localNew,
                              isRadius, radius / MeanScaleFactor(), BoxTransformed(oldBox, inverse),
                              BoxTransformed(newBox, inverse), trianglesToIgnore))
        return false;
    newPos = MatrixMultPoint(transform, localNew);
    return true;
}

bool T3DCustomTransform::MoveAllowedExact(const TVector3Single& oldPos, const TVector3Single& newPos, bool isRadius,
                                          float radius, const TBox3D& oldBox, const TBox3D& newBox,
                                          const TTriangleIgnoreFunc& trianglesToIgnore)
{
    if (!GetCollides())
        return true;
    if (TBox3D reach, move;
        QueryReach(reach) && MoveReach(oldPos, newPos, isRadius, radius, oldBox, newBox, move) && !Overlap(reach, move))
        return true;
    if (IsTranslationOnly()) {
        const TVector3Single t = CurrentTranslation();
        return T3DList::MoveAllowedExact(oldPos - t, newPos - t, isRadius, radius, BoxAntiTranslated(oldBox, t),
                                         BoxAntiTranslated(newBox, t), trianglesToIgnore);
    }
    const TMatrix4Single inverse = InverseTransformMatrix();
    return T3DList::MoveAllowedExact(MatrixMultPoint(inverse, oldPos), MatrixMultPoint(inverse, newPos), isRadius,
                                     radius / MeanScaleFactor(), BoxTransformed(oldBox, inverse),
                                     BoxTransformed(newBox, inverse), trianglesToIgnore);
}

bool T3DCustomTransform::SegmentCollision(const TVector3Single& pos1, const TVector3Single& pos2,
                                          const TTriangleIgnoreFunc& trianglesToIgnore, bool allowedInsideLineOfSight)
{
    if (!(GetCollides() || (allowedInsideLineOfSight && GetExists())))
        return false;
    if (TBox3D reach; QueryReach(reach) && !LineMayMeet(reach, pos1, pos2 - pos1, 0, 1))
        return false;
    if (IsTranslationOnly()) {
        const TVector3Single t = CurrentTranslation();
        return T3DList::SegmentCollision(pos1 - t, pos2 - t, trianglesToIgnore, allowedInsideLineOfSight);
    }
    const TMatrix4Single inverse = InverseTransformMatrix();
    return T3DList::SegmentCollision(MatrixMultPoint(inverse, pos1), MatrixMultPoint(inverse, pos2), trianglesToIgnore,
                                     allowedInsideLineOfSight);
}

bool T3DCustomTransform::SphereCollision(const TVector3Single& pos, float radius,
                                         const TTriangleIgnoreFunc& trianglesToIgnore)
{
    if (!GetCollides())
        return false;
    if (TBox3D reach; QueryReach(reach) && radius >= 0 && !Overlap(reach, Box3D(pos, pos).Expand(radius)))
        return false;
    if (IsTranslationOnly())
        return T3DList::SphereCollision(pos - CurrentTranslation(), radius, trianglesToIgnore);
    return T3DList::SphereCollision(MatrixMultPoint(InverseTransformMatrix(), pos), radius / MeanScaleFactor(),
                                    trianglesToIgnore);
}

bool T3DCustomTransform::BoxCollision(const TBox3D& box, const TTriangleIgnoreFunc& trianglesToIgnore)
{
    if (!GetCollides())
        return false;
    if (TBox3D reach; !box.IsEmpty() && Finite(box) && QueryReach(reach) && !Overlap(reach, box))
        return false;
    if (IsTranslationOnly())
        return T3DList::BoxCollision(BoxAntiTranslated(box, CurrentTranslation()), trianglesToIgnore);
    return T3DList::BoxCollision(BoxTransformed(box, InverseTransformMatrix()), trianglesToIgnore);
}

std::unique_ptr<TRayCollision> T3DCustomTransform::RayCollision(const TVector3Single& rayOrigin,
                                                                const TVector3Single& rayDirection,
                                                                const TTriangleIgnoreFunc& trianglesToIgnore)
{
    if (!GetExists())
        return nullptr;
    std::unique_ptr<TRayCollision> result;
    if (IsTranslationOnly()) {
        const TVector3Single t = CurrentTranslation();
        result = T3DList::RayCollision(rayOrigin - t, rayDirection, trianglesToIgnore);
        if (result) {
            TRayCollisionNode& last = result->NodeArray(result->Count() - 1);
            last.HitPoint = last.HitPoint + t;
        }
    } else {
        TMatrix4Single transform, inverse;
        TransformMatrices(transform, inverse);
        result = T3DList::RayCollision(MatrixMultPoint(inverse, rayOrigin), MatrixMultDirection(inverse, rayDirection),
                                       trianglesToIgnore);
        if (result) {
            TRayCollisionNode& last = result->NodeArray(result->Count() - 1);
            last.HitPoint = MatrixMultPoint(transform, last.HitPoint);
        }
    }
    if (result) {
        TRayCollisionNode& last = result->NodeArray(result->Count() - 1);
        last.NodeRayOrigin = rayOrigin;
        last.NodeRayDirection = rayDirection;
    }
    return result;
}

// ---------------------------------------------------------------------------
// TOrientationStore

void TOrientationStore::SetDirection(const TVector3Single& direction)
{
    Direction = Normalized(direction);
    MakeVectorsOrthoOnTheirPlane(Up, Direction);
}

void TOrientationStore::SetUpPreferred(const TVector3Single& up)
{
    Up = Normalized(up);
    MakeVectorsOrthoOnTheirPlane(Up, Direction);
}

void TOrientationStore::SetDirectionAndUp(const TVector3Single& direction, const TVector3Single& up, bool adjustUp)
{
    Direction = Normalized(direction);
    Up = Normalized(up);
    if (adjustUp)
        MakeVectorsOrthoOnTheirPlane(Up, Direction);
    else
        MakeVectorsOrthoOnTheirPlane(Direction, Up);
}

void TOrientationStore::SetView(const TVector3Single& position, const TVector3Single& direction,
                                const TVector3Single& up, bool adjustUp)
{
    Position = position;
    SetDirectionAndUp(direction, up, adjustUp);
}

// ---------------------------------------------------------------------------
// T3DOrient

T3DOrient::T3DOrient(TComponent* owner) : T3DCustomTransform(owner) { }

void T3DOrient::SetDirection(const TVector3Single& direction)
{
    m_camera.SetDirection(direction);
    m_axes.Kind = -1;
    VisibleChangeHere(vcVisibleGeometry);
}

void T3DOrient::SetUpPreferred(const TVector3Single& up)
{
    m_camera.SetUpPreferred(up);
    m_axes.Kind = -1;
    VisibleChangeHere(vcVisibleGeometry);
}

void T3DOrient::SetView(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                        bool adjustUp)
{
    m_camera.SetView(position, direction, up, adjustUp);
    m_axes.Kind = -1;
    VisibleChangeHere(vcVisibleGeometry);
}

void T3DOrient::SetDirectionAndUp(const TVector3Single& direction, const TVector3Single& up, bool adjustUp)
{
    m_camera.SetDirectionAndUp(direction, up, adjustUp);
    m_axes.Kind = -1;
    VisibleChangeHere(vcVisibleGeometry);
}

const T3DOrient::TAxes& T3DOrient::Axes() const
{
    if (m_axes.Kind == OrientationKind)
        return m_axes;
    const TVector3Single& d = m_camera.Direction;
    const TVector3Single& u = m_camera.Up;
    TAxes& a = m_axes;
    switch (OrientationKind) {
    case okYUpLookMinusZ:
        a.X = VectorProduct(d, u);
        a.Y = u;
        a.Z = -d;
        break;
    case okZUpLookMinusY:
        a.X = VectorProduct(-d, u);
        a.Y = -d;
        a.Z = u;
        break;
    case okZUpLookPlusX:
        a.X = d;
        a.Y = VectorProduct(u, d);
        a.Z = u;
        break;
    default: throw EInternalError("T3DOrient.TransformMatricesMult Orientation?");
    }
    const auto unit = [](const TVector3Single& v) { return std::fabs(VectorLenSqr(v) - 1) < 1e-3f; };
    const auto square = [](const TVector3Single& v, const TVector3Single& w) {
        return std::fabs(VectorDotProduct(v, w)) < 1e-3f;
    };
    a.Orthonormal = unit(a.X) && unit(a.Y) && unit(a.Z) && square(a.X, a.Y) && square(a.Y, a.Z) && square(a.Z, a.X);
    a.Kind = OrientationKind;
    return a;
}

void T3DOrient::TransformMatricesMult(TMatrix4Single& transform, TMatrix4Single& inverse) const
{
    const TAxes& a = Axes();
    transform = transform * TransformToCoordsMatrix(m_camera.Position, a.X, a.Y, a.Z);
    inverse = TransformFromCoordsMatrix(m_camera.Position, a.X, a.Y, a.Z) * inverse;
}

TMatrix4Single T3DOrient::InverseTransformMatrix() const
{
    // The product with the identity that the general way makes changes nothing.
    const TAxes& a = Axes();
    return TransformFromCoordsMatrix(m_camera.Position, a.X, a.Y, a.Z);
}

bool T3DOrient::WorldBoxOfLocal(const TBox3D& local, TBox3D& world) const
{
    // Orthonormal axes carry the box's middle over as a point and its half
    // sizes along their absolute values. Axes that lost their length or
    // angle (up along the direction) go the general way.
    const TAxes& a = Axes();
    if (!a.Orthonormal)
        return false;
    const TVector3Single middle = (local[0] + local[1]) * 0.5f;
    const TVector3Single half = (local[1] - local[0]) * 0.5f;
    const TVector3Single& p = m_camera.Position;
    for (int k = 0; k < 3; ++k) {
        const float c = p[k] + a.X[k] * middle[0] + a.Y[k] * middle[1] + a.Z[k] * middle[2];
        const float h = std::fabs(a.X[k]) * half[0] + std::fabs(a.Y[k]) * half[1] + std::fabs(a.Z[k]) * half[2];
        world[0][k] = c - h;
        world[1][k] = c + h;
    }
    return true;
}

void T3DOrient::Translate(const TVector3Single& translation)
{
    m_camera.Position = m_camera.Position + translation;
    VisibleChangeHere(vcVisibleGeometry);
}

// ---------------------------------------------------------------------------
// T3DAlive

void T3DAlive::SetHealth(float value)
{
    if (Health > 0 && value <= 0)
        DeathTime = AliveSeconds;
    Health = value;
}

void T3DAlive::TakeDamage(float lostHealth, const TVector3Single& hurtDirection, float pushbackDistance, T3D* attacker)
{
    SetHealth(Health - lostHealth);
    PushbackDistanceLeft = pushbackDistance;
    LastDamageDirection = hurtDirection;
    PushbackDirection = hurtDirection;
    if (GravityEnabled)
        if (T3DWorld* world = World())
            MakeVectorsOrthoOnTheirPlane(PushbackDirection, world->GetGravityUp());
}

void T3DAlive::Idle(float compSpeed, TRemoveRequest& removeMe)
{
    T3DOrient::Idle(compSpeed, removeMe);
    if (!GetExists())
        return;
    AliveSeconds += compSpeed;
    // Pushback moves through the world; outside one the object stays put.
    if (PushbackDistanceLeft > 0 && World()) {
        float step = compSpeed * PushbackSpeed;
        if (PushbackDistanceLeft >= step)
            PushbackDistanceLeft -= step;
        else {
            step = PushbackDistanceLeft;
            PushbackDistanceLeft = 0;
        }
        MoveBy(PushbackDirection * step, false, true);
    }
}

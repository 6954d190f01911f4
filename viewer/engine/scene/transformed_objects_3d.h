// 3D lists whose children live in a local coordinate system: an X3D-style
// transform (which may fall under gravity or rise to its standing height),
// an orientation from position, direction and up, and a living object with
// health and pushback after damage.
#pragma once

#include "viewer/engine/scene/objects_3d.h"

class T3DCustomTransform : public T3DList {
public:
    using T3DList::T3DList;

    bool GravityEnabled = false;
    TVector3Single FallStartPoint = ZeroVector3Single;
    bool IsFalling = false;
    float FallingSpeed = 0;  // units per second; 0 disables falling
    float RisingSpeed = 0;  // units per second; 0 disables rising
    float MiddleFraction = 0.5f;
    bool UseFixedMiddleBox = false;
    TBox3D FixedMiddleBox = EmptyBox3D;

    virtual TVector3Single CurrentTranslation() const { return ZeroVector3Single; }
    virtual TVector3Single CurrentCenter() const { return ZeroVector3Single; }
    virtual TVector4Single CurrentRotation() const { return {0, 0, 0, 0}; }
    virtual TVector3Single CurrentScale() const { return {1, 1, 1}; }
    virtual TVector4Single CurrentScaleOrientation() const { return {0, 0, 0, 0}; }
    virtual bool IsTranslationOnly() const { return false; }
    // transform := transform x M, inverse := M^-1 x inverse.
    virtual void TransformMatricesMult(TMatrix4Single& transform, TMatrix4Single& inverse) const;
    virtual void NotifyFallen(float fallenHeight) { }
    virtual float StandingHeight();

    void TransformMatrices(TMatrix4Single& transform, TMatrix4Single& inverse) const;
    TMatrix4Single TransformMatrix() const;
    // The queries need only this one; a transform that knows it directly says so.
    virtual TMatrix4Single InverseTransformMatrix() const;
    float MeanScaleFactor() const;
    // The children's box, without the transform.
    TBox3D LocalBoundingBox() { return T3DList::BoundingBox(); }

    TBox3D BoundingBox() override;
    void Render(const TFrustum& frustum, TRenderParams& params) override;
    void RenderShadowVolume(TBaseShadowVolumeRenderer* shadowVolumeRenderer, bool parentTransformIsIdentity,
                            const TMatrix4Single& parentTransform) override;
    TVector3Single Middle() override;
    void Idle(float compSpeed, TRemoveRequest& removeMe) override;

    bool HeightCollision(const TVector3Single& position, const TVector3Single& gravityUp,
                         const TTriangleIgnoreFunc& trianglesToIgnore, float& aboveHeight,
                         const TTriangle*& aboveGround) override;
    bool MoveAllowed(const TVector3Single& oldPos, const TVector3Single& proposedNewPos, TVector3Single& newPos,
                     bool isRadius, float radius, const TBox3D& oldBox, const TBox3D& newBox,
                     const TTriangleIgnoreFunc& trianglesToIgnore) override;
    bool MoveAllowedExact(const TVector3Single& oldPos, const TVector3Single& newPos, bool isRadius, float radius,
                          const TBox3D& oldBox, const TBox3D& newBox,
                          const TTriangleIgnoreFunc& trianglesToIgnore) override;
    bool SegmentCollision(const TVector3Single& pos1, const TVector3Single& pos2,
                          const TTriangleIgnoreFunc& trianglesToIgnore, bool allowedInsideLineOfSight) override;
    bool SphereCollision(const TVector3Single& pos, float radius,
                         const TTriangleIgnoreFunc& trianglesToIgnore) override;
    bool BoxCollision(const TBox3D& box, const TTriangleIgnoreFunc& trianglesToIgnore) override;
    std::unique_ptr<TRayCollision> RayCollision(const TVector3Single& rayOrigin, const TVector3Single& rayDirection,
                                                const TTriangleIgnoreFunc& trianglesToIgnore) override;

protected:
    // The box in world space around a box of the children's space, when the
    // transform has one at little cost (a translation here).
    virtual bool WorldBoxOfLocal(const TBox3D& local, TBox3D& world) const;

private:
    // Where the children's answers to a query can lie, in world space: a
    // query that cannot reach this box is answered without them.
    bool QueryReach(TBox3D& reach);
    // The box and bottom that Middle and StandingHeight measure from.
    void MiddleBox(int gravityCoordinate, TBox3D& box, float& bottom);
    int GravityCoordinate() const;
    void GravityStep(float standingHeight, float compSpeed);
};

// Position, direction and up with the walk camera's normalising rules.
struct TOrientationStore {
    TVector3Single Position = ZeroVector3Single;
    TVector3Single Direction{0, 0, -1};
    TVector3Single Up{0, 1, 0};

    // Normalised; up is turned to be orthogonal to it.
    void SetDirection(const TVector3Single& direction);
    // Normalised and turned to be orthogonal to the kept direction.
    void SetUpPreferred(const TVector3Single& up);
    // Both normalised; adjustUp turns up, else the direction is turned.
    void SetDirectionAndUp(const TVector3Single& direction, const TVector3Single& up, bool adjustUp);
    void SetView(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                 bool adjustUp);
};

enum TOrientationKind : int { okYUpLookMinusZ, okZUpLookMinusY, okZUpLookPlusX };

extern TOrientationKind DefaultOrientationKind;

class T3DOrient : public T3DCustomTransform {
public:
    explicit T3DOrient(TComponent* owner);

    TOrientationKind OrientationKind = DefaultOrientationKind;
    const TOrientationStore& OrientCamera() const { return m_camera; }

    TVector3Single Position() const { return m_camera.Position; }
    TVector3Single Direction() const { return m_camera.Direction; }
    void SetDirection(const TVector3Single& direction);
    void SetUpPreferred(const TVector3Single& up);
    void SetView(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                 bool adjustUp = true);
    void SetDirectionAndUp(const TVector3Single& direction, const TVector3Single& up, bool adjustUp = true);

    TVector3Single CurrentTranslation() const override { return m_camera.Position; }
    bool IsTranslationOnly() const override { return false; }
    void TransformMatricesMult(TMatrix4Single& transform, TMatrix4Single& inverse) const override;
    TMatrix4Single InverseTransformMatrix() const override;
    void Translate(const TVector3Single& translation) override;

protected:
    bool WorldBoxOfLocal(const TBox3D& local, TBox3D& world) const override;

private:
    // The children's axes in world space for the orientation kind, kept
    // until the orientation or its kind changes.
    struct TAxes {
        int Kind = -1;  // none kept
        TVector3Single X, Y, Z;
        bool Orthonormal = false;
    };
    const TAxes& Axes() const;

    TOrientationStore m_camera;
    mutable TAxes m_axes;
};

class T3DAlive : public T3DOrient {
public:
    using T3DOrient::T3DOrient;

    float AliveSeconds = 0;
    float DeathTime = 0;
    float Health = 0;
    float HealthLimit = 0;
    float PushbackDistanceLeft = 0;
    TVector3Single LastDamageDirection = ZeroVector3Single;
    TVector3Single PushbackDirection = ZeroVector3Single;
    float PushbackSpeed = 1.0f;

    // Records DeathTime when the health drops from above 0 to 0 or below.
    virtual void SetHealth(float value);
    virtual void TakeDamage(float lostHealth, const TVector3Single& hurtDirection, float pushbackDistance,
                            T3D* attacker);
    bool Dead() const { return Health <= 0; }
    void CancelPushback() { PushbackDistanceLeft = 0; }

    void Idle(float compSpeed, TRemoveRequest& removeMe) override;
};

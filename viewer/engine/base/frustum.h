// The viewing volume of a camera as six planes, for culling boxes and
// spheres. A far plane at infinity (infinite projection of the shadow
// volumes) is flagged and skipped by every test. A plain value: copy it.
#pragma once

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/vectors.h"

enum TFrustumBoxRelation {
    fbrOutside,  // wholly outside, or empty
    fbrPartly,  // may be partly inside
    fbrInside,  // wholly inside every tested plane
};

using TFrustumCorners = TVector4Double[8];

struct TFrustum {
    // A point is on the inner side when A x + B y + C z + D >= 0.
    enum TPlaneIndex { fpLeft, fpRight, fpBottom, fpTop, fpNear, fpFar };

    TVector4Single Planes[6];
    bool FarAtInfinity = false;

    // From one combined (projection x modelview) matrix.
    void Init(const TMatrix4Single& matrix);
    // The planes come out in the space the modelview takes as input.
    void InitFromMatrices(const TMatrix4Single& projection, const TMatrix4Single& modelview);

    // Never false for a sphere that touches the volume.
    bool SphereMayCollide(const TVector3Single& center, float radiusSqr) const;
    TFrustumBoxRelation BoxCollision(const TBox3D& box) const;
    // The cheap conservative culling test.
    bool BoxMayCollide(const TBox3D& box) const;

    TFrustum Move(const TVector3Single& moveVector) const;
    // Each tested plane through TransformPlane, not normalised again.
    TFrustum Transform(const TMatrix4Single& m) const;

    // 0..3 the near corners (left-top, right-top, right-bottom, left-bottom),
    // 4..7 the far ones; with the far plane at infinity 4..7 are the
    // directions from the eye through the near corners, with W = 0.
    void ComputeCorners(TFrustumCorners& corners) const;

private:
    int TestedPlanes() const { return FarAtInfinity ? 5 : 6; }
    void NormalizeTestedPlanes();
};

#include "viewer/engine/base/frustum.h"

#include "viewer/engine/base/planes.h"

namespace {

// The box corners with the smallest and the largest signed distance to the plane.
void ExtremeDistances(const TBox3D& box, const TVector4Single& plane, float& minDistance, float& maxDistance)
{
    TVector3Single low, high;
    for (int c = 0; c < 3; ++c) {
        const bool positive = plane[c] >= 0;
        low[c] = box[positive ? 0 : 1][c];
        high[c] = box[positive ? 1 : 0][c];
    }
    minDistance = VectorDotProductHomogeneous(low, plane);
    maxDistance = VectorDotProductHomogeneous(high, plane);
}

TVector4Double PlaneToDouble(const TVector4Single& p)
{
    return {p[0], p[1], p[2], p[3]};
}

TVector4Double Corner(const TVector4Single& a, const TVector4Single& b, const TVector4Single& c)
{
    const TVector3Double p = ThreePlanesIntersectionPoint(PlaneToDouble(a), PlaneToDouble(b), PlaneToDouble(c));
    return {p[0], p[1], p[2], 1};
}

}  // namespace

void TFrustum::NormalizeTestedPlanes()
{
    for (int i = 0; i < TestedPlanes(); ++i)
        NormalizePlaneVar(Planes[i]);
}

void TFrustum::Init(const TMatrix4Single& matrix)
{
    const TVector4Single row0 = MatrixRow(matrix, 0), row1 = MatrixRow(matrix, 1), row2 = MatrixRow(matrix, 2),
                         row3 = MatrixRow(matrix, 3);
    Planes[fpLeft] = VectorAdd4Single(row3, row0);
    Planes[fpRight] = VectorSubtract4Single(row3, row0);
    Planes[fpBottom] = VectorAdd4Single(row3, row1);
    Planes[fpTop] = VectorSubtract4Single(row3, row1);
    Planes[fpNear] = VectorAdd4Single(row3, row2);
    Planes[fpFar] = VectorSubtract4Single(row3, row2);
    FarAtInfinity = Planes[fpFar][0] == 0 && Planes[fpFar][1] == 0 && Planes[fpFar][2] == 0;
    NormalizeTestedPlanes();
}

void TFrustum::InitFromMatrices(const TMatrix4Single& projection, const TMatrix4Single& modelview)
{
    Init(projection * modelview);
}

bool TFrustum::SphereMayCollide(const TVector3Single& center, float radiusSqr) const
{
    for (int i = 0; i < TestedPlanes(); ++i) {
        const float d = VectorDotProductHomogeneous(center, Planes[i]);
        if (d < 0 && d * d > radiusSqr)
            return false;
    }
    return true;
}

TFrustumBoxRelation TFrustum::BoxCollision(const TBox3D& box) const
{
    if (box.IsEmpty())
        return fbrOutside;
    int inside = FarAtInfinity ? 1 : 0;
    for (int i = 0; i < TestedPlanes(); ++i) {
        float minDistance, maxDistance;
        ExtremeDistances(box, Planes[i], minDistance, maxDistance);
        if (minDistance > 0)
            ++inside;
        else if (maxDistance < 0)
            return fbrOutside;
    }
    return inside == 6 ? fbrInside : fbrPartly;
}

bool TFrustum::BoxMayCollide(const TBox3D& box) const
{
    if (box.IsEmpty())
        return false;
    for (int i = 0; i < TestedPlanes(); ++i) {
        float minDistance, maxDistance;
        ExtremeDistances(box, Planes[i], minDistance, maxDistance);
        if (maxDistance < 0)
            return false;
    }
    return true;
}

TFrustum TFrustum::Move(const TVector3Single& moveVector) const
{
    TFrustum result;
    for (int i = 0; i < 6; ++i)
        result.Planes[i] = PlaneMove(Planes[i], moveVector);
    result.FarAtInfinity = FarAtInfinity;
    result.NormalizeTestedPlanes();
    return result;
}

TFrustum TFrustum::Transform(const TMatrix4Single& m) const
{
    TFrustum result;
    for (int i = 0; i < TestedPlanes(); ++i)
        result.Planes[i] = TransformPlane(Planes[i], m);
    if (FarAtInfinity)
        result.Planes[fpFar] = {0, 0, 0, 0};
    result.FarAtInfinity = FarAtInfinity;
    return result;
}

void TFrustum::ComputeCorners(TFrustumCorners& corners) const
{
    const TVector4Single& near = Planes[fpNear];
    corners[0] = Corner(near, Planes[fpLeft], Planes[fpTop]);
    corners[1] = Corner(near, Planes[fpRight], Planes[fpTop]);
    corners[2] = Corner(near, Planes[fpRight], Planes[fpBottom]);
    corners[3] = Corner(near, Planes[fpLeft], Planes[fpBottom]);
    if (!FarAtInfinity) {
        const TVector4Single& far = Planes[fpFar];
        corners[4] = Corner(far, Planes[fpLeft], Planes[fpTop]);
        corners[5] = Corner(far, Planes[fpRight], Planes[fpTop]);
        corners[6] = Corner(far, Planes[fpRight], Planes[fpBottom]);
        corners[7] = Corner(far, Planes[fpLeft], Planes[fpBottom]);
        return;
    }
    const TVector4Double eye = Corner(Planes[fpLeft], Planes[fpRight], Planes[fpTop]);
    for (int i = 0; i < 4; ++i)
        corners[i + 4] = {corners[i][0] - eye[0], corners[i][1] - eye[1], corners[i][2] - eye[2], 0};
}

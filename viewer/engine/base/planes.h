// Geometry beyond one vector: angles, rotation of a point, parallel and
// orthogonal directions, projections onto planes and lines, intersections of
// planes, lines, rays, segments, spheres and cylinders, 2D lines, and the
// double-precision intersections of two and three planes.
//
// A plane (A, B, C, D) means A x + B y + C z + D = 0 with normal (A, B, C),
// not necessarily unit length; a 2D line (A, B, C) means A x + B y + C = 0. A
// parameter t along a line is point + direction * t. An axis plane is the plane
// on which coordinate c (0, 1 or 2) equals v. The Try functions never throw:
// on false their out parameters keep their values.
#pragma once

#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/vectors.h"

// ---------------------------------------------------------------------------
// Angles

// In [-1, 1]; EVectorInvalidOp when the product of the squared lengths is below SingleEpsilon.
float CosAngleBetweenVectors(const TVector3Single& a, const TVector3Single& b);
float AngleRadBetweenVectors(const TVector3Single& a, const TVector3Single& b);
// For unit vectors, unchecked.
float CosAngleBetweenNormals(const TVector3Single& a, const TVector3Single& b);
float AngleRadBetweenNormals(const TVector3Single& a, const TVector3Single& b);
// The signed angle that turns a around axis to point like b.
float RotationAngleRadAroundAxis(const TVector3Single& a, const TVector3Single& b, const TVector3Single& axis);
float RotationAngleRadBetweenVectors(const TVector3Single& a, const TVector3Single& b);

// ---------------------------------------------------------------------------
// Rotation of a point around an axis through the origin (the axis must not be zero)

TVector3Single RotatePointAroundAxisRad(float angle, const TVector3Single& point, const TVector3Single& axis);
TVector3Single RotatePointAroundAxisDeg(float angleInDegrees, const TVector3Single& point, const TVector3Single& axis);

// ---------------------------------------------------------------------------
// Directions

// A zero a is parallel to everything; opposite vectors are parallel.
bool VectorsParallel(const TVector3Single& a, const TVector3Single& b);
// For vectors already known to be parallel.
bool VectorsSameDirection(const TVector3Single& a, const TVector3Single& b);
TVector3Single AnyOrthogonalVector(const TVector3Single& v);
// Turns a in the plane of a and b so that it makes the angle with b, keeping a's
// length; resultWhenParallel (unscaled) when a and b are parallel.
void MakeVectorsAngleRadOnTheirPlane(TVector3Single& a, const TVector3Single& b, float angle,
                                     const TVector3Single& resultWhenParallel);
// a becomes the part orthogonal to b, scaled back to a's length.
void MakeVectorsOrthoOnTheirPlane(TVector3Single& a, const TVector3Single& b);
bool VectorsSamePlaneSide(const TVector3Single& a, const TVector3Single& b, const TVector3Single& planeNormal);

// ---------------------------------------------------------------------------
// Points, lines and planes

TVector3Single PointOnPlaneClosestToPoint(const TVector4Single& plane, const TVector3Single& point);
TVector3Single PointOnLineClosestToPoint(const TVector3Single& line0, const TVector3Single& lineVector,
                                         const TVector3Single& point);
float PointToLineDistanceSqr(const TVector3Single& point, const TVector3Single& line0,
                             const TVector3Single& lineVector);
// The plane shifted by the vector move.
TVector4Single PlaneMove(const TVector4Single& plane, const TVector3Single& move);
// Exact for rotations, translations and uniform scaling; may throw ETransformedResultInvalid.
TVector4Single TransformPlane(const TVector4Single& plane, const TMatrix4Single& m);
float AxisPlanePointDistance(const TVector3Single& point, int coord, float value);

// ---------------------------------------------------------------------------
// Intersections in single precision

bool TryPlaneLineIntersectionT(float& t, const TVector4Single& plane, const TVector3Single& line0,
                               const TVector3Single& lineVector);
bool TryPlaneLineIntersection(TVector3Single& point, const TVector4Single& plane, const TVector3Single& line0,
                              const TVector3Single& lineVector);
bool TryPlaneRayIntersection(TVector3Single& point, const TVector4Single& plane, const TVector3Single& ray0,
                             const TVector3Single& rayVector);
bool TryPlaneRayIntersectionT(TVector3Single& point, float& t, const TVector4Single& plane, const TVector3Single& ray0,
                              const TVector3Single& rayVector);
bool TryPlaneSegmentDirIntersectionT(TVector3Single& point, float& t, const TVector4Single& plane,
                                     const TVector3Single& segment0, const TVector3Single& segmentVector);
bool TryAxisPlaneRayIntersectionT(TVector3Single& point, float& t, int coord, float value, const TVector3Single& ray0,
                                  const TVector3Single& rayVector);
bool TryAxisPlaneSegmentIntersection(TVector3Single& point, int coord, float value, const TVector3Single& pos1,
                                     const TVector3Single& pos2);
bool TryAxisPlaneSegmentIntersectionT(TVector3Single& point, float& t, int coord, float value,
                                      const TVector3Single& pos1, const TVector3Single& pos2);

// For a point on the line through pos1 and pos2: between them, ends included.
bool PointOnLineWithinSegment(const TVector3Single& point, const TVector3Single& pos1, const TVector3Single& pos2);

// The smallest root x >= 0 of a x^2 + b x + c = 0 (a not zero). For a double
// root x is written even when it is negative.
bool TrySmallestNonNegativeRoot(float& x, float a, float b, float c);

// Where the ray first meets the surface (the exit point for a ray starting inside).
bool TrySphereRayIntersection(TVector3Single& point, const TVector3Single& center, float radius,
                              const TVector3Single& ray0, const TVector3Single& rayVector);
// The cylinder is infinite around the line through axisOrigin along axis.
bool TryCylinderRayIntersection(TVector3Single& point, const TVector3Single& axisOrigin, const TVector3Single& axis,
                                float radius, const TVector3Single& ray0, const TVector3Single& rayVector);

// ---------------------------------------------------------------------------
// 2D lines

// Through two different points.
TVector3Single Line2DThroughPoints(const TVector2Single& p1, const TVector2Single& p2);
// ELinesParallel when the lines are parallel.
TVector2Single Lines2DIntersection(const TVector3Single& line0, const TVector3Single& line1);

// ---------------------------------------------------------------------------
// Double-precision planes

bool TryPlaneLineIntersectionT3Double(double& t, const TVector4Double& plane, const TVector3Double& line0,
                                      const TVector3Double& lineVector);
bool TryPlaneLineIntersection3Double(TVector3Double& point, const TVector4Double& plane, const TVector3Double& line0,
                                     const TVector3Double& lineVector);
// EPlanesParallel for parallel planes.
void TwoPlanesIntersectionLine(const TVector4Double& plane0, const TVector4Double& plane1, TVector3Double& line0,
                               TVector3Double& lineVector);
TVector3Double ThreePlanesIntersectionPoint(const TVector4Double& plane0, const TVector4Double& plane1,
                                            const TVector4Double& plane2);

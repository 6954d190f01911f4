// The engine's one NURBS mathematics: sample counts, default knots, span
// search, basis functions, curve and surface points, control-point boxes,
// and the line set and quad set that stand in for a curve and a patch.
// Control points are homogeneous: point k stands for P[k] / w[k]. Weights
// count only when there is exactly one per control point.
#pragma once

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/base/vector_lists.h"

#include <cstdint>
#include <string>

class TLineSetNode;
class TIndexedQuadSetNode;
class TX3DNode;

// What keeps an order from being evaluated over a dimension of control
// points (below 2, or above the points, which would read outside the
// lists); empty when it can be.
std::string NurbsOrderProblem(std::int32_t order, std::int32_t dimension);
// What keeps a surface of pointCount control points from being evaluated:
// a count other than uDimension * vDimension, a negative dimension or an
// unusable order, checked in this order. nodeText names the node in the
// messages ("NurbsSurfaceInterpolator"). Empty when it can be.
std::string NurbsSurfaceProblem(std::int32_t pointCount, std::int32_t uDimension, std::int32_t vDimension,
                                std::int32_t uOrder, std::int32_t vOrder, const std::string& nodeText);
// The warning of a point that cannot be computed because its weighted sum is 0.
extern const char* const NurbsZeroWeightMessage;

// Parameter values along one direction, both ends included: tessellation + 1
// when positive, (-tessellation) * dimension + 1 when negative, 2 * dimension
// + 1 for 0; unsigned 32-bit arithmetic that wraps.
std::uint32_t NurbsTessellationPointCount(std::int32_t tessellation, std::uint32_t dimension);
// The same count bounded by the proxies' sample budget (beyond it they draw nothing).
std::int32_t NurbsTessellationCount(std::int32_t tessellation, std::int32_t dimension);
// A knot vector of another length than dimension + order becomes the open
// uniform one over [0, 1].
void NurbsKnotIfNeeded(TDoubleList& knots, std::int32_t dimension, std::int32_t order);
// The knot span s holding u (knots[s] <= u < knots[s + 1]), always between
// order - 1 and pointsCount - 1: u at or past the last knot gives the last
// span, u below the first span or NaN the first. The search ends for any
// knot values. Knots are read checked: a vector shorter than pointsCount +
// order raises EListError before any step.
std::int32_t NurbsKnotSpanIndex(std::int32_t pointsCount, std::int32_t order, const TDoubleList& knots, float u);
// The order non-zero basis values at u and their first derivatives.
void NurbsBasisFunctions(std::int32_t span, std::int32_t order, const TDoubleList& knots, TDoubleList& derivatives,
                         TDoubleList& values, float u);
// False (and the point left alone) when the weighted sum at u is 0. The
// caller guarantees 2 <= order <= points and order + points knots.
bool NurbsCurvePoint(const TVector3SingleList& points, std::int32_t order, const TDoubleList& knots,
                     const TDoubleList& weights, float u, TVector3Single& point, TVector3Single* tangent = nullptr);
bool NurbsSurfacePoint(const TVector3SingleList& points, std::int32_t uDimension, std::int32_t vDimension,
                       std::int32_t uOrder, std::int32_t vOrder, const TDoubleList& uKnots, const TDoubleList& vKnots,
                       const TDoubleList& weights, float u, float v, TVector3Single& point,
                       TVector3Single* normal = nullptr);
// The curve position at u (the unit tangent too when asked). An order that
// the control points cannot carry (below 2 or above their count) or a
// weighted sum of 0 gives the zero vector and leaves the tangent alone.
TVector3Single NurbsCurvePositionFromList(const TVector3SingleList& points, std::int32_t order,
                                          const TDoubleList& knots, float u, const TDoubleList& weights,
                                          TVector3Single* tangent);
TBox3D NurbsBoundingBox(const TVector3SingleList& points, const TDoubleList& weights);
TBox3D NurbsBoundingBox(const TVector3SingleList& points, const TDoubleList& weights, const TMatrix4Single& matrix);
TBox3D NurbsBoundingBox(const TVector3SingleList& points, const TSingleList& weights);
TBox3D NurbsBoundingBox(const TVector3SingleList& points, const TSingleList& weights, const TMatrix4Single& matrix);

// Fills the line set with one polyline; it stays empty, with one warning,
// for an order below 2 or above the point count, too many samples, or a
// weighted sum of 0.
void NurbsCurveProxy(TLineSetNode& lineSet, const TVector3SingleList& points, std::int32_t tessellation,
                     const TDoubleList& weights, const TDoubleList& knots, std::int32_t order);
// Fills the quad set with the sampled patch; it stays empty, with one
// warning, for inconsistent dimensions or orders, too many samples or a
// weighted sum of 0.
void NurbsPatchSurfaceProxy(TIndexedQuadSetNode& quadSet, const TVector3SingleList& points, std::int32_t uTessellation,
                            std::int32_t vTessellation, TX3DNode* texCoordNode, bool ccw, bool solid, bool uClosed,
                            bool vClosed, const TDoubleList& weights, const TDoubleList& uKnots,
                            const TDoubleList& vKnots, std::int32_t uOrder, std::int32_t vOrder,
                            std::int32_t uDimension, std::int32_t vDimension);

// Normals of geometry that gives none: smooth (one per coordinate), flat
// (one per face) and crease-angle (one per coordIndex position, averaged
// only over neighbouring faces within the angle). With fromCcw false every
// normal is turned round. The caller owns the results.
#pragma once

#include "viewer/engine/base/vector_lists.h"

#include <memory>

class TAbstractGeometryNode;
class TX3DGraphTraverseState;
class TLongIntList;

// Null when the geometry has no coordinates; ENotCoordinateBasedNode for
// geometry that is not coordinate-based.
std::unique_ptr<TVector3SingleList> ComputeSmoothNormals(TAbstractGeometryNode& geometry,
                                                         const TX3DGraphTraverseState& state, bool fromCcw);
std::unique_ptr<TVector3SingleList> ComputeFlatNormals(const TLongIntList& coordIndex, const TVector3SingleList& coords,
                                                       bool fromCcw, bool convex);
// creaseAngle in radians.
std::unique_ptr<TVector3SingleList> ComputeCreaseNormals(const TLongIntList& coordIndex,
                                                         const TVector3SingleList& coords, bool fromCcw, bool convex,
                                                         float creaseAngle);

// The generators of the primitives' triangles: cones and cylinders
// (quadrics), spheres and boxes, writing faces separated by -1, points with
// their normals and, when asked, texture coordinates and part numbers.
#pragma once

#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/base/vector_lists.h"
#include "viewer/engine/x3d/nodes/x3d_triangulation_detail.h"

#include <cstdint>

// The lists a generator fills after clearing them. Normals go in step with
// Coords, and so do TexCoords when given; PartIndex gets a number a face.
struct TPrimitiveTriangulation {
    TLongIntList& CoordIndex;
    TVector3SingleList& Coords;
    TVector3SingleList& Normals;
    TVector2SingleList* TexCoords = nullptr;
    TLongIntList* PartIndex = nullptr;
};

// The parts a quadric or box face belongs to, for the VRML 1.0 bindings.
// Cylinder: side 0, top 1, bottom 2; cone: side 0, bottom 1.
struct TQuadricParts {
    bool Bottom = true;
    bool Side = true;
    bool Top = true;
};

// Points of each generator at this detail (for the budget).
std::int64_t QuadricPointsCount(const TTriangulationDetail& detail, bool overTriangulate, bool cone,
                                const TQuadricParts& parts);
std::int64_t SpherePointsCount(const TTriangulationDetail& detail);
std::int64_t BoxPointsCount(const TTriangulationDetail& detail, bool overTriangulate);

// A cone when topRadius is 0 (its top part is then ignored), else a cylinder.
void TriangulateQuadric(TPrimitiveTriangulation& out, const TTriangulationDetail& detail, bool overTriangulate,
                        float bottomRadius, float topRadius, float height, const TQuadricParts& parts);
void TriangulateSphere(TPrimitiveTriangulation& out, const TTriangulationDetail& detail, float radius);
// Faces +Z (part 0), -Z (1), -X (2), +X (3), +Y (4), -Y (5), all
// counter-clockwise seen from outside.
void TriangulateBox(TPrimitiveTriangulation& out, const TTriangulationDetail& detail, bool overTriangulate,
                    const TVector3Single& size);

// Polygons and triangle counts of the coordinate-based sets: the range
// polygonizers turn the ranges of MakeCoordRanges into faces, fans and
// strips for the polygon handler; the counts give the triangles without
// making them.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"

#include <cstdint>

// One polygonizer serves one CoordPolygons call.
class TCoordRangePolygonizer {
public:
    explicit TCoordRangePolygonizer(const TIndexedPolygonHandler& polygonHandler) : PolygonHandler(polygonHandler) { }
    virtual ~TCoordRangePolygonizer() = default;

    virtual void HandleRange(std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex) = 0;
    // The node's ranges through HandleRange.
    void Polygonize(TAbstractGeometryNode& node, const TX3DGraphTraverseState& state);

protected:
    TIndexedPolygonHandler PolygonHandler;
};

// Triangles (begin, a + 1, a + 2) around the first vertex of each range.
class TTriangleFanSetPolygonizer : public TCoordRangePolygonizer {
public:
    using TCoordRangePolygonizer::TCoordRangePolygonizer;
    void HandleRange(std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex) override;
};

// Triangles along each range, every second one flipped so that all face one way.
class TTriangleStripSetPolygonizer : public TCoordRangePolygonizer {
public:
    using TCoordRangePolygonizer::TCoordRangePolygonizer;
    void HandleRange(std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex) override;
};

// One polygon per range, also of fewer than three vertices (the empty one too).
class TIndexedFaceSetPolygonizer : public TCoordRangePolygonizer {
public:
    using TCoordRangePolygonizer::TCoordRangePolygonizer;
    void HandleRange(std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex) override;
};

// Ranges ended by exactly -1 (other negative values count as vertices):
// n - 2 triangles for each range of n >= 3 items.
std::uint32_t IndexRangesTrianglesCount(const TLongIntList& index);
// max(0, c - 2) summed over the counts whose ranges lie within coordCount
// coordinates (the ranges that MakeCoordRanges reports).
std::uint32_t RangeCountsTrianglesCount(const TLongIntList& counts, std::int32_t coordCount);
// Consecutive groups of groupSize vertex numbers 0, 1, ... below count.
void ReportConsecutiveGroups(std::int32_t count, std::int32_t groupSize, const TIndexedPolygonHandler& handler);

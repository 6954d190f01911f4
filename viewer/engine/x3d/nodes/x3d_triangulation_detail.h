// How finely the primitives are cut into triangles, and the bound on what a
// generator may make. The viewer may change the defaults before loading; a
// triangulation node of the file takes their place.
#pragma once

#include <cstdint>
#include <string>

class TX3DGraphTraverseState;

// Quadric slices (at least 3), quadric stacks (at least 1) and the
// divisions of a box face (at least 0) used when OverTriangulate is asked.
struct TTriangulationDetail {
    std::int32_t Slices = 30;
    std::int32_t Stacks = 20;
    std::int32_t Divisions = 2;
};

// The engine's defaults; the viewer may set them.
TTriangulationDetail& DefaultTriangulationDetail();

// The defaults, each below its minimum replaced by the built-in value.
TTriangulationDetail ValidDefaultTriangulationDetail();

// The detail in effect for a node traversed with the state: the
// triangulation node of the state, else the defaults.
TTriangulationDetail TriangulationDetail(const TX3DGraphTraverseState& state);

// No proxy holds more points than this, so that a huge detail or grid
// cannot exhaust memory or wrap the 32-bit counts.
constexpr std::int64_t MaxProxyPoints = std::int64_t(1) << 24;

// True when a proxy of this many points may be built; else warns once for
// this call, naming the node type, and the caller builds an empty proxy.
bool ProxyPointsWithinBudget(std::int64_t points, const std::string& nodeTypeName);

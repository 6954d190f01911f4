// How deep an octree may grow and how many items a leaf holds before it
// splits; the scene's octrees and the nodes that tune them share it.
#pragma once

#include <cstdint>

struct TOctreeLimitPair {
    std::int32_t MaxDepth;
    std::int32_t LeafCapacity;
};

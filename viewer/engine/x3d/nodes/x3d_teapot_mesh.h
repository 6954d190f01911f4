// The two built-in teapot meshes of the Teapot node: one closed (every
// edge of a part meets its neighbour at the same position) and one plain
// (lid and body open, spout and handle open tubes). Both are centred on the
// origin and fit (-1.5, -0.7357, -0.9342) .. (1.5, 0.7357, 0.9342).
#pragma once

#include "viewer/engine/base/vectors.h"

#include <cstdint>
#include <vector>

struct TTeapotMesh {
    std::vector<TVector3Single> Points;
    // Each face's point indexes followed by -1.
    std::vector<std::int32_t> CoordIndex;
};

// Made once, on first use, by a small generator of revolved and swept
// parts; the part resolutions fix the point and face counts.
const TTeapotMesh& TeapotMesh(bool manifold);

// GEO files: a plain-text polygon mesh (a vertex list, then polygons given
// as vertex indexes) that becomes one shape of triangles.
#pragma once

#include "viewer/engine/base/vector_lists.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TObject3DGEO {
public:
    // Reads the file at the URL.
    explicit TObject3DGEO(const std::string& url);
    TObject3DGEO() = default;

    // Appends the mesh of a file's text.
    void Read(std::string_view text);

    TVector3SingleList Vertices;
    std::vector<std::array<std::uint32_t, 3>> Faces;

private:
    void ReadPolygon(std::string_view line, bool oneBased);
};

// A new root (the caller owns it) of the GEO file at the URL.
TX3DRootNode* LoadGEO(const std::string& url);

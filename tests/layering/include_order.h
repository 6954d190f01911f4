// The layer order of the tree as the root CMakeLists.txt declares it, and a check of every
// include against it: a layer includes only itself and the layers below it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace mirvale_test {

struct TLayer {
    std::string Folder;  // relative to the source root, e.g. "viewer/engine/base/gl"
    // The list the layer came from when MIRVALE_LAYERS names several (MIRVALE_EDITOR_LAYERS ...);
    // empty for a layer named in MIRVALE_LAYERS itself, which stands under or over all of them.
    std::string Stack;
};

// MIRVALE_LAYERS of a CMakeLists.txt text, bottom layer first, with the lists it names expanded.
std::vector<TLayer> ReadLayerOrder(const std::string& cmakeListsText);

struct TIncludeCheck {
    std::vector<std::string> Faults;  // "file:line: ..." for each include that runs up or across
    std::size_t IncludesRead = 0;
};

// Reads every code file below root except the tests, benchmarks, fuzz targets and build
// folders, and checks each #include "..." against the layers.
TIncludeCheck CheckIncludes(const std::filesystem::path& root, const std::vector<TLayer>& layers);

}  // namespace mirvale_test

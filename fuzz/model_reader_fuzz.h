// The common frame of the model reader fuzz targets: the input is written as
// a file of a private folder, the reader loads it, and what it returns must
// survive writing in the classic encoding and reading back, and start as the
// viewer starts a scene. Engine exceptions are a reader's way to refuse bad
// input; anything else escapes.
#pragma once

#include "fuzz/fuzz_scratch.h"
#include "fuzz/viewed_scene_fuzz.h"
#include "fuzz/x3d_round_trip.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace model_fuzz {

inline void IgnoreWarning(int, const std::string&, const std::string&) { }

// The folder of this kind of input, made once per run; warnings are silenced.
inline const FuzzScratchFolder& Folder(const std::string& kind)
{
    static const FuzzScratchFolder folder(kind);
    static const bool quiet = (SetOnWarning(&IgnoreWarning), true);
    (void)quiet;
    return folder;
}

// Loads the file with the reader; a graph it returns is written and read again, then started.
template <class TReader> void LoadAndRoundTrip(const std::string& path, const TReader& reader)
{
    std::unique_ptr<TX3DRootNode> root;
    try {
        root.reset(reader(path));
    } catch (const Exception&) {
        return;
    }
    if (!root)
        return;
    FuzzReadClassic("#X3D V3.2 utf8\nPROFILE Full\n" + FuzzWrittenClassic(*root), "file:///fuzz/");
    viewed_scene_fuzz::StartAsViewed(std::move(root));
}

}  // namespace model_fuzz

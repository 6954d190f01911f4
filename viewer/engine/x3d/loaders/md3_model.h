// MD3 files: animated models of surfaces with per-frame vertex positions.
// Every frame becomes a root of its own, one shape per surface and a camera
// looking at the model; the texture comes from a ".skin" file or a ".jpg"
// of the model's name beside it.
#pragma once

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

ZIDARI_EXCEPTION_CLASS(EInvalidMD3, Exception);

struct TMd3Vertex {
    std::array<std::int16_t, 3> Position{};
};

struct TMd3Triangle {
    std::array<std::int32_t, 3> Indexes{};
};

class TMd3Surface {
public:
    std::string SurfaceName;
    std::vector<TMd3Vertex> Vertexes;  // FrameCount x VertexesPerFrame, frame after frame
    std::vector<TVector2Single> TextureCoords;
    std::vector<TMd3Triangle> Triangles;
    std::int32_t FrameCount = 0;
    std::int32_t VertexesPerFrame = 0;
};

class TObject3DMD3 {
public:
    // Finds the texture beside the model, then reads the file at the URL.
    explicit TObject3DMD3(const std::string& url);
    // Reads the bytes of a file; textureUrl is the texture found for it.
    TObject3DMD3(std::string_view bytes, const std::string& textureUrl);

    std::string ModelName;
    std::vector<std::unique_ptr<TMd3Surface>> Surfaces;
    std::int32_t FrameCount = 0;
    std::string TextureUrl;

private:
    void Read(TOnDemandBytes& bytes);
};

// The texture chosen for the model at the URL by its "_default.skin" file,
// else the ".jpg" of its name; false when none.
bool FindMd3SkinTexture(const std::string& url, std::string& textureName);

// The root of one frame of the model.
TX3DRootNode* LoadMD3Frame(const TObject3DMD3& model, std::int32_t frame, const std::string& baseUrl);
// The first frame of the MD3 file at the URL.
TX3DRootNode* LoadMD3(const std::string& url);
// Every frame, at 30 frames per second.
void LoadMD3Sequence(const std::string& url, TX3DNodeList& modelRoots, TSingleList& times, std::int32_t& scenesPerTime,
                     float& equalityEpsilon, bool& timeLoop, bool& timeBackwards);

// DDS files written for the texture node tests.
#pragma once

#include "viewer/engine/base/image_dds.h"
#include "viewer/engine/base/images.h"
#include "viewer/engine/base/streams.h"
#include "x3d_test_support.h"

#include <bit>
#include <cstring>
#include <memory>
#include <string>

namespace x3d_test {

// A DDS file of the kind with 2x2 RGB images: one (of depth 2 for a
// volume), or one per side of a cube map.
inline std::string WriteDds(const TScratchFolder& folder, const std::string& name, TDDSType type,
                            TDDSCubeMapSides sides = AllDDSCubeMapSides)
{
    TDDSImage dds;
    dds.Width = 2;
    dds.Height = 2;
    dds.DDSType = type;
    dds.Depth = type == TDDSType::dtVolume ? 2 : 1;
    dds.CubeMapSides = type == TDDSType::dtCubeMap ? sides : 0;
    const int count = type == TDDSType::dtCubeMap ? std::popcount(sides) : 1;
    for (int i = 0; i < count; ++i) {
        auto image = std::make_unique<TRGBImage>(2, 2, dds.Depth);
        std::memset(image->RawPixels(), 40 * i, image->Size());
        dds.Images.Add(image.release());
    }
    const std::string path = (folder.Path / name).string();
    TFileStream file(path, TFileMode::fmCreate);
    dds.SaveToStream(file);
    return path;
}

}  // namespace x3d_test

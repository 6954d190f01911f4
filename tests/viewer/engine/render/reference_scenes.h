// The small scenes whose whole frames are compared with reference
// pictures, shared by the fixed-function and the generated-shader tests.
#pragma once

#include "viewer/engine/base/vectors.h"

#include <string>
#include <vector>

namespace render_test {

inline const char* const RedBoxUnderDirectionalLight =
    "Viewpoint { position 3 4 8 orientation -0.84 0.54 0 0.55 }"
    "DirectionalLight { direction -0.3 -0.5 -1 }"
    "Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } } geometry Box { size 3 3 3 } }";

// A white quad facing the camera, lit by red light from the left and
// green light from the right at grazing angles: both colours add up on the whole face.
inline const char* const TwoColouredLights =
    "DirectionalLight { direction 1 0 -1 color 1 0 0 }"
    "DirectionalLight { direction -1 0 -1 color 0 1 0 intensity 0.5 }"
    "Shape { appearance Appearance { material Material { diffuseColor 1 1 1 ambientIntensity 0 } } "
    "geometry QUAD }";

inline const char* const LinearFogAtHalfRange =
    "Fog { fogType \"LINEAR\" visibilityRange 20 color 1 1 1 }"
    "Shape { appearance Appearance { material Material { diffuseColor 0 0 0 ambientIntensity 0 } } "
    "geometry QUAD }";

inline const char* const TransparentRedOverBlue =
    "Transform { translation 0 0 -1 children Shape { appearance Appearance { material Material { "
    "diffuseColor 0 0 0 emissiveColor 0 0 1 } } geometry QUAD } }"
    "Transform { scale 0.5 0.5 1 children Shape { appearance Appearance { material Material { "
    "diffuseColor 0 0 0 emissiveColor 1 0 0 transparency 0.5 } } geometry QUAD } }";

inline const char* const ShapeWithoutMaterial = "DirectionalLight { direction 0 0 -1 color 1 0 0 }"
                                                "Shape { geometry QUAD }";

inline const char* const DegenerateGeometry =
    "Transform { translation -1.5 0 0 children Shape { geometry IndexedFaceSet { creaseAngle 0 "
    "coord Coordinate { point [ 0 0 0, 1 0 0, 1e39 1 0, 0 1 0, 1 1 0 ] } coordIndex [ 0 1 2 -1 0 1 4 3 -1 ] } } }"
    "Shape { geometry IndexedFaceSet { coordIndex [ ] coord Coordinate { point [ 0 0 0 ] } } }"
    "Shape { geometry Arc2D { } }"
    "Transform { translation 1 -1 0 children Shape { geometry IndexedFaceSet { coord Coordinate { "
    "point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] } coordIndex [ 0 1 2 3 ] } } }";

// The 2x2 texture of tests/data/render/textures on a quad filling the middle of the picture.
inline std::string TwoByTwoTexelsQuad()
{
    const std::string url = std::string(MIRVALE_TEST_DATA_DIR) + "/render/textures/texels_2x2.png";
    return "Shape { appearance Appearance { texture ImageTexture { url \"" + url
        + "\" textureProperties TextureProperties { minificationFilter \"NEAREST_PIXEL\" "
          "magnificationFilter \"NEAREST_PIXEL\" } } } geometry IndexedFaceSet { "
          "coord Coordinate { point [ -4 -4 0, 4 -4 0, 4 4 0, -4 4 0 ] } coordIndex [ 0 1 2 3 -1 ] } }";
}

}  // namespace render_test

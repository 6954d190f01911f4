// Shadow maps as the renderer draws them: every shape that receives a
// light's shadow (the light's "shadows" TRUE, or the light listed in the
// Appearance's "receiveShadows") gets the light's GeneratedShadowMap as one
// more texture of a MultiTexture and the light's ProjectedTextureCoordinate
// as the matching item of a MultiTextureCoordinate. The nodes made here are
// named with a fixed suffix, by which the next run finds and removes them;
// the wrappers stay. Lights that leave their projection range at zero get
// one from the boxes of the casters and receivers.
#pragma once

#include <cstdint>

class TX3DNode;
class TShapeTree;

inline constexpr const char* ShadowMapsGeneratedSuffix = "_generated_by_ProcessShadowMapsReceivers";

void ProcessShadowMapsReceivers(TX3DNode* rootNode, TShapeTree& shapes, bool shadowMapsOn,
                                std::uint32_t defaultShadowMapSize);

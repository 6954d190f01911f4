// Collada documents (".dae", versions 1.3 to 1.5): images, effects,
// materials, geometries, skin controllers (in their bind pose), cameras,
// lights and visual scenes become a tree of X3D nodes under a new root.
#pragma once

#include "viewer/engine/x3d/x3d_root_node.h"

#include <pugixml.hpp>

#include <string>

// A new root (the caller owns it) of the Collada document at the URL.
// Recoverable problems are warnings of the category "Collada".
TX3DRootNode* LoadCollada(const std::string& url);

// The same over a parsed document; url names it (base URL and meta data).
TX3DRootNode* LoadColladaDocument(const pugi::xml_document& document, const std::string& url);

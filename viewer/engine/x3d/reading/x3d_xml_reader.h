// The reader of XML-encoded X3D files: the document is parsed whole, then
// walked element by element into the same graph as the classic reader
// gives. Field values in attributes go through the field classes' own
// parsers, so both encodings share one value syntax.
#pragma once

#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

// A USE that may not be left unresolved (at the top of a scene).
ZIDARI_EXCEPTION_CLASS(EX3DXmlNotAllowedError, EX3DXmlError);
// Nesting deeper than the readers allow: the scene keeps what came before.
ZIDARI_EXCEPTION_CLASS(EX3DXmlNestingError, EX3DXmlError);

// The version of a document whose version attribute is missing or too low.
inline constexpr TX3DVersionNumber DefaultX3DVersion{3, 2};

// A new root node of the file at the URL; the caller owns it. gzipped: the
// data is gzip-compressed (chosen from the name; not retried otherwise).
TX3DRootNode* LoadX3DXmlFromUrl(const std::string& url, bool gzipped);
// A new root node of the XML text; the caller owns it.
TX3DRootNode* LoadX3DXmlDocument(std::string_view text, const std::string& baseUrl);

// The children of a Scene (isFileTop, with the X3D element for the head) or
// of a ProtoBody into a new root node; any error fails the whole reading,
// but nesting too deep, which ends a Scene with a warning.
TX3DRootNode* ParseXmlScene(const pugi::xml_node& element, bool isFileTop, const pugi::xml_node& x3dElement,
                            TX3DReaderNames& names);

// One node element: new, shared through USE, or null (an unresolved USE
// with nilIfUnresolvedUse, else EX3DXmlNotAllowedError). containerField
// receives the field of the parent that should hold it.
TX3DNode* ParseXmlNode(const pugi::xml_node& element, std::string& containerField, TX3DReaderNames& names,
                       bool nilIfUnresolvedUse);

// The <connect> children of an IS element of the node; each connection
// takes the next position.
void ParseXmlIsElement(TX3DNode& node, const pugi::xml_node& isElement, std::int32_t& position);

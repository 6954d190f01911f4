// The numeric list fields of an XML attribute read where the text lies: no
// lexer, no copy of the text, the list sized once from the count of
// numbers. Only plain numbers between blanks go this way; anything else (a
// comment, a hexadecimal or broken number, a count that leaves the last
// item short) goes to the field's own parser, which words the warnings, so
// both ways give the same values.
#pragma once

#include "viewer/engine/x3d/fields/x3d_fields.h"

#include <span>
#include <string_view>

// The field classes read in place.
std::span<const TX3DFieldClass> XmlNumbersInPlaceClasses();

// Reads the attribute text into the field as its own parser would; false
// when the text or the field's exact class is not one read in place. A
// field declined at its first number is unchanged; one declined later may
// hold part of the numbers, which the field's parser clears before reading.
[[nodiscard]] bool ReadXmlNumbersInPlace(TX3DField& field, std::string_view text, const TX3DReader& reader);

// The attribute text into the field: in place where it can be, else
// through the field's parser.
void ParseXmlFieldAttribute(TX3DField& field, const char* text, TX3DReader& reader);

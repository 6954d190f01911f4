// The IMPORT and EXPORT statements: they carry DEF names across files (a
// file EXPORTs some of its names; a file that inlines it IMPORTs them for
// its ROUTEs). Reading one binds the names in the reader's tables; the item
// itself stays in the file's list so that it is written back.
#pragma once

#include "viewer/engine/x3d/x3d_file_items.h"

#include <pugixml.hpp>

#include <string>

class TX3DLexer;
class TX3DReaderNames;

class TX3DImport : public TX3DPositionedFileItem {
public:
    std::string InlineNodeName;
    std::string ImportedNodeName;
    std::string ImportedNodeAlias;

    // The current token is the keyword IMPORT.
    void Parse(TX3DLexer& lexer, TX3DReaderNames& names);
    void ParseXml(const pugi::xml_node& element, TX3DReaderNames& names);
    void SaveToStream(TX3DWriter& writer) override;
    // The caller owns the copy.
    TX3DImport* DeepCopy() const;

    const char* ClassName() const override { return "TX3DImport"; }
};

class TX3DExport : public TX3DPositionedFileItem {
public:
    std::string ExportedNodeName;
    std::string ExportedNodeAlias;

    // The current token is the keyword EXPORT.
    void Parse(TX3DLexer& lexer, TX3DReaderNames& names);
    void ParseXml(const pugi::xml_node& element, TX3DReaderNames& names);
    void SaveToStream(TX3DWriter& writer) override;
    // The caller owns the copy.
    TX3DExport* DeepCopy() const;

    const char* ClassName() const override { return "TX3DExport"; }
};

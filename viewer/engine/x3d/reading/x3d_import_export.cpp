#include "viewer/engine/x3d/reading/x3d_import_export.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/reading/x3d_lexer.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/x3d_writer.h"

namespace {

// An attribute's value; false when the element lacks it.
bool ReadAttribute(const pugi::xml_node& element, const char* name, std::string& value)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        return false;
    value = attribute.value();
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// TX3DImport

void TX3DImport::Parse(TX3DLexer& lexer, TX3DReaderNames& names)
{
    lexer.NextToken();
    lexer.RequireToken(tkName, "Inline node name");
    InlineNodeName = lexer.TokenNameText();

    lexer.NextToken();
    lexer.RequireToken(tkPeriod);

    lexer.NextToken();
    lexer.RequireToken(tkName, "imported node name");
    ImportedNodeName = lexer.TokenNameText();

    lexer.NextToken();
    if (lexer.IsKeywordToken(vkAS)) {
        lexer.NextToken();
        lexer.RequireToken(tkName, "alias for imported node name");
        ImportedNodeAlias = lexer.TokenNameText();
        lexer.NextToken();
    } else
        ImportedNodeAlias = ImportedNodeName;

    names.ApplyImport(InlineNodeName, ImportedNodeName, ImportedNodeAlias);
}

void TX3DImport::ParseXml(const pugi::xml_node& element, TX3DReaderNames& names)
{
    if (!ReadAttribute(element, "inlineDEF", InlineNodeName)) {
        VrmlX3DWarning("Missing IMPORT \"inlineDEF\" attribute");
        return;
    }
    if (!ReadAttribute(element, "importedDEF", ImportedNodeName)) {
        VrmlX3DWarning("Missing IMPORT \"importedDEF\" attribute, looking for older \"exportedDEF\"");
        if (!ReadAttribute(element, "exportedDEF", ImportedNodeName)) {
            VrmlX3DWarning("Missing IMPORT attribute: neighter \"importedDEF\" nor older \"exportedDEF\" found");
            return;
        }
    }
    if (!ReadAttribute(element, "AS", ImportedNodeAlias))
        ImportedNodeAlias = ImportedNodeName;

    names.ApplyImport(InlineNodeName, ImportedNodeName, ImportedNodeAlias);
}

void TX3DImport::SaveToStream(TX3DWriter& writer)
{
    switch (writer.Encoding()) {
    case TX3DEncoding::xeClassic:
        writer.WriteIndent("IMPORT " + InlineNodeName + "." + ImportedNodeName);
        if (ImportedNodeAlias != ImportedNodeName)
            writer.Write(" AS " + ImportedNodeAlias);
        writer.Writeln();
        return;
    case TX3DEncoding::xeXml:
        writer.WriteIndent("<IMPORT inlineDEF=" + EncodeX3DXmlString(InlineNodeName)
                           + " importedDEF=" + EncodeX3DXmlString(ImportedNodeName));
        if (ImportedNodeAlias != ImportedNodeName)
            writer.Write(" AS=" + EncodeX3DXmlString(ImportedNodeAlias));
        writer.Writeln(" />");
        return;
    }
    throw EInternalError("TX3DImport.SaveToStream Encoding?");
}

TX3DImport* TX3DImport::DeepCopy() const
{
    auto* copy = new TX3DImport();
    copy->InlineNodeName = InlineNodeName;
    copy->ImportedNodeName = ImportedNodeName;
    copy->ImportedNodeAlias = ImportedNodeAlias;
    return copy;
}

// ---------------------------------------------------------------------------
// TX3DExport

void TX3DExport::Parse(TX3DLexer& lexer, TX3DReaderNames& names)
{
    lexer.NextToken();
    lexer.RequireToken(tkName, "exported node name");
    ExportedNodeName = lexer.TokenNameText();

    lexer.NextToken();
    if (lexer.IsKeywordToken(vkAS)) {
        lexer.NextToken();
        lexer.RequireToken(tkName, "alias for exported node name");
        ExportedNodeAlias = lexer.TokenNameText();
        lexer.NextToken();
    } else
        ExportedNodeAlias = ExportedNodeName;

    names.ApplyExport(ExportedNodeName, ExportedNodeAlias);
}

void TX3DExport::ParseXml(const pugi::xml_node& element, TX3DReaderNames& names)
{
    if (!ReadAttribute(element, "localDEF", ExportedNodeName)) {
        VrmlX3DWarning("Missing EXPORT \"localDEF\" attribute");
        return;
    }
    if (!ReadAttribute(element, "AS", ExportedNodeAlias))
        ExportedNodeAlias = ExportedNodeName;

    names.ApplyExport(ExportedNodeName, ExportedNodeAlias);
}

void TX3DExport::SaveToStream(TX3DWriter& writer)
{
    switch (writer.Encoding()) {
    case TX3DEncoding::xeClassic:
        writer.WriteIndent("EXPORT " + ExportedNodeName);
        if (ExportedNodeAlias != ExportedNodeName)
            writer.Write(" AS " + ExportedNodeAlias);
        writer.Writeln();
        return;
    case TX3DEncoding::xeXml:
        writer.WriteIndent("<EXPORT localDEF=" + EncodeX3DXmlString(ExportedNodeName));
        if (ExportedNodeAlias != ExportedNodeName)
            writer.Write(" AS=" + EncodeX3DXmlString(ExportedNodeAlias));
        writer.Writeln(" />");
        return;
    }
    throw EInternalError("TX3DExport.SaveToStream Encoding?");
}

TX3DExport* TX3DExport::DeepCopy() const
{
    auto* copy = new TX3DExport();
    copy->ExportedNodeName = ExportedNodeName;
    copy->ExportedNodeAlias = ExportedNodeAlias;
    return copy;
}

#include "viewer/engine/x3d/reading/x3d_import_export.h"

#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/reading/x3d_lexer.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "x3d_node_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

// A reader context for a file that inlines "I", which exports the node X.
struct TImportingFile {
    TImportingFile() : Names(true, "main.wrl", X3D33), Exported("X")
    {
        auto table = std::make_unique<TX3DNodeNames>(false);
        table->Bind(&Exported, true);
        Names.ImportableNames().Bind("I", std::move(table));
    }
    TX3DReaderNames Names;
    TGroupNode Exported;
};

template <typename TItem> std::string Saved(TItem& item, TX3DEncoding encoding)
{
    TStringWriter w(encoding, X3D33);
    item.SaveToStream(w.Writer);
    return w.Text();
}

pugi::xml_node FirstElement(pugi::xml_document& doc, const char* xml)
{
    EXPECT_TRUE(doc.load_string(xml));
    return doc.first_child();
}

}  // namespace

TEST(X3DImport, ClassicImportBindsAliasOrWarns)
{
    struct TRow {
        const char* Text;
        const char* Alias;
        const char* Warning;  // empty: none
    };
    const std::vector<TRow> rows = {
        {"IMPORT I.X AS C", "C", ""},
        {"IMPORT I.X", "X", ""},
        {"IMPORT J.X", "X", "Inline node name \"J\" not found (or nothing was EXPORTed from it), cannot IMPORT"},
        {"IMPORT I.Y", "Y", "Imported node name \"Y\" not found in inline \"I\""},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        TWarningCapture warnings;
        TImportingFile file;
        TX3DLexer lexer(row.Text, X3D33);
        TX3DImport item;
        item.Parse(lexer, file.Names);
        EXPECT_EQ(item.ImportedNodeAlias, row.Alias);
        EXPECT_EQ(lexer.TokenKind(), tkEndOfStream);
        bool finished = false;
        if (*row.Warning) {
            EXPECT_EQ(warnings.Messages(), std::vector<std::string>{row.Warning});
            EXPECT_EQ(file.Names.ImportedNames().Count(), 0);
        } else {
            EXPECT_TRUE(warnings.Messages().empty());
            EXPECT_EQ(file.Names.ImportedNames().Find(row.Alias, finished), &file.Exported);
            // USE does not see imported names.
            EXPECT_EQ(file.Names.NodeNames().Find(row.Alias, finished), nullptr);
        }
    }
}

TEST(X3DImport, ClassicSyntaxErrorsAreParseErrors)
{
    for (const char* text : {"IMPORT I X", "IMPORT .X", "IMPORT I.X AS", "IMPORT I.", "EXPORT", "EXPORT A AS"}) {
        SCOPED_TRACE(text);
        TWarningCapture warnings;
        TImportingFile file;
        TX3DLexer lexer(text, X3D33);
        if (lexer.IsKeywordToken(vkIMPORT)) {
            TX3DImport item;
            EXPECT_THROW(item.Parse(lexer, file.Names), EX3DParserError);
        } else {
            TX3DExport item;
            EXPECT_THROW(item.Parse(lexer, file.Names), EX3DParserError);
        }
    }
}

TEST(X3DImport, XmlImportFallsBackToOlderAttribute)
{
    TWarningCapture warnings;
    TImportingFile file;
    pugi::xml_document doc;
    TX3DImport item;
    item.ParseXml(FirstElement(doc, "<IMPORT inlineDEF='I' exportedDEF='X' AS='C'/>"), file.Names);
    EXPECT_EQ(warnings.Messages(),
              std::vector<std::string>{"Missing IMPORT \"importedDEF\" attribute, looking for older \"exportedDEF\""});
    bool finished = false;
    EXPECT_EQ(file.Names.ImportedNames().Find("C", finished), &file.Exported);
}

TEST(X3DImport, XmlImportWithoutNamesOnlyWarns)
{
    struct TRow {
        const char* Xml;
        std::vector<std::string> Warnings;
    };
    const std::vector<TRow> rows = {
        {"<IMPORT importedDEF='X'/>", {"Missing IMPORT \"inlineDEF\" attribute"}},
        {"<IMPORT inlineDEF='I'/>",
         {"Missing IMPORT \"importedDEF\" attribute, looking for older \"exportedDEF\"",
          "Missing IMPORT attribute: neighter \"importedDEF\" nor older \"exportedDEF\" found"}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Xml);
        TWarningCapture warnings;
        TImportingFile file;
        pugi::xml_document doc;
        TX3DImport item;
        item.ParseXml(FirstElement(doc, row.Xml), file.Names);
        EXPECT_EQ(warnings.Messages(), row.Warnings);
        EXPECT_EQ(file.Names.ImportedNames().Count(), 0);
    }
}

TEST(X3DExport, ClassicAndXmlExportBindAliasOrWarn)
{
    TWarningCapture warnings;
    TX3DReaderNames names(true, "inline.wrl", X3D33);
    TGroupNode a("A");
    names.NodeNames().Bind(&a, false);  // an unfinished node may be exported too

    TX3DLexer lexer("EXPORT A AS B", X3D33);
    TX3DExport classic;
    classic.Parse(lexer, names);
    pugi::xml_document doc;
    TX3DExport xml;
    xml.ParseXml(FirstElement(doc, "<EXPORT localDEF='A'/>"), names);
    TX3DExport missing;
    missing.ParseXml(FirstElement(doc, "<EXPORT AS='Z'/>"), names);
    TX3DLexer unknownLexer("EXPORT Nope", X3D33);
    TX3DExport unknown;
    unknown.Parse(unknownLexer, names);

    bool finished = false;
    EXPECT_EQ(names.ExportedNames().Find("B", finished), &a);
    EXPECT_TRUE(finished);
    EXPECT_EQ(names.ExportedNames().Find("A", finished), &a);
    EXPECT_EQ(names.ExportedNames().Count(), 2);
    EXPECT_EQ(
        warnings.Messages(),
        (std::vector<std::string>{"Missing EXPORT \"localDEF\" attribute", "Exported node name \"Nope\" not found"}));
}

TEST(X3DImportExport, WritingAddsAsOnlyForADifferentAlias)
{
    TX3DImport import;
    import.InlineNodeName = "I";
    import.ImportedNodeName = "X";
    import.ImportedNodeAlias = "X";
    TX3DExport exportItem;
    exportItem.ExportedNodeName = "A&B";
    exportItem.ExportedNodeAlias = "A&B";

    EXPECT_EQ(Saved(import, TX3DEncoding::xeClassic), "IMPORT I.X\r\n");
    EXPECT_EQ(Saved(import, TX3DEncoding::xeXml), "<IMPORT inlineDEF=\"I\" importedDEF=\"X\" />\r\n");
    EXPECT_EQ(Saved(exportItem, TX3DEncoding::xeClassic), "EXPORT A&B\r\n");
    EXPECT_EQ(Saved(exportItem, TX3DEncoding::xeXml), "<EXPORT localDEF=\"A&amp;B\" />\r\n");

    import.ImportedNodeAlias = "C";
    exportItem.ExportedNodeAlias = "D";
    EXPECT_EQ(Saved(import, TX3DEncoding::xeClassic), "IMPORT I.X AS C\r\n");
    EXPECT_EQ(Saved(import, TX3DEncoding::xeXml), "<IMPORT inlineDEF=\"I\" importedDEF=\"X\" AS=\"C\" />\r\n");
    EXPECT_EQ(Saved(exportItem, TX3DEncoding::xeClassic), "EXPORT A&B AS D\r\n");
    EXPECT_EQ(Saved(exportItem, TX3DEncoding::xeXml), "<EXPORT localDEF=\"A&amp;B\" AS=\"D\" />\r\n");

    std::unique_ptr<TX3DImport> importCopy(import.DeepCopy());
    std::unique_ptr<TX3DExport> exportCopy(exportItem.DeepCopy());
    EXPECT_EQ(Saved(*importCopy, TX3DEncoding::xeClassic), Saved(import, TX3DEncoding::xeClassic));
    EXPECT_EQ(Saved(*exportCopy, TX3DEncoding::xeClassic), Saved(exportItem, TX3DEncoding::xeClassic));
}

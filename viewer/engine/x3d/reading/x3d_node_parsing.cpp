// A node reads its own classic-encoding body: field values and IS clauses,
// interface declarations of nodes that declare their own fields, the
// statements that may stand inside a node, the VRML 1.0 extension
// statements, and VRML 1.0 children. Every item gets its position, so a
// saved node writes its items in the order of the file.
#include "viewer/engine/x3d/x3d_node.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/fields/x3d_field_lists.h"
#include "viewer/engine/x3d/reading/x3d_import_export.h"
#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/reading/x3d_prototypes.h"
#include "viewer/engine/x3d/reading/x3d_routes.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include <memory>

namespace {

// The item is appended to the list before it parses, so that it is freed
// with the node when parsing fails.
template <class TItem>
void ParseOwnedStatement(TX3DLexer& lexer, TX3DReaderNames& reader, TX3DFileItemList& list, std::int32_t position)
{
    auto* item = new TItem();
    list.Add(item);
    item->Parse(lexer, reader);
    item->SetPositionInParent(position);
}

// A declaration inside a node is known by name to the rest of the reading,
// which keeps it alive in case the node is freed first.
template <class TDeclaration>
void ParseDeclaration(TX3DLexer& lexer, TX3DReaderNames& reader, TX3DFileItemList& list, std::int32_t position)
{
    ParseOwnedStatement<TDeclaration>(lexer, reader, list, position);
    reader.KeepAliveWhileReading(static_cast<TX3DPrototypeBase*>(list.Items(list.Count() - 1)));
}

}  // namespace

void TX3DNode::ParseNodeBody(TX3DLexer& lexer, TX3DReaderNames& reader)
{
    RemoveAllVrml1Children();
    lexer.RequireToken(tkOpenBrace);
    lexer.NextToken();

    std::int32_t position = 0;
    while (lexer.TokenKind() != tkCloseBrace) {
        if (!ParseNodeBodyElement(lexer, reader, position)) {
            if (!Vrml1ChildrenParsed)
                throw EX3DParserError(
                    lexer,
                    Format("Invalid VRML node content (probably unknown or not allowed field, prototype or "
                           "VRML 1.0-style children) inside \"%s\": got %s",
                           {NodeTypeName(), lexer.DescribeToken()}));
            TX3DNode* child = ParseClassicNode(lexer, reader, false);
            child->SetPositionInParent(position);
            try {
                AddVrml1Child(child);
            } catch (...) {
                TX3DNode::FreeWhenUnreferenced(child);
                throw;
            }
        }
        ++position;
    }
    lexer.NextToken();

    BaseUrl = reader.BaseUrl;
    ParseAfter(reader);
}

bool TX3DNode::ParseNodeBodyElement(TX3DLexer& lexer, TX3DReaderNames& reader, std::int32_t position)
{
    if (lexer.TokenKind() == tkName) {
        // The lexer's own text: every use below comes before the next token replaces it.
        const std::string& name = lexer.TokenNameText();

        const std::int32_t fieldIndex = m_fields.IndexOfName(name);
        if (fieldIndex >= 0) {
            TX3DField* field = m_fields.Items(fieldIndex);
            // VRML 1.0 and Inventor allow a string value without quotes.
            if (lexer.MajorVersion() <= 1 && dynamic_cast<TSFString*>(field))
                lexer.NextTokenAsString();
            else
                lexer.NextToken();
            field->Parse(lexer, reader, true);
            field->SetPositionInParent(position);
            return true;
        }
        if (TX3DEvent* event = FindEvent(name)) {
            lexer.NextToken();
            event->Parse(lexer);
            event->SetPositionInParent(position);
            return true;
        }
        if (name == "fields") {
            lexer.NextToken();
            ParseVrml1FieldsDeclaration(lexer);
            return true;
        }
        if (name == "isA") {
            lexer.NextToken();
            ParseIsAList(lexer, reader);
            return true;
        }
        // In a node that declares its own fields, an unknown word stands where
        // an access keyword belongs: the declaration below warns and passes over it.
        if (DeclarationAccessTypes().Empty())
            return false;
    }

    if (const TX3DAccessTypes& accepted = DeclarationAccessTypes();
        !accepted.Empty() && (lexer.TokenKind() == tkName || lexer.IsKeywordToken(AccessTypeKeywords(accepted)))) {
        auto declaration = std::make_unique<TX3DInterfaceDeclaration>(this);
        if (!declaration->ParseOrPassOver(lexer, reader, true, true, [&] { return StartsBodyItem(lexer); })
            || !DeclaresNewName(*declaration))
            return true;
        TX3DInterfaceDeclaration* added = declaration.release();
        InterfaceDeclarations()->Add(added);
        added->SetPositionInParent(position);
        InterfaceDeclarationAdded(added);
        return true;
    }
    if (lexer.TokenKind() != tkKeyword)
        return false;
    switch (lexer.TokenKeywordId()) {
    case vkPROTO: ParseDeclaration<TX3DPrototype>(lexer, reader, Prototypes(), position); return true;
    case vkEXTERNPROTO: ParseDeclaration<TX3DExternalPrototype>(lexer, reader, Prototypes(), position); return true;
    case vkROUTE: ParseOwnedStatement<TX3DRoute>(lexer, reader, Routes(), position); return true;
    case vkIMPORT: ParseOwnedStatement<TX3DImport>(lexer, reader, ImportItems(), position); return true;
    case vkEXPORT: ParseOwnedStatement<TX3DExport>(lexer, reader, ExportItems(), position); return true;
    default: return false;
    }
}

bool TX3DNode::StartsBodyItem(const TX3DLexer& lexer) const
{
    switch (lexer.TokenKind()) {
    case tkName: return FindFieldOrEvent(lexer.TokenNameText()) != nullptr;
    case tkKeyword:
        switch (lexer.TokenKeywordId()) {
        case vkPROTO:
        case vkEXTERNPROTO:
        case vkROUTE:
        case vkIMPORT:
        case vkEXPORT: return true;
        default: return IsInterfaceDeclarationKeyword(lexer);
        }
    default: return false;
    }
}

void TX3DNode::InterfaceDeclarationAdded(TX3DInterfaceDeclaration* declaration)
{
    declaration->AddFieldOrEvent(this);
}

bool TX3DNode::DeclaresNewName(const TX3DInterfaceDeclaration& declaration) const
{
    // Routes and scripts find an item by its name: only the first of a name is ever reached.
    const TX3DFieldOrEvent* item = declaration.FieldOrEvent;
    if (!item || !FindFieldOrEvent(item->Name()))
        return true;
    VrmlX3DWarning(
        Format("Node \"%s\" declares \"%s\" more than once: only the first is used", {NodeTypeName(), item->Name()}));
    return false;
}

TX3DNode* TX3DNode::DeepCopyCreate(TX3DNodeDeepCopyState& /*copyState*/)
{
    return NodeClass()->Create(NodeName, BaseUrl);
}

void TX3DNode::ParseVrml1FieldsDeclaration(TX3DLexer& lexer)
{
    // A self-describing VRML 1.0 node lists its field types; this engine
    // knows its nodes, so the list is only checked and skipped.
    auto parseOneDeclaration = [&lexer] {
        lexer.RequireToken(tkName, "Field type name");
        if (!FieldsManagerInstance().X3DTypeToClass(lexer.TokenNameText()))
            throw EX3DParserError(
                lexer, Format("Expected field type name (like SFVec2f etc.) but found %s", {lexer.DescribeToken()}));
        lexer.NextToken();
        lexer.RequireToken(tkName, "Field name");
        lexer.NextToken();
    };

    if (lexer.TokenKind() != tkOpenBracket) {
        parseOneDeclaration();
        return;
    }
    lexer.NextToken();
    while (lexer.TokenKind() != tkCloseBracket) {
        parseOneDeclaration();
        if (lexer.TokenKind() == tkCloseBracket)
            break;
        if (lexer.MajorVersion() < 2) {
            lexer.RequireToken(tkComma);
            lexer.NextToken();
        }
    }
    lexer.NextToken();
}

void TX3DNode::ParseIsAList(TX3DLexer& lexer, TX3DReaderNames& reader)
{
    TMFString isA(this, "", std::initializer_list<std::string>{});
    isA.Parse(lexer, reader, false);
}

#include "viewer/engine/x3d/reading/x3d_parser.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/download.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/reading/x3d_import_export.h"
#include "viewer/engine/x3d/fields/x3d_node_field_block.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/reading/x3d_prototypes.h"
#include "viewer/engine/x3d/reading/x3d_routes.h"
#include "viewer/engine/x3d/nodes/x3d_unknown_nodes.h"

#include <memory>

namespace {

// Whole files are read through a large buffer: the lexer reads byte by byte.
constexpr std::int32_t ClassicReadBufferSize = 1048576;

// --- X3D header statements: PROFILE, then COMPONENT, UNIT and META, each
// group as long as its keyword stands.

void ParseProfile(TX3DLexer& lexer, TX3DRootNode& root)
{
    if (!lexer.IsKeywordToken(vkPROFILE)) {
        VrmlX3DWarning("X3D PROFILE statement missing");
        return;
    }
    lexer.NextToken();
    lexer.RequireToken(tkName, "X3D profile name");
    root.ProfileName = lexer.TokenNameText();
    lexer.NextToken();
}

void ParseComponents(TX3DLexer& lexer, TX3DRootNode& root)
{
    while (lexer.IsKeywordToken(vkCOMPONENT)) {
        lexer.NextToken();
        lexer.RequireToken(tkName, "X3D component name");
        const std::string name = lexer.TokenNameText();
        lexer.NextToken();
        lexer.RequireToken(tkColon);
        lexer.NextToken();
        lexer.RequireToken(tkInteger, "X3D component level");
        root.ComponentLevels.Add(name, static_cast<std::int32_t>(lexer.TokenIntValue()));
        lexer.NextToken();
    }
}

void ParseUnits(TX3DLexer& lexer, TX3DReaderNames& names, TX3DRootNode& root)
{
    while (lexer.IsKeywordToken(vkUNIT)) {
        lexer.NextToken();
        lexer.RequireToken(tkName, "X3D unit category");
        const std::string category = lexer.TokenNameText();
        lexer.NextToken();
        lexer.RequireToken(tkName, "X3D unit name");
        const std::string name = lexer.TokenNameText();
        lexer.NextToken();
        lexer.RequireToken({tkFloat, tkInteger}, "X3D unit conversion factor (double-precision float)");
        const long double factor = lexer.TokenRealValue();
        lexer.NextToken();
        names.UnitConversion(category, name, factor);
    }
    root.LengthScale = static_cast<float>(names.LengthConversionFactor);
}

void ParseMetas(TX3DLexer& lexer, TX3DRootNode& root)
{
    while (lexer.IsKeywordToken(vkMETA)) {
        lexer.NextToken();
        lexer.RequireToken(tkString, "X3D meta key");
        const std::string key = lexer.TokenStringText();
        lexer.NextToken();
        lexer.RequireToken(tkString, "X3D meta value");
        root.MetaValues.Add(key, lexer.TokenStringText());
        lexer.NextToken();
    }
}

// --- statements

template <class TItem>
void ParseRootStatement(TX3DLexer& lexer, TX3DReaderNames& names, TX3DFileItemList& list, std::int32_t position)
{
    std::unique_ptr<TItem> item(new TItem());
    item->Parse(lexer, names);
    item->SetPositionInParent(position);
    list.Add(item.release());
}

void ParseClassicStatement(TX3DLexer& lexer, TX3DReaderNames& names, TX3DRootNode& root, std::int32_t position,
                           bool isFileTop)
{
    if (lexer.TokenKind() == tkKeyword) {
        switch (lexer.TokenKeywordId()) {
        case vkPROTO: ParseRootStatement<TX3DPrototype>(lexer, names, root.Prototypes(), position); return;
        case vkEXTERNPROTO:
            ParseRootStatement<TX3DExternalPrototype>(lexer, names, root.Prototypes(), position);
            return;
        case vkROUTE: ParseRootStatement<TX3DRoute>(lexer, names, root.Routes(), position); return;
        case vkIMPORT: ParseRootStatement<TX3DImport>(lexer, names, root.ImportItems(), position); return;
        case vkEXPORT: ParseRootStatement<TX3DExport>(lexer, names, root.ExportItems(), position); return;
        default: break;
        }
    }
    // A USE of no node is left out with a warning, as inside nodes: the rest of the file still reads.
    TX3DNode* node = ParseClassicNode(lexer, names, true);
    if (!node)
        return;
    node->SetPositionInParent(position);
    root.FdChildren->Add(node);
    if (isFileTop)
        root.CheckTopLevelNode(node);
}

// The node class for the type name: a registered class serving the file's
// version, else an unknown node that keeps the file readable.
TX3DNode* CreateNodeOfType(const std::string& typeName, const std::string& nodeName, const TX3DReaderNames& names)
{
    if (TX3DNodeClass nodeClass = NodesManagerInstance().NodeTypeNameToClass(typeName, names.Version))
        return nodeClass->Create(nodeName, names.BaseUrl);
    return new TX3DUnknownNode(nodeName, names.BaseUrl, typeName);
}

// The body of a node read from a file: a named node stays bound
// (unfinished) on an error and is freed when the reading context ends; an
// unnamed one is referenced by nothing yet.
void ParseBodyOf(TX3DNode* node, TX3DLexer& lexer, TX3DReaderNames& names, const std::string& nodeName)
{
    if (!nodeName.empty()) {
        names.KeepAliveWhileReading(node);
        names.NodeNames().Bind(node, false);
    }
    try {
        node->ParseNodeBody(lexer, names);
    } catch (...) {
        if (nodeName.empty())
            delete node;
        throw;
    }
}

TX3DNode* ParsePrototypeInstance(TX3DPrototypeBase* prototype, TX3DLexer& lexer, TX3DReaderNames& names,
                                 const std::string& nodeName)
{
    TX3DPrototypeNode* node = TX3DPrototypeNode::CreatePrototypeNode(nodeName, names.BaseUrl, prototype);
    ParseBodyOf(node, lexer, names, nodeName);
    return InstantiateReadPrototypeNode(node, names, nodeName);
}

TX3DNode* ParseNodeOfType(TX3DLexer& lexer, TX3DReaderNames& names, const std::string& nodeName)
{
    lexer.RequireToken(tkName, "node type");
    const std::string typeName = lexer.TokenNameText();
    const TX3DNodeNestingLevel level([&lexer](const std::string& message) { throw EX3DParserError(lexer, message); });
    lexer.NextToken();

    TX3DNode* node;
    TX3DPrototypeBase* prototype = names.PrototypeNames().Find(typeName);
    auto* external = dynamic_cast<TX3DExternalPrototype*>(prototype);
    if (prototype && !(external && external->ReferencedClass)) {
        node = ParsePrototypeInstance(prototype, lexer, names, nodeName);
    } else {
        // An EXTERNPROTO that named a built-in node by URN makes a node of that class.
        node = external ? external->ReferencedClass->Create(nodeName, names.BaseUrl)
                        : CreateNodeOfType(typeName, nodeName, names);
        ParseBodyOf(node, lexer, names, nodeName);
    }
    names.NodeNames().Bind(node, true);
    return node;
}

TX3DNode* ParseUse(TX3DLexer& lexer, TX3DReaderNames& names, bool nilIfUnresolvedUse)
{
    lexer.NextTokenAsName();
    const std::string name = lexer.TokenNameText();
    bool finished = false;
    TX3DNode* node = names.NodeNames().Find(name, finished);
    std::string message;
    if (!node)
        message = Format("Incorrect USE clause: node name \"%s\" undefined", {name});
    else if (!finished)
        message = Format("Cycles in VRML/X3D graph: USE clause inside node \"%s\" refers to the same node", {name});
    if (!message.empty()) {
        if (!nilIfUnresolvedUse)
            throw EX3DParserError(lexer, message);
        VrmlX3DWarning(message);
        node = nullptr;
    }
    lexer.NextToken();
    return node;
}

}  // namespace

std::int32_t& X3DNodeNesting()
{
    static std::int32_t nesting = 0;
    return nesting;
}

std::string X3DNodeNestingMessage(TX3DNestingKind kind)
{
    switch (kind) {
    case TX3DNestingKind::Node: return Format("Nodes nested deeper than %d levels", {MaxX3DNodeNesting});
    case TX3DNestingKind::PrototypeBody:
        return Format("Prototype declarations nested deeper than %d levels", {MaxX3DNodeNesting});
    }
    throw EInternalError("X3DNodeNestingMessage: kind?");
}

TX3DNode* InstantiateReadPrototypeNode(TX3DPrototypeNode* node, TX3DReaderNames& names, const std::string& nodeName)
{
    // Inside a body, an instance that can be expanded waits for the copies
    // of the body; one that cannot warns now, once.
    if (names.InsidePrototypeBody)
        if (TX3DPrototype* prototype = node->ExpandedPrototype())
            if (prototype->Node && prototype->Node->FdChildren->Count() > 0) {
                node->DeferExpansion();
                return node;
            }
    TX3DNode* result;
    try {
        result = node->Instantiate();
    } catch (const EX3DPrototypeExpansionLimit& e) {
        // Reported once per reading: the limit refuses every instance after it.
        if (!e.Repeated)
            VrmlX3DWarning(e.Message());
        return node;
    } catch (const EX3DPrototypeInstantiateError& e) {
        VrmlX3DWarning(e.Message());
        return node;
    }
    if (!nodeName.empty())
        names.ReplaceKeptAlive(node, result);
    return result;
}

TX3DNode* ParseClassicNode(TX3DLexer& lexer, TX3DReaderNames& names, bool nilIfUnresolvedUse)
{
    if (lexer.IsKeywordToken(vkDEF)) {
        lexer.NextTokenAsName();
        const std::string nodeName = lexer.TokenNameText();
        lexer.NextToken();
        return ParseNodeOfType(lexer, names, nodeName);
    }
    if (lexer.IsKeywordToken(vkUSE))
        return ParseUse(lexer, names, nilIfUnresolvedUse);
    if (lexer.TokenKind() == tkName)
        return ParseNodeOfType(lexer, names, "");
    throw EX3DParserError(lexer, "Expected node type or DEF or USE, got " + lexer.DescribeToken());
}

void SkipToMatchingBracket(TX3DLexer& lexer, std::int32_t bracketLevel, std::int32_t braceLevel)
{
    while (bracketLevel > 0 || braceLevel > 0) {
        switch (lexer.TokenKind()) {
        case tkOpenBrace: ++braceLevel; break;
        case tkCloseBrace: --braceLevel; break;
        case tkOpenBracket: ++bracketLevel; break;
        case tkCloseBracket: --bracketLevel; break;
        case tkEndOfStream: throw EX3DParserError(lexer, "Unexpected end of stream");
        default: break;
        }
        lexer.NextToken();
    }
}

void PassOverFailedItem(TX3DLexer& lexer, std::int32_t itemNesting, const std::function<bool()>& startsItem)
{
    for (; lexer.TokenKind() != tkEndOfStream; lexer.NextToken()) {
        const std::int32_t nesting = lexer.TokenNesting();
        if (nesting < itemNesting || (nesting == itemNesting && startsItem()))
            return;
    }
}

TX3DRootNode* ParseX3DClassicFile(TX3DLexer& lexer, TX3DReaderNames& names, TX3DTokenKind endToken, bool isFileTop)
{
    auto root = std::make_unique<TX3DRootNode>("", names.BaseUrl);
    root->VersionForced = true;
    root->ForcedVersion = names.Version;

    if (isFileTop && lexer.MajorVersion() >= 3) {
        ParseProfile(lexer, *root);
        ParseComponents(lexer, *root);
        ParseUnits(lexer, names, *root);
        ParseMetas(lexer, *root);
    }

    std::int32_t statements = 0;
    while (lexer.TokenKind() != endToken) {
        if (endToken != tkEndOfStream) {
            ParseClassicStatement(lexer, names, *root, statements, isFileTop);
        } else {
            try {
                ParseClassicStatement(lexer, names, *root, statements, isFileTop);
            } catch (const EX3DClassicReadError& e) {
                VrmlX3DWarning("Error when reading, will skip the rest of VRML/X3D file: " + e.Message());
                break;
            }
        }
        ++statements;
    }
    return root.release();
}

TX3DRootNode* LoadX3DClassicStream(TPeekCharStream& stream, const std::string& baseUrl)
{
    // A file and the files its EXTERNPROTOs load share one expansion budget.
    const TX3DExpansionLimits limits;
    const TX3DNodeFieldBlock::TSharedSlabs slabs;
    TX3DLexer lexer(&stream, false);
    // Declared before the root, so that on an error the graph goes first and
    // the nodes the names kept alive are released after it.
    TX3DReaderNames names(false, baseUrl, lexer.Version());
    std::unique_ptr<TX3DRootNode> root(ParseX3DClassicFile(lexer, names, tkEndOfStream, true));
    names.HandOverNames(root->DeclaredPrototypeNames, root->ExportedNodeNames);
    return root.release();
}

TX3DRootNode* LoadX3DClassicFromStream(TStream* stream, bool ownsStream, const std::string& baseUrl)
{
    TBufferedReadStream buffered(stream, ownsStream, ClassicReadBufferSize);
    return LoadX3DClassicStream(buffered, baseUrl);
}

TX3DRootNode* LoadX3DClassicFromUrl(const std::string& url, bool allowStandardInput, bool gzipped)
{
    if (allowStandardInput && url == "-") {
        TStream* input = StdInStream();
        if (!input)
            throw Exception("Standard input is not available");
        return LoadX3DClassicFromStream(input, false, URICurrentPath());
    }
    const std::string baseUrl = AbsoluteURI(url);
    if (gzipped)
        return LoadX3DClassicFromStream(Download(url, soGzip | soText).release(), true, baseUrl);
    try {
        return LoadX3DClassicFromStream(Download(url, soText).release(), true, baseUrl);
    } catch (const EX3DGzipCompressed&) {
        // The data were compressed without the name saying so: read again
        // from the start through decompression.
        return LoadX3DClassicFromStream(Download(url, soGzip | soText).release(), true, baseUrl);
    }
}

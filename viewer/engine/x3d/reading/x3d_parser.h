// The reader of classic-encoding files (Inventor 1.0, VRML 1.0, VRML 97,
// X3D classic): it opens the URL (re-reading gzip data through
// decompression when it was not announced), reads the X3D header
// statements, then the statements of the file into a new root node. Also
// the node rule (DEF, USE or a node type) that node-valued fields, node
// bodies and prototype bodies read nodes with.
#pragma once

#include "viewer/engine/base/stack_room.h"
#include "viewer/engine/x3d/reading/x3d_lexer.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class TStream;
class TPeekCharStream;
class TX3DPrototypeNode;

// A new root node of the file at the URL; the caller owns it. With
// allowStandardInput the URL "-" reads the process's standard input.
// gzipped: the data is known to be gzip-compressed.
TX3DRootNode* LoadX3DClassicFromUrl(const std::string& url, bool allowStandardInput, bool gzipped);
// Reads the stream through a 1 MiB buffer (which frees the stream when it
// owns it, also on an error).
TX3DRootNode* LoadX3DClassicFromStream(TStream* stream, bool ownsStream, const std::string& baseUrl);
// Reads a whole file from the stream, which stays the caller's.
TX3DRootNode* LoadX3DClassicStream(TPeekCharStream& stream, const std::string& baseUrl);

// The statements up to the end token (not consumed) into a new root node.
// With tkEndOfStream the first read error ends the reading with a warning
// and what was read stays; otherwise errors propagate. isFileTop: the X3D
// header statements are read first and top-level nodes are checked.
TX3DRootNode* ParseX3DClassicFile(TX3DLexer& lexer, TX3DReaderNames& names, TX3DTokenKind endToken, bool isFileTop);

// One node at the current token: DEF name, USE name or a node type. A USE
// that cannot be resolved is an EX3DParserError, or with nilIfUnresolvedUse
// a warning and null.
TX3DNode* ParseClassicNode(TX3DLexer& lexer, TX3DReaderNames& names, bool nilIfUnresolvedUse);

// Moves past tokens until both levels are back at 0: "{" and "}" change the
// brace level, "[" and "]" the bracket level. Levels (0, 1) skip the rest of
// a node body with its closing brace.
void SkipToMatchingBracket(TX3DLexer& lexer, std::int32_t bracketLevel, std::int32_t braceLevel);

// Past the rest of an item whose reading failed at the current token: on to
// the first token at the item's nesting that startsItem accepts, or to the
// one that closes what holds the item, or to the end of the stream.
void PassOverFailedItem(TX3DLexer& lexer, std::int32_t itemNesting, const std::function<bool()>& startsItem);

// What the nesting guard counts, each one level deeper in what a reading
// builds and later walks recursively (copies, traversal, drawing, saving):
// a node in a field of a node, and a prototype declaration in the body of
// another. A prototype instance counts as deep as its expansion (see
// TX3DExpansionLimits).
enum class TX3DNestingKind { Node, PrototypeBody };
inline constexpr std::array<TX3DNestingKind, 2> AllX3DNestingKinds{TX3DNestingKind::Node,
                                                                   TX3DNestingKind::PrototypeBody};

// Deeper nesting than this, of all kinds together, is refused by every
// reader: far beyond what a legal scene needs, and shallow enough for every
// walk of the graph on the stack the readers reserve (stack_room.h).
constexpr std::int32_t MaxX3DNodeNesting = 4096;
// The depth of what is being read now.
std::int32_t& X3DNodeNesting();
// The refusal of one level too deep of that kind.
std::string X3DNodeNestingMessage(TX3DNestingKind kind = TX3DNestingKind::Node);

// One level deeper in the nodes being read while it lives: a reader makes
// one for each node and each prototype body it reads and gives the error
// class of its own kind, thrown with X3DNodeNestingMessage() when the limit
// is reached.
class TX3DNodeNestingLevel {
public:
    template <class TRaise> explicit TX3DNodeNestingLevel(TRaise&& raise, TX3DNestingKind kind = TX3DNestingKind::Node)
    {
        // What is read may be walked recursively to its full depth.
        if (X3DNodeNesting() == 0) [[unlikely]]
            ReserveStackForDeepWalks();
        if (X3DNodeNesting() >= MaxX3DNodeNesting)
            raise(X3DNodeNestingMessage(kind));
        ++X3DNodeNesting();
    }
    ~TX3DNodeNestingLevel() { --X3DNodeNesting(); }
    TX3DNodeNestingLevel(const TX3DNodeNestingLevel&) = delete;
    TX3DNodeNestingLevel& operator=(const TX3DNodeNestingLevel&) = delete;
};

// The expansion of a prototype instance that has read its values, taking
// its place (and DEF name) in the reading; an instance that cannot be
// expanded warns and is the result itself.
TX3DNode* InstantiateReadPrototypeNode(TX3DPrototypeNode* node, TX3DReaderNames& names, const std::string& nodeName);

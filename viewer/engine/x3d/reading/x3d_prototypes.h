// Prototypes: PROTO declarations (an interface and a body of nodes) and
// EXTERNPROTO declarations (an interface and URLs of the file that defines
// the PROTO, or a URN of a built-in node), and the prototype node that a
// node statement of such a type makes. Expanding an instance copies the
// PROTO body, ties the copy's IS clauses to the instance's fields and
// events, and puts the first body node in the instance's place.
#pragma once

#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/reading/x3d_shared_body_nodes.h"
#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TMFString;
class TX3DReaderNames;

ZIDARI_EXCEPTION_CLASS(EX3DPrototypeInstantiateError, EX3DError);

// An expansion refused because it would pass the limits of one reading
// (see TX3DExpansionLimits); Repeated when one was reported already.
class EX3DPrototypeExpansionLimit : public EX3DPrototypeInstantiateError {
public:
    EX3DPrototypeExpansionLimit(const std::string& message, bool repeated)
        : EX3DPrototypeInstantiateError(message), Repeated(repeated)
    {
    }
    const char* ClassName() const override { return "EX3DPrototypeExpansionLimit"; }
    bool Repeated;
};

class TX3DPrototypeBase : public TX3DPositionedFileItem {
public:
    TX3DPrototypeBase();
    ~TX3DPrototypeBase() override;

    std::string Name;
    // Declarations without a parent node, owned.
    TX3DInterfaceDeclarationList& InterfaceDeclarations() { return m_interfaceDeclarations; }
    const TX3DInterfaceDeclarationList& InterfaceDeclarations() const { return m_interfaceDeclarations; }
    // The reader's base URL when the interface was read.
    std::string BaseUrl;

    // The classic declaration; the current token is its keyword.
    virtual void Parse(TX3DLexer& lexer, TX3DReaderNames& reader) = 0;
    // The XML declaration element; structural errors are EX3DXmlError.
    virtual void ParseXml(const pugi::xml_node& element, TX3DReaderNames& reader) = 0;
    // The <field> children of the element; values unless external.
    void ParseInterfaceDeclarationsXml(bool external, const pugi::xml_node& element, TX3DReaderNames& reader);
    // The interface after "[" up to and past "]"; field values unless external.
    void ParseInterfaceDeclarations(bool external, TX3DLexer& lexer, TX3DReaderNames& reader);
    // Keeps a declaration; one of a name declared before is left out with a warning.
    void AddInterfaceDeclaration(std::unique_ptr<TX3DInterfaceDeclaration> declaration);
    // "[", the declarations (without values when external), "]".
    void SaveInterfaceDeclarationsToStream(TX3DWriter& writer, bool external) const;

    // Prototype nodes made of a declaration keep it alive, so that a copy of
    // a graph stays valid after the source graph (which owns the
    // declaration) is freed.
    void AddUser() { ++m_users; }
    void RemoveUser();
    // The owning node is being freed: frees the declaration now, or when its
    // last prototype node goes.
    void ReleaseByOwner();

    const char* ClassName() const override { return "TX3DPrototypeBase"; }

private:
    TX3DInterfaceDeclarationList m_interfaceDeclarations{true};
    std::int32_t m_users = 0;
    bool m_ownerGone = false;
};

// The lines that open and close a PROTO body in the encoding;
// EInternalError for any other encoding.
const char* PrototypeBodyOpening(TX3DEncoding encoding);
const char* PrototypeBodyClosing(TX3DEncoding encoding);

class TX3DPrototype : public TX3DPrototypeBase {
public:
    ~TX3DPrototype() override;

    // The body, owned.
    std::unique_ptr<TX3DRootNode> Node;

    // PROTO name [ interface ] { body }; the prototype is bound in the
    // reader's prototype names after its body, so it is unknown inside it.
    void Parse(TX3DLexer& lexer, TX3DReaderNames& reader) override;
    void ParseXml(const pugi::xml_node& element, TX3DReaderNames& reader) override;
    void SaveToStream(TX3DWriter& writer) override;

    // The distinct nodes of the body, counted once.
    std::int64_t BodyNodeCount();
    // What an instance costs, the instances inside the body expanded with
    // it: the memory its nodes take (an estimate that grows with the
    // nodes, their fields and the values they hold) and the depth of its
    // graph. Counted once; a declaration that reaches itself costs more
    // than any limit.
    std::int64_t ExpansionBytes();
    std::int32_t ExpansionDepth();
    // The body holds instances whose expansion waits for each copy of it.
    bool BodyHasDeferredInstances();
    // The nodes of the body its instances share rather than copy; decided
    // at the first instance, after the body was read.
    const TX3DSharedBodyNodes& SharedBodyNodes();
    // The nodes of the body with IS clauses, in the order in which the
    // expansion of a copy meets their copies; null when the expansion must
    // walk its whole copy (an IS clause takes the place of nodes the body
    // holds, whose clauses are then never met). Decided at the first instance.
    const std::vector<TX3DNode*>* IsClauseBodyNodes();

    const char* ClassName() const override { return "TX3DPrototype"; }

private:
    void CountBody();
    void SaveBody(TX3DWriter& writer);

    std::int64_t m_bodyNodeCount = -1;
    std::int64_t m_expansionBytes = 0;
    std::int32_t m_expansionDepth = 0;
    bool m_hasDeferredInstances = false;
    bool m_counting = false;
    std::unique_ptr<TX3DSharedBodyNodes> m_sharedBodyNodes;
    std::optional<std::vector<TX3DNode*>> m_isClauseBodyNodes;
    bool m_isClauseBodyNodesDecided = false;
};

class TX3DExternalPrototype : public TX3DPrototypeBase {
public:
    TX3DExternalPrototype();
    ~TX3DExternalPrototype() override;

    // Without a parent node or a name, owned.
    std::unique_ptr<TMFString> URLList;
    // The root of the file that defines the PROTO, held through the model cache.
    TX3DRootNode* ReferencedPrototypeNode = nullptr;
    TX3DPrototype* ReferencedPrototype = nullptr;
    // A built-in node class named by URN.
    TX3DNodeClass ReferencedClass = nullptr;

    // EXTERNPROTO name [ interface ] urls; then LoadReferenced.
    void Parse(TX3DLexer& lexer, TX3DReaderNames& reader) override;
    void ParseXml(const pugi::xml_node& element, TX3DReaderNames& reader) override;
    void SaveToStream(TX3DWriter& writer) override;
    // Tries the URLs in order until one gives the PROTO or a node class;
    // failures are warnings.
    void LoadReferenced();
    void UnloadReferenced();

    const char* ClassName() const override { return "TX3DExternalPrototype"; }

private:
    bool TryUrn(const std::string& urn);
    bool TryUrl(const std::string& url);
    void LinkReferencedPrototype();
};

// The node of a prototype instance: the declaration's interface as its own
// fields and events.
class TX3DPrototypeNode : public TX3DNode {
    X3D_NODE_CLASS(TX3DPrototypeNode)
public:
    // The interface is copied from the PROTO (for an EXTERNPROTO, from the
    // PROTO it found); the declarations' values become values and defaults.
    static TX3DPrototypeNode* CreatePrototypeNode(const std::string& nodeName, const std::string& baseUrl,
                                                  TX3DPrototypeBase* prototype);
    ~TX3DPrototypeNode() override;

    TX3DPrototypeBase* Prototype() const { return m_prototype; }
    std::string NodeTypeName() const override { return m_prototype->Name; }
    TX3DNode* DeepCopyCreate(TX3DNodeDeepCopyState& copyState) override;

    // The expanded node (the first body node of a copy of the body), which
    // owns this node and the rest of the copy; EX3DPrototypeInstantiateError
    // when the declaration cannot be expanded. The caller owns the result.
    TX3DNode* Instantiate();

    // An instance read inside a PROTO body is not expanded there: the
    // declaration would hold a copy of every body it uses, and a chain of
    // PROTOs each using the one before would hold and copy a quadratic
    // number of nodes. It is expanded in each copy of that body, when the
    // enclosing instance is, after the enclosing IS clauses gave it its
    // values. Deep copies keep the mark.
    void DeferExpansion() { m_expansionDeferred = true; }
    bool ExpansionDeferred() const { return m_expansionDeferred; }
    // The declaration an expansion copies: the PROTO, or the PROTO an
    // EXTERNPROTO found; null when there is none.
    TX3DPrototype* ExpandedPrototype() const;
    // The expansion of a deferred instance in a copy of a body, whose cost
    // was counted with the enclosing instance; the mark is cleared.
    TX3DNode* ExpandDeferred();

private:
    TX3DPrototypeNode(const std::string& nodeName, const std::string& baseUrl, TX3DPrototypeBase* prototype);
    TX3DPrototype& RequireExpandedPrototype() const;
    // The expansion from the declaration, whose cost is counted already.
    TX3DNode* ExpandFrom(TX3DPrototype& prototype);
    // The IS clauses of the copy of the body tied to this instance.
    void ExpandIsClauses(TX3DPrototype& prototype, TX3DRootNode& nodeCopy, const TX3DNodeDeepCopyState& copyState);

    TX3DPrototypeBase* m_prototype;
    bool m_expansionDeferred = false;
};

// What one reading (a file and the files its EXTERNPROTOs load) may expand:
// a budget of memory for the nodes that expansions make, so that PROTOs
// doubling per level cannot exhaust memory while any scene that fits in a
// few gigabytes expands whole, and a depth of the expanded graph, which
// counts with the depth of the instance against the readers' nesting limit.
// An instance is refused before its nodes are made. Outside a reading,
// expansion is not limited.
class TX3DExpansionLimits {
public:
    // The budget of the outermost scope holds; nested scopes (the files
    // EXTERNPROTOs load) share it, whatever they give.
    explicit TX3DExpansionLimits(std::int64_t maxExpandedBytes = MaxExpandedBytes);
    // Out of line, as the script budget's scope: inlined before a cleanup loop on an
    // error path, GCC 12 drops the restoring store, and a reading ended by an error
    // would leave every later reading counted against its budget.
    [[gnu::noinline]] ~TX3DExpansionLimits();
    TX3DExpansionLimits(const TX3DExpansionLimits&) = delete;
    TX3DExpansionLimits& operator=(const TX3DExpansionLimits&) = delete;

    static constexpr std::int64_t MaxExpandedBytes = std::int64_t(4) << 30;

    // Counts the expansion of the prototype; EX3DPrototypeExpansionLimit
    // when it would pass a limit.
    static void Expand(TX3DPrototype& prototype);
};

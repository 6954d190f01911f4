// Prototypes: PROTO declarations (an interface and a body of nodes) and
// EXTERNPROTO declarations (an interface and URLs of the file that defines
// the PROTO, or a URN of a built-in node), and the prototype node that a
// node statement of such a type makes. Expanding an instance copies the
// PROTO body, ties the copy's IS clauses to the instance's fields and
// events, and puts the first body node in the instance's place.
#pragma once

#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <cstdint>
#include <memory>
#include <string>

class TMFString;
class TX3DReaderNames;

ZIDARI_EXCEPTION_CLASS(EX3DPrototypeInstantiateError, EX3DError);

// An expansion refused because it would pass the limits of one reading
// (see TX3DExpansionLimits); Repeated when one was reported already.
class EX3DPrototypeExpansionLimit : public EX3DPrototypeInstantiateError {
public:
    EX3DPrototypeExpansionLimit(const std::string& message, bool repeated)
        : EX3DPrototypeInstantiateError(message), Repeated(repeated) {}
    const char* ClassName() const override { return "EX3DPrototypeExpansionLimit"; }
    bool Repeated;
};

class TX3DPrototypeBase : public TX3DFileItem {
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

    // The distinct nodes of the body and its depth, counted once.
    std::int64_t BodyNodeCount();
    std::int32_t BodyDepth();

    const char* ClassName() const override { return "TX3DPrototype"; }

private:
    void CountBody();
    void SaveBody(TX3DWriter& writer);

    std::int64_t m_bodyNodeCount = -1;
    std::int32_t m_bodyDepth = 0;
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

private:
    TX3DPrototypeNode(const std::string& nodeName, const std::string& baseUrl, TX3DPrototypeBase* prototype);
    void ExpandIsClauses(TX3DRootNode& nodeCopy);

    TX3DPrototypeBase* m_prototype;
};

// What one reading (a file and the files its EXTERNPROTOs load) may expand:
// a node budget, so that PROTOs doubling per level cannot exhaust memory,
// and a depth of bodies, so that the graph stays shallow enough to walk.
// Outside a reading, expansion is not limited.
class TX3DExpansionLimits {
public:
    TX3DExpansionLimits();
    // Out of line, as the script budget's scope: inlined before a cleanup loop on an
    // error path, GCC 12 drops the restoring store, and a reading ended by an error
    // would leave every later reading counted against its budget.
    [[gnu::noinline]] ~TX3DExpansionLimits();
    TX3DExpansionLimits(const TX3DExpansionLimits&) = delete;
    TX3DExpansionLimits& operator=(const TX3DExpansionLimits&) = delete;

    static constexpr std::int64_t MaxExpandedNodes = 100000;
    static constexpr std::int32_t MaxBodyDepth = 1000;

    // Counts the expansion of the prototype; EX3DPrototypeExpansionLimit
    // when it would pass a limit.
    static void Expand(TX3DPrototype& prototype);
};

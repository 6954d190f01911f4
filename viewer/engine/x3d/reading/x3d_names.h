// The name scopes of reading and writing: DEF names of nodes, prototype
// names, the names that Inline files export, and the reading and writing
// contexts that own them. Names are compared exactly (case-sensitively).
#pragma once

#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/x3d/fields/x3d_fields.h"
#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/x3d_writer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TX3DNodeNameRec {
    TX3DNode* Node = nullptr;  // not owned
    std::string Name;
    // False while the node's definition is still being read (a USE of it
    // from inside is a cycle).
    bool Finished = false;
};

// One record per name, in the order the names were first bound. A name and
// whether a node has one are found at once: a file may name 100,000 nodes,
// and every DEF, USE and ROUTE looks a name up.
class TX3DNodeNames {
public:
    // With autoRemoveNodes, a destroyed node removes its records itself.
    explicit TX3DNodeNames(bool autoRemoveNodes);
    ~TX3DNodeNames();
    TX3DNodeNames(const TX3DNodeNames&) = delete;
    TX3DNodeNames& operator=(const TX3DNodeNames&) = delete;

    bool AutoRemoveNodes() const { return m_autoRemoveNodes; }
    std::int32_t Count() const { return static_cast<std::int32_t>(m_records.size()); }
    const TX3DNodeNameRec& Items(std::int32_t index) const;

    // Nothing for an empty name; otherwise the name's record is replaced, or appended.
    void Bind(TX3DNode* node, bool finished, const std::string& name);
    // Under the node's own name.
    void Bind(TX3DNode* node, bool finished) { Bind(node, finished, node->NodeName); }
    // The node of the name and its flag; null when none.
    TX3DNode* Find(std::string_view name, bool& finished) const;
    std::int32_t IndexOfName(std::string_view name) const;
    std::int32_t IndexOfNode(const TX3DNode* node) const;
    bool ContainsNode(const TX3DNode* node) const { return IndexOfNode(node) >= 0; }
    // Clears, then copies the other's records.
    void Assign(const TX3DNodeNames& other);
    // Removes the records of the node.
    void NodeDestroyed(TX3DNode* node);

private:
    struct TNameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    void IndexRecords();

    std::vector<TX3DNodeNameRec> m_records;
    std::unordered_map<std::string, std::int32_t, TNameHash, std::equal_to<>> m_indexOfName;
    // How many records name each node.
    std::unordered_map<const TX3DNode*, std::int32_t> m_namesOfNode;
    bool m_autoRemoveNodes;
};

// Prototype names with their prototypes (not owned), found by name at once:
// a file declares thousands, and each instance looks its type up.
class TX3DPrototypeNames {
public:
    // The entry of the name gets the prototype; appended when the name is new.
    void Bind(const std::string& name, TX3DPrototypeBase* prototype);
    // Null when none; a name bound here hides the same name of the outer table.
    TX3DPrototypeBase* Find(std::string_view name) const;
    // The names bound in this table, in order.
    std::int32_t Count() const { return m_names.Count(); }
    const std::string& Names(std::int32_t index) const { return m_names.Strings(index); }
    void Assign(const TX3DPrototypeNames& other);
    // The names of a scope inside another (a PROTO body) see the outer ones
    // without a copy; the outer table must outlive this one.
    void SetOuter(const TX3DPrototypeNames* outer) { m_outer = outer; }

private:
    struct THash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    TStringListCaseSens m_names;
    std::unordered_map<std::string, std::int32_t, THash, std::equal_to<>> m_indexes;
    const TX3DPrototypeNames* m_outer = nullptr;
};

// DEF names of Inline nodes, each with the names its file exports (owned).
class TX3DImportableNames {
public:
    TX3DImportableNames() = default;
    ~TX3DImportableNames();
    TX3DImportableNames(const TX3DImportableNames&) = delete;
    TX3DImportableNames& operator=(const TX3DImportableNames&) = delete;

    // Takes the table; a table already bound to the name is freed.
    void Bind(const std::string& inlineName, std::unique_ptr<TX3DNodeNames> exportedNames);
    // Null when none.
    TX3DNodeNames* Find(std::string_view inlineName) const;
    std::int32_t Count() const { return m_names.Count(); }

private:
    TStringListCaseSens m_names;
};

// The reading context of one file or PROTO body: the reader's version, base
// URL and factors, and the five name tables of the scope.
class TX3DReaderNames : public TX3DReader {
public:
    TX3DReaderNames(bool autoRemoveNodes, const std::string& baseUrl, const TX3DVersionNumber& version);
    // Base URL, version and factors of the source; new, empty tables.
    TX3DReaderNames(bool autoRemoveNodes, const TX3DReader& source);
    ~TX3DReaderNames() override;

    // The scope of a PROTO body, and of the bodies declared inside one:
    // prototype instances read there wait for each copy of the body to be
    // expanded (TX3DPrototypeNode::DeferExpansion).
    bool InsidePrototypeBody = false;

    TX3DNodeNames& NodeNames() const { return *m_nodeNames; }
    TX3DPrototypeNames& PrototypeNames() const { return *m_prototypeNames; }
    TX3DNodeNames& ImportedNames() const { return *m_importedNames; }
    TX3DNodeNames& ExportedNames() const { return *m_exportedNames; }
    TX3DImportableNames& ImportableNames() const { return *m_importableNames; }

    // A scope for a PROTO body: the version, base URL and factors of this
    // one, its own node names, and the prototype names known so far.
    std::unique_ptr<TX3DReaderNames> CreateCopy() const;
    // The reading keeps the replacement alive in place of the node (a
    // prototype node replaced by its expansion, which owns it).
    void ReplaceKeptAlive(TX3DNode* node, TX3DNode* replacement);

    // Gives the prototype and exported names to the caller (this context
    // has neither afterwards).
    void HandOverNames(std::unique_ptr<TX3DPrototypeNames>& prototypeNames,
                       std::unique_ptr<TX3DNodeNames>& exportedNames);

    // Holds the node alive until this context ends: a DEF name must never
    // refer to a freed node while the file is read (a repeated SFNode value
    // or a cleared MFNode would otherwise free a named node that a later USE
    // finds). When the context ends, the nodes nothing else holds are freed.
    void KeepAliveWhileReading(TX3DNode* node);
    // The same for a declaration read inside a node body: the prototype
    // names refer to it, and the node that owns it may be freed meanwhile.
    void KeepAliveWhileReading(TX3DPrototypeBase* prototype);

    // EXPORT name AS alias: binds the alias to the node of the name, or warns
    // "Exported node name "%s" not found".
    void ApplyExport(const std::string& exportedNodeName, const std::string& exportedNodeAlias);
    // IMPORT inline.name AS alias: binds the alias to the node the inline
    // exports under the name, or warns.
    void ApplyImport(const std::string& inlineNodeName, const std::string& importedNodeName,
                     const std::string& importedNodeAlias);

private:
    std::unique_ptr<TX3DNodeNames> m_nodeNames;
    std::unique_ptr<TX3DPrototypeNames> m_prototypeNames;
    std::unique_ptr<TX3DNodeNames> m_importedNames;
    std::unique_ptr<TX3DNodeNames> m_exportedNames;
    std::unique_ptr<TX3DImportableNames> m_importableNames;
    std::vector<TX3DNode*> m_keptAlive;
    std::vector<TX3DPrototypeBase*> m_keptPrototypes;
};

// A writer that remembers the nodes it has written under their DEF names,
// so that later occurrences become USE.
class TX3DWriterNames : public TX3DWriter {
public:
    TX3DWriterNames(TStream& stream, const TX3DVersionNumber& version, TX3DEncoding encoding)
        : TX3DWriter(stream, version, encoding), m_nodeNames(std::make_unique<TX3DNodeNames>(false))
    {
    }

    TX3DNodeNames& NodeNames() const { return *m_nodeNames; }
    // Puts another table in place (a PROTO body is written with its own);
    // the previous one.
    std::unique_ptr<TX3DNodeNames> SwapNodeNames(std::unique_ptr<TX3DNodeNames> names)
    {
        m_nodeNames.swap(names);
        return names;
    }

private:
    std::unique_ptr<TX3DNodeNames> m_nodeNames;
};

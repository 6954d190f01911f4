// The root node every reader returns: a Group that also keeps what the file
// declared at its top level (version, profile, components, units, meta
// information, prototype and exported names) and that writes itself back as
// a whole file's top level.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/reading/x3d_names.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Keys with values in insertion order; Add allows a key twice, lookups take
// the first entry.
template <class TValue> class TX3DStringMap {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(m_entries.size()); }
    const std::string& Keys(std::int32_t index) const { return m_entries.at(static_cast<std::size_t>(index)).first; }
    const TValue& Data(std::int32_t index) const { return m_entries.at(static_cast<std::size_t>(index)).second; }
    void Add(const std::string& key, const TValue& value) { m_entries.emplace_back(key, value); }
    std::int32_t IndexOf(std::string_view key) const
    {
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].first == key)
                return static_cast<std::int32_t>(i);
        return -1;
    }
    // The value of the key's first entry; null when none.
    const TValue* Find(std::string_view key) const
    {
        const std::int32_t index = IndexOf(key);
        return index >= 0 ? &m_entries[static_cast<std::size_t>(index)].second : nullptr;
    }
    // Sets the value of the key's first entry, or adds one.
    void Put(const std::string& key, const TValue& value)
    {
        const std::int32_t index = IndexOf(key);
        if (index >= 0)
            m_entries[static_cast<std::size_t>(index)].second = value;
        else
            Add(key, value);
    }
    void Assign(const TX3DStringMap& other) { m_entries = other.m_entries; }
    void Clear() { m_entries.clear(); }

private:
    std::vector<std::pair<std::string, TValue>> m_entries;
};

class TStringStringMap : public TX3DStringMap<std::string> {
public:
    // Sets the key without losing an earlier different value, which is kept
    // under key + "-previous".
    void PutPreserve(const std::string& key, const std::string& value);
};

using TStringIntegerMap = TX3DStringMap<std::int32_t>;

class TX3DRootNode : public TGroupNode {
    X3D_NODE_CLASS(TX3DRootNode)
public:
    explicit TX3DRootNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    ~TX3DRootNode() override;

    // The version of the file read (or chosen by a converting reader); the
    // writer uses it when set.
    bool VersionForced = false;
    TX3DVersionNumber ForcedVersion;
    // Writing writes a whole file's top level instead of a Group node.
    bool WriteAsFile = true;
    std::string ProfileName;
    TStringIntegerMap ComponentLevels;
    TStringStringMap MetaValues;
    // The file's length unit in metres.
    float LengthScale = 1;
    // Handed over by the readers; may be absent.
    std::unique_ptr<TX3DPrototypeNames> DeclaredPrototypeNames;
    std::unique_ptr<TX3DNodeNames> ExportedNodeNames;

    // Warns about a top-level node that is no child node nor a LayerSet
    // ("Node "%s" is not allowed at the top level of the VRML/X3D file"),
    // but not about an unknown node, which has its own warning.
    void CheckTopLevelNode(const TX3DNode* node) const;
    // What a deep copy takes over from this root: the version, length scale,
    // profile, components and meta values (not the names, and WriteAsFile
    // stays as constructed).
    void DeepCopyRootProperties(TX3DRootNode& copy) const;

    // A root of the same name and base URL (the class has no virtual constructor).
    TX3DNode* DeepCopyCreate(TX3DNodeDeepCopyState& copyState) override;
    // The copy takes over the root properties too.
    TX3DNode* DeepCopyCore(TX3DNodeDeepCopyState& copyState) override;

    // As a file: prototypes, children, routes, imports and exports in the
    // order they were read; else as a Group node.
    void SaveToStream(TX3DWriter& writer) override;

    // The root scales the state it starts with instead of opening a scope.
    bool PushesTraverseState() const override { return false; }
    // The length scale, when it is not 1.
    void ApplyTransformation(TX3DGraphTraverseState& state) override;
};

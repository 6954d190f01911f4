// The node-class registry: which class to construct for a node type name
// read from a file of some version, and which built-in class an external
// prototype's URN names. Also the start and end of the node unit, which
// fill the registry and make the process-wide node-graph objects.
#pragma once

#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/x3d/x3d_node.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

ZIDARI_EXCEPTION_CLASS(ENodesManagerError, EX3DError);

// Type names with their classes in registration order; the first match wins.
class TNodesManager {
public:
    // ENodesManagerError for a class without a type name or registered before.
    void RegisterNodeClass(TX3DNodeClass nodeClass);
    void RegisterNodeClasses(std::initializer_list<TX3DNodeClass> nodeClasses);
    // The first class of that exact type name serving the version; null when none.
    TX3DNodeClass NodeTypeNameToClass(std::string_view typeName, const TX3DVersionNumber& version) const;
    // The first class whose own URN it is, else the first class matching it
    // through an ancestor; null when none.
    TX3DNodeClass UrnToClass(std::string_view urn) const;
    std::int32_t RegisteredCount() const { return m_classes.Count(); }
    TX3DNodeClass Registered(std::int32_t index) const;

private:
    // Transparent lookup by a view of the text read.
    struct TNameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };

    TStringListCaseSens m_classes;
    // The indexes in m_classes of each type name, in registration order:
    // every node read looks its type up.
    std::unordered_map<std::string, std::vector<std::int32_t>, TNameHash, std::equal_to<>> m_indexesByName;
};

// The registry holding every node class of the engine (the node unit is
// started on first use).
TNodesManager& NodesManagerInstance();

// Starts the node unit once: the destruction notifications, the registry with
// all node classes, the default state nodes and the traverse-state stack.
void InitializeX3DNodesUnit();
// Frees what the start made, defaults first, the registry and the
// notification list last. A later use starts the unit again.
void FinalizeX3DNodesUnit();

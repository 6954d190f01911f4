#include "viewer/engine/x3d/reading/x3d_names.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/reading/x3d_prototypes.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TX3DNodeNames

TX3DNodeNames::TX3DNodeNames(bool autoRemoveNodes) : m_autoRemoveNodes(autoRemoveNodes)
{
    if (m_autoRemoveNodes) {
        InitializeX3DNodesUnit();
        AnyNodeDestructionNotifications()->Add(
            MakeNodeDestructionNotification<TX3DNodeNames, &TX3DNodeNames::NodeDestroyed>(this));
    }
}

TX3DNodeNames::~TX3DNodeNames()
{
    if (m_autoRemoveNodes)
        if (TNodeDestructionNotificationList* any = AnyNodeDestructionNotifications())
            any->Remove(MakeNodeDestructionNotification<TX3DNodeNames, &TX3DNodeNames::NodeDestroyed>(this));
}

const TX3DNodeNameRec& TX3DNodeNames::Items(std::int32_t index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_records[static_cast<std::size_t>(index)];
}

void TX3DNodeNames::Bind(TX3DNode* node, bool finished, const std::string& name)
{
    if (name.empty())
        return;
    const auto [found, added] = m_indexOfName.try_emplace(name, Count());
    if (added) {
        m_records.push_back({node, name, finished});
    } else {
        TX3DNodeNameRec& record = m_records[static_cast<std::size_t>(found->second)];
        if (const auto named = m_namesOfNode.find(record.Node); named != m_namesOfNode.end() && --named->second == 0)
            m_namesOfNode.erase(named);
        record = {node, name, finished};
    }
    ++m_namesOfNode[node];
}

TX3DNode* TX3DNodeNames::Find(std::string_view name, bool& finished) const
{
    const std::int32_t index = IndexOfName(name);
    if (index < 0) {
        finished = false;
        return nullptr;
    }
    const TX3DNodeNameRec& rec = m_records[static_cast<std::size_t>(index)];
    finished = rec.Finished;
    return rec.Node;
}

std::int32_t TX3DNodeNames::IndexOfName(std::string_view name) const
{
    const auto found = m_indexOfName.find(name);
    return found != m_indexOfName.end() ? found->second : -1;
}

std::int32_t TX3DNodeNames::IndexOfNode(const TX3DNode* node) const
{
    if (!m_namesOfNode.contains(node))
        return -1;
    for (std::size_t i = 0; i < m_records.size(); ++i)
        if (m_records[i].Node == node)
            return static_cast<std::int32_t>(i);
    return -1;
}

void TX3DNodeNames::Assign(const TX3DNodeNames& other)
{
    if (&other == this)
        return;
    m_records = other.m_records;
    m_indexOfName = other.m_indexOfName;
    m_namesOfNode = other.m_namesOfNode;
}

void TX3DNodeNames::NodeDestroyed(TX3DNode* node)
{
    // Called for every node destroyed anywhere: most have no name here.
    if (m_namesOfNode.erase(node) == 0)
        return;
    std::erase_if(m_records, [node](const TX3DNodeNameRec& r) { return r.Node == node; });
    IndexRecords();
}

void TX3DNodeNames::IndexRecords()
{
    m_indexOfName.clear();
    for (std::size_t i = 0; i < m_records.size(); ++i)
        m_indexOfName.emplace(m_records[i].Name, static_cast<std::int32_t>(i));
}

// ---------------------------------------------------------------------------
// TX3DPrototypeNames, TX3DImportableNames

void TX3DPrototypeNames::Bind(const std::string& name, TX3DPrototypeBase* prototype)
{
    const auto found = m_indexes.find(name);
    if (found != m_indexes.end()) {
        m_names.SetObjects(found->second, prototype);
        return;
    }
    m_indexes.emplace(name, m_names.Count());
    m_names.AddObject(name, prototype);
}

TX3DPrototypeBase* TX3DPrototypeNames::Find(std::string_view name) const
{
    const auto found = m_indexes.find(name);
    if (found != m_indexes.end())
        return static_cast<TX3DPrototypeBase*>(m_names.Objects(found->second));
    return m_outer ? m_outer->Find(name) : nullptr;
}

void TX3DPrototypeNames::Assign(const TX3DPrototypeNames& other)
{
    m_names.Assign(other.m_names);
    m_indexes = other.m_indexes;
    m_outer = other.m_outer;
}

TX3DImportableNames::~TX3DImportableNames()
{
    for (std::int32_t i = 0; i < m_names.Count(); ++i)
        delete static_cast<TX3DNodeNames*>(m_names.Objects(i));
}

void TX3DImportableNames::Bind(const std::string& inlineName, std::unique_ptr<TX3DNodeNames> exportedNames)
{
    const std::int32_t index = m_names.IndexOf(inlineName);
    if (index >= 0) {
        delete static_cast<TX3DNodeNames*>(m_names.Objects(index));
        m_names.SetObjects(index, exportedNames.release());
    } else {
        m_names.AddObject(inlineName, exportedNames.release());
    }
}

TX3DNodeNames* TX3DImportableNames::Find(std::string_view inlineName) const
{
    const std::int32_t index = m_names.IndexOf(inlineName);
    return index >= 0 ? static_cast<TX3DNodeNames*>(m_names.Objects(index)) : nullptr;
}

// ---------------------------------------------------------------------------
// TX3DReaderNames

TX3DReaderNames::TX3DReaderNames(bool autoRemoveNodes, const std::string& baseUrl, const TX3DVersionNumber& version)
    : TX3DReaderNames(autoRemoveNodes, TX3DReader(baseUrl, version))
{
}

TX3DReaderNames::TX3DReaderNames(bool autoRemoveNodes, const TX3DReader& source)
    : TX3DReader(source), m_nodeNames(std::make_unique<TX3DNodeNames>(autoRemoveNodes)),
      m_prototypeNames(std::make_unique<TX3DPrototypeNames>()),
      m_importedNames(std::make_unique<TX3DNodeNames>(autoRemoveNodes)),
      // Handed over to the root node, the exported names outlive the
      // reading: they must forget a node that is freed later.
      m_exportedNames(std::make_unique<TX3DNodeNames>(true)), m_importableNames(std::make_unique<TX3DImportableNames>())
{
}

TX3DReaderNames::~TX3DReaderNames()
{
    // The name tables go first: each would otherwise forget, one by one,
    // every named node freed below.
    m_nodeNames.reset();
    m_importedNames.reset();
    // A node released here may free others below it; those that are kept
    // too survive until their own turn, so every pointer stays valid.
    for (TX3DNode* node : m_keptAlive) {
        node->DecKeepAlive();
        TX3DNode::FreeWhenUnreferenced(node);
    }
    for (TX3DPrototypeBase* prototype : m_keptPrototypes)
        prototype->RemoveUser();
}

void TX3DReaderNames::KeepAliveWhileReading(TX3DNode* node)
{
    node->IncKeepAlive();
    m_keptAlive.push_back(node);
}

void TX3DReaderNames::KeepAliveWhileReading(TX3DPrototypeBase* prototype)
{
    prototype->AddUser();
    m_keptPrototypes.push_back(prototype);
}

std::unique_ptr<TX3DReaderNames> TX3DReaderNames::CreateCopy() const
{
    auto scope = std::make_unique<TX3DReaderNames>(m_nodeNames->AutoRemoveNodes(), *this);
    // The scope ends before this one: its names look into these.
    scope->m_prototypeNames->SetOuter(m_prototypeNames.get());
    return scope;
}

void TX3DReaderNames::ReplaceKeptAlive(TX3DNode* node, TX3DNode* replacement)
{
    const auto found = std::find(m_keptAlive.begin(), m_keptAlive.end(), node);
    if (found == m_keptAlive.end())
        return;
    replacement->IncKeepAlive();
    node->DecKeepAlive();
    *found = replacement;
}

void TX3DReaderNames::HandOverNames(std::unique_ptr<TX3DPrototypeNames>& prototypeNames,
                                    std::unique_ptr<TX3DNodeNames>& exportedNames)
{
    prototypeNames = std::move(m_prototypeNames);
    exportedNames = std::move(m_exportedNames);
}

void TX3DReaderNames::ApplyExport(const std::string& exportedNodeName, const std::string& exportedNodeAlias)
{
    bool finished = false;
    TX3DNode* node = m_nodeNames->Find(exportedNodeName, finished);
    if (node)
        m_exportedNames->Bind(node, true, exportedNodeAlias);
    else
        OnWarning(wtMajor, "VRML/X3D", Format("Exported node name \"%s\" not found", {exportedNodeName}));
}

void TX3DReaderNames::ApplyImport(const std::string& inlineNodeName, const std::string& importedNodeName,
                                  const std::string& importedNodeAlias)
{
    TX3DNodeNames* exported = m_importableNames->Find(inlineNodeName);
    if (!exported) {
        OnWarning(wtMajor, "VRML/X3D",
                  Format("Inline node name \"%s\" not found (or nothing was EXPORTed from it), cannot IMPORT",
                         {inlineNodeName}));
        return;
    }
    bool finished = false;
    TX3DNode* node = exported->Find(importedNodeName, finished);
    if (node)
        m_importedNames->Bind(node, true, importedNodeAlias);
    else
        OnWarning(wtMajor, "VRML/X3D",
                  Format("Imported node name \"%s\" not found in inline \"%s\"", {importedNodeName, inlineNodeName}));
}

// Each member a node class keeps of its table holds the item of the row its
// name names: FdX the field "x", EventX the event "x" (the first letter in
// either case). The count and the types of the members are checked as a node
// is made; their names only here, over every class of the registry. No member
// is named otherwise than its row, and none should be: rename the member. A
// class's list declares member and row in one entry, so this catches an entry
// whose member name and name in files disagree.
#include "viewer/engine/x3d/x3d_node_registry.h"

#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// One class table as the node made it: the members' names and the names of
// the items they hold.
struct TTableHeard {
    TX3DNodeClass NodeClass;
    bool Stored;  // made by CreateStoredFields: no members
    std::vector<std::string> Members;
    std::vector<std::string> Held;
};

std::vector<TTableHeard>* HeardTables = nullptr;

std::string Trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

void HearTable(const TX3DNodeClassInfo& nodeClass, const char* memberNames, std::span<const TX3DFieldSlot> slots)
{
    TTableHeard table{&nodeClass, memberNames == nullptr, {}, {}};
    if (memberNames) {
        std::string_view rest = memberNames;
        // Each name ends in a comma.
        for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1))
            table.Members.push_back(Trimmed(rest.substr(0, comma)));
    }
    for (const TX3DFieldSlot& slot : slots)
        table.Held.push_back(slot.Held()->Name());
    HeardTables->push_back(std::move(table));
}

// The tables a node of the class makes, from its ancestors' down.
std::vector<TTableHeard> TablesMadeBy(TX3DNodeClass nodeClass)
{
    std::vector<TTableHeard> heard;
    HeardTables = &heard;
    TX3DNode::ObserveFieldBindings(&HearTable);
    std::unique_ptr<TX3DNode> node;
    try {
        node.reset(nodeClass->Create("", ""));
    } catch (...) {
        TX3DNode::ObserveFieldBindings(nullptr);
        HeardTables = nullptr;
        throw;
    }
    TX3DNode::ObserveFieldBindings(nullptr);
    HeardTables = nullptr;
    return heard;
}

// The member FdX or EventX names the row x, the first letter in either case.
bool MemberNamesRow(std::string_view member, std::string_view row)
{
    std::string_view named = member;
    if (named.starts_with("Fd"))
        named.remove_prefix(2);
    else if (named.starts_with("Event"))
        named.remove_prefix(5);
    else
        return false;
    return !named.empty() && named.size() == row.size()
        && std::tolower(static_cast<unsigned char>(named.front()))
        == std::tolower(static_cast<unsigned char>(row.front()))
        && named.substr(1) == row.substr(1);
}

// What is wrong with the members of the tables a node of the class makes:
// one line for each member holding another row's item, and for each table
// of the class chain that was not made once.
std::vector<std::string> BindingFaults(TX3DNodeClass nodeClass)
{
    std::vector<std::string> faults;
    const std::vector<TTableHeard> heard = TablesMadeBy(nodeClass);
    for (TX3DNodeClass c = nodeClass; c; c = c->Parent) {
        if (c->Fields.empty())
            continue;
        int made = 0;
        for (const TTableHeard& table : heard)
            made += table.NodeClass == c;
        if (made != 1)
            faults.push_back(std::string(c->ClassName) + ": its table made " + std::to_string(made) + " times");
    }
    for (const TTableHeard& table : heard) {
        if (table.Stored)
            continue;
        const std::string className = table.NodeClass->ClassName;
        if (table.Members.size() != table.Held.size()) {
            faults.push_back(className + ": " + std::to_string(table.Members.size()) + " member names for "
                             + std::to_string(table.Held.size()) + " slots");
            continue;
        }
        for (std::size_t i = 0; i < table.Members.size(); ++i) {
            const std::string& member = table.Members[i];
            const std::string& row = table.Held[i];
            if (!MemberNamesRow(member, row))
                faults.push_back(className + "::" + member + " holds \"" + row + "\"");
        }
    }
    return faults;
}

}  // namespace

TEST(X3DFieldBindings, EveryRegisteredClassKeepsEachTableItemInTheMemberNamedAfterIt)
{
    TNodesManager& manager = NodesManagerInstance();
    ASSERT_GT(manager.RegisteredCount(), 0);
    for (std::int32_t i = 0; i < manager.RegisteredCount(); ++i) {
        TX3DNodeClass nodeClass = manager.Registered(i);
        for (const std::string& fault : BindingFaults(nodeClass))
            ADD_FAILURE() << fault << " (in a " << nodeClass->ClassName << ")";
    }
}

namespace {

// A light-like node whose two SFFloat members are declared with each
// other's names in files: it is made without complaint, and only their names
// tell.
#define X3D_FIELDS_TSwappedListNode(FIELD, EVENT)                                                                      \
    FIELD(TSFBool, On, "on", atInputOutput, .Default = "TRUE")                                                         \
    FIELD(TSFFloat, AmbientIntensity, "intensity", atInputOutput, .Default = "1")                                      \
    FIELD(TSFFloat, Intensity, "ambientIntensity", atInputOutput, .Default = "0")                                      \
    EVENT(TSFFloatEvent, Set_intensity, "set_intensity", atInputOnly)

class TSwappedListNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TSwappedListNode)
public:
    TSwappedListNode(const std::string& nodeName, const std::string& baseUrl) : TAbstractChildNode(nodeName, baseUrl)
    {
        X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TSwappedListNode);
    }
    X3D_DECLARE_FIELDS(X3D_FIELDS_TSwappedListNode)
};

constexpr TX3DFieldDescriptor SwappedListNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TSwappedListNode)};

}  // namespace

X3D_COMPONENT_CLASS(TSwappedListNode, TAbstractChildNode, "SwappedListLight", SwappedListNodeFields, {});

TEST(X3DFieldBindings, TwoMembersOfOneTypeSwappedAreFound)
{
    const std::vector<std::string> expected = {"TSwappedListNode::FdAmbientIntensity holds \"intensity\"",
                                               "TSwappedListNode::FdIntensity holds \"ambientIntensity\""};
    EXPECT_EQ(BindingFaults(&TSwappedListNode::ClassInfo), expected);
}

TEST(X3DFieldBindings, MembersAreTiedToRowsByTheirNamesAlone)
{
    EXPECT_TRUE(MemberNamesRow("FdIntensity", "intensity"));
    EXPECT_TRUE(MemberNamesRow("FdURL", "URL"));
    EXPECT_TRUE(MemberNamesRow("EventSet_bind", "set_bind"));
    EXPECT_TRUE(MemberNamesRow("EventIsActive", "isActive"));
    EXPECT_FALSE(MemberNamesRow("FdIntensity", "ambientIntensity"));
    EXPECT_FALSE(MemberNamesRow("FdIntensity", "intensities"));
    EXPECT_FALSE(MemberNamesRow("EventSet_bind", "set_Bind"));
    EXPECT_FALSE(MemberNamesRow("Intensity", "intensity"));
    EXPECT_FALSE(MemberNamesRow("Fd", ""));
}

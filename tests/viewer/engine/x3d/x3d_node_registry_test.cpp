#include "viewer/engine/x3d/x3d_node_registry.h"

#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/x3d_root_node.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "x3d_node_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace x3d_test;

namespace {

// Descriptors of the VRML 1.0 and VRML 97 twins, which come with their
// components; the registry needs only their names and versions.
constinit const TX3DNodeClassInfo Group_1 = {.ClassName = "TGroupNode_1",
                                             .Parent = &TX3DNode::ClassInfo,
                                             .TypeName = "Group",
                                             .IsForVersionProc = &X3DVersionVrml1};
constinit const TX3DNodeClassInfo LOD_1 = {
    .ClassName = "TLODNode_1", .Parent = &TX3DNode::ClassInfo, .TypeName = "LOD", .IsForVersionProc = &X3DVersionVrml1};
constinit const TX3DNodeClassInfo LOD_2 = {.ClassName = "TLODNode_2",
                                           .Parent = &TAbstractChildNode::ClassInfo,
                                           .TypeName = "LOD",
                                           .IsForVersionProc = &X3DVersionVrml97,
                                           .UrnPrefixes = UrnsVrml97AndX3D};
constinit const TX3DNodeClassInfo LOD_3 = {.ClassName = "TLODNode",
                                           .Parent = &TAbstractChildNode::ClassInfo,
                                           .TypeName = "LOD",
                                           .IsForVersionProc = &X3DVersionX3D,
                                           .UrnPrefixes = UrnsVrml97AndX3D};
constinit const TX3DNodeClassInfo Coordinate3_1 = {
    .ClassName = "TCoordinate3Node_1", .Parent = &TX3DNode::ClassInfo, .TypeName = "Coordinate3"};
constinit const TX3DNodeClassInfo MetadataSet = {.ClassName = "TMetadataSetNode",
                                                 .Parent = &TAbstractNode::ClassInfo,
                                                 .TypeName = "MetadataSet",
                                                 .UrnPrefixes = UrnsX3D};

// A registry filled as the engine's start fills it, twins first.
std::unique_ptr<TNodesManager> RegistryWithTwins()
{
    auto manager = std::make_unique<TNodesManager>();
    manager->RegisterNodeClasses({&Group_1, &LOD_1, &Coordinate3_1, &TOrderedGroupNode::ClassInfo});
    manager->RegisterNodeClasses({&MetadataSet});
    RegisterGroupingNodes(*manager);
    manager->RegisterNodeClasses({&LOD_2, &LOD_3});
    return manager;
}

}  // namespace

TEST(X3DNodesManager, SharedTypeNamesArePickedByVersion)
{
    const auto manager = RegistryWithTwins();
    struct TRow {
        const char* TypeName;
        TX3DVersionNumber Version;
        TX3DNodeClass Expected;
    };
    const TRow rows[] = {
        {"Group", Vrml97, &TGroupNode::ClassInfo},
        {"Group", X3D32, &TGroupNode::ClassInfo},
        {"Group", Vrml1, &Group_1},
        {"Group", {0, 0}, &Group_1},
        {"LOD", Vrml1, &LOD_1},
        {"LOD", Vrml97, &LOD_2},
        {"LOD", X3D32, &LOD_3},
        {"LOD", {4, 0}, &LOD_3},
        {"Coordinate3", Vrml97, &Coordinate3_1},
        {"Transform", Vrml1, nullptr},
        {"OrderedGroup", Vrml97, &TOrderedGroupNode::ClassInfo},
        {"OrderedGroup", Vrml1, nullptr},
        {"StaticGroup", Vrml1, &TStaticGroupNode::ClassInfo},
        {"group", Vrml97, nullptr},
        {"", Vrml97, nullptr},
    };
    for (const TRow& row : rows)
        EXPECT_EQ(manager->NodeTypeNameToClass(row.TypeName, row.Version), row.Expected)
            << row.TypeName << " " << row.Version.Major;
}

TEST(X3DNodesManager, UrnsNameBuiltInClasses)
{
    const auto manager = RegistryWithTwins();
    struct TRow {
        const char* Urn;
        TX3DNodeClass Expected;
    };
    const TRow rows[] = {
        {"urn:web3d:vrml97:node:Group", &TGroupNode::ClassInfo},
        {"urn:web3d:x3d:node:Group", &TGroupNode::ClassInfo},
        {"urn:web3d:x3d:node:Transform", &TTransformNode::ClassInfo},
        {"urn:web3d:x3d:node:StaticGroup", &TStaticGroupNode::ClassInfo},
        {"urn:web3d:vrml97:node:StaticGroup", nullptr},
        {"urn:web3d:x3d:node:MetadataSet", &MetadataSet},
        {"urn:web3d:vrml97:node:MetadataSet", nullptr},
        {"urn:web3d:x3d:node:group", nullptr},
        {"URN:WEB3D:X3D:NODE:Group", nullptr},
        {"urn:web3d:x3d:node:LOD", &LOD_2},
        {"urn:othervendor.example:x3d:node:OrderedGroup", &TOrderedGroupNode::ClassInfo},
        {"urn:web3d:x3d:node:OrderedGroup", &TOrderedGroupNode::ClassInfo},
        {"urn:web3d:vrml97:node:OrderedGroup", &TOrderedGroupNode::ClassInfo},
        {"urn:web3d:x3d:node:", nullptr},
    };
    for (const TRow& row : rows)
        EXPECT_EQ(manager->UrnToClass(row.Urn), row.Expected) << row.Urn;
    // A subclass also answers to its ancestors' URNs, but the class a URN
    // names itself is found first, though registered later.
    EXPECT_TRUE(TOrderedGroupNode::ClassInfo.MatchesUrn("urn:web3d:vrml97:node:Group"));
    EXPECT_TRUE(TX3DRootNode::ClassInfo.MatchesUrn("urn:web3d:x3d:node:Group"));
}

TEST(X3DNodesManager, RegistrationErrors)
{
    TNodesManager manager;
    manager.RegisterNodeClass(&TGroupNode::ClassInfo);
    try {
        manager.RegisterNodeClass(&TGroupNode::ClassInfo);
        FAIL() << "no exception";
    } catch (const ENodesManagerError& e) {
        EXPECT_EQ(e.Message(), "Class TGroupNode was already registered in TNodesManager");
    }
    try {
        manager.RegisterNodeClass(&TAbstractX3DGroupingNode::ClassInfo);
        FAIL() << "no exception";
    } catch (const ENodesManagerError& e) {
        EXPECT_EQ(e.Message(),
                  "Class TAbstractX3DGroupingNode has empty ClassNodeTypeName so it cannot be registered in "
                  "TNodesManager");
    }
    // The same type name under another class is fine; the first registered wins.
    manager.RegisterNodeClass(&TOrderedGroupNode::ClassInfo);
    manager.RegisterNodeClass(&Group_1);
    EXPECT_EQ(manager.RegisteredCount(), 3);
}

TEST(X3DNodesManager, TheEngineRegistryHoldsTheExistingClasses)
{
    TNodesManager& manager = NodesManagerInstance();
    EXPECT_EQ(manager.NodeTypeNameToClass("Group", Vrml97), &TGroupNode::ClassInfo);
    EXPECT_EQ(manager.NodeTypeNameToClass("Switch", X3D32), &TSwitchNode::ClassInfo);
    EXPECT_EQ(manager.NodeTypeNameToClass("Transform", X3D32), &TTransformNode::ClassInfo);
    EXPECT_EQ(manager.NodeTypeNameToClass("StaticGroup", X3D32), &TStaticGroupNode::ClassInfo);
    EXPECT_EQ(manager.NodeTypeNameToClass("OrderedGroup", Vrml97), &TOrderedGroupNode::ClassInfo);
    EXPECT_EQ(manager.UrnToClass("urn:web3d:vrml97:node:MetadataSet"), nullptr);
    std::unique_ptr<TX3DNode> node(manager.NodeTypeNameToClass("Transform", X3D32)->Create("T", "base/"));
    EXPECT_EQ(node->DisplayName(), "Transform(T)");
    EXPECT_EQ(node->BaseUrl, "base/");
    EXPECT_THROW(TAbstractGroupingNode::ClassInfo.Create("", ""), EInternalError);
}

// ---------------------------------------------------------------------------
// The golden table: every registered class's fields and events, read back
// from created nodes, against their descriptor tables and a reviewed text.

namespace {

std::string ValueText(TX3DField& field)
{
    std::string text = SavedField(field, TX3DEncoding::xeClassic, true, X3D32);
    // "name value\r\n" -> "value"
    text = text.substr(field.Name().size() + 1);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

std::string Restriction(const TX3DField& field)
{
    const std::optional<TX3DNodeFieldRestriction> r = X3DNodeFieldRestrictionOf(field);
    if (!r)
        return "";
    switch (r->Restriction()) {
    case nrAny: return " allowed=any";
    case nrInterface: return std::string(" allowed=") + r->AllowedInterface()->Name;
    case nrClasses: {
        std::string result = " allowed=";
        for (std::int32_t i = 0; i < r->AllowedClasses().Count(); ++i) {
            if (i > 0)
                result += ',';
            result += r->AllowedClasses().Items(i)->ClassName;
        }
        return result;
    }
    }
    return "";
}

std::string AlternativeNames(const TX3DFieldOrEvent& item)
{
    std::string result;
    for (std::size_t i = 0; i < TX3DFieldOrEvent::AlternativeNameCount; ++i)
        if (!item.AlternativeName(i).empty())
            result += " alt" + std::to_string(i) + "=" + item.AlternativeName(i);
    return result;
}

// The class and the fields and events of a node of it as made.
std::string DescribeNode(TX3DNodeClass nodeClass, const TX3DNode& node)
{
    std::ostringstream out;
    std::string versions;
    for (int major = 0; major <= 4; ++major)
        if (nodeClass->IsForVersion({major, 0}))
            versions += std::to_string(major);
    std::string urns;
    for (TX3DNodeClass c = nodeClass; c; c = c->Parent)
        for (const char* prefix : {UrnVrml97Nodes, UrnX3DNodes, UrnEngineNodes, UrnOtherVendorNodes})
            if (*c->TypeName && nodeClass->MatchesUrn(std::string(prefix) + c->TypeName))
                urns += std::string(" ") + prefix + c->TypeName;
    out << node.NodeTypeName() << " " << nodeClass->ClassName << " parent=" << nodeClass->Parent->ClassName
        << " versions=" << versions << " transformation=" << int(nodeClass->TransformationChangeKind())
        << " container=" << node.DefaultContainerField << " urns=" << urns << "\n";
    std::int32_t e = 0;
    for (std::int32_t f = 0; f < node.FieldsCount(); ++f) {
        TX3DField& field = *node.Field(f);
        out << "  field " << field.Name() << " " << field.X3DType() << " "
            << (field.Exposed() ? "inputOutput" : "initializeOnly") << " [" << ValueText(field) << "]"
            << " flags=" << ChangeFlagsToStr(field.ChangesToExecute()) << Restriction(field) << AlternativeNames(field)
            << "\n";
    }
    for (; e < node.Events().Count(); ++e) {
        const TX3DEvent& event = *node.Events().Items(e);
        out << "  event " << event.Name() << " " << event.FieldClass()->X3DType << " "
            << (event.InEvent() ? "inputOnly" : "outputOnly") << AlternativeNames(event) << "\n";
    }
    return out.str();
}

std::string DescribeClass(TX3DNodeClass nodeClass)
{
    const std::unique_ptr<TX3DNode> node(nodeClass->Create("", ""));
    return DescribeNode(nodeClass, *node);
}

// Fields to which a class gives a value other than the field's default
// after creating it, so that the value is always written back.
const char* ValueSetAfterCreation(TX3DNodeClass nodeClass, std::string_view fieldName)
{
    struct TRow {
        const char* ClassName;
        const char* FieldName;
        const char* Value;
    };
    // Point and spot lights are global, though "global" defaults to FALSE.
    constexpr TRow rows[] = {{"TPointLightNode", "global", "TRUE"}, {"TSpotLightNode", "global", "TRUE"}};
    for (const TRow& row : rows)
        if (std::string_view(nodeClass->ClassName) == row.ClassName && fieldName == row.FieldName)
            return row.Value;
    return nullptr;
}

// Fields whose default a class replaces after creating them: the new node
// holds the replaced default (the VRML 1.0 lights' ambient term and location).
const char* DefaultReplacedAfterCreation(TX3DNodeClass nodeClass, std::string_view fieldName)
{
    struct TRow {
        const char* ClassName;
        const char* FieldName;
        const char* Value;
    };
    constexpr TRow rows[] = {{"TDirectionalLightNode_1", "ambientIntensity", "-1"},
                             {"TPointLightNode_1", "ambientIntensity", "-1"},
                             {"TPointLightNode_1", "location", "0 0 1"},
                             {"TSpotLightNode_1", "ambientIntensity", "-1"},
                             {"TSpotLightNode_1", "location", "0 0 1"}};
    for (const TRow& row : rows)
        if (std::string_view(nodeClass->ClassName) == row.ClassName && fieldName == row.FieldName)
            return row.Value;
    return nullptr;
}

// The default a class gives an inherited field in place of its ancestor's
// (value and default both); null when it keeps the ancestor's.
const char* DefaultChangedByClass(TX3DNodeClass nodeClass, std::string_view fieldName)
{
    if (std::string_view(nodeClass->ClassName) == "TWWWInlineNode_1" && fieldName == "bboxSize")
        return "0 0 0";
    return nullptr;
}

// The change flags of a field: its row's, plus those a class adds to an
// inherited field (drag sensors tell the scene when they are disabled).
TX3DChanges ExpectedFlags(TX3DNodeClass nodeClass, const TX3DFieldDescriptor& row)
{
    TX3DChanges flags = row.Flags;
    if (nodeClass->InheritsFromClassName("TAbstractDragSensorNode") && std::string_view(row.Name) == "enabled")
        flags.Include(chDragSensorSwitch);
    return flags;
}

// The rows of the class and its ancestors, in creation order.
std::vector<const TX3DFieldDescriptor*> TableRows(TX3DNodeClass nodeClass)
{
    std::vector<TX3DNodeClass> chain;
    for (TX3DNodeClass c = nodeClass; c; c = c->Parent)
        chain.insert(chain.begin(), c);
    std::vector<const TX3DFieldDescriptor*> rows;
    for (TX3DNodeClass c : chain)
        for (const TX3DFieldDescriptor& d : c->Fields)
            rows.push_back(&d);
    return rows;
}

}  // namespace

TEST(X3DNodeClassTables, EveryRegisteredClassMatchesItsTableAndTheGoldenText)
{
    TNodesManager& manager = NodesManagerInstance();
    std::string all;
    for (std::int32_t i = 0; i < manager.RegisteredCount(); ++i) {
        TX3DNodeClass nodeClass = manager.Registered(i);
        SCOPED_TRACE(nodeClass->ClassName);
        std::unique_ptr<TX3DNode> node(nodeClass->Create("", ""));
        std::int32_t f = 0, e = 0;
        for (const TX3DFieldDescriptor* row : TableRows(nodeClass)) {
            SCOPED_TRACE(row->Name);
            if (row->IsEvent()) {
                ASSERT_LT(e, node->Events().Count());
                const TX3DEvent& event = *node->Events().Items(e++);
                EXPECT_EQ(event.Name(), row->Name);
                EXPECT_EQ(event.FieldClass(), row->Type);
                EXPECT_EQ(event.InEvent(), row->Access == atInputOnly);
                continue;
            }
            ASSERT_LT(f, node->FieldsCount());
            TX3DField& field = *node->Field(f++);
            EXPECT_EQ(field.Name(), row->Name);
            EXPECT_EQ(field.FieldClass(), row->Type);
            EXPECT_EQ(field.Exposed(), row->Access == atInputOutput);
            // Exposed fields own their two events; the others none.
            EXPECT_EQ(field.EventIn() != nullptr, row->Access == atInputOutput);
            EXPECT_TRUE(field.ChangeFlags() == ExpectedFlags(nodeClass, *row));
            // Not remembered as defaults: lists of more than one item
            // (Extrusion's spine), images and bit masks; lists and images
            // compare only through Equals.
            const auto* list = dynamic_cast<const TX3DMultField*>(&field);
            const bool image = dynamic_cast<const TSFImage*>(&field) != nullptr;
            const bool bitMask = dynamic_cast<const TSFBitMask*>(&field) != nullptr;
            if (const char* value = ValueSetAfterCreation(nodeClass, row->Name)) {
                std::unique_ptr<TX3DField> expected(row->Type->CreateUndefined(nullptr, row->Name, false));
                ParseInto(*expected, value, X3D32);
                EXPECT_TRUE(field.FastEqualsValue(*expected)) << value;
                EXPECT_FALSE(field.EqualsDefaultValue()) << "written back although not given";
                EXPECT_EQ(field.ParentNode, node.get());
                continue;
            }
            if ((list && list->Count() > 1) || image || bitMask) {
                EXPECT_FALSE(field.EqualsDefaultValue());
            } else {
                EXPECT_TRUE(field.EqualsDefaultValue()) << "a new node holds its defaults";
            }
            const char* replaced = DefaultReplacedAfterCreation(nodeClass, row->Name);
            if (!replaced)
                replaced = DefaultChangedByClass(nodeClass, row->Name);
            if (const char* defaultText = replaced ? replaced : row->Default) {
                std::unique_ptr<TX3DField> expected(row->Type->CreateUndefined(nullptr, row->Name, false));
                ParseInto(*expected, defaultText, X3D32);
                EXPECT_TRUE(list || image ? field.Equals(*expected, 0) : field.FastEqualsValue(*expected))
                    << defaultText;
            }
            EXPECT_EQ(field.ParentNode, node.get());
        }
        EXPECT_EQ(f, node->FieldsCount()) << "fields not in the tables";
        EXPECT_EQ(e, node->Events().Count()) << "events not in the tables";
        all += DescribeClass(nodeClass);
    }

    const std::string golden = std::string(MIRVALE_TEST_DATA_DIR) + "/x3d/node_classes.txt";
    if (std::getenv("MIRVALE_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << all;
        GTEST_SKIP() << "golden text written";
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << golden;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(all, expected.str());
}

// Create gives the fields of the whole class chain one block; the
// constructor alone gives each class's table its own. Both make the same node.
TEST(X3DNodeClassTables, EveryRegisteredClassMadeByItsConstructorAloneEqualsOneMadeByCreate)
{
    ForEachRegisteredClassNode([](TX3DNodeClass nodeClass, TX3DNode& constructed) {
        EXPECT_EQ(DescribeNode(nodeClass, constructed), DescribeClass(nodeClass));
    });
}

// A node makes the fields and events of its tables in one block of memory,
// and names them with the tables' texts rather than copies of them.
TEST(X3DNodeClassTables, EveryRegisteredClassMakesItsTableItemsTogetherUnderTheTablesNames)
{
    TNodesManager& manager = NodesManagerInstance();
    for (std::int32_t i = 0; i < manager.RegisteredCount(); ++i) {
        TX3DNodeClass nodeClass = manager.Registered(i);
        SCOPED_TRACE(nodeClass->ClassName);
        const std::unique_ptr<TX3DNode> first(nodeClass->Create("", "")), second(nodeClass->Create("", ""));
        std::int32_t f = 0, e = 0;
        for (const TX3DFieldDescriptor* row : TableRows(nodeClass)) {
            SCOPED_TRACE(row->Name);
            const bool event = row->IsEvent();
            const TX3DFieldOrEvent& item =
                event ? static_cast<const TX3DFieldOrEvent&>(*first->Events().Items(e)) : *first->Field(f);
            const TX3DFieldOrEvent& same =
                event ? static_cast<const TX3DFieldOrEvent&>(*second->Events().Items(e++)) : *second->Field(f++);
            // Fields made by a row's own construction, and of classes without
            // placement, are the ones made on the heap.
            const bool placeable = event
                || (!row->CreateProc
                    && (row->Type->Placement.Construct || row->Type == &TSFNode::ClassInfo
                        || row->Type == &TMFNode::ClassInfo));
            EXPECT_EQ(first->MadeInFieldBlock(item), placeable);
            EXPECT_FALSE(second->MadeInFieldBlock(item));
            EXPECT_EQ(&item.Name(), &same.Name()) << "one text for the row's name";
            // Fields a class gives a default or flags of their own after
            // making them keep rows of their own.
            const bool ownParts = !event
                && (DefaultReplacedAfterCreation(nodeClass, row->Name) || DefaultChangedByClass(nodeClass, row->Name)
                    || !(ExpectedFlags(nodeClass, *row) == row->Flags));
            EXPECT_EQ(&item.Row() == &same.Row(), !ownParts) << "one row for the row's fields";
        }
    }
}

// Create reserves the room of the whole class chain at once: each item of
// the block follows the one made before it, with no second piece between.
TEST(X3DNodeClassTables, EveryRegisteredClassMadeByCreateLaysItsBlockItemsOneAfterAnother)
{
    TNodesManager& manager = NodesManagerInstance();
    for (std::int32_t i = 0; i < manager.RegisteredCount(); ++i) {
        TX3DNodeClass nodeClass = manager.Registered(i);
        SCOPED_TRACE(nodeClass->ClassName);
        const std::unique_ptr<TX3DNode> node(nodeClass->Create("", ""));
        std::int32_t f = 0, e = 0;
        std::uintptr_t expected = 0;
        for (const TX3DFieldDescriptor* row : TableRows(nodeClass)) {
            SCOPED_TRACE(row->Name);
            const bool event = row->IsEvent();
            const TX3DFieldOrEvent& item =
                event ? static_cast<const TX3DFieldOrEvent&>(*node->Events().Items(e++)) : *node->Field(f++);
            if (!node->MadeInFieldBlock(item))
                continue;
            const auto address = reinterpret_cast<std::uintptr_t>(&item);
            if (expected) {
                EXPECT_EQ(address, expected);
            }
            const std::size_t size = event         ? sizeof(TX3DEvent)
                : row->Type == &TSFNode::ClassInfo ? sizeof(TSFNode)
                : row->Type == &TMFNode::ClassInfo ? sizeof(TMFNode)
                                                   : row->Type->Placement.Size;
            expected = address + TX3DNodeFieldBlock::Room(size);
        }
    }
}

// A shared name stays the row's when one node's item is renamed, and a
// name copied from a free-standing field outlives that field.
// The events of exposed fields are named after their fields, whichever
// row the name comes from and however many rows were met before, on every
// visit of a class.
TEST(X3DNodeClassTables, EveryRegisteredClassNamesTheEventsOfItsExposedFieldsAfterThem)
{
    for (int pass = 0; pass < 2; ++pass)
        ForEachRegisteredClassNode([](TX3DNodeClass, TX3DNode& node) {
            for (std::int32_t i = 0; i < node.Fields().Count(); ++i) {
                TX3DField& field = *node.Fields().Items(i);
                if (!field.Exposed())
                    continue;
                SCOPED_TRACE(field.Name());
                EXPECT_EQ(field.EventIn()->Name(), "set_" + field.Name());
                EXPECT_EQ(field.EventOut()->Name(), field.Name() + "_changed");
            }
            // Renamed, a field's events take the new name.
            for (std::int32_t i = 0; i < node.Fields().Count(); ++i) {
                TX3DField& field = *node.Fields().Items(i);
                if (!field.Exposed())
                    continue;
                field.SetExposed(false);
                field.SetName(field.Name() + "Renamed");
                field.SetExposed(true);
                EXPECT_EQ(field.EventIn()->Name(), "set_" + field.Name());
                EXPECT_EQ(field.EventOut()->Name(), field.Name() + "_changed");
            }
        });
}

TEST(X3DNodeClassTables, RenamedAndAssignedItemsKeepNamesOfTheirOwn)
{
    const std::unique_ptr<TX3DNode> first(TMaterialNode::ClassInfo.Create("", "")),
        second(TMaterialNode::ClassInfo.Create("", ""));
    TX3DField& renamed = *first->FindField("diffuseColor");
    renamed.SetName("renamedDiffuseColorOfOneNode");
    EXPECT_EQ(second->FindField("diffuseColor")->Name(), "diffuseColor");
    EXPECT_EQ(first->FindField("renamedDiffuseColorOfOneNode"), &renamed);
    {
        TSFColor source(nullptr, "aColorNamedLongerThanAnyShortText", {0, 1, 0});
        renamed.Assign(source);
    }
    EXPECT_EQ(renamed.Name(), "aColorNamedLongerThanAnyShortText");
    renamed.Assign(*second->FindField("diffuseColor"));
    EXPECT_EQ(renamed.Name(), "diffuseColor");
    EXPECT_EQ(&renamed.Name(), &second->FindField("diffuseColor")->Name());
    renamed.SetName("");
    EXPECT_EQ(renamed.Name(), "");
    EXPECT_EQ(second->FindField("diffuseColor")->Name(), "diffuseColor");
}

// The fields of a row share its default and change flags: a default or
// flags given to one node's field (a prototype interface's, a script's) stay
// that field's, go with it into a deep copy and decide what the copy
// writes, while the other nodes' fields keep the row's.
TEST(X3DNodeClassTables, EveryRegisteredClassKeepsADefaultOrFlagsGivenToOneFieldToThatField)
{
    constexpr TX3DChanges ownFlags{chRedrawOnly, chShadowMapSetup};
    const auto written = [](TX3DField& field) {
        TStringWriter w;
        field.FieldSaveToStream(w.Writer);
        return w.Text();
    };
    TNodesManager& manager = NodesManagerInstance();
    std::int32_t checked = 0;
    for (std::int32_t i = 0; i < manager.RegisteredCount(); ++i) {
        TX3DNodeClass nodeClass = manager.Registered(i);
        SCOPED_TRACE(nodeClass->ClassName);
        const std::unique_ptr<TX3DNode> changed(nodeClass->Create("", "")), fresh(nodeClass->Create("", ""));
        for (std::int32_t f = 0; f < changed->FieldsCount(); ++f) {
            TX3DField& field = *changed->Field(f);
            SCOPED_TRACE(field.Name());
            const TX3DChanges rowFlags = field.ChangeFlags();
            // The zero value of the class, where it differs from the row's default.
            const std::unique_ptr<TX3DField> zero(field.FieldClass()->CreateUndefined(nullptr, "", false));
            TX3DField& other = *fresh->Field(f);
            if (!other.EqualsDefaultValue())
                continue;
            other.AssignValue(*zero);
            if (other.EqualsDefaultValue())
                continue;
            ++checked;
            field.AssignValue(*zero);
            field.AssignDefaultValueFromValue();
            field.SetChangeFlags(ownFlags);
            EXPECT_TRUE(field.EqualsDefaultValue());
            EXPECT_EQ(written(field), "");

            // A copy is assigned from its original: it keeps the own default
            // where an assignment takes defaults (rotations and matrices keep theirs).
            const std::unique_ptr<TX3DField> assigned(field.FieldClass()->CreateUndefined(nullptr, "", false));
            assigned->Assign(field);
            const bool assignTakesDefault = assigned->EqualsDefaultValue();
            const std::unique_ptr<TX3DNode> copy(changed->DeepCopy());
            TX3DField& copied = *copy->Field(f);
            EXPECT_EQ(copied.EqualsDefaultValue(), assignTakesDefault) << "the copy keeps the field's own default";
            EXPECT_EQ(written(copied).empty(), assignTakesDefault);
            // Flags set on a field are its own: a copy takes its row's.
            EXPECT_TRUE(copied.ChangeFlags() == rowFlags);
            EXPECT_TRUE(field.ChangeFlags() == ownFlags);

            // The other node's field keeps the row's default and flags.
            EXPECT_FALSE(other.EqualsDefaultValue());
            EXPECT_NE(written(other), "");
            EXPECT_TRUE(other.ChangeFlags() == rowFlags);
        }
    }
    EXPECT_GT(checked, 0);
}

namespace {

// Nodes may be made on several threads at once (work split across the cores
// that makes a proxy). Every thread makes every class, each from another
// place in the list, so that the first makings of the same and of different
// rows meet; the threads whose nodes differ from the golden text are counted.
std::int32_t ThreadsMakingOtherNodes()
{
    TNodesManager& manager = NodesManagerInstance();
    const std::int32_t count = manager.RegisteredCount();
    constexpr std::int32_t Threads = 8;
    std::vector<std::string> made(Threads);
    std::atomic<std::int32_t> waiting{Threads};
    {
        std::vector<std::jthread> threads;
        for (std::int32_t t = 0; t < Threads; ++t)
            threads.emplace_back([&manager, &made, &waiting, count, t] {
                std::vector<std::string> described(static_cast<std::size_t>(count));
                for (--waiting; waiting > 0;)
                    std::this_thread::yield();
                for (std::int32_t i = 0; i < count; ++i) {
                    const std::int32_t c = (i + t * count / Threads) % count;
                    described[static_cast<std::size_t>(c)] = DescribeClass(manager.Registered(c));
                }
                for (const std::string& text : described)
                    made[static_cast<std::size_t>(t)] += text;
            });
    }
    std::ifstream in(std::string(MIRVALE_TEST_DATA_DIR) + "/x3d/node_classes.txt", std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    return static_cast<std::int32_t>(
        std::count_if(made.begin(), made.end(), [&golden](const std::string& all) { return all != golden.str(); }));
}

}  // namespace

// In a process of its own, where no row of most classes has been met yet.
TEST(X3DNodeClassTables, NodesMadeOnSeveralThreadsAtOnceHoldTheirDefaults)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::int32_t wrong = ThreadsMakingOtherNodes();
            std::fprintf(stderr, "threads that made other nodes: %d.\n", wrong);
            std::exit(wrong == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "other nodes: 0\\.");
}

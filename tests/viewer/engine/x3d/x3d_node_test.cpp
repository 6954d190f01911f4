#include "viewer/engine/x3d/x3d_node.h"

#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "x3d_node_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

using namespace x3d_test;

// ---------------------------------------------------------------------------
// Lifetime

TEST(X3DNodeLifetime, SharedNodeDiesWithItsLastReferenceWhateverTheOrder)
{
    // Every order in which the two MFNode items and the SFNode let go.
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        TDestructionLog log;
        TGroupNode group;
        TTestShapeNode holder;
        TX3DNode* shared = log.Watch(new TTestShapeNode("Shared"));
        group.FdChildren->Add(shared);
        group.FdChildren->Add(shared);
        holder.FdGeometry->SetValue(shared);
        EXPECT_EQ(shared->ParentFieldsCount(), 3);
        for (int step = 0; step < 3; ++step) {
            EXPECT_FALSE(log.IsDestroyed("Shared")) << "before step " << step;
            switch (order[step]) {
            case 0: group.FdChildren->Delete(group.FdChildren->Items().IndexOf(shared)); break;
            case 1: group.FdChildren->Delete(group.FdChildren->Items().IndexOf(shared)); break;
            case 2: holder.FdGeometry->SetValue(nullptr); break;
            }
        }
        EXPECT_TRUE(log.IsDestroyed("Shared"));
        EXPECT_EQ(log.Count(), 1);
    }
}

TEST(X3DNodeLifetime, KeepAliveCountKeepsAnUnreferencedNode)
{
    TDestructionLog log;
    TGroupNode group;
    TX3DNode* child = log.Watch(new TTestShapeNode("Child"));
    child->IncKeepAlive();
    group.FdChildren->Add(child);
    group.FdChildren->Clear();
    EXPECT_FALSE(log.IsDestroyed("Child"));
    child->DecKeepAlive();
    EXPECT_FALSE(log.IsDestroyed("Child")) << "DecKeepAlive itself does not free";
    TX3DNode::FreeWhenUnreferenced(child);
    EXPECT_TRUE(log.IsDestroyed("Child"));

    // A negative count keeps the node too.
    TX3DNode* other = log.Watch(new TTestShapeNode("Other"));
    other->DecKeepAlive();
    TX3DNode::FreeWhenUnreferenced(other);
    EXPECT_FALSE(log.IsDestroyed("Other"));
    other->IncKeepAlive();
    TX3DNode::FreeWhenUnreferenced(other);
    EXPECT_TRUE(log.IsDestroyed("Other"));
    TX3DNode::FreeWhenUnreferenced(nullptr);
}

TEST(X3DNodeLifetime, FreeingARootFreesOnlyItsUnsharedSubtree)
{
    TDestructionLog log;
    TGroupNode outside("Outside");
    auto* root = log.Watch(new TGroupNode("Root"));
    auto* inner = log.Watch(new TTransformNode("Inner"));
    auto* leaf = log.Watch(new TTestShapeNode("Leaf"));
    auto* shared = log.Watch(new TTestShapeNode("Shared"));
    auto* material = log.Watch(new TTestPlainNode("Material", "Mat"));
    root->FdChildren->Add(inner);
    inner->FdChildren->Add(leaf);
    inner->FdChildren->Add(shared);
    leaf->FdAppearance->SetValue(material);
    outside.FdChildren->Add(shared);

    delete root;
    EXPECT_TRUE(log.IsDestroyed("Root"));
    EXPECT_TRUE(log.IsDestroyed("Inner"));
    EXPECT_TRUE(log.IsDestroyed("Leaf"));
    EXPECT_TRUE(log.IsDestroyed("Mat"));
    EXPECT_FALSE(log.IsDestroyed("Shared"));
    EXPECT_EQ(shared->ParentFieldsCount(), 1);
    EXPECT_EQ(shared->GetParentField(0), outside.FdChildren);
}

// A graph is freed without a recursion as deep as the graph: a chain far
// deeper than any reader builds (as events and scripts may build one) goes
// in one delete, down to the shape at its end.
TEST(X3DNodeLifetime, AChainDeeperThanTheStackCouldRecurseIsFreedWhole)
{
    constexpr int Depth = 100000;
    TDestructionLog log;
    auto* root = new TGroupNode("Root");
    TGroupNode* deepest = root;
    for (int i = 0; i < Depth; ++i) {
        auto* child = new TGroupNode();
        deepest->FdChildren->Add(child);
        deepest = child;
    }
    deepest->FdChildren->Add(log.Watch(new TTestShapeNode("Leaf")));
    log.Watch(root);
    delete root;
    EXPECT_TRUE(log.IsDestroyed("Root"));
    EXPECT_TRUE(log.IsDestroyed("Leaf"));
    EXPECT_EQ(log.Count(), 2);
}

TEST(X3DNodeLifetime, NodeHeldTwiceByOneFieldIsListedTwice)
{
    TDestructionLog log;
    TGroupNode group;
    TX3DNode* child = log.Watch(new TTestShapeNode("Child"));
    group.FdChildren->Add(child);
    group.FdChildren->Add(child);
    ASSERT_EQ(child->ParentFieldsCount(), 2);
    EXPECT_EQ(child->GetParentField(0), child->GetParentField(1));
    group.FdChildren->Delete(0);
    EXPECT_FALSE(log.IsDestroyed("Child"));
    EXPECT_EQ(child->ParentFieldsCount(), 1);
}

TEST(X3DNodeLifetime, RemovingAParentFieldThatIsNotThereFails)
{
    TTestShapeNode node;
    TGroupNode group;
    try {
        node.RemoveParentField(group.FdChildren);
        FAIL() << "no exception";
    } catch (const ECheckFailed& e) {
        EXPECT_EQ(e.Message(), "RemoveParentField: parent not found");
    }
}

TEST(X3DNodeLifetime, FreeUnusedAndNilFreesOnlyUnreferencedNodes)
{
    TDestructionLog log;
    TGroupNode group;
    auto* list = new TX3DNodeList(false);
    TX3DNode* loose = log.Watch(new TTestShapeNode("Loose"));
    TX3DNode* held = log.Watch(new TTestShapeNode("Held"));
    group.FdChildren->Add(held);
    held->IncKeepAlive();  // not looked at: the held node survives through its parent
    list->Add(loose);
    list->Add(held);
    TX3DNodeList::FreeUnusedAndNil(list);
    EXPECT_EQ(list, nullptr);
    EXPECT_TRUE(log.IsDestroyed("Loose"));
    EXPECT_FALSE(log.IsDestroyed("Held"));
    held->DecKeepAlive();
}

TEST(X3DNodeLifetime, DestructionNotificationsHearEveryDestroyedNode)
{
    std::vector<std::string> heard;
    struct TListener {
        std::vector<std::string>* Heard;
        void Destroyed(TX3DNode* node) { Heard->push_back(node->NodeName); }
    } listener{&heard};
    InitializeX3DNodesUnit();
    const TNodeDestructionNotification handler =
        MakeNodeDestructionNotification<TListener, &TListener::Destroyed>(&listener);
    AnyNodeDestructionNotifications()->Add(handler);
    {
        TGroupNode group("G");
        group.FdChildren->Add(new TTestShapeNode("S"));
    }
    AnyNodeDestructionNotifications()->Remove(handler);
    // The group's own handlers run before its fields let its children go.
    EXPECT_EQ(heard, (std::vector<std::string>{"G", "S"}));
}

// ---------------------------------------------------------------------------
// VRML 1.0 children

TEST(X3DNodeVrml1Children, ChildrenAndParentsAreKeptInStep)
{
    TDestructionLog log;
    TTestSeparatorNode a("A"), b("B");
    TX3DNode* child = log.Watch(new TTestShapeNode("C"));
    a.AddVrml1Child(child);
    b.AddVrml1Child(child);
    a.AddVrml1Child(child);
    EXPECT_EQ(child->Vrml1ParentsCount(), 3);
    EXPECT_EQ(a.Vrml1ChildrenCount(), 2);
    a.RemoveVrml1Child(0);
    EXPECT_EQ(child->Vrml1ParentsCount(), 2);
    b.RemoveAllVrml1Children();
    a.RemoveAllVrml1Children();
    EXPECT_TRUE(log.IsDestroyed("C"));

    TX3DNode* first = log.Watch(new TTestShapeNode("First"));
    TX3DNode* second = log.Watch(new TTestShapeNode("Second"));
    a.AddVrml1Child(first);
    a.SetVrml1Child(0, first);
    EXPECT_FALSE(log.IsDestroyed("First"));
    a.SetVrml1Child(0, second);
    EXPECT_TRUE(log.IsDestroyed("First"));
    EXPECT_EQ(a.GetVrml1Child(0), second);
    EXPECT_EQ(second->GetVrml1Parent(0), &a);
}

// A node that never had a VRML 1.0 child nor parent answers bad indexes as
// a node whose children are all gone does.
TEST(X3DNodeVrml1Children, BadIndexesAreListErrorsWithOrWithoutChildrenEver)
{
    TTestSeparatorNode never("Never"), emptied("Emptied");
    emptied.AddVrml1Child(new TTestShapeNode("C"));
    emptied.RemoveAllVrml1Children();
    TTestShapeNode other("Other");
    for (TTestSeparatorNode* node : {&never, &emptied}) {
        SCOPED_TRACE(node->NodeName);
        EXPECT_EQ(node->Vrml1ChildrenCount(), 0);
        EXPECT_EQ(node->Vrml1ParentsCount(), 0);
        EXPECT_THROW(node->GetVrml1Child(0), EListError);
        EXPECT_THROW(node->GetVrml1Parent(0), EListError);
        EXPECT_THROW(node->RemoveVrml1Child(0), EListError);
        EXPECT_THROW(node->SetVrml1Child(0, &other), EListError);
        EXPECT_THROW(node->InsertVrml1Child(1, &other), EListError);
        EXPECT_EQ(other.Vrml1ParentsCount(), 0);
    }
}

TEST(X3DNodeVrml1Children, ANodeWithoutVrml1ChildrenRefusesThem)
{
    TGroupNode group;
    TTestShapeNode shape;
    try {
        group.AddVrml1Child(&shape);
        FAIL() << "no exception";
    } catch (const ECheckFailed& e) {
        EXPECT_EQ(e.Message(), "Node Group is not allowed to have child node of type Shape");
    }
    EXPECT_EQ(group.Vrml1ChildrenCount(), 0);
    EXPECT_EQ(shape.Vrml1ParentsCount(), 0);
}

// ---------------------------------------------------------------------------
// Names, URLs, lookups

TEST(X3DNodeNaming, DisplayNameAndUrls)
{
    EXPECT_EQ(TGroupNode().DisplayName(), "Group");
    EXPECT_EQ(TTransformNode("Door").DisplayName(), "Transform(Door)");
    TGroupNode node("", "file:///models/house/scene.wrl");
    EXPECT_EQ(node.ResolveUrl("//tex/a.png"), "file:///models/house/tex/a.png");
    EXPECT_EQ(node.ResolveUrl("tex/a.png"), "file:///models/house/tex/a.png");
    EXPECT_EQ(node.ResolveUrl("http://example.com/b.png"), "http://example.com/b.png");
    EXPECT_STREQ(node.ClassName(), "TGroupNode");
}

// The nodes of a file hold one copy of its base URL between them; each node
// still has its own: changing one changes no other.
TEST(X3DNodeNaming, NodesOfAFileShareTheirBaseUrlText)
{
    auto root = ReadClassic("#VRML V2.0 utf8\nGroup { children [ Transform { } Shape { } ] }\n",
                            "file:///models/house/scene.wrl");
    auto* group = static_cast<TGroupNode*>(root->FdChildren->GetItem(0));
    const std::string& shared = root->BaseUrl;
    for (TX3DNode* node : {static_cast<TX3DNode*>(group), group->FdChildren->GetItem(0), group->FdChildren->GetItem(1)})
        EXPECT_EQ(&node->BaseUrl.Text(), &shared) << node->DisplayName();
    EXPECT_EQ(shared, "file:///models/house/scene.wrl");

    TX3DNode* transform = group->FdChildren->GetItem(0);
    transform->BaseUrl = std::string("file:///elsewhere/");
    EXPECT_EQ(transform->BaseUrl, "file:///elsewhere/");
    EXPECT_EQ(group->BaseUrl, "file:///models/house/scene.wrl");
    EXPECT_EQ(transform->ResolveUrl("a.png"), "file:///elsewhere/a.png");
    // Made elsewhere with the same text, a node holds it alike.
    std::string made;
    std::thread([&made] { made = TGroupNode("", "file:///models/house/scene.wrl").BaseUrl; }).join();
    EXPECT_EQ(made, "file:///models/house/scene.wrl");
    TGroupNode unrooted;
    EXPECT_TRUE(unrooted.BaseUrl.empty());
}

TEST(X3DNodeLookup, FieldsAndEventsByName)
{
    TTransformNode transform;
    EXPECT_EQ(transform.FindFieldOrEvent("translation"), transform.FdTranslation);
    EXPECT_EQ(transform.FindFieldOrEvent("set_translation"), transform.FdTranslation->EventIn());
    EXPECT_EQ(transform.FindFieldOrEvent("translation_changed"), transform.FdTranslation->EventOut());
    EXPECT_EQ(transform.FindFieldOrEvent("addChildren"), transform.EventAddChildren);
    EXPECT_EQ(transform.FindFieldOrEvent("Translation"), nullptr);
    EXPECT_EQ(transform.FindFieldOrEvent("set_bboxSize"), nullptr) << "bboxSize is not exposed";
    EXPECT_EQ(transform.FindEvent("translation"), nullptr);
    EXPECT_EQ(transform.FindEvent("set_children"), transform.FdChildren->EventIn());
    EXPECT_EQ(transform.FindEvent("removeChildren"), transform.EventRemoveChildren);

    TSwitchNode sw;
    EXPECT_EQ(sw.FindFieldOrEvent("choice"), sw.FdChildren) << "the VRML 97 name";
    EXPECT_EQ(sw.FindEvent("set_choice"), sw.FdChildren->EventIn());
}

TEST(X3DNodeList, FindNameEqualsAndAddIfAbsent)
{
    TGroupNode unnamed, a("A"), b("B"), a2("A");
    TX3DNodeList list(false);
    list.Add(&unnamed);
    list.Add(&a);
    list.Add(&a2);
    EXPECT_EQ(list.FindName(""), nullptr);
    EXPECT_EQ(list.FindName("A"), &a);
    EXPECT_EQ(list.FindName("a"), nullptr);
    list.AddIfAbsent(&a);
    EXPECT_EQ(list.Count(), 3);
    list.AddIfAbsent(&b);
    EXPECT_EQ(list.Count(), 4);

    TX3DNodeList same(false), reordered(false);
    same.Assign(list);
    EXPECT_TRUE(list.Equals(same));
    reordered.Add(&a);
    reordered.Add(&unnamed);
    reordered.Add(&a2);
    reordered.Add(&b);
    EXPECT_FALSE(list.Equals(reordered));
}

TEST(X3DNodeDeclarations, InterfaceDeclarationListExistsWhileAccessTypesAreSet)
{
    TGroupNode node;
    EXPECT_EQ(node.InterfaceDeclarations(), nullptr);
    node.SetDeclarationAccessTypes({atInputOutput, atInitializeOnly});
    EXPECT_NE(node.InterfaceDeclarations(), nullptr);
    EXPECT_TRUE(node.DeclarationAccessTypes().Contains(atInitializeOnly));
    node.SetDeclarationAccessTypes({});
    EXPECT_EQ(node.InterfaceDeclarations(), nullptr);
}

TEST(X3DAccessTypes, KeywordsOfEachAccessType)
{
    const TX3DKeywords none = AccessTypeKeywords({});
    for (int k = 0; k < X3DKeywordCount; ++k)
        EXPECT_FALSE(none.Contains(static_cast<TX3DKeywordId>(k)));

    struct TRow {
        TX3DAccessType Type;
        TX3DKeywordId Vrml97, X3D;
    };
    const TRow rows[] = {{atInputOnly, vkEventIn, vkInputOnly},
                         {atOutputOnly, vkEventOut, vkOutputOnly},
                         {atInitializeOnly, vkField, vkInitializeOnly},
                         {atInputOutput, vkExposedField, vkInputOutput}};
    for (const TRow& row : rows) {
        const TX3DKeywords keywords = AccessTypeKeywords({row.Type});
        int count = 0;
        for (int k = 0; k < X3DKeywordCount; ++k)
            count += keywords.Contains(static_cast<TX3DKeywordId>(k));
        EXPECT_EQ(count, 2) << AccessTypeName(row.Type);
        EXPECT_TRUE(keywords.Contains(row.Vrml97));
        EXPECT_TRUE(keywords.Contains(row.X3D));
    }
}

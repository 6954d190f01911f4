#include "viewer/engine/x3d/fields/x3d_node_parent_fields.h"

#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/x3d_root_node.h"
#include "x3d_node_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

// The fields are only compared, never reached through.
TX3DField* FakeField(std::uintptr_t n)
{
    return reinterpret_cast<TX3DField*>(n * 64);
}

void ExpectSameEntries(const TX3DNodeParentFields& list, const std::vector<TX3DField*>& model)
{
    ASSERT_EQ(list.Count(), static_cast<std::int32_t>(model.size()));
    for (std::size_t i = 0; i < model.size(); ++i)
        EXPECT_EQ(list.Items(static_cast<std::int32_t>(i)), model[i]) << i;
}

}  // namespace

// Each row a run of steps: '+' adds the field of that number, '-' deletes
// the first entry of it (0 is the null field, an entry like any other). The
// list must keep the entries of a plain vector in the same order through
// the one entry held in place, the move to many, and back to none and one.
TEST(X3DNodeParentFields, KeepsTheEntriesAndOrderOfAPlainList)
{
    const std::vector<std::string> runs = {
        "+1",           "+1-1",     "+1-1+2", "+1+2", "+1+2-1", "+1+2-2", "+1+2-1-2+3", "+1+2+3-2+4-1-4+5",
        "+1+1-1+2-1+3", "+0+1-0+2", "+0+0-0",
    };
    for (const std::string& run : runs) {
        SCOPED_TRACE(run);
        TX3DNodeParentFields list;
        std::vector<TX3DField*> model;
        for (std::size_t step = 0; step + 1 < run.size(); step += 2) {
            TX3DField* field = FakeField(static_cast<std::uintptr_t>(run[step + 1] - '0'));
            if (run[step] == '-') {
                const auto it = std::find(model.begin(), model.end(), field);
                ASSERT_NE(it, model.end());
                const std::int32_t index = list.IndexOf(field);
                EXPECT_EQ(index, it - model.begin());
                list.Delete(index);
                model.erase(it);
            } else {
                list.Add(field);
                model.push_back(field);
            }
            ExpectSameEntries(list, model);
        }
        EXPECT_EQ(list.IndexOf(FakeField(9)), -1);
    }
}

TEST(X3DNodeParentFields, BadIndexIsAListError)
{
    TX3DNodeParentFields list;
    EXPECT_THROW(list.Items(0), EListError);
    EXPECT_THROW(list.Delete(0), EListError);
    list.Add(FakeField(1));
    EXPECT_THROW(list.Items(1), EListError);
    EXPECT_THROW(list.Items(-1), EListError);
    list.Add(FakeField(2));
    EXPECT_THROW(list.Delete(2), EListError);
    EXPECT_EQ(list.Count(), 2);
}

// A node's parents through the fields that hold it: the order is that of
// the references' making, whichever goes first.
TEST(X3DNodeParentFields, NodeListsTheFieldsHoldingItInOrder)
{
    TDestructionLog log;
    TGroupNode first;
    TGroupNode second;
    TTestShapeNode third;
    TX3DNode* child = log.Watch(new TTestShapeNode("Child"));
    first.FdChildren->Add(child);
    second.FdChildren->Add(child);
    third.FdGeometry->SetValue(child);
    ASSERT_EQ(child->ParentFieldsCount(), 3);
    second.FdChildren->Clear();
    ASSERT_EQ(child->ParentFieldsCount(), 2);
    EXPECT_EQ(child->GetParentField(0), first.FdChildren);
    EXPECT_EQ(child->GetParentField(1), third.FdGeometry);
    first.FdChildren->Clear();
    second.FdChildren->Add(child);
    ASSERT_EQ(child->ParentFieldsCount(), 2);
    EXPECT_EQ(child->GetParentField(0), third.FdGeometry);
    EXPECT_EQ(child->GetParentField(1), second.FdChildren);
    third.FdGeometry->SetValue(nullptr);
    second.FdChildren->Clear();
    EXPECT_TRUE(log.IsDestroyed("Child"));
}

// A node read once and used again keeps both parents; taken out of one
// after the reading it lives on in the other until that goes too.
TEST(X3DNodeParentFields, SharedNodeOfAReadFileOutlivesOneParent)
{
    const std::string text = "#VRML V2.0 utf8\n"
                             "Transform { children DEF S Shape { geometry Box { } } }\n"
                             "Transform { children [ USE S USE S ] }\n";
    std::unique_ptr<TX3DRootNode> root(LoadX3DClassicFromStream(MemoryStreamLoadFromString(text, true), true, ""));
    ASSERT_EQ(root->FdChildren->Count(), 2);
    auto* one = dynamic_cast<TX3DNode*>(root->FdChildren->GetItem(0));
    auto* two = dynamic_cast<TX3DNode*>(root->FdChildren->GetItem(1));
    auto* oneChildren = dynamic_cast<TMFNode*>(one->FindField("children"));
    auto* twoChildren = dynamic_cast<TMFNode*>(two->FindField("children"));
    ASSERT_TRUE(oneChildren && twoChildren);
    TX3DNode* shape = oneChildren->GetItem(0);
    ASSERT_EQ(shape->ParentFieldsCount(), 3);
    EXPECT_EQ(shape->GetParentField(0), oneChildren);
    oneChildren->Clear();
    ASSERT_EQ(shape->ParentFieldsCount(), 2);
    EXPECT_EQ(shape->GetParentField(0), twoChildren);
    EXPECT_EQ(shape->GetParentField(1), twoChildren);
    EXPECT_EQ(twoChildren->GetItem(1), shape);
    EXPECT_NE(shape->FindField("geometry"), nullptr);
    twoChildren->Delete(0);
    EXPECT_EQ(shape->ParentFieldsCount(), 1);
    // The rest goes with the root; the sanitizer checks that nothing is freed twice or read after.
}

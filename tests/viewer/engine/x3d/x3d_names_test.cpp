#include "viewer/engine/x3d/reading/x3d_names.h"

#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "x3d_node_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace x3d_test;

TEST(X3DNodeNames, BindingANameAgainKeepsOneRecord)
{
    TX3DNodeNames names(false);
    TGroupNode a("A"), b("B");
    names.Bind(&a, false);
    names.Bind(&b, true, "A");
    names.Bind(&b, true, "");
    EXPECT_EQ(names.Count(), 1);
    bool finished = false;
    EXPECT_EQ(names.Find("A", finished), &b);
    EXPECT_TRUE(finished);
    EXPECT_EQ(names.Find("a", finished), nullptr);
    EXPECT_FALSE(names.ContainsNode(&a));
    names.Bind(&b, false, "Other");
    EXPECT_EQ(names.IndexOfNode(&b), 0);
    EXPECT_EQ(names.IndexOfName("Other"), 1);

    TX3DNodeNames copy(false);
    copy.Assign(names);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Items(1).Name, "Other");
}

TEST(X3DNodeNames, DestroyedNodesLeaveTablesThatRemoveThem)
{
    TX3DNodeNames removing(true), keeping(false);
    auto* node = new TGroupNode("N");
    removing.Bind(node, true);
    keeping.Bind(node, true);
    delete node;
    EXPECT_EQ(removing.Count(), 0);
    EXPECT_EQ(keeping.Count(), 1);
}

TEST(X3DReaderNames, ExportAndImportBindNamesOrWarn)
{
    TWarningCapture warnings;
    // The inlined file exports A as B.
    TX3DReaderNames inlined(true, "inline.wrl", Vrml97);
    auto* exported = new TGroupNode("A");
    inlined.NodeNames().Bind(exported, true);
    inlined.ApplyExport("A", "B");
    inlined.ApplyExport("Nope", "Nope");

    // The including file: the Inline I gets a copy of those names.
    TX3DReaderNames including(true, "main.wrl", Vrml97);
    auto table = std::make_unique<TX3DNodeNames>(false);
    table->Assign(inlined.ExportedNames());
    including.ImportableNames().Bind("I", std::move(table));
    including.ApplyImport("I", "B", "C");
    including.ApplyImport("J", "B", "B");
    including.ApplyImport("I", "Y", "Y");
    bool finished = false;
    EXPECT_EQ(including.ImportedNames().Find("C", finished), exported);
    EXPECT_EQ(warnings.Messages(),
              (std::vector<std::string>{
                  "Exported node name \"Nope\" not found",
                  "Inline node name \"J\" not found (or nothing was EXPORTed from it), cannot IMPORT",
                  "Imported node name \"Y\" not found in inline \"I\"",
              }));

    std::unique_ptr<TX3DPrototypeNames> prototypes;
    std::unique_ptr<TX3DNodeNames> exports;
    inlined.HandOverNames(prototypes, exports);
    ASSERT_NE(exports, nullptr);
    EXPECT_EQ(exports->Count(), 1);
    ASSERT_NE(prototypes, nullptr);
    delete exported;
    EXPECT_EQ(exports->Count(), 0) << "handed-over tables still forget destroyed nodes";
}

TEST(X3DReaderNames, CopyTakesTheContextButNotTheNames)
{
    TX3DReaderNames source(false, "file:///a/b.wrl", X3D33);
    source.LengthConversionFactor = 0.01L;
    TGroupNode node("N");
    source.NodeNames().Bind(&node, true);
    TX3DReaderNames copy(true, source);
    EXPECT_EQ(copy.BaseUrl, "file:///a/b.wrl");
    EXPECT_EQ(copy.Version.Minor, 3);
    EXPECT_EQ(copy.LengthConversionFactor, 0.01L);
    EXPECT_EQ(copy.NodeNames().Count(), 0);
    EXPECT_TRUE(copy.NodeNames().AutoRemoveNodes());
}

TEST(X3DNameTables, PrototypeAndImportableNames)
{
    TX3DPrototypeNames prototypes;
    auto* p1 = reinterpret_cast<TX3DPrototypeBase*>(0x10);
    auto* p2 = reinterpret_cast<TX3DPrototypeBase*>(0x20);
    prototypes.Bind("Door", p1);
    prototypes.Bind("Door", p2);
    EXPECT_EQ(prototypes.Count(), 1);
    EXPECT_EQ(prototypes.Find("Door"), p2);
    EXPECT_EQ(prototypes.Find("door"), nullptr);

    TX3DImportableNames importable;
    importable.Bind("I", std::make_unique<TX3DNodeNames>(false));
    importable.Bind("I", std::make_unique<TX3DNodeNames>(false));  // the first table is freed
    EXPECT_EQ(importable.Count(), 1);
    EXPECT_NE(importable.Find("I"), nullptr);
    EXPECT_EQ(importable.Find("J"), nullptr);
}

// Deep copy of node graphs and the model cache of external prototypes.
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/reading/x3d_nodes_cache.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/reading/x3d_prototypes.h"
#include "viewer/engine/x3d/reading/x3d_routes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "x3d_node_test_support.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

const std::string Header = "#VRML V2.0 utf8\n";

std::unique_ptr<TX3DRootNode> Read(const std::string& text, const std::string& baseUrl = "file:///scenes/")
{
    return ReadClassic(text, baseUrl);
}

}  // namespace

TEST(X3DDeepCopy, SharedNodeIsCopiedOnceAndStaysShared)
{
    auto root = Read(Header + "DEF G Group { children [ DEF S Shape {} USE S ] }\n");
    TX3DNode* group = root->FdChildren->GetItem(0);
    std::unique_ptr<TGroupNode> copy(static_cast<TGroupNode*>(group->DeepCopy()));
    ASSERT_EQ(copy->FdChildren->Count(), 2);
    TX3DNode* shape = copy->FdChildren->GetItem(0);
    EXPECT_NE(shape, static_cast<TGroupNode*>(group)->FdChildren->GetItem(0));
    EXPECT_EQ(copy->FdChildren->GetItem(1), shape);
    EXPECT_EQ(shape->ParentFieldsCount(), 2);
    EXPECT_EQ(shape->NodeName, "S");
    // The source keeps exactly its own references.
    EXPECT_EQ(static_cast<TGroupNode*>(group)->FdChildren->GetItem(0)->ParentFieldsCount(), 2);
}

// Enough nodes that the index of copies grows several times on the way.
TEST(X3DDeepCopy, EveryNodeOfALargeGraphIsCopiedOnceAndUsedWhereTheSourceUsesIt)
{
    constexpr int Count = 300;
    std::string text = Header + "Group { children [\n";
    for (int i = 0; i < Count; ++i)
        text += "DEF S" + std::to_string(i) + " Shape { }\n";
    for (int i = Count - 1; i >= 0; --i)
        text += "USE S" + std::to_string(i) + "\n";
    auto root = Read(text + "] }\n");
    auto* group = static_cast<TGroupNode*>(root->FdChildren->GetItem(0));
    std::unique_ptr<TGroupNode> copy(static_cast<TGroupNode*>(group->DeepCopy()));
    ASSERT_EQ(copy->FdChildren->Count(), 2 * Count);
    for (int i = 0; i < Count; ++i) {
        TX3DNode* shape = copy->FdChildren->GetItem(i);
        EXPECT_NE(shape, group->FdChildren->GetItem(i));
        EXPECT_EQ(shape->NodeName, group->FdChildren->GetItem(i)->NodeName);
        EXPECT_EQ(copy->FdChildren->GetItem(2 * Count - 1 - i), shape);
        EXPECT_EQ(shape->ParentFieldsCount(), 2);
    }
}

TEST(X3DDeepCopy, CopyHasTheNameAndBaseUrlAndNoParents)
{
    auto root = Read(Header + "Group { children DEF T Transform { translation 1 2 3 } }\n");
    TX3DNode* transform = static_cast<TGroupNode*>(root->FdChildren->GetItem(0))->FdChildren->GetItem(0);
    std::unique_ptr<TTransformNode> copy(static_cast<TTransformNode*>(transform->DeepCopy()));
    EXPECT_EQ(copy->NodeName, "T");
    EXPECT_EQ(copy->BaseUrl, "file:///scenes/");
    EXPECT_EQ(copy->ParentFieldsCount(), 0);
    EXPECT_TRUE(VectorsPerfectlyEqual(copy->FdTranslation->Value(), TVector3Single{1, 2, 3}));
}

TEST(X3DDeepCopy, DefaultNodeOfAFieldIsSharedNotCopied)
{
    auto shape = std::make_unique<TShapeNode>("");
    auto* defaultAppearance = new TAppearanceNode("D");
    shape->FdAppearance->SetDefaultValue(defaultAppearance);
    shape->FdAppearance->SetValue(new TAppearanceNode("V"));
    std::unique_ptr<TShapeNode> copy(static_cast<TShapeNode*>(shape->DeepCopy()));
    ASSERT_NE(copy->FdAppearance->Value(), nullptr);
    EXPECT_NE(copy->FdAppearance->Value(), shape->FdAppearance->Value());
    EXPECT_EQ(copy->FdAppearance->Value()->NodeName, "V");
    EXPECT_EQ(copy->FdAppearance->DefaultValue(), defaultAppearance);
    EXPECT_EQ(defaultAppearance->ParentFieldsCount(), 2);
}

TEST(X3DDeepCopy, RoutesFollowTheCopiesOfTheirNodes)
{
    auto root = Read(Header
                     + "DEF G Group { children [ DEF T Transform {} DEF U Transform {} ] ROUTE T.translation "
                       "TO U.translation }\n");
    std::unique_ptr<TGroupNode> copy(static_cast<TGroupNode*>(root->FdChildren->GetItem(0)->DeepCopy()));
    ASSERT_EQ(copy->Routes().Count(), 1);
    auto* t = static_cast<TTransformNode*>(copy->FdChildren->GetItem(0));
    auto* u = static_cast<TTransformNode*>(copy->FdChildren->GetItem(1));
    EXPECT_EQ(copy->Routes()[0]->SourceNode(), t);
    EXPECT_EQ(copy->Routes()[0]->DestinationEvent(), u->FdTranslation->EventIn());
    TSFVec3f value(nullptr, "translation", {4, 5, 6});
    t->FdTranslation->EventIn()->Send(value, TX3DTime{1, 0});
    EXPECT_TRUE(VectorsPerfectlyEqual(u->FdTranslation->Value(), TVector3Single{4, 5, 6}));
}

// Everything a scene holds besides fields (VRML 1.0 children shared by
// DEF/USE, routes inside nodes and at the top, interface declarations,
// exports) is in the copy: it writes as the scene does. (A copy keeps no
// positions of the file: the scenes are written in the order they are held.)
TEST(X3DDeepCopy, CopyOfASceneWritesAsTheSceneDoes)
{
    const char* const scenes[] = {
        "#VRML V1.0 ascii\nSeparator { DEF C Cube { } Separator { Sphere { } USE C } }\n",
        ("#VRML V2.0 utf8\nDEF G Group { children [ DEF T TimeSensor { } DEF S Script { eventIn SFTime go "
         "field SFInt32 n 3 } ] ROUTE T.time TO S.go }\nDEF U Transform { }\nROUTE U.translation_changed TO "
         "U.set_translation\n"),
        ("#X3D V3.2 utf8\nPROFILE Interchange\nDEF E Transform { children DEF F Shape { } }\nEXPORT E\n"
         "EXPORT F AS Face\n"),
    };
    for (const char* scene : scenes) {
        SCOPED_TRACE(scene);
        // The VRML 1.0 top-level Separator is warned about.
        TWarningCapture warnings;
        auto root = Read(scene);
        std::unique_ptr<TX3DRootNode> copy(static_cast<TX3DRootNode*>(root->DeepCopy()));
        EXPECT_EQ(WrittenClassic(*copy), WrittenClassic(*root));
    }
}

namespace {

// The value of the field equals the other's (of the same class), names aside.
bool SameValue(const TX3DField& field, const TX3DField& other)
{
    std::unique_ptr<TX3DField> renamed(other.FieldClass()->CreateUndefined(nullptr, field.Name(), false));
    renamed->AssignValue(other);
    return field.Equals(*renamed, 0);
}

// The values the fields of the registry's nodes hold as made, by field class.
std::map<TX3DFieldClass, std::vector<std::unique_ptr<TX3DField>>> ValuesOfTheRegistry()
{
    std::map<TX3DFieldClass, std::vector<std::unique_ptr<TX3DField>>> values;
    TNodesManager& manager = NodesManagerInstance();
    for (std::int32_t i = 0; i < manager.RegisteredCount(); ++i) {
        const std::unique_ptr<TX3DNode> node(manager.Registered(i)->Create("", ""));
        for (std::int32_t f = 0; f < node->FieldsCount(); ++f) {
            const TX3DField& field = *node->Field(f);
            auto& known = values[field.FieldClass()];
            if (std::none_of(known.begin(), known.end(), [&](const auto& v) { return SameValue(*v, field); })) {
                known.emplace_back(field.FieldClass()->CreateUndefined(nullptr, field.Name(), false));
                known.back()->AssignValue(field);
            }
        }
    }
    return values;
}

}  // namespace

// A node of every class, each field holding a value other than its
// default or a default other than its class's, copies to a node equal in
// every field and event. Its defaults are those a new node's fields take
// by assignment (the classes whose assignment keeps the field's own
// default keep the class's), and it is written as such a node is.
TEST(X3DDeepCopy, EveryRegisteredClassCopiesEveryValueAndDefault)
{
    const auto values = ValuesOfTheRegistry();
    TNodesManager& manager = NodesManagerInstance();
    std::int32_t changed = 0;
    for (std::int32_t i = 0; i < manager.RegisteredCount(); ++i) {
        const TX3DNodeClass nodeClass = manager.Registered(i);
        SCOPED_TRACE(nodeClass->ClassName);
        const std::unique_ptr<TX3DNode> source(nodeClass->Create("N", "file:///scenes/"));
        const std::unique_ptr<TX3DNode> assigned(nodeClass->Create("N", "file:///scenes/"));
        for (std::int32_t f = 0; f < source->FieldsCount(); ++f) {
            TX3DField& field = *source->Field(f);
            if (AsSFNode(&field) || AsMFNode(&field))
                continue;
            const auto& known = values.at(field.FieldClass());
            const auto other =
                std::find_if(known.begin(), known.end(), [&](const auto& v) { return !SameValue(field, *v); });
            if (other != known.end()) {
                ++changed;
                if (f % 2 == 0) {
                    field.AssignValue(**other);
                } else {
                    // The default changes; the value stays the class's default.
                    std::unique_ptr<TX3DField> made(field.FieldClass()->CreateUndefined(nullptr, field.Name(), false));
                    made->AssignValue(field);
                    field.AssignValue(**other);
                    field.AssignDefaultValueFromValue();
                    field.AssignValue(*made);
                }
            }
            assigned->Field(f)->Assign(field);
        }
        const std::unique_ptr<TX3DNode> copy(source->DeepCopy());
        ASSERT_EQ(copy->FieldsCount(), source->FieldsCount());
        for (std::int32_t f = 0; f < source->FieldsCount(); ++f) {
            const TX3DField& expected = *source->Field(f);
            const TX3DField& field = *copy->Field(f);
            SCOPED_TRACE(expected.Name());
            EXPECT_EQ(field.FieldClass(), expected.FieldClass());
            EXPECT_TRUE(field.Equals(expected, 0));
            EXPECT_EQ(field.EqualsDefaultValue(), assigned->Field(f)->EqualsDefaultValue());
            EXPECT_EQ(field.Exposed(), expected.Exposed());
            EXPECT_TRUE(field.ChangesToExecute() == expected.ChangesToExecute());
            EXPECT_EQ(field.ParentNode, copy.get());
        }
        ASSERT_EQ(copy->Events().Count(), source->Events().Count());
        for (std::int32_t e = 0; e < source->Events().Count(); ++e) {
            EXPECT_EQ(copy->Events().Items(e)->Name(), source->Events().Items(e)->Name());
            EXPECT_EQ(copy->Events().Items(e)->InEvent(), source->Events().Items(e)->InEvent());
        }
        EXPECT_EQ(SavedNode(*copy), SavedNode(*assigned));
        EXPECT_EQ(SavedNode(*copy, TX3DEncoding::xeXml, X3D32), SavedNode(*assigned, TX3DEncoding::xeXml, X3D32));
    }
    EXPECT_GT(changed, manager.RegisteredCount()) << "most classes have fields to change";
}

TEST(X3DNodesCache, SameFileIsLoadedOnceAndFreedWithItsLastUser)
{
    TWarningCapture warnings;
    TScratchFolder folder;
    folder.WriteFile("lib.wrl", Header + "PROTO A [] { Group {} }\nPROTO B [] { Transform {} }\n");
    const std::string base = "file://" + folder.Path.string() + "/";
    auto root = Read(Header + "EXTERNPROTO A [] \"lib.wrl#A\"\nEXTERNPROTO B [] \"lib.wrl#B\"\nA {}\nB {}\n", base);
    ASSERT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    EXPECT_EQ(X3DNodesCache().CachedNodesCount(), 1);
    const TCachedNode* entry = X3DNodesCache().FindUrl(base + "lib.wrl");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->References, 2);
    EXPECT_EQ(static_cast<TX3DExternalPrototype*>(root->Prototypes()[0])->ReferencedPrototypeNode,
              static_cast<TX3DExternalPrototype*>(root->Prototypes()[1])->ReferencedPrototypeNode);
    root.reset();
    EXPECT_TRUE(X3DNodesCache().Empty());
}

TEST(X3DNodesCache, FreeingANodeItNeverLoadedIsAnInternalError)
{
    TX3DRootNode stranger;
    TX3DRootNode* node = &stranger;
    EXPECT_THROW(X3DNodesCache().Free3D(node), EInternalError);
    EXPECT_EQ(node, &stranger);
    TX3DRootNode* none = nullptr;
    X3DNodesCache().Free3D(none);
}

TEST(X3DNodesCache, FailedLoadLeavesNothingBeingLoaded)
{
    EXPECT_ANY_THROW(X3DNodesCache().Load3D("file:///nonexistent/folder/lib.wrl"));
    EXPECT_EQ(X3DLoadingUrls().Count(), 0);
    // Loaded again, it fails again the same way instead of looking self-referencing.
    try {
        X3DNodesCache().Load3D("file:///nonexistent/folder/lib.wrl");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.Message()).find("references itself"), std::string::npos) << e.Message();
    }
    EXPECT_TRUE(X3DNodesCache().Empty());
}

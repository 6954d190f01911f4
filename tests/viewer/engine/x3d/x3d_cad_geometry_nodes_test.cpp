#include "viewer/engine/x3d/nodes/x3d_cad_geometry_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "x3d_scene_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

std::vector<std::string> ActiveChildNames(TX3DNode& node)
{
    std::vector<std::string> names;
    node.EnumerateActiveChildren([&](TX3DNode*, TX3DNode* child) { names.push_back(child->NodeName); });
    return names;
}

}  // namespace

TEST(X3DCADGeometryNodes, LayerHidesTheChildrenItsVisibleListTurnsOff)
{
    struct TCase {
        const char* Visible;
        std::vector<std::string> Active;
    };
    const TCase cases[] = {{"[ TRUE FALSE ]", {"A", "C"}}, {"[]", {"A", "B", "C"}}, {"[ FALSE FALSE FALSE TRUE ]", {}}};
    for (const TCase& c : cases) {
        std::unique_ptr<TX3DRootNode> root(
            ReadClassic(std::string("#X3D V3.2 utf8\nPROFILE Full\nCADLayer { visible ") + c.Visible
                        + " children [ DEF A Group {} DEF B Group {} DEF C Group {} ] }"));
        auto* layer = FirstChild<TCADLayerNode>(*root);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(ActiveChildNames(*layer), c.Active) << c.Visible;
    }
}

TEST(X3DCADGeometryNodes, PartMovesItsChildrenLikeATransform)
{
    std::unique_ptr<TX3DRootNode> root(
        ReadClassic("#X3D V3.2 utf8\nPROFILE Full\n"
                    "CADPart { translation 1 0 0 scale 2 2 2 children DEF Inside Group {} }\n"
                    "CADFace { shape DEF NotAShape Transform {} }\n"));
    std::vector<std::string> seen;
    root->Traverse(&TGroupNode::ClassInfo,
                   [&](TX3DNode* node, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo*, bool&) {
                       const TX3DGraphTraverseState& state = *stack.Top();
                       seen.push_back(node->NodeName + VectorToNiceStr(MatrixMultPoint(state.Transform, {1, 0, 0}))
                                      + FloatToNiceStr(state.TransformScale));
                   });
    EXPECT_EQ(seen, (std::vector<std::string>{"(1.00, 0.00, 0.00)1.00", "Inside(3.00, 0.00, 0.00)2.00"}));
    EXPECT_EQ(TCADPartNode::ClassInfo.TransformationChangeKind(), tcTransform);
    // A Transform is no shape: the face shows nothing.
    auto* face = dynamic_cast<TCADFaceNode*>(root->FdChildren->GetItem(1));
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(ActiveChildNames(*face).empty());
}

TEST(X3DCADGeometryNodes, QuadSetsCountTwoTrianglesPerWholeQuad)
{
    std::unique_ptr<TX3DRootNode> root(ReadClassic(
        "#X3D V3.2 utf8\nPROFILE Full\n"
        "Shape { geometry IndexedQuadSet { index [ 0 1 2 3 4 5 6 7 8 9 ] coord Coordinate { point [ 0 0 0 ] } } }\n"
        "Shape { geometry QuadSet { coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0, 0 0 1, 1 0 1, 1 1 1 ] } } "
        "}\n"
        "Shape { geometry IndexedQuadSet { index [ 0 1 2 3 ] } }\n"));
    const std::uint32_t expected[] = {4, 2, 0};
    const std::vector<std::uint32_t> firstQuads[] = {{0, 1, 2, 3}, {0, 1, 2, 3}, {}};
    TX3DGraphTraverseState state;
    for (int i = 0; i < 3; ++i) {
        auto* shape = static_cast<TShapeNode*>(root->FdChildren->GetItem(i));
        auto* geometry = static_cast<TAbstractGeometryNode*>(shape->FdGeometry->Value());
        EXPECT_EQ(geometry->TrianglesCount(state, false, nullptr, nullptr), expected[i]) << i;
        std::vector<std::vector<std::uint32_t>> quads;
        geometry->CoordPolygons(state,
                                [&](std::span<const std::uint32_t> v) { quads.emplace_back(v.begin(), v.end()); });
        EXPECT_EQ(quads.size(), expected[i] / 2) << i;
        if (!quads.empty()) {
            EXPECT_EQ(quads[0], firstQuads[i]);
        }
    }
}

#include "viewer/engine/x3d/nodes/x3d_geospatial_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "x3d_event_log.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

// Appended, not summed: GCC 12 takes the sum of these for an overflow.
std::string GeospatialFile()
{
    return std::string(MIRVALE_TEST_DATA_DIR).append("/x3d/classic/geospatial.x3dv");
}

// The nodes of the geospatial classes, each once, in the order first met.
std::vector<TX3DNode*> GeoNodes(TX3DRootNode& root)
{
    std::vector<TX3DNode*> nodes;
    root.EnumerateNodes(
        [&](TX3DNode* node) {
            if (std::string(node->NodeClass()->ClassName).rfind("TGeo", 0) == 0
                && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
                nodes.push_back(node);
        },
        false);
    return nodes;
}

}  // namespace

TEST(X3DGeospatial, AFileOfEveryClassReadsCleanlyAndKeepsEveryField)
{
    TWarningCapture warnings;
    auto root = ReadClassic(FileText(GeospatialFile()), GeospatialFile());
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{});

    const std::vector<TX3DNode*> nodes = GeoNodes(*root);
    std::set<std::string> classes;
    for (TX3DNode* node : nodes) {
        classes.insert(node->NodeClass()->TypeName);
        // The file gives every field the class adds a value of its own.
        for (const TX3DFieldDescriptor& row : node->NodeClass()->Fields) {
            if (row.IsEvent())
                continue;
            const TX3DField* field = node->FindField(row.Name);
            ASSERT_NE(field, nullptr) << node->NodeClass()->TypeName << "." << row.Name;
            EXPECT_FALSE(field->EqualsDefaultValue()) << node->NodeClass()->TypeName << "." << row.Name;
        }
    }
    EXPECT_EQ(classes.size(), 11u);

    // Written back, every one of those values is in the text, and reading
    // the text again writes it the same.
    const std::string written = WrittenClassic(*root);
    for (const char* value :
         {"rotateYUp TRUE", "creaseAngle 0.5", "geoGridOrigin 1 2 3", "zSpacing 4", "child4Url \"d.wrl\"",
          "rootNode Group", "bboxSize 2 2 2", "keyValue [", "geoCenter 1 2 3", "scaleOrientation 0 1 0 1",
          "speedFactor 2", "position 1 2 3", "navType \"WALK\"", "summary \"s\""})
        EXPECT_NE(written.find(value), std::string::npos) << value << "\n" << written;
    auto again = ReadClassic("#X3D V3.2 utf8\nPROFILE Full\n" + written, GeospatialFile());
    EXPECT_EQ(WrittenClassic(*again), written);
}

TEST(X3DGeospatial, ElevationGridDrawsNothing)
{
    TGeoElevationGridNode grid;
    grid.FdXDimension->SetValue(2);
    grid.FdZDimension->SetValue(2);
    grid.FdHeight->Items().Add(5);
    grid.FdHeight->Items().Add(6);
    TX3DGraphTraverseState state;
    EXPECT_TRUE(grid.LocalBoundingBox(state, nullptr, nullptr).IsEmpty());
    EXPECT_TRUE(grid.BoundingBox(state, nullptr, nullptr).IsEmpty());
    EXPECT_EQ(grid.TrianglesCount(state, false, nullptr, nullptr), 0u);
    EXPECT_EQ(grid.VerticesCount(state, true, nullptr, nullptr), 0u);
    EXPECT_TRUE(grid.FdYScale->ChangeFlags().Contains(chGeometryNode));
}

TEST(X3DGeospatial, PositionInterpolatorTakesNoFraction)
{
    TGeoPositionInterpolatorNode interpolator;
    interpolator.FdKey->Items().Add(0);
    interpolator.FdKey->Items().Add(1);
    interpolator.FdKeyValue->Items().Add({1, 2, 3});
    interpolator.FdKeyValue->Items().Add({4, 5, 6});
    TEventLog log{interpolator.EventValue_changed, interpolator.EventGeovalue_changed};
    TSFFloat fraction(nullptr, "set_fraction", 0.5f);
    interpolator.EventSet_fraction->Send(fraction, {1, 0});
    EXPECT_EQ(log.Take(), std::vector<std::string>{});
}

TEST(X3DGeospatial, ViewpointGivesANarrowedPositionAndAPerspectiveLens)
{
    TGeoViewpointNode viewpoint;
    viewpoint.FdPosition->SetValue({1.0000000001, 2, 100000});
    TVector3Single position, direction, up, gravityUp;
    viewpoint.GetView(position, direction, up, gravityUp);
    EXPECT_EQ(TEventLog::Numbers(position, 3), "1 2 1E5");
    EXPECT_EQ(TEventLog::Numbers(direction, 3), "0 0 -1");
    EXPECT_EQ(viewpoint.ProjectionType(), ptPerspective);
    const TMatrix4Single projection = viewpoint.ProjectionMatrix();
    // 1 / tan(fieldOfView / 2) for pi / 4.
    EXPECT_NEAR(projection[1][1], 2.4142135f, 1e-4f);
    // The copy is not one of the node's fields.
    EXPECT_EQ(viewpoint.FindField("position"), viewpoint.FdPosition);
}

TEST(X3DGeospatial, GroupsKeepTheirChildrenUntransformed)
{
    auto root = ReadClassic("#X3D V3.2 utf8\nPROFILE Full\n"
                            "GeoTransform { translation 5 0 0 scale 3 3 3 children GeoLocation { geoCoords 7 8 9 "
                            "children DEF S Shape { } } }",
                            "");
    int met = 0;
    root->Traverse(&TAbstractShapeNode::ClassInfo,
                   [&](TX3DNode*, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo*, bool&) {
                       ++met;
                       EXPECT_EQ(TEventLog::Numbers(MatrixMultPoint(stack.Top()->Transform, {1, 1, 1}), 3), "1 1 1");
                   });
    EXPECT_EQ(met, 1);
}

#include "viewer/engine/x3d/x3d_node_class_cast.h"

#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_extension_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_key_device_sensor_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_text_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_camera_light_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_property_nodes.h"
#include "x3d_node_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The classes the scene's walks ask a node about.
template <class... TClasses> void ExpectTheDescriptorAnswersAsTheCast(TX3DNode* node)
{
    (
        [&] {
            SCOPED_TRACE(TClasses::ClassInfo.ClassName);
            EXPECT_EQ(X3DNodeAs<TClasses>(node), dynamic_cast<TClasses*>(node));
        }(),
        ...);
}

TEST(X3DNodeClassCast, EveryRegisteredClassAnswersAsADynamicCast)
{
    x3d_test::ForEachRegisteredClassNode([](TX3DNodeClass, TX3DNode& node) {
        ExpectTheDescriptorAnswersAsTheCast<
            TAbstractGeometryNode, TAbstractLightNode, TSwitchNode, TAbstractLODNode, TBillboardNode,
            TAbstractBindableNode, TProximitySensorNode, TVisibilitySensorNode, TAbstractKeyDeviceSensorNode,
            TScreenEffectNode, TAbstractBackgroundNode, TFogNode, TNavigationInfoNode, TAbstractViewpointNode>(&node);
        // And those the renderer asks about every shape it draws.
        ExpectTheDescriptorAnswersAsTheCast<
            TAbstractShapeNode, TShapeNode, TAppearanceNode, TMaterialNode, TMaterialNode_1, TLinePropertiesNode,
            TAbstractTextureNode, TAbstractTexture2DNode, TImageTextureNode, TMovieTextureNode, TMultiTextureNode,
            TAbstractTextureTransformNode, TMultiTextureTransformNode, TMultiTextureCoordinateNode, TClipPlaneNode,
            TPointSetNode, TIndexedLineSetNode, TTextNode, TText3DNode, TAsciiTextNode_1, TFontStyleNode_1,
            TAbstractPositionalLightNode, TAbstractDirectionalLightNode, TAbstractPointLightNode, TSpotLightNode,
            TSpotLightNode_1, TColorRGBANode>(&node);
    });
    EXPECT_EQ(X3DNodeAs<TSwitchNode>(nullptr), nullptr);
}

// The type names of a class's chain, with those a letter short or long, and
// one with a zero byte inside, are told as a comparison of the whole texts tells them.
TEST(X3DNodeClassCast, TypeNameTestsCompareTheWholeNames)
{
    x3d_test::ForEachRegisteredClassNode([](TX3DNodeClass nodeClass, TX3DNode&) {
        std::vector<std::string> names = {"", std::string("Shape\0x", 7)};
        for (TX3DNodeClass c = nodeClass; c; c = c->Parent) {
            const std::string name = c->TypeName;
            names.insert(names.end(), {name, name + "x", name + std::string(1, '\0')});
            if (!name.empty())
                names.push_back(name.substr(0, name.size() - 1));
        }
        for (const std::string& name : names) {
            bool expected = false;
            for (TX3DNodeClass c = nodeClass; c; c = c->Parent)
                expected = expected || name == std::string_view(c->TypeName);
            EXPECT_EQ(nodeClass->InheritsFromTypeName(name), expected) << name;
        }
    });
}

}  // namespace

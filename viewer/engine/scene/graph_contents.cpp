#include "viewer/engine/scene/graph_contents.h"

#include "viewer/engine/x3d/nodes/x3d_cube_map_texturing_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_time_nodes.h"

IX3DTimeDependentNode* TGraphContents::Learn(TX3DNode& node)
{
    for (TX3DNodeClass c = node.NodeClass(); c; c = c->Parent) {
        if (c == &TAbstractTimeDependentNode::ClassInfo)
            return static_cast<TAbstractTimeDependentNode*>(&node);
        if (c == &TMovieTextureNode::ClassInfo)
            return static_cast<TMovieTextureNode*>(&node);
        if (c == &TGeneratedShadowMapNode::ClassInfo || c == &TProjectedTextureCoordinateNode::ClassInfo) {
            GeneratedTextures = GeneratedTextures || c == &TGeneratedShadowMapNode::ClassInfo;
            ShadowMapsParts = true;
            return nullptr;
        }
        if (c == &TGeneratedCubeMapTextureNode::ClassInfo || c == &TRenderedTextureNode::ClassInfo) {
            GeneratedTextures = true;
            return nullptr;
        }
        if (c == &TAbstractLightNode::ClassInfo) {
            ShadowMapsParts = ShadowMapsParts || static_cast<TAbstractLightNode&>(node).FdShadows->Value();
            return nullptr;
        }
        if (c == &TAppearanceNode::ClassInfo) {
            ShadowMapsParts = ShadowMapsParts || static_cast<TAppearanceNode&>(node).FdReceiveShadows->Count() > 0;
            return nullptr;
        }
    }
    return nullptr;
}

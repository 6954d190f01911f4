#include "viewer/engine/scene/graph_contents.h"

#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_time_nodes.h"

IX3DTimeDependentNode* TGraphContents::Learn(TX3DNode& node)
{
    for (TX3DNodeClass c = node.NodeClass(); c; c = c->Parent) {
        if (c == &TAbstractTimeDependentNode::ClassInfo)
            return static_cast<TAbstractTimeDependentNode*>(&node);
        if (c == &TMovieTextureNode::ClassInfo)
            return static_cast<TMovieTextureNode*>(&node);
    }
    return nullptr;
}

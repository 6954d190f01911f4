#include "viewer/engine/x3d/x3d_root_node.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_unknown_nodes.h"

void TStringStringMap::PutPreserve(const std::string& key, const std::string& value)
{
    const std::string* present = Find(key);
    if (!present) {
        Add(key, value);
    } else if (*present != value) {
        // Copied first: adding may move the entries.
        const std::string previous = *present;
        Add(key + "-previous", previous);
        Put(key, value);
    }
}

X3D_ABSTRACT_CLASS(TX3DRootNode, TGroupNode, .TypeName = "Group");

TX3DRootNode::TX3DRootNode(const std::string& nodeName, const std::string& baseUrl) : TGroupNode(nodeName, baseUrl) { }

TX3DRootNode::~TX3DRootNode() = default;

void TX3DRootNode::CheckTopLevelNode(const TX3DNode* node) const
{
    // An unknown node, or a prototype instance that could not be expanded,
    // has had its own warning already.
    if (!dynamic_cast<const IX3DChildNode*>(node) && !node->NodeClass()->InheritsFromTypeName("LayerSet")
        && !X3DNodeIsUnknown(node) && !node->NodeClass()->InheritsFromClassName("TX3DPrototypeNode"))
        OnWarning(wtMajor, "VRML/X3D",
                  Format("Node \"%s\" is not allowed at the top level of the VRML/X3D file", {node->NodeTypeName()}));
}

void TX3DRootNode::DeepCopyRootProperties(TX3DRootNode& copy) const
{
    copy.VersionForced = VersionForced;
    copy.ForcedVersion = ForcedVersion;
    copy.LengthScale = LengthScale;
    copy.ProfileName = ProfileName;
    copy.ComponentLevels.Assign(ComponentLevels);
    copy.MetaValues.Assign(MetaValues);
}

TX3DNode* TX3DRootNode::DeepCopyCreate(TX3DNodeDeepCopyState& /*copyState*/)
{
    return new TX3DRootNode(NodeName, BaseUrl);
}

TX3DNode* TX3DRootNode::DeepCopyCore(TX3DNodeDeepCopyState& copyState)
{
    TX3DNode* copy = TGroupNode::DeepCopyCore(copyState);
    DeepCopyRootProperties(static_cast<TX3DRootNode&>(*copy));
    return copy;
}

void TX3DRootNode::SaveToStream(TX3DWriter& writer)
{
    if (!WriteAsFile) {
        TGroupNode::SaveToStream(writer);
        return;
    }
    const TX3DRootNode& root = *this;
    TX3DFileItemList items(false);
    for (TX3DFileItem* item : root.Prototypes())
        items.Add(item);
    for (TX3DNode* child : FdChildren->Items())
        if (child)
            items.Add(child);
    for (TX3DFileItem* item : root.Routes())
        items.Add(item);
    for (TX3DFileItem* item : root.ImportItems())
        items.Add(item);
    for (TX3DFileItem* item : root.ExportItems())
        items.Add(item);
    items.SaveToStream(writer);
}

void TX3DRootNode::ApplyTransformation(TX3DGraphTraverseState& state)
{
    TGroupNode::ApplyTransformation(state);
    if (LengthScale == 1)
        return;
    TMatrix4Single m, inverse;
    ScalingMatrices({LengthScale, LengthScale, LengthScale}, true, m, inverse);
    state.Transform = state.Transform * m;
    state.InvertedTransform = inverse * state.InvertedTransform;
    state.TransformScale *= LengthScale;
}

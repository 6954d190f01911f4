#include "viewer/engine/x3d/nodes/x3d_cad_geometry_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_coord_polygonizers.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

namespace {

constexpr TX3DFieldDescriptor NameField[] = {X3D_FIELD_ROWS(X3D_CAD_NAME_FIELDS)};

constexpr TX3DNodeClass CADFaceShapeClasses[] = {&TAbstractShapeNode::ClassInfo, &TAbstractLODNode::ClassInfo};

constexpr TX3DFieldDescriptor CADFaceNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TCADFaceNode)};

constexpr TX3DFieldDescriptor CADLayerNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TCADLayerNode)};

constexpr TX3DFieldDescriptor CADPartNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TCADPartNode)};

constexpr TX3DFieldDescriptor IndexedQuadSetNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TIndexedQuadSetNode)};

}  // namespace

X3D_ABSTRACT_CLASS(TAbstractProductStructureChildNode, TAbstractChildNode, .Fields = NameField);
X3D_COMPONENT_CLASS(TCADAssemblyNode, TAbstractX3DGroupingNode, "CADAssembly", NameField, UrnsX3D);
X3D_COMPONENT_CLASS(TCADFaceNode, TAbstractProductStructureChildNode, "CADFace", CADFaceNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TCADLayerNode, TAbstractX3DGroupingNode, "CADLayer", CADLayerNodeFields, UrnsX3D);
X3D_CONCRETE_CLASS(TCADPartNode, TAbstractX3DGroupingNode, "CADPart", .UrnPrefixes = UrnsX3D,
                   .TransformationChange = tcTransform, .Fields = CADPartNodeFields);
X3D_COMPONENT_CLASS(TIndexedQuadSetNode, TAbstractComposedGeometryNode, "IndexedQuadSet", IndexedQuadSetNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TQuadSetNode, TAbstractComposedGeometryNode, "QuadSet", {}, UrnsX3D);

void RegisterCADGeometryNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TCADAssemblyNode::ClassInfo, &TCADFaceNode::ClassInfo, &TCADLayerNode::ClassInfo,
                                 &TCADPartNode::ClassInfo, &TIndexedQuadSetNode::ClassInfo, &TQuadSetNode::ClassInfo});
}

TAbstractProductStructureChildNode::TAbstractProductStructureChildNode(const std::string& nodeName,
                                                                       const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_CAD_NAME_FIELDS);
    DefaultContainerField = "children";
}

TCADAssemblyNode::TCADAssemblyNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_CAD_NAME_FIELDS);
    DefaultContainerField = "children";
}

void TCADAssemblyNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    FdChildren->EnumerateValidChildren(handler);
}

TCADFaceNode::TCADFaceNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractProductStructureChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TCADFaceNode);
}

void TCADFaceNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    if (FdShape->Value() && FdShape->ValueAllowed())
        handler(this, FdShape->Value());
}

TCADLayerNode::TCADLayerNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TCADLayerNode);
    DefaultContainerField = "children";
}

void TCADLayerNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    TAbstractX3DGroupingNode::EnumerateActiveChildren(handler);
    const std::int32_t visibleCount = FdVisible->Count();
    for (std::int32_t i = 0; i < FdChildren->Count(); ++i) {
        TX3DNode* child = FdChildren->GetItem(i);
        if (child && (i >= visibleCount || FdVisible->Item(i)))
            handler(this, child);
    }
}

TCADPartNode::TCADPartNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TCADPartNode);
    DefaultContainerField = "children";
}

void TCADPartNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    FdChildren->EnumerateValidChildren(handler);
}

void TCADPartNode::ApplyTransformation(TX3DGraphTraverseState& state)
{
    TAbstractX3DGroupingNode::ApplyTransformation(state);
    MultiplyTransformMatrices(state.Transform, state.InvertedTransform, FdCenter->Value(), FdRotation->Value(),
                              FdScale->Value(), FdScaleOrientation->Value(), FdTranslation->Value());
    const TVector3Single& scale = FdScale->Value();
    state.TransformScale *= (scale[0] + scale[1] + scale[2]) / 3;
}

TIndexedQuadSetNode::TIndexedQuadSetNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractComposedGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TIndexedQuadSetNode);
}

void TIndexedQuadSetNode::CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler)
{
    if (Coordinates(state))
        ReportConsecutiveGroups(FdIndex->Count(), 4, handler);
}

std::uint32_t TIndexedQuadSetNode::TrianglesCount(const TX3DGraphTraverseState& state, bool, TAbstractGeometryNode*,
                                                  const TX3DGraphTraverseState*)
{
    return Coordinates(state) ? static_cast<std::uint32_t>(FdIndex->Count() / 4 * 2) : 0;
}

void TQuadSetNode::CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler)
{
    if (TMFVec3f* coord = Coordinates(state))
        ReportConsecutiveGroups(coord->Count(), 4, handler);
}

std::uint32_t TQuadSetNode::TrianglesCount(const TX3DGraphTraverseState& state, bool, TAbstractGeometryNode*,
                                           const TX3DGraphTraverseState*)
{
    TMFVec3f* coord = Coordinates(state);
    return coord ? static_cast<std::uint32_t>(coord->Count() / 4 * 2) : 0;
}

#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_coord_polygonizers.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

namespace {

// The projected texture coordinates have no class yet.
constexpr TX3DNodeClass PrimitiveTexCoordClasses[] = {&TTextureCoordinateGeneratorNode::ClassInfo,
                                                      &TMultiTextureCoordinateNode::ClassInfo};
constexpr TX3DNodeClass ColorClasses[] = {&TAbstractColorNode::ClassInfo};
constexpr TX3DNodeClass TextureCoordinateClasses[] = {&TAbstractTextureCoordinateNode::ClassInfo};

constexpr TX3DFieldDescriptor BoxNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TBoxNode)};

constexpr TX3DFieldDescriptor ConeNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TConeNode)};

constexpr TX3DFieldDescriptor CylinderNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TCylinderNode)};

constexpr TX3DFieldDescriptor SphereNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TSphereNode)};

constexpr TX3DFieldDescriptor ExtrusionNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TExtrusionNode)};

// The attribute and fog-coordinate nodes have no classes yet.
constexpr TX3DFieldDescriptor ElevationGridNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TElevationGridNode)};

constexpr TX3DFieldDescriptor IndexedFaceSetNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TIndexedFaceSetNode)};

template <class TVector> bool FirstEqualsLast(const TZidariValueList<TVector>& list)
{
    return list.Count() > 0 && vector_ops::PerfectlyEqual(list.First(), list.Last());
}

}  // namespace

X3D_COMPONENT_CLASS(TBoxNode, TAbstractX3DGeometryNode, "Box", BoxNodeFields, UrnsVrml97AndX3D);
X3D_CONCRETE_CLASS(TConeNode, TAbstractX3DGeometryNode, "Cone", .IsForVersionProc = &X3DVersionAboveVrml1,
                   .UrnPrefixes = UrnsVrml97AndX3D, .Fields = ConeNodeFields);
X3D_CONCRETE_CLASS(TCylinderNode, TAbstractX3DGeometryNode, "Cylinder", .IsForVersionProc = &X3DVersionAboveVrml1,
                   .UrnPrefixes = UrnsVrml97AndX3D, .Fields = CylinderNodeFields);
X3D_COMPONENT_CLASS(TElevationGridNode, TAbstractX3DGeometryNode, "ElevationGrid", ElevationGridNodeFields,
                    UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TExtrusionNode, TAbstractX3DGeometryNode, "Extrusion", ExtrusionNodeFields, UrnsVrml97AndX3D);
X3D_CONCRETE_CLASS(TIndexedFaceSetNode, TAbstractComposedGeometryNode, "IndexedFaceSet",
                   .IsForVersionProc = &X3DVersionAboveVrml1, .UrnPrefixes = UrnsVrml97AndX3D,
                   .Fields = IndexedFaceSetNodeFields);
X3D_CONCRETE_CLASS(TSphereNode, TAbstractX3DGeometryNode, "Sphere", .IsForVersionProc = &X3DVersionAboveVrml1,
                   .UrnPrefixes = UrnsVrml97AndX3D, .Fields = SphereNodeFields);

void RegisterGeometry3DNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TBoxNode::ClassInfo, &TConeNode::ClassInfo, &TCylinderNode::ClassInfo,
                                 &TElevationGridNode::ClassInfo, &TExtrusionNode::ClassInfo,
                                 &TIndexedFaceSetNode::ClassInfo, &TSphereNode::ClassInfo});
}

void TX3DPrimitiveGeometryNode::EnumerateWithTexCoord(const TX3DNodeChildHandler& handler)
{
    TAbstractX3DGeometryNode::EnumerateActiveChildren(handler);
    if (FdTexCoord->Value() && FdTexCoord->ValueAllowed())
        handler(this, FdTexCoord->Value());
}

TBoxNode::TBoxNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DPrimitiveGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TBoxNode);
}

TConeNode::TConeNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DPrimitiveGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TConeNode);
}

TCylinderNode::TCylinderNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DPrimitiveGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TCylinderNode);
}

TSphereNode::TSphereNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DPrimitiveGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TSphereNode);
}

TExtrusionNode::TExtrusionNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DPrimitiveGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TExtrusionNode);
    FdCreaseAngle->IsAngle = true;
    X3DAssignOnReceive(*EventSet_crossSection, *FdCrossSection);
    X3DAssignOnReceive(*EventSet_orientation, *FdOrientation);
    X3DAssignOnReceive(*EventSet_scale, *FdScale);
    X3DAssignOnReceive(*EventSet_spine, *FdSpine);
}

TVector3Single TExtrusionNode::CrossSection3D(std::int32_t index) const
{
    const TVector2Single& point = FdCrossSection->Item(index);
    return {point[0], 0, point[1]};
}

bool TExtrusionNode::SpineClosed() const
{
    return FirstEqualsLast(FdSpine->Items());
}

bool TExtrusionNode::CrossSectionClosed() const
{
    return FirstEqualsLast(FdCrossSection->Items());
}

TElevationGridNode::TElevationGridNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TElevationGridNode);
    FdCreaseAngle->IsAngle = true;
    X3DAssignOnReceive(*EventSet_height, *FdHeight);
}

bool TElevationGridNode::IsNotEmpty() const
{
    const std::int32_t x = FdXDimension->Value(), z = FdZDimension->Value();
    // 64 bits: 65536 x 65536 must not wrap to a small count.
    return x >= 2 && z >= 2 && FdXSpacing->Value() > 0 && FdZSpacing->Value() > 0
        && static_cast<std::int64_t>(FdHeight->Count()) >= static_cast<std::int64_t>(x) * z;
}

TIndexedFaceSetNode::TIndexedFaceSetNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractComposedGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TIndexedFaceSetNode);
    FdCreaseAngle->IsAngle = true;
    for (TMFInt32* index : {FdColorIndex, FdCoordIndex, FdNormalIndex, FdTexCoordIndex})
        index->LineBreakAfterNegative = true;
    X3DAssignOnReceive(*EventSet_colorIndex, *FdColorIndex);
    X3DAssignOnReceive(*EventSet_coordIndex, *FdCoordIndex);
    X3DAssignOnReceive(*EventSet_normalIndex, *FdNormalIndex);
    X3DAssignOnReceive(*EventSet_texCoordIndex, *FdTexCoordIndex);
}

void TIndexedFaceSetNode::CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler)
{
    TIndexedFaceSetPolygonizer(handler).Polygonize(*this, state);
}

std::uint32_t TIndexedFaceSetNode::TrianglesCount(const TX3DGraphTraverseState& state, bool, TAbstractGeometryNode*,
                                                  const TX3DGraphTraverseState*)
{
    return Coordinates(state) ? IndexRangesTrianglesCount(FdCoordIndex->Items()) : 0;
}

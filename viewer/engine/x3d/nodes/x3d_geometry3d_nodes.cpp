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

constexpr TX3DFieldDescriptor SolidRow[] = {
    {.Name = "solid", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = GeometryFlags},
};
constexpr TX3DFieldDescriptor TexCoordRow[] = {
    {.Name = "texCoord", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = GeometryFlags,
     .AllowedClasses = PrimitiveTexCoordClasses},
};

constexpr TX3DFieldDescriptor BoxOwnRows[] = {
    {.Name = "size", .Type = &TSFVec3f::ClassInfo, .Access = atInitializeOnly, .Default = "2 2 2",
     .Flags = GeometryFlags},
};
constexpr auto BoxNodeFields = X3DJoinFieldRows(BoxOwnRows, SolidRow, TexCoordRow);

constexpr TX3DFieldDescriptor ConeOwnRows[] = {
    {.Name = "bottom", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = GeometryFlags},
    {.Name = "bottomRadius", .Type = &TSFFloat::ClassInfo, .Access = atInitializeOnly, .Default = "1",
     .Flags = GeometryFlags},
    {.Name = "height", .Type = &TSFFloat::ClassInfo, .Access = atInitializeOnly, .Default = "2",
     .Flags = GeometryFlags},
    {.Name = "side", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = GeometryFlags},
};
constexpr auto ConeNodeFields = X3DJoinFieldRows(ConeOwnRows, SolidRow, TexCoordRow);

constexpr TX3DFieldDescriptor CylinderOwnRows[] = {
    {.Name = "bottom", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = GeometryFlags},
    {.Name = "height", .Type = &TSFFloat::ClassInfo, .Access = atInitializeOnly, .Default = "2",
     .Flags = GeometryFlags},
    {.Name = "radius", .Type = &TSFFloat::ClassInfo, .Access = atInitializeOnly, .Default = "1",
     .Flags = GeometryFlags},
    {.Name = "side", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = GeometryFlags},
};
constexpr TX3DFieldDescriptor TopRow[] = {
    {.Name = "top", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = GeometryFlags},
};
constexpr auto CylinderNodeFields = X3DJoinFieldRows(CylinderOwnRows, SolidRow, TopRow, TexCoordRow);

constexpr TX3DFieldDescriptor SphereOwnRows[] = {
    {.Name = "radius", .Type = &TSFFloat::ClassInfo, .Access = atInitializeOnly, .Default = "1",
     .Flags = GeometryFlags},
};
constexpr auto SphereNodeFields = X3DJoinFieldRows(SphereOwnRows, SolidRow, TexCoordRow);

constexpr TX3DFieldDescriptor ExtrusionOwnRows[] = {
    {.Name = "set_crossSection", .Type = &TMFVec2f::ClassInfo, .Access = atInputOnly},
    {.Name = "set_orientation", .Type = &TMFRotation::ClassInfo, .Access = atInputOnly},
    {.Name = "set_scale", .Type = &TMFVec2f::ClassInfo, .Access = atInputOnly},
    {.Name = "set_spine", .Type = &TMFVec3f::ClassInfo, .Access = atInputOnly},
    {.Name = "beginCap", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = GeometryFlags},
    {.Name = "ccw", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = GeometryFlags},
    {.Name = "convex", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = GeometryFlags},
    {.Name = "creaseAngle", .Type = &TSFFloat::ClassInfo, .Access = atInitializeOnly, .Default = "0",
     .Flags = GeometryFlags},
    {.Name = "crossSection", .Type = &TMFVec2f::ClassInfo, .Access = atInitializeOnly,
     .Default = "[1 1, 1 -1, -1 -1, -1 1, 1 1]", .Flags = GeometryFlags},
    {.Name = "endCap", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = GeometryFlags},
    {.Name = "orientation", .Type = &TMFRotation::ClassInfo, .Access = atInitializeOnly, .Default = "0 0 1 0",
     .Flags = GeometryFlags},
    {.Name = "scale", .Type = &TMFVec2f::ClassInfo, .Access = atInitializeOnly, .Default = "1 1",
     .Flags = GeometryFlags},
};
constexpr TX3DFieldDescriptor SpineRow[] = {
    {.Name = "spine", .Type = &TMFVec3f::ClassInfo, .Access = atInitializeOnly, .Default = "[0 0 0, 0 1 0]",
     .Flags = GeometryFlags},
};
constexpr auto ExtrusionNodeFields = X3DJoinFieldRows(ExtrusionOwnRows, SolidRow, SpineRow, TexCoordRow);

// The attribute and fog-coordinate nodes have no classes yet.
constexpr TX3DFieldDescriptor ElevationGridNodeFields[] = {
    {.Name = "set_height", .Type = &TMFFloat::ClassInfo, .Access = atInputOnly},
    {.Name = "attrib", .Type = &TMFNode::ClassInfo, .Access = atInputOutput, .Flags = GeometryFlags},
    {.Name = "color", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = GeometryFlags,
     .AllowedClasses = ColorClasses},
    {.Name = "fogCoord", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = GeometryFlags},
    {.Name = "normal", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = GeometryFlags,
     .AllowedClasses = NormalClasses},
    {.Name = "texCoord", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = GeometryFlags,
     .AllowedClasses = TextureCoordinateClasses},
    {.Name = "ccw", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = GeometryFlags},
    {.Name = "colorPerVertex", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = GeometryFlags},
    {.Name = "creaseAngle", .Type = &TSFFloat::ClassInfo, .Access = atInitializeOnly, .Default = "0",
     .Flags = GeometryFlags},
    {.Name = "height", .Type = &TMFFloat::ClassInfo, .Access = atInitializeOnly, .Flags = GeometryFlags},
    {.Name = "normalPerVertex", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = GeometryFlags},
    {.Name = "solid", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = GeometryFlags},
    {.Name = "xDimension", .Type = &TSFInt32::ClassInfo, .Access = atInitializeOnly, .Default = "0",
     .Flags = GeometryFlags},
    {.Name = "xSpacing", .Type = &TSFFloat::ClassInfo, .Access = atInitializeOnly, .Default = "1",
     .Flags = GeometryFlags},
    {.Name = "zDimension", .Type = &TSFInt32::ClassInfo, .Access = atInitializeOnly, .Default = "0",
     .Flags = GeometryFlags},
    {.Name = "zSpacing", .Type = &TSFFloat::ClassInfo, .Access = atInitializeOnly, .Default = "1",
     .Flags = GeometryFlags},
};

constexpr TX3DFieldDescriptor IndexedFaceSetNodeFields[] = {
    {.Name = "set_colorIndex", .Type = &TMFInt32::ClassInfo, .Access = atInputOnly},
    {.Name = "set_coordIndex", .Type = &TMFInt32::ClassInfo, .Access = atInputOnly},
    {.Name = "set_normalIndex", .Type = &TMFInt32::ClassInfo, .Access = atInputOnly},
    {.Name = "set_texCoordIndex", .Type = &TMFInt32::ClassInfo, .Access = atInputOnly},
    {.Name = "colorIndex", .Type = &TMFInt32::ClassInfo, .Access = atInitializeOnly, .Flags = GeometryFlags},
    {.Name = "convex", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = GeometryFlags},
    {.Name = "coordIndex", .Type = &TMFInt32::ClassInfo, .Access = atInitializeOnly, .Flags = GeometryFlags},
    {.Name = "creaseAngle", .Type = &TSFFloat::ClassInfo, .Access = atInitializeOnly, .Default = "0",
     .Flags = GeometryFlags},
    {.Name = "normalIndex", .Type = &TMFInt32::ClassInfo, .Access = atInitializeOnly, .Flags = GeometryFlags},
    {.Name = "texCoordIndex", .Type = &TMFInt32::ClassInfo, .Access = atInitializeOnly, .Flags = GeometryFlags},
};

template <class TVector>
bool FirstEqualsLast(const TZidariValueList<TVector>& list)
{
    return list.Count() > 0 && vector_ops::PerfectlyEqual(list.First(), list.Last());
}

}  // namespace

X3D_COMPONENT_CLASS(TBoxNode, TAbstractX3DGeometryNode, "Box", BoxNodeFields, UrnsVrml97AndX3D);
constinit const TX3DNodeClassInfo TConeNode::ClassInfo = {.ClassName = "TConeNode",
                                                           .Parent = &TAbstractX3DGeometryNode::ClassInfo,
                                                           .TypeName = "Cone",
                                                           .CreateProc = &X3DNewNode<TConeNode>,
                                                           .IsForVersionProc = &X3DVersionAboveVrml1,
                                                           .UrnPrefixes = UrnsVrml97AndX3D,
                                                           .Fields = ConeNodeFields};
constinit const TX3DNodeClassInfo TCylinderNode::ClassInfo = {.ClassName = "TCylinderNode",
                                                               .Parent = &TAbstractX3DGeometryNode::ClassInfo,
                                                               .TypeName = "Cylinder",
                                                               .CreateProc = &X3DNewNode<TCylinderNode>,
                                                               .IsForVersionProc = &X3DVersionAboveVrml1,
                                                               .UrnPrefixes = UrnsVrml97AndX3D,
                                                               .Fields = CylinderNodeFields};
X3D_COMPONENT_CLASS(TElevationGridNode, TAbstractX3DGeometryNode, "ElevationGrid", ElevationGridNodeFields,
                    UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TExtrusionNode, TAbstractX3DGeometryNode, "Extrusion", ExtrusionNodeFields, UrnsVrml97AndX3D);
constinit const TX3DNodeClassInfo TIndexedFaceSetNode::ClassInfo = {
    .ClassName = "TIndexedFaceSetNode",
    .Parent = &TAbstractComposedGeometryNode::ClassInfo,
    .TypeName = "IndexedFaceSet",
    .CreateProc = &X3DNewNode<TIndexedFaceSetNode>,
    .IsForVersionProc = &X3DVersionAboveVrml1,
    .UrnPrefixes = UrnsVrml97AndX3D,
    .Fields = IndexedFaceSetNodeFields};
constinit const TX3DNodeClassInfo TSphereNode::ClassInfo = {.ClassName = "TSphereNode",
                                                             .Parent = &TAbstractX3DGeometryNode::ClassInfo,
                                                             .TypeName = "Sphere",
                                                             .CreateProc = &X3DNewNode<TSphereNode>,
                                                             .IsForVersionProc = &X3DVersionAboveVrml1,
                                                             .UrnPrefixes = UrnsVrml97AndX3D,
                                                             .Fields = SphereNodeFields};

void RegisterGeometry3DNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TBoxNode::ClassInfo, &TConeNode::ClassInfo, &TCylinderNode::ClassInfo,
                                 &TElevationGridNode::ClassInfo, &TExtrusionNode::ClassInfo,
                                 &TIndexedFaceSetNode::ClassInfo, &TSphereNode::ClassInfo});
}

void TX3DPrimitiveGeometryNode::EnumerateWithTexCoord(const TX3DNodeChildHandler& handler)
{
    TAbstractX3DGeometryNode::EnumerateActiveChildren(handler);
    if (FdTexCoord->Value() && FdTexCoord->ValueAllowed()) handler(this, FdTexCoord->Value());
}

TBoxNode::TBoxNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DPrimitiveGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdSize, FdSolid, FdTexCoord);
}

TConeNode::TConeNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DPrimitiveGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdBottom, FdBottomRadius, FdHeight, FdSide, FdSolid, FdTexCoord);
}

TCylinderNode::TCylinderNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DPrimitiveGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdBottom, FdHeight, FdRadius, FdSide, FdSolid, FdTop, FdTexCoord);
}

TSphereNode::TSphereNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DPrimitiveGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdRadius, FdSolid, FdTexCoord);
}

TExtrusionNode::TExtrusionNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DPrimitiveGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, EventSet_crossSection, EventSet_orientation, EventSet_scale, EventSet_spine,
                      FdBeginCap, FdCcw, FdConvex, FdCreaseAngle, FdCrossSection, FdEndCap, FdOrientation, FdScale,
                      FdSolid, FdSpine, FdTexCoord);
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

bool TExtrusionNode::SpineClosed() const { return FirstEqualsLast(FdSpine->Items()); }

bool TExtrusionNode::CrossSectionClosed() const { return FirstEqualsLast(FdCrossSection->Items()); }

TElevationGridNode::TElevationGridNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, EventSet_height, FdAttrib, FdColor, FdFogCoord, FdNormal, FdTexCoord, FdCcw,
                      FdColorPerVertex, FdCreaseAngle, FdHeight, FdNormalPerVertex, FdSolid, FdXDimension, FdXSpacing,
                      FdZDimension, FdZSpacing);
    FdCreaseAngle->IsAngle = true;
    X3DAssignOnReceive(*EventSet_height, *FdHeight);
}

bool TElevationGridNode::IsNotEmpty() const
{
    const std::int32_t x = FdXDimension->Value(), z = FdZDimension->Value();
    // 64 bits: 65536 x 65536 must not wrap to a small count.
    return x >= 2 && z >= 2 && FdXSpacing->Value() > 0 && FdZSpacing->Value() > 0 &&
           static_cast<std::int64_t>(FdHeight->Count()) >= static_cast<std::int64_t>(x) * z;
}

TIndexedFaceSetNode::TIndexedFaceSetNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractComposedGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, EventSet_colorIndex, EventSet_coordIndex, EventSet_normalIndex, EventSet_texCoordIndex,
                      FdColorIndex, FdConvex, FdCoordIndex, FdCreaseAngle, FdNormalIndex, FdTexCoordIndex);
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

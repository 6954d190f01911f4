#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_coord_polygonizers.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

namespace {

constexpr TX3DNodeClass ColorClasses[] = {&TAbstractColorNode::ClassInfo};
constexpr TX3DNodeClass CoordinateClasses[] = {&TAbstractCoordinateNode::ClassInfo};
constexpr TX3DNodeClass TextureCoordinateClasses[] = {&TAbstractTextureCoordinateNode::ClassInfo};

constexpr TX3DFieldDescriptor ColorNodeFields[] = {
    {.Name = "color", .Type = &TMFColor::ClassInfo, .Access = atInputOutput, .Flags = {chColorValues}},
};
constexpr TX3DFieldDescriptor ColorRGBANodeFields[] = {
    {.Name = "color", .Type = &TMFColorRGBA::ClassInfo, .Access = atInputOutput, .Flags = {chColorValues}},
};
constexpr TX3DFieldDescriptor CoordinateNodeFields[] = {
    {.Name = "point", .Type = &TMFVec3f::ClassInfo, .Access = atInputOutput, .Flags = {chCoordPoints}},
};
constexpr TX3DFieldDescriptor NormalNodeFields[] = {
    {.Name = "vector", .Type = &TMFVec3f::ClassInfo, .Access = atInputOutput, .Flags = {chOldStateNode}},
};
constexpr TX3DFieldDescriptor ClipPlaneNodeFields[] = {
    {.Name = "enabled", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "TRUE",
     .Flags = {chClipPlaneValues}},
    {.Name = "plane", .Type = &TSFVec4f::ClassInfo, .Access = atInputOutput, .Default = "0 1 0 0",
     .Flags = {chClipPlaneValues}},
};

// The attribute and fog-coordinate nodes have no classes yet: any node is accepted there.
constexpr TX3DFieldDescriptor ComposedGeometryNodeFields[] = {
    {.Name = "attrib", .Type = &TMFNode::ClassInfo, .Access = atInputOutput, .Flags = {chGeometryNode}},
    {.Name = "color", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = {chGeometryNode},
     .AllowedClasses = ColorClasses},
    {.Name = "coord", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = {chGeometryNode},
     .AllowedClasses = CoordinateClasses},
    {.Name = "fogCoord", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = {chGeometryNode}},
    {.Name = "normal", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = {chGeometryNode},
     .AllowedClasses = NormalClasses},
    {.Name = "texCoord", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = {chGeometryNode},
     .AllowedClasses = TextureCoordinateClasses},
    {.Name = "ccw", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = {chGeometryNode}},
    {.Name = "colorPerVertex", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = {chGeometryNode}},
    {.Name = "normalPerVertex", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = {chGeometryNode}},
    {.Name = "solid", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = {chGeometryNode}},
    {.Name = "radianceTransfer", .Type = &TMFVec3f::ClassInfo, .Access = atInputOutput, .Flags = {chGeometryNode}},
};

constexpr TX3DFieldDescriptor LineOrPointSetRows[] = {
    {.Name = "attrib", .Type = &TMFNode::ClassInfo, .Access = atInputOutput, .Flags = {chGeometryNode}},
    {.Name = "color", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = {chGeometryNode},
     .AllowedClasses = ColorClasses},
    {.Name = "coord", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = {chGeometryNode},
     .AllowedClasses = CoordinateClasses},
    {.Name = "fogCoord", .Type = &TSFNode::ClassInfo, .Access = atInputOutput, .Flags = {chGeometryNode}},
};
constexpr TX3DFieldDescriptor IndexedLineSetEventRows[] = {
    {.Name = "set_colorIndex", .Type = &TMFInt32::ClassInfo, .Access = atInputOnly},
    {.Name = "set_coordIndex", .Type = &TMFInt32::ClassInfo, .Access = atInputOnly},
};
constexpr TX3DFieldDescriptor IndexedLineSetOwnRows[] = {
    {.Name = "colorIndex", .Type = &TMFInt32::ClassInfo, .Access = atInitializeOnly, .Flags = {chGeometryNode}},
    {.Name = "colorPerVertex", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "TRUE",
     .Flags = {chGeometryNode}},
    {.Name = "coordIndex", .Type = &TMFInt32::ClassInfo, .Access = atInitializeOnly, .Flags = {chGeometryNode}},
};
constexpr auto IndexedLineSetNodeFields =
    X3DJoinFieldRows(IndexedLineSetEventRows, LineOrPointSetRows, IndexedLineSetOwnRows);
constexpr TX3DFieldDescriptor LineSetOwnRows[] = {
    {.Name = "vertexCount", .Type = &TMFInt32::ClassInfo, .Access = atInputOutput, .Flags = {chGeometryNode}},
};
constexpr auto LineSetNodeFields = X3DJoinFieldRows(LineOrPointSetRows, LineSetOwnRows);

constexpr TX3DFieldDescriptor IndexedTrianglesNodeFields[] = {
    {.Name = "set_index", .Type = &TMFInt32::ClassInfo, .Access = atInputOnly},
    {.Name = "index", .Type = &TMFInt32::ClassInfo, .Access = atInitializeOnly, .Flags = {chGeometryNode}},
};
constexpr TX3DFieldDescriptor TriangleFanSetNodeFields[] = {
    {.Name = "fanCount", .Type = &TMFInt32::ClassInfo, .Access = atInputOutput, .Flags = {chGeometryNode}},
};
constexpr TX3DFieldDescriptor TriangleStripSetNodeFields[] = {
    {.Name = "stripCount", .Type = &TMFInt32::ClassInfo, .Access = atInputOutput, .Flags = {chGeometryNode}},
};

// The answer of CoordRangesCounts for a node cut by the counts of the field.
bool CountedRanges(TMFInt32& counts, const char* rangesText, const char* rangeNameText, std::uint32_t minimum,
                   TLongIntList*& rangeCount, std::string& ranges, std::string& rangeName,
                   std::uint32_t& rangeMinimumCount)
{
    rangeCount = &counts.Items();
    ranges = rangesText;
    rangeName = rangeNameText;
    rangeMinimumCount = minimum;
    return true;
}

// The points of a Coordinate node; none for other coordinate classes.
TMFVec3f* CoordinatePoints(const TSFNode& coord)
{
    auto* node = dynamic_cast<TCoordinateNode*>(coord.Value());
    return node ? node->FdPoint : nullptr;
}

}  // namespace

void EnumerateIfAllowed(TX3DNode* parent, const TSFNode& field, const TX3DNodeChildHandler& handler)
{
    if (field.Value() && field.ValueAllowed()) handler(parent, field.Value());
}

void EnumerateAllowed(TX3DNode* parent, const TMFNode& field, const TX3DNodeChildHandler& handler)
{
    for (TX3DNode* child : field.Items())
        if (child && field.ChildAllowed(child)) handler(parent, child);
}

constinit const TX3DNodeClassInfo TAbstractGeometricPropertyNode::ClassInfo = {
    .ClassName = "TAbstractGeometricPropertyNode", .Parent = &TAbstractNode::ClassInfo};
constinit const TX3DNodeClassInfo TAbstractColorNode::ClassInfo = {
    .ClassName = "TAbstractColorNode", .Parent = &TAbstractGeometricPropertyNode::ClassInfo};
constinit const TX3DNodeClassInfo TAbstractCoordinateNode::ClassInfo = {
    .ClassName = "TAbstractCoordinateNode", .Parent = &TAbstractGeometricPropertyNode::ClassInfo};
constinit const TX3DNodeClassInfo TAbstractNormalNode::ClassInfo = {
    .ClassName = "TAbstractNormalNode", .Parent = &TAbstractGeometricPropertyNode::ClassInfo};
X3D_COMPONENT_CLASS(TColorNode, TAbstractColorNode, "Color", ColorNodeFields, UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TColorRGBANode, TAbstractColorNode, "ColorRGBA", ColorRGBANodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TCoordinateNode, TAbstractCoordinateNode, "Coordinate", CoordinateNodeFields, UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TNormalNode, TAbstractNormalNode, "Normal", NormalNodeFields, UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TClipPlaneNode, TAbstractChildNode, "ClipPlane", ClipPlaneNodeFields, UrnsX3D);
constinit const TX3DNodeClassInfo TAbstractComposedGeometryNode::ClassInfo = {
    .ClassName = "TAbstractComposedGeometryNode",
    .Parent = &TAbstractX3DGeometryNode::ClassInfo,
    .Fields = ComposedGeometryNodeFields};
constinit const TX3DNodeClassInfo TIndexedLineSetNode::ClassInfo = {.ClassName = "TIndexedLineSetNode",
                                                                     .Parent = &TAbstractX3DGeometryNode::ClassInfo,
                                                                     .TypeName = "IndexedLineSet",
                                                                     .CreateProc = &X3DNewNode<TIndexedLineSetNode>,
                                                                     .IsForVersionProc = &X3DVersionAboveVrml1,
                                                                     .UrnPrefixes = UrnsVrml97AndX3D,
                                                                     .Fields = IndexedLineSetNodeFields};
X3D_COMPONENT_CLASS(TLineSetNode, TAbstractX3DGeometryNode, "LineSet", LineSetNodeFields, UrnsX3D);
constinit const TX3DNodeClassInfo TPointSetNode::ClassInfo = {.ClassName = "TPointSetNode",
                                                               .Parent = &TAbstractX3DGeometryNode::ClassInfo,
                                                               .TypeName = "PointSet",
                                                               .CreateProc = &X3DNewNode<TPointSetNode>,
                                                               .IsForVersionProc = &X3DVersionAboveVrml1,
                                                               .UrnPrefixes = UrnsVrml97AndX3D,
                                                               .Fields = LineOrPointSetRows};
X3D_COMPONENT_CLASS(TIndexedTriangleFanSetNode, TAbstractComposedGeometryNode, "IndexedTriangleFanSet",
                    IndexedTrianglesNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TIndexedTriangleSetNode, TAbstractComposedGeometryNode, "IndexedTriangleSet",
                    IndexedTrianglesNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TIndexedTriangleStripSetNode, TAbstractComposedGeometryNode, "IndexedTriangleStripSet",
                    IndexedTrianglesNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TTriangleFanSetNode, TAbstractComposedGeometryNode, "TriangleFanSet", TriangleFanSetNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TTriangleSetNode, TAbstractComposedGeometryNode, "TriangleSet", {}, UrnsX3D);
X3D_COMPONENT_CLASS(TTriangleStripSetNode, TAbstractComposedGeometryNode, "TriangleStripSet",
                    TriangleStripSetNodeFields, UrnsX3D);

void RegisterRenderingNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses(
        {&TClipPlaneNode::ClassInfo, &TColorNode::ClassInfo, &TColorRGBANode::ClassInfo, &TCoordinateNode::ClassInfo,
         &TIndexedLineSetNode::ClassInfo, &TIndexedTriangleFanSetNode::ClassInfo, &TIndexedTriangleSetNode::ClassInfo,
         &TIndexedTriangleStripSetNode::ClassInfo, &TLineSetNode::ClassInfo, &TNormalNode::ClassInfo,
         &TPointSetNode::ClassInfo, &TTriangleFanSetNode::ClassInfo, &TTriangleSetNode::ClassInfo,
         &TTriangleStripSetNode::ClassInfo});
}

// ---------------------------------------------------------------------------
// Property nodes

TAbstractColorNode::TAbstractColorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractGeometricPropertyNode(nodeName, baseUrl)
{
    DefaultContainerField = "color";
}

TAbstractCoordinateNode::TAbstractCoordinateNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractGeometricPropertyNode(nodeName, baseUrl)
{
    DefaultContainerField = "coord";
}

TColorNode::TColorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractColorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdColor);
}

TColorRGBANode::TColorRGBANode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractColorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdColor);
}

TCoordinateNode::TCoordinateNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractCoordinateNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdPoint);
}

TNormalNode::TNormalNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNormalNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdVector);
    DefaultContainerField = "normal";
}

TClipPlaneNode::TClipPlaneNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdEnabled, FdPlane);
}

// ---------------------------------------------------------------------------
// Composed geometry

TAbstractComposedGeometryNode::TAbstractComposedGeometryNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdAttrib, FdColor, FdCoord, FdFogCoord, FdNormal, FdTexCoord, FdCcw, FdColorPerVertex,
                      FdNormalPerVertex, FdSolid, FdRadianceTransfer);
}

bool TAbstractComposedGeometryNode::Coord(const TX3DGraphTraverseState&, TMFVec3f*& coord)
{
    coord = CoordinatePoints(*FdCoord);
    return true;
}

TMFVec3f* TAbstractComposedGeometryNode::GetNormal() const
{
    auto* normal = dynamic_cast<TNormalNode*>(FdNormal->Value());
    return normal ? normal->FdVector : nullptr;
}

void TAbstractComposedGeometryNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    EnumerateAllowed(this, *FdAttrib, handler);
    for (const TSFNode* field : {FdColor, FdCoord, FdFogCoord, FdNormal, FdTexCoord})
        EnumerateIfAllowed(this, *field, handler);
}

// ---------------------------------------------------------------------------
// Line and point sets

bool TX3DLineOrPointSetNode::Coord(const TX3DGraphTraverseState&, TMFVec3f*& coord)
{
    coord = CoordinatePoints(*FdCoord);
    return true;
}

void TX3DLineOrPointSetNode::EnumerateOwnChildren(const TX3DNodeChildHandler& handler)
{
    EnumerateAllowed(this, *FdAttrib, handler);
    for (const TSFNode* field : {FdColor, FdCoord, FdFogCoord}) EnumerateIfAllowed(this, *field, handler);
}

TIndexedLineSetNode::TIndexedLineSetNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DLineOrPointSetNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, EventSet_colorIndex, EventSet_coordIndex, FdAttrib, FdColor, FdCoord, FdFogCoord,
                      FdColorIndex, FdColorPerVertex, FdCoordIndex);
    FdColorIndex->LineBreakAfterNegative = true;
    FdCoordIndex->LineBreakAfterNegative = true;
    X3DAssignOnReceive(*EventSet_colorIndex, *FdColorIndex);
    X3DAssignOnReceive(*EventSet_coordIndex, *FdCoordIndex);
}

TLineSetNode::TLineSetNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DLineOrPointSetNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdAttrib, FdColor, FdCoord, FdFogCoord, FdVertexCount);
}

bool TLineSetNode::CoordRangesCounts(TLongIntList*& rangeCount, std::string& ranges, std::string& rangeName,
                                          std::uint32_t& rangeMinimumCount)
{
    return CountedRanges(*FdVertexCount, "lines", "Vertex count", 2, rangeCount, ranges, rangeName, rangeMinimumCount);
}

TPointSetNode::TPointSetNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DLineOrPointSetNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdAttrib, FdColor, FdCoord, FdFogCoord);
}

// ---------------------------------------------------------------------------
// Triangle sets

TX3DIndexedTrianglesNode::TX3DIndexedTrianglesNode(const TX3DNodeClassInfo& nodeClass, const std::string& nodeName,
                                                   const std::string& baseUrl)
    : TAbstractComposedGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(nodeClass, EventSet_index, FdIndex);
    X3DAssignOnReceive(*EventSet_index, *FdIndex);
}

void TIndexedTriangleFanSetNode::CoordPolygons(const TX3DGraphTraverseState& state,
                                               const TIndexedPolygonHandler& handler)
{
    TTriangleFanSetPolygonizer(handler).Polygonize(*this, state);
}

std::uint32_t TIndexedTriangleFanSetNode::TrianglesCount(const TX3DGraphTraverseState& state, bool,
                                                         TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    return Coordinates(state) ? IndexRangesTrianglesCount(FdIndex->Items()) : 0;
}

void TIndexedTriangleSetNode::CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler)
{
    if (Coordinates(state)) ReportConsecutiveGroups(FdIndex->Count(), 3, handler);
}

std::uint32_t TIndexedTriangleSetNode::TrianglesCount(const TX3DGraphTraverseState& state, bool,
                                                      TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    return Coordinates(state) ? static_cast<std::uint32_t>(FdIndex->Count() / 3) : 0;
}

void TIndexedTriangleStripSetNode::CoordPolygons(const TX3DGraphTraverseState& state,
                                                 const TIndexedPolygonHandler& handler)
{
    TTriangleStripSetPolygonizer(handler).Polygonize(*this, state);
}

std::uint32_t TIndexedTriangleStripSetNode::TrianglesCount(const TX3DGraphTraverseState& state, bool,
                                                           TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    return Coordinates(state) ? IndexRangesTrianglesCount(FdIndex->Items()) : 0;
}

TTriangleFanSetNode::TTriangleFanSetNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractComposedGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdFanCount);
}

bool TTriangleFanSetNode::CoordRangesCounts(TLongIntList*& rangeCount, std::string& ranges, std::string& rangeName,
                                                 std::uint32_t& rangeMinimumCount)
{
    return CountedRanges(*FdFanCount, "fans", "Fan count", 3, rangeCount, ranges, rangeName, rangeMinimumCount);
}

void TTriangleFanSetNode::CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler)
{
    TTriangleFanSetPolygonizer(handler).Polygonize(*this, state);
}

std::uint32_t TTriangleFanSetNode::TrianglesCount(const TX3DGraphTraverseState& state, bool, TAbstractGeometryNode*,
                                                  const TX3DGraphTraverseState*)
{
    const TMFVec3f* coord = Coordinates(state);
    return coord ? RangeCountsTrianglesCount(FdFanCount->Items(), coord->Count()) : 0;
}

void TTriangleSetNode::CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler)
{
    if (TMFVec3f* coord = Coordinates(state)) ReportConsecutiveGroups(coord->Count(), 3, handler);
}

std::uint32_t TTriangleSetNode::TrianglesCount(const TX3DGraphTraverseState& state, bool, TAbstractGeometryNode*,
                                               const TX3DGraphTraverseState*)
{
    TMFVec3f* coord = Coordinates(state);
    return coord ? static_cast<std::uint32_t>(coord->Count() / 3) : 0;
}

TTriangleStripSetNode::TTriangleStripSetNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractComposedGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdStripCount);
}

bool TTriangleStripSetNode::CoordRangesCounts(TLongIntList*& rangeCount, std::string& ranges, std::string& rangeName,
                                                   std::uint32_t& rangeMinimumCount)
{
    return CountedRanges(*FdStripCount, "strips", "Strip count", 3, rangeCount, ranges, rangeName, rangeMinimumCount);
}

void TTriangleStripSetNode::CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler)
{
    TTriangleStripSetPolygonizer(handler).Polygonize(*this, state);
}

std::uint32_t TTriangleStripSetNode::TrianglesCount(const TX3DGraphTraverseState& state, bool,
                                                    TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    const TMFVec3f* coord = Coordinates(state);
    return coord ? RangeCountsTrianglesCount(FdStripCount->Items(), coord->Count()) : 0;
}

#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_coord_polygonizers.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

namespace {

constexpr TX3DNodeClass ColorClasses[] = {&TAbstractColorNode::ClassInfo};
constexpr TX3DNodeClass CoordinateClasses[] = {&TAbstractCoordinateNode::ClassInfo};
constexpr TX3DNodeClass TextureCoordinateClasses[] = {&TAbstractTextureCoordinateNode::ClassInfo};

constexpr TX3DFieldDescriptor ColorNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TColorNode)};
constexpr TX3DFieldDescriptor ColorRGBANodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TColorRGBANode)};
constexpr TX3DFieldDescriptor CoordinateNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TCoordinateNode)};
constexpr TX3DFieldDescriptor NormalNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TNormalNode)};
constexpr TX3DFieldDescriptor ClipPlaneNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TClipPlaneNode)};

// The attribute and fog-coordinate nodes have no classes yet: any node is accepted there.
constexpr TX3DFieldDescriptor ComposedGeometryNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractComposedGeometryNode)};

constexpr TX3DFieldDescriptor IndexedLineSetNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TIndexedLineSetNode)};

constexpr TX3DFieldDescriptor LineSetNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TLineSetNode)};

constexpr TX3DFieldDescriptor PointSetNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TPointSetNode)};

constexpr TX3DFieldDescriptor IndexedTrianglesNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TX3DIndexedTrianglesNode)};
constexpr TX3DFieldDescriptor TriangleFanSetNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTriangleFanSetNode)};
constexpr TX3DFieldDescriptor TriangleStripSetNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTriangleStripSetNode)};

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
    if (field.Value() && field.ValueAllowed())
        handler(parent, field.Value());
}

void EnumerateAllowed(TX3DNode* parent, const TMFNode& field, const TX3DNodeChildHandler& handler)
{
    for (TX3DNode* child : field.Items())
        if (child && field.ChildAllowed(child))
            handler(parent, child);
}

X3D_ABSTRACT_CLASS(TAbstractGeometricPropertyNode, TAbstractNode);
X3D_ABSTRACT_CLASS(TAbstractColorNode, TAbstractGeometricPropertyNode);
X3D_ABSTRACT_CLASS(TAbstractCoordinateNode, TAbstractGeometricPropertyNode);
X3D_ABSTRACT_CLASS(TAbstractNormalNode, TAbstractGeometricPropertyNode);
X3D_COMPONENT_CLASS(TColorNode, TAbstractColorNode, "Color", ColorNodeFields, UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TColorRGBANode, TAbstractColorNode, "ColorRGBA", ColorRGBANodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TCoordinateNode, TAbstractCoordinateNode, "Coordinate", CoordinateNodeFields, UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TNormalNode, TAbstractNormalNode, "Normal", NormalNodeFields, UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TClipPlaneNode, TAbstractChildNode, "ClipPlane", ClipPlaneNodeFields, UrnsX3D);
X3D_ABSTRACT_CLASS(TAbstractComposedGeometryNode, TAbstractX3DGeometryNode, .Fields = ComposedGeometryNodeFields);
X3D_CONCRETE_CLASS(TIndexedLineSetNode, TAbstractX3DGeometryNode, "IndexedLineSet",
                   .IsForVersionProc = &X3DVersionAboveVrml1, .UrnPrefixes = UrnsVrml97AndX3D,
                   .Fields = IndexedLineSetNodeFields);
X3D_COMPONENT_CLASS(TLineSetNode, TAbstractX3DGeometryNode, "LineSet", LineSetNodeFields, UrnsX3D);
X3D_CONCRETE_CLASS(TPointSetNode, TAbstractX3DGeometryNode, "PointSet", .IsForVersionProc = &X3DVersionAboveVrml1,
                   .UrnPrefixes = UrnsVrml97AndX3D, .Fields = PointSetNodeFields);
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
    manager.RegisterNodeClasses({&TClipPlaneNode::ClassInfo, &TColorNode::ClassInfo, &TColorRGBANode::ClassInfo,
                                 &TCoordinateNode::ClassInfo, &TIndexedLineSetNode::ClassInfo,
                                 &TIndexedTriangleFanSetNode::ClassInfo, &TIndexedTriangleSetNode::ClassInfo,
                                 &TIndexedTriangleStripSetNode::ClassInfo, &TLineSetNode::ClassInfo,
                                 &TNormalNode::ClassInfo, &TPointSetNode::ClassInfo, &TTriangleFanSetNode::ClassInfo,
                                 &TTriangleSetNode::ClassInfo, &TTriangleStripSetNode::ClassInfo});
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

TColorNode::TColorNode(const std::string& nodeName, const std::string& baseUrl) : TAbstractColorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TColorNode);
}

TColorRGBANode::TColorRGBANode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractColorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TColorRGBANode);
}

TCoordinateNode::TCoordinateNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractCoordinateNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TCoordinateNode);
}

TNormalNode::TNormalNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNormalNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TNormalNode);
    DefaultContainerField = "normal";
}

TClipPlaneNode::TClipPlaneNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TClipPlaneNode);
}

// ---------------------------------------------------------------------------
// Composed geometry

TAbstractComposedGeometryNode::TAbstractComposedGeometryNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractComposedGeometryNode);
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
    for (const TSFNode* field : {FdColor, FdCoord, FdFogCoord})
        EnumerateIfAllowed(this, *field, handler);
}

TIndexedLineSetNode::TIndexedLineSetNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DLineOrPointSetNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TIndexedLineSetNode);
    FdColorIndex->LineBreakAfterNegative = true;
    FdCoordIndex->LineBreakAfterNegative = true;
    X3DAssignOnReceive(*EventSet_colorIndex, *FdColorIndex);
    X3DAssignOnReceive(*EventSet_coordIndex, *FdCoordIndex);
}

TLineSetNode::TLineSetNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DLineOrPointSetNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TLineSetNode);
}

bool TLineSetNode::CoordRangesCounts(TLongIntList*& rangeCount, std::string& ranges, std::string& rangeName,
                                     std::uint32_t& rangeMinimumCount)
{
    return CountedRanges(*FdVertexCount, "lines", "Vertex count", 2, rangeCount, ranges, rangeName, rangeMinimumCount);
}

TPointSetNode::TPointSetNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DLineOrPointSetNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TPointSetNode);
}

// ---------------------------------------------------------------------------
// Triangle sets

TX3DIndexedTrianglesNode::TX3DIndexedTrianglesNode(const TX3DNodeClassInfo& nodeClass, const std::string& nodeName,
                                                   const std::string& baseUrl)
    : TAbstractComposedGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS_OF(nodeClass, X3D_FIELDS_TX3DIndexedTrianglesNode);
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
    if (Coordinates(state))
        ReportConsecutiveGroups(FdIndex->Count(), 3, handler);
}

std::uint32_t TIndexedTriangleSetNode::TrianglesCount(const TX3DGraphTraverseState& state, bool, TAbstractGeometryNode*,
                                                      const TX3DGraphTraverseState*)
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTriangleFanSetNode);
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
    if (TMFVec3f* coord = Coordinates(state))
        ReportConsecutiveGroups(coord->Count(), 3, handler);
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTriangleStripSetNode);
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

std::uint32_t TTriangleStripSetNode::TrianglesCount(const TX3DGraphTraverseState& state, bool, TAbstractGeometryNode*,
                                                    const TX3DGraphTraverseState*)
{
    const TMFVec3f* coord = Coordinates(state);
    return coord ? RangeCountsTrianglesCount(FdStripCount->Items(), coord->Count()) : 0;
}

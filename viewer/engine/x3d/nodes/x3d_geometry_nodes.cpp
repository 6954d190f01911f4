#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <algorithm>
#include <functional>

X3D_ABSTRACT_CLASS(TAbstractGeometryNode, TAbstractNode, .TransformationChange = tcGeometry);
X3D_ABSTRACT_CLASS(TAbstractX3DGeometryNode, TAbstractGeometryNode);

TAbstractGeometryNode::TAbstractGeometryNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    DefaultContainerField = "geometry";
}

TVector3Single TGI_BBox_Calculator::GetVertex(std::int32_t index)
{
    if (index < Coord.Count()) {
        WasSomeValidIndex = true;
        return Coord.Item(index);
    }
    Geometry.WarnWrongVertexIndex(CoordIndex, index, Coord.Count());
    return {0, 0, 0};
}

bool TAbstractGeometryNode::FirstWarning(const std::string& key)
{
    // Past this many the node's warnings are given every time rather than remembered without end.
    constexpr std::size_t remembered = 64;
    if (!m_givenWarnings)
        m_givenWarnings = std::make_unique<std::vector<std::size_t>>();
    const std::size_t hash = std::hash<std::string>{}(key);
    if (std::find(m_givenWarnings->begin(), m_givenWarnings->end(), hash) != m_givenWarnings->end())
        return false;
    if (m_givenWarnings->size() < remembered)
        m_givenWarnings->push_back(hash);
    return true;
}

void TAbstractGeometryNode::WarnOnce(const std::string& message)
{
    if (FirstWarning(message))
        VrmlX3DWarning(message);
}

void TAbstractGeometryNode::WarnWrongVertexIndex(TMFLong& index, std::int32_t vertexNum, std::int32_t coordCount)
{
    if (FirstWarning(index.Name() + ' ' + std::to_string(vertexNum) + ' ' + std::to_string(coordCount)))
        index.WarnWrongVertexIndex(NodeTypeName(), vertexNum, coordCount);
}

// A proxy that keeps the source state comes without a state of its own.
static const TX3DGraphTraverseState& ProxyStateOr(const TX3DGraphTraverseState& state,
                                                  const TX3DGraphTraverseState* proxyState)
{
    return proxyState ? *proxyState : state;
}

bool TAbstractGeometryNode::CoordBoundingBox(const TX3DGraphTraverseState& state, const TMatrix4Single* transform,
                                             TBox3D& box)
{
    TMFVec3f* coord = nullptr;
    if (!Coord(state, coord))
        return false;
    if (!coord) {
        box = EmptyBox3D;
    } else if (TMFLong* index = CoordIndex()) {
        TGI_BBox_Calculator calculator(*coord, *index, *this);
        auto getIndex = [&calculator](std::int32_t position) { return calculator.GetIndex(position); };
        auto getVertex = [&calculator](std::int32_t i, TVector3Single& vertex) { vertex = calculator.GetVertex(i); };
        box = transform ? CalculateBoundingBoxFromIndicesTransformed(getIndex, index->Count(), getVertex, *transform)
                        : CalculateBoundingBoxFromIndices(getIndex, index->Count(), getVertex);
        if (!calculator.WasSomeValidIndex)
            box = EmptyBox3D;
    } else {
        box = transform ? CalculateBoundingBoxListTransformed(coord->Items(), *transform)
                        : CalculateBoundingBoxList(coord->Items());
    }
    return true;
}

TBox3D TAbstractGeometryNode::BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                                          const TX3DGraphTraverseState* proxyState)
{
    TBox3D box;
    if (CoordBoundingBox(state, &state.Transform, box))
        return box;
    if (proxyGeometry)
        return proxyGeometry->BoundingBox(ProxyStateOr(state, proxyState), nullptr, nullptr);
    // A class that answers neither box would call the two defaults back and
    // forth for ever: it describes nothing here, so its box is empty.
    if (m_inDefaultBox)
        return EmptyBox3D;
    TDefaultBoxGuard guard(m_inDefaultBox);
    return LocalBoundingBox(state, nullptr, proxyState).Transform(state.Transform);
}

TBox3D TAbstractGeometryNode::LocalBoundingBox(const TX3DGraphTraverseState& state,
                                               TAbstractGeometryNode* proxyGeometry,
                                               const TX3DGraphTraverseState* proxyState)
{
    TBox3D box;
    if (CoordBoundingBox(state, nullptr, box))
        return box;
    if (proxyGeometry)
        return proxyGeometry->LocalBoundingBox(ProxyStateOr(state, proxyState), nullptr, nullptr);
    if (m_inDefaultBox)
        return EmptyBox3D;
    TDefaultBoxGuard guard(m_inDefaultBox);
    TX3DGraphTraverseState untransformed(state);
    untransformed.Transform = IdentityMatrix4Single;
    untransformed.InvertedTransform = IdentityMatrix4Single;
    return BoundingBox(untransformed, nullptr, proxyState);
}

std::uint32_t TAbstractGeometryNode::VerticesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                                   TAbstractGeometryNode* proxyGeometry,
                                                   const TX3DGraphTraverseState* proxyState)
{
    TMFVec3f* coord = nullptr;
    if (Coord(state, coord))
        return coord ? static_cast<std::uint32_t>(coord->Count()) : 0;
    if (proxyGeometry)
        return proxyGeometry->VerticesCount(ProxyStateOr(state, proxyState), overTriangulate, nullptr, nullptr);
    throw EInternalError(std::string(ClassName())
                         + ": TAbstractGeometryNode.VerticesCount not overridden, and node not coordinate-based and "
                           "without a Proxy");
}

std::uint32_t TAbstractGeometryNode::TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                                    TAbstractGeometryNode* proxyGeometry,
                                                    const TX3DGraphTraverseState* proxyState)
{
    if (proxyGeometry)
        return proxyGeometry->TrianglesCount(ProxyStateOr(state, proxyState), overTriangulate, nullptr, nullptr);
    throw EInternalError(std::string(ClassName())
                         + ": TAbstractGeometryNode.TrianglesCount not overridden, and node without a Proxy");
}

bool TAbstractGeometryNode::Coord(const TX3DGraphTraverseState&, TMFVec3f*&)
{
    return false;
}

bool TAbstractGeometryNode::CoordRangesCounts(TLongIntList*& rangeCount, std::string&, std::string&,
                                              std::uint32_t& rangeMinimumCount)
{
    rangeCount = nullptr;
    rangeMinimumCount = 0;
    return false;
}

bool TAbstractGeometryNode::TexCoord(const TX3DGraphTraverseState&, TX3DNode*& texCoord)
{
    TSFNode* field = TexCoordField();
    texCoord = field && field->ValueAllowed() ? field->Value() : nullptr;
    return field != nullptr;
}

TMFVec3f* TAbstractGeometryNode::Coordinates(const TX3DGraphTraverseState& state)
{
    TMFVec3f* coord = nullptr;
    if (!Coord(state, coord))
        throw ENotCoordinateBasedNode(Format("Node %s is not a coordinate-based node", {NodeTypeName()}));
    return coord;
}

void TAbstractGeometryNode::MakeCoordRanges(const TX3DGraphTraverseState& state, const TCoordRangeHandler& handler)
{
    TMFVec3f* coord = Coordinates(state);
    if (!coord)
        return;
    if (TMFLong* coordIndex = CoordIndex()) {
        const TLongIntList& index = coordIndex->Items();
        const std::int32_t count = index.Count();
        std::uint32_t rangeNumber = 0;
        std::int32_t begin = 0;
        while (begin < count) {
            std::int32_t end = begin;
            while (end < count && index.L()[end] >= 0)
                ++end;
            handler(rangeNumber++, begin, end);
            begin = end + 1;
        }
        return;
    }
    TLongIntList* rangeCount = nullptr;
    std::string ranges, rangeName;
    std::uint32_t minimum = 0;
    if (!CoordRangesCounts(rangeCount, ranges, rangeName, minimum))
        throw EInternalError(std::string(ClassName())
                             + ".MakeCoordRanges: either CoordIndex or CoordRangesCounts must be defined to split "
                               "coordinates");
    // 64 bits, so that no sum of counts wraps; a negative count is an empty range.
    std::int64_t end = 0;
    for (std::int32_t r = 0; r < rangeCount->Count(); ++r) {
        const std::int64_t begin = end;
        end = begin + std::max<std::int32_t>(rangeCount->L()[r], 0);
        if (end > coord->Count()) {
            WarnOnce(Format("Too much %s (not enough coordinates) in %s", {ranges, NodeTypeName()}));
            return;
        }
        if (end - begin >= minimum)
            handler(static_cast<std::uint32_t>(r), static_cast<std::int32_t>(begin), static_cast<std::int32_t>(end));
        else
            WarnOnce(Format("%s is less than %d in %s", {rangeName, minimum, NodeTypeName()}));
    }
}

bool TAbstractGeometryNode::Solid()
{
    TSFBool* field = SolidField();
    return field ? field->Value() : true;
}

bool TAbstractGeometryNode::Convex()
{
    TSFBool* field = ConvexField();
    return field ? field->Value() : true;
}

TMFColor* TAbstractGeometryNode::GetColor()
{
    TSFNode* field = ColorField();
    auto* color = field ? dynamic_cast<TColorNode*>(field->Value()) : nullptr;
    return color ? color->FdColor : nullptr;
}

TMFColorRGBA* TAbstractGeometryNode::GetColorRGBA()
{
    TSFNode* field = ColorField();
    auto* color = field ? dynamic_cast<TColorRGBANode*>(field->Value()) : nullptr;
    return color ? color->FdColor : nullptr;
}

void TAbstractGeometryNode::TextureBoundsAxes(const TVector3Single& size, int& sAxis, int& tAxis)
{
    if (!m_textureAxesComputed) {
        m_textureSAxis = MaxVectorCoord(size);
        int first = 0, second = 0;
        RestOf3dCoords(m_textureSAxis, first, second);
        m_textureTAxis = size[second] > size[first] ? second : first;
        m_textureAxesComputed = true;
    }
    sAxis = m_textureSAxis;
    tAxis = m_textureTAxis;
}

#include "viewer/engine/x3d/nodes/x3d_vrml1_geometry_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_coord_polygonizers.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_property_nodes.h"

#include <algorithm>

namespace {

TX3DField* CreateJustificationField(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    return new TSFEnum(parentNode, descriptor.Name, {"LEFT", "CENTER", "RIGHT"}, JUSTIFICATION_LEFT);
}

TX3DField* CreateConePartsField(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    return new TSFBitMask(parentNode, descriptor.Name, {"SIDES", "BOTTOM"}, "NONE", "ALL", {true, true});
}

TX3DField* CreateCylinderPartsField(TX3DFileItem* parentNode, const TX3DFieldDescriptor& descriptor)
{
    return new TSFBitMask(parentNode, descriptor.Name, {"SIDES", "TOP", "BOTTOM"}, "NONE", "ALL", {true, true, true});
}

constexpr TX3DFieldDescriptor AsciiTextNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAsciiTextNode_1)};

constexpr TX3DFieldDescriptor ConeNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TConeNode_1)};

constexpr TX3DFieldDescriptor CubeNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TCubeNode_1)};

constexpr TX3DFieldDescriptor CylinderNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TCylinderNode_1)};

constexpr TX3DFieldDescriptor SphereNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TSphereNode_1)};

constexpr TX3DFieldDescriptor AbstractIndexedNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractIndexedNode_1)};

constexpr TX3DFieldDescriptor IndexedFaceSetNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TIndexedFaceSetNode_1)};

constexpr TX3DFieldDescriptor PointSetNodeFields_1[] = {X3D_FIELD_ROWS(X3D_FIELDS_TPointSetNode_1)};

TMFVec3f* CurrentCoordinate3Points(const TX3DGraphTraverseState& state)
{
    auto* coordinate = dynamic_cast<TCoordinate3Node_1*>(state.LastNodes(snCoordinate3));
    return coordinate ? coordinate->FdPoint : nullptr;
}

}  // namespace

X3D_ABSTRACT_CLASS(TAbstractGeometryNode_1, TAbstractGeometryNode);
X3D_CONCRETE_CLASS(TAsciiTextNode_1, TAbstractGeometryNode_1, "AsciiText", .IsForVersionProc = &X3DVersionVrml1,
                   .Fields = AsciiTextNodeFields_1);
X3D_ABSTRACT_CLASS(TAbstractPrimitiveNode_1, TAbstractGeometryNode_1);
X3D_CONCRETE_CLASS(TConeNode_1, TAbstractPrimitiveNode_1, "Cone", .IsForVersionProc = &X3DVersionVrml1,
                   .Fields = ConeNodeFields_1);
X3D_CONCRETE_CLASS(TCubeNode_1, TAbstractPrimitiveNode_1, "Cube", .IsForVersionProc = &X3DVersionVrml1,
                   .Fields = CubeNodeFields_1);
X3D_CONCRETE_CLASS(TCylinderNode_1, TAbstractPrimitiveNode_1, "Cylinder", .IsForVersionProc = &X3DVersionVrml1,
                   .Fields = CylinderNodeFields_1);
X3D_CONCRETE_CLASS(TSphereNode_1, TAbstractPrimitiveNode_1, "Sphere", .IsForVersionProc = &X3DVersionVrml1,
                   .Fields = SphereNodeFields_1);
X3D_ABSTRACT_CLASS(TAbstractIndexedNode_1, TAbstractGeometryNode_1, .Fields = AbstractIndexedNodeFields_1);
X3D_ABSTRACT_CLASS(TIndexedFacesOrTrianglesNode_1, TAbstractIndexedNode_1);
X3D_CONCRETE_CLASS(TIndexedFaceSetNode_1, TIndexedFacesOrTrianglesNode_1, "IndexedFaceSet",
                   .IsForVersionProc = &X3DVersionVrml1, .Fields = IndexedFaceSetNodeFields_1);
X3D_CONCRETE_CLASS(TIndexedTriangleMeshNode_1, TIndexedFacesOrTrianglesNode_1, "IndexedTriangleMesh",
                   .IsForVersionProc = &X3DVersionVrml1, .Fields = {});
X3D_CONCRETE_CLASS(TIndexedLineSetNode_1, TAbstractIndexedNode_1, "IndexedLineSet",
                   .IsForVersionProc = &X3DVersionVrml1, .Fields = {});
X3D_CONCRETE_CLASS(TPointSetNode_1, TAbstractGeometryNode_1, "PointSet", .IsForVersionProc = &X3DVersionVrml1,
                   .Fields = PointSetNodeFields_1);

// --- AsciiText

TAsciiTextNode_1::TAsciiTextNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractGeometryNode_1(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAsciiTextNode_1);
}

TX3DFontJustify TAsciiTextNode_1::GetJustify() const
{
    switch (FdJustification->Value()) {
    case JUSTIFICATION_CENTER: return fjMiddle;
    case JUSTIFICATION_RIGHT: return fjEnd;
    default: return fjBegin;
    }
}

TBox3D TAsciiTextNode_1::LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode*,
                                          const TX3DGraphTraverseState*)
{
    auto* style = dynamic_cast<TFontStyleNode_1*>(state.LastNodes(snFontStyle));
    if (!style)
        style = dynamic_cast<TFontStyleNode_1*>(X3DDefaultStateNode(snFontStyle));
    return TextBoundingBox(FdString->Items(), style->SelectFont(), style->FdSize->Value(), FdSpacing->Value(),
                           GetJustify(), 0);
}

// --- primitives (boxes, counts and proxies with the X3D primitives')

TBox3D TAbstractPrimitiveNode_1::BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode*,
                                             const TX3DGraphTraverseState*)
{
    return LocalBoundingBox(state, nullptr, nullptr).Transform(state.Transform);
}

TConeNode_1::TConeNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractPrimitiveNode_1(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TConeNode_1);
}

TCubeNode_1::TCubeNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractPrimitiveNode_1(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TCubeNode_1);
}

TCylinderNode_1::TCylinderNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractPrimitiveNode_1(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TCylinderNode_1);
}

TSphereNode_1::TSphereNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractPrimitiveNode_1(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TSphereNode_1);
}

// --- indexed sets

TAbstractIndexedNode_1::TAbstractIndexedNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractGeometryNode_1(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractIndexedNode_1);
    FdCoordIndex->LineBreakAfterNegative = true;
    FdTextureCoordIndex->LineBreakAfterNegative = true;
}

bool TAbstractIndexedNode_1::Coord(const TX3DGraphTraverseState& state, TMFVec3f*& coord)
{
    coord = CurrentCoordinate3Points(state);
    return true;
}

bool TAbstractIndexedNode_1::TexCoord(const TX3DGraphTraverseState& state, TX3DNode*& texCoord)
{
    texCoord = state.LastNodes(snTextureCoordinate2);
    return true;
}

std::uint32_t TIndexedFacesOrTrianglesNode_1::TrianglesCount(const TX3DGraphTraverseState& state, bool,
                                                             TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    return Coordinates(state) ? IndexRangesTrianglesCount(FdCoordIndex->Items()) : 0;
}

TIndexedFaceSetNode_1::TIndexedFaceSetNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TIndexedFacesOrTrianglesNode_1(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TIndexedFaceSetNode_1);
}

void TIndexedFaceSetNode_1::CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler)
{
    TIndexedFaceSetPolygonizer(handler).Polygonize(*this, state);
}

TIndexedTriangleMeshNode_1::TIndexedTriangleMeshNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TIndexedFacesOrTrianglesNode_1(nodeName, baseUrl)
{
}

void TIndexedTriangleMeshNode_1::CoordPolygons(const TX3DGraphTraverseState& state,
                                               const TIndexedPolygonHandler& handler)
{
    TTriangleStripSetPolygonizer(handler).Polygonize(*this, state);
}

TIndexedLineSetNode_1::TIndexedLineSetNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractIndexedNode_1(nodeName, baseUrl)
{
}

bool TIndexedLineSetNode_1::Lit(const TX3DGraphTraverseState& state)
{
    auto* normal = dynamic_cast<TNormalNode*>(state.LastNodes(snNormal));
    if (!normal || normal->FdVector->Count() == 0)
        return false;
    auto* binding = dynamic_cast<TNormalBindingNode_1*>(state.LastNodes(snNormalBinding));
    const std::int32_t value = binding ? binding->FdValue->Value() : BIND_DEFAULT;
    const bool indexed = value == BIND_DEFAULT || value == BIND_PER_PART_INDEXED || value == BIND_PER_FACE_INDEXED
        || value == BIND_PER_VERTEX_INDEXED;
    return !indexed || (FdNormalIndex->Count() > 0 && FdNormalIndex->Item(0) >= 0);
}

// --- PointSet

TPointSetNode_1::TPointSetNode_1(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractGeometryNode_1(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TPointSetNode_1);
}

bool TPointSetNode_1::Coord(const TX3DGraphTraverseState& state, TMFVec3f*& coord)
{
    coord = nullptr;
    TMFVec3f* points = CurrentCoordinate3Points(state);
    if (!points)
        return true;
    // 64 bits: startIndex + numPoints must not wrap.
    const std::int64_t n = points->Count();
    std::int64_t start = FdStartIndex->Value(), count = FdNumPoints->Value();
    if (start >= 0 && start >= n)
        count = 0;
    else {
        if (start < 0) {
            if (count >= 0)
                count += start;
            start = 0;
        }
        if (count < 0 || start + count > n)
            count = n - start;
    }
    if (start == 0 && count == n) {
        coord = points;
        return true;
    }
    const TVector3Single* first = count > 0 ? points->Items().L() + start : nullptr;
    const std::span<const TVector3Single> selected(first, static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
    if (!m_selectedPoints)
        m_selectedPoints = std::make_unique<TMFVec3f>(nullptr, "point", selected);
    else
        m_selectedPoints->Items().AssignArray(selected);
    coord = m_selectedPoints.get();
    return true;
}

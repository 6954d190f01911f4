// Small scenes for every node class of the registry that takes part in
// drawing: each geometry class in a shape, by default and as a small valid
// instance, and each appearance, texture, light, background, fog, sensor and
// interpolator class placed where it belongs. The engine's scene-level tests
// and the viewer program's test both run them.
#pragma once

#include "tests/platform/irregular_entries.h"
#include "tests/viewer/engine/scene/raising_geometry.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_interpolation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace every_node {

// A small valid instance of a geometry class (classic text; for VRML 1.0
// with the property nodes it needs before it) and whether its class draws
// pixels and has a box. Keyed by the C++ class name.
struct TGeometrySample {
    const char* Instance;
    bool Drawn;
};

inline const std::map<std::string, TGeometrySample>& GeometrySamples()
{
    static const std::string square = "coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] }";
    static const std::string vrml1Square = "Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] } ";
    static const std::string texts[] = {
        "IndexedFaceSet { " + square + " coordIndex [ 0 1 2 3 -1 ] }",
        "IndexedTriangleFanSet { " + square + " index [ 0 1 2 3 ] }",
        "IndexedTriangleSet { " + square + " index [ 0 1 2 0 2 3 ] }",
        "IndexedTriangleStripSet { " + square + " index [ 0 1 3 2 ] }",
        "TriangleFanSet { " + square + " fanCount [ 4 ] }",
        "TriangleStripSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0, 1 1 0 ] } stripCount [ 4 ] }",
        "IndexedQuadSet { " + square + " index [ 0 1 2 3 ] }",
        "QuadSet { " + square + " }",
        vrml1Square + "IndexedFaceSet { coordIndex [ 0, 1, 2, 3, -1 ] }",
        vrml1Square + "IndexedLineSet { coordIndex [ 0, 2, -1 ] }",
        vrml1Square + "IndexedTriangleMesh { coordIndex [ 0, 1, 2, -1 ] }",
        vrml1Square + "PointSet { }",
    };
    static const std::map<std::string, TGeometrySample> samples = {
        // Geometry2D: only the circle and the rectangle are drawn.
        {"TArc2DNode", {"Arc2D { radius 1 }", false}},
        {"TArcClose2DNode", {"ArcClose2D { radius 1 }", false}},
        {"TCircle2DNode", {"Circle2D { radius 1 }", true}},
        // Another vendor's circle, drawn as Circle2D.
        {"TCircleNode", {"Circle { radius 1 }", true}},
        {"TDisk2DNode", {"Disk2D { outerRadius 1 }", false}},
        {"TPolyline2DNode", {"Polyline2D { lineSegments [ 0 0, 1 1 ] }", false}},
        {"TPolypoint2DNode", {"Polypoint2D { point [ 0 0, 1 1 ] }", false}},
        {"TRectangle2DNode", {"Rectangle2D { size 2 2 }", true}},
        {"TTriangleSet2DNode", {"TriangleSet2D { vertices [ 0 0, 1 0, 0 1 ] }", false}},
        // Primitives, text and the engine's own geometry.
        {"TBoxNode", {"Box { }", true}},
        {"TConeNode", {"Cone { }", true}},
        {"TCylinderNode", {"Cylinder { }", true}},
        {"TSphereNode", {"Sphere { }", true}},
        {"TTextNode", {"Text { string \"AB\" }", true}},
        {"TText3DNode", {"Text3D { string \"AB\" depth 0.1 }", true}},
        {"TTeapotNode", {"Teapot { }", true}},
        {"TPlaneNode", {"Plane { }", true}},
        // A slope seen from the front, both sides drawn.
        {"TElevationGridNode", {"ElevationGrid { xDimension 2 zDimension 2 height [ 0 0 1 1 ] solid FALSE }", true}},
        {"TExtrusionNode", {"Extrusion { }", true}},
        // Coordinate-based sets.
        {"TIndexedFaceSetNode", {texts[0].c_str(), true}},
        {"TIndexedLineSetNode",
         {"IndexedLineSet { coord Coordinate { point [ 0 0 0, 1 1 0 ] } coordIndex [ 0 1 -1 ] }", true}},
        {"TLineSetNode", {"LineSet { coord Coordinate { point [ 0 0 0, 1 1 0 ] } vertexCount [ 2 ] }", true}},
        {"TPointSetNode", {"PointSet { coord Coordinate { point [ 0 0 0, 1 1 0, 0.5 0.5 0 ] } }", true}},
        {"TIndexedTriangleFanSetNode", {texts[1].c_str(), true}},
        {"TIndexedTriangleSetNode", {texts[2].c_str(), true}},
        {"TIndexedTriangleStripSetNode", {texts[3].c_str(), true}},
        {"TTriangleFanSetNode", {texts[4].c_str(), true}},
        {"TTriangleSetNode", {"TriangleSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] } }", true}},
        {"TTriangleStripSetNode", {texts[5].c_str(), true}},
        {"TIndexedQuadSetNode", {texts[6].c_str(), true}},
        {"TQuadSetNode", {texts[7].c_str(), true}},
        // Geospatial: the grid has no triangulation.
        {"TGeoElevationGridNode", {"GeoElevationGrid { xDimension 2 zDimension 2 height [ 0 0 0 0 ] }", false}},
        // NURBS: curves and patches are drawn, swept and swung surfaces not.
        {"TNurbsCurveNode", {"NurbsCurve { controlPoint Coordinate { point [ 0 0 0, 1 1 0, 2 0 0 ] } order 3 }", true}},
        {"TNurbsPatchSurfaceNode",
         {"NurbsPatchSurface { uDimension 2 vDimension 2 uOrder 2 vOrder 2 solid FALSE "
          "controlPoint Coordinate { point [ 0 0 0, 1 0 0, 0 1 0, 1 1 0 ] } }",
          true}},
        {"TNurbsTrimmedSurfaceNode",
         {"NurbsTrimmedSurface { uDimension 2 vDimension 2 uOrder 2 vOrder 2 solid FALSE "
          "controlPoint Coordinate { point [ 0 0 0, 1 0 0, 0 1 0, 1 1 0 ] } }",
          true}},
        {"TNurbsSweptSurfaceNode", {"NurbsSweptSurface { }", false}},
        {"TNurbsSwungSurfaceNode", {"NurbsSwungSurface { }", false}},
        // VRML 97 NURBS.
        {"TNurbsCurveNode_2", {"NurbsCurve { controlPoint [ 0 0 0, 1 1 0, 2 0 0 ] order 3 }", true}},
        {"TNurbsSurfaceNode",
         {"NurbsSurface { uDimension 2 vDimension 2 uOrder 2 vOrder 2 solid FALSE "
          "controlPoint [ 0 0 0, 1 0 0, 0 1 0, 1 1 0 ] }",
          true}},
        {"TTrimmedSurfaceNode", {"TrimmedSurface { }", false}},
        {"TContour2DNode_2", {"Contour2D { }", false}},
        // VRML 1.0.
        {"TAsciiTextNode_1", {"AsciiText { string \"AB\" }", true}},
        {"TConeNode_1", {"Cone { }", true}},
        {"TCubeNode_1", {"Cube { }", true}},
        {"TCylinderNode_1", {"Cylinder { }", true}},
        {"TSphereNode_1", {"Sphere { }", true}},
        {"TIndexedFaceSetNode_1", {texts[8].c_str(), true}},
        {"TIndexedLineSetNode_1", {texts[9].c_str(), true}},
        {"TIndexedTriangleMeshNode_1", {texts[10].c_str(), true}},
        {"TPointSetNode_1", {texts[11].c_str(), true}},
    };
    return samples;
}

// The concrete classes of the registry inheriting from one of the bases.
inline std::vector<TX3DNodeClass> RegisteredClasses(std::initializer_list<TX3DNodeClass> bases)
{
    std::vector<TX3DNodeClass> result;
    const TNodesManager& registry = NodesManagerInstance();
    for (std::int32_t i = 0; i < registry.RegisteredCount(); ++i) {
        TX3DNodeClass nodeClass = registry.Registered(i);
        // The tests' own broken geometry, which a window test registers, is no class of the engine.
        if (nodeClass == &TRaisingGeometry::ClassInfo)
            continue;
        for (TX3DNodeClass base : bases)
            if (nodeClass->InheritsFrom(base) && nodeClass->CreateProc) {
                result.push_back(nodeClass);
                break;
            }
    }
    return result;
}

inline std::vector<TX3DNodeClass> GeometryClasses()
{
    return RegisteredClasses({&TAbstractGeometryNode::ClassInfo});
}

// The other node kinds that take part in drawing.
inline std::vector<TX3DNodeClass> DrawingClasses()
{
    return RegisteredClasses({&TAbstractAppearanceNode::ClassInfo, &TAbstractAppearanceChildNode::ClassInfo,
                              &TAbstractTextureNode::ClassInfo, &TAbstractLightNode::ClassInfo,
                              &TAbstractBackgroundNode::ClassInfo, &TFogNode::ClassInfo, &TLocalFogNode::ClassInfo,
                              &TAbstractSensorNode::ClassInfo, &TAbstractInterpolatorNode::ClassInfo});
}

// The file kind in which the class's type name reads as this class: X3D,
// else VRML 97, else VRML 1.0 (whose geometry stands in a Separator).
enum class TFileKind { X3D, Vrml97, Vrml1 };

inline std::optional<TFileKind> FileKindOf(TX3DNodeClass nodeClass)
{
    const TNodesManager& registry = NodesManagerInstance();
    const std::pair<TFileKind, TX3DVersionNumber> kinds[] = {
        {TFileKind::X3D, {3, 3}}, {TFileKind::Vrml97, {2, 0}}, {TFileKind::Vrml1, {1, 0}}};
    for (const auto& [kind, version] : kinds)
        if (registry.NodeTypeNameToClass(nodeClass->TypeName, version) == nodeClass)
            return kind;
    return std::nullopt;
}

inline std::string FileHeader(TFileKind kind)
{
    switch (kind) {
    case TFileKind::X3D: return "#X3D V3.3 utf8\nPROFILE Full\n";
    case TFileKind::Vrml97: return "#VRML V2.0 utf8\n";
    case TFileKind::Vrml1: return "#VRML V1.0 ascii\n";
    }
    return "";
}

// A whole classic file: the geometry text in a white, self-lit shape.
inline std::string GeometryScene(TFileKind kind, const std::string& geometry)
{
    static const std::string vrml1Start = "Separator { Material { emissiveColor 1 1 1 } ";
    static const std::string shapeStart =
        "Shape { appearance Appearance { material Material { emissiveColor 1 1 1 } } geometry ";
    static const std::string end = " }\n";
    return FileHeader(kind) + (kind == TFileKind::Vrml1 ? vrml1Start : shapeStart) + geometry + end;
}

inline const std::string Square =
    "IndexedFaceSet { coord Coordinate { point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0 ] } coordIndex [ 0 1 2 3 -1 ] }";

// A whole classic file with a default node of the class where it belongs:
// in the Appearance field named by its container field, as the appearance,
// else among the children beside a square (in VRML 1.0 before the square).
inline std::string DrawingScene(TFileKind kind, TX3DNodeClass nodeClass)
{
    const std::string node = std::string(nodeClass->TypeName) + " { }";
    if (kind == TFileKind::Vrml1) {
        std::string text = FileHeader(kind);
        text += "Separator { " + node;
        text += " Coordinate3 { point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0 ] } IndexedFaceSet { coordIndex [ 0 1 2 3 -1 ] "
                "} }\n";
        return text;
    }
    std::unique_ptr<TX3DNode> instance(nodeClass->Create("", ""));
    const std::string container(instance->DefaultContainerField.View());
    TAppearanceNode appearance;
    std::string text = FileHeader(kind);
    if (container == "appearance") {
        text += "Shape { appearance " + node;
    } else if (container != "children" && appearance.FindFieldOrEvent(container)) {
        text += "Shape { appearance Appearance { " + container;
        text += " " + node + " }";
    } else {
        text += node + " Shape {";
    }
    text += " geometry ";
    text += Square;
    text += " }\n";
    return text;
}

// The fields of the class that name files to read: the string fields
// called url or filename, or ending in Url (backUrl, rootUrl ...).
inline std::vector<const TX3DField*> UrlFields(const TX3DNode& instance)
{
    std::vector<const TX3DField*> fields;
    for (std::int32_t i = 0; i < instance.FieldsCount(); ++i) {
        const TX3DField* field = instance.Field(i);
        const std::string& name = field->Name();
        const bool named =
            name == "url" || name == "filename" || (name.size() > 3 && name.compare(name.size() - 3, 3, "Url") == 0);
        if (named && (dynamic_cast<const TMFString*>(field) || dynamic_cast<const TSFString*>(field)))
            fields.push_back(field);
    }
    return fields;
}

// Every concrete class of the registry with such a field.
inline std::vector<TX3DNodeClass> UrlClasses()
{
    std::vector<TX3DNodeClass> result;
    const TNodesManager& registry = NodesManagerInstance();
    for (std::int32_t i = 0; i < registry.RegisteredCount(); ++i) {
        TX3DNodeClass nodeClass = registry.Registered(i);
        if (nodeClass == &TRaisingGeometry::ClassInfo || !nodeClass->CreateProc)
            continue;
        std::unique_ptr<TX3DNode> instance(nodeClass->Create("", ""));
        if (!UrlFields(*instance).empty())
            result.push_back(nodeClass);
    }
    return result;
}

inline TX3DVersionNumber VersionOf(TFileKind kind)
{
    return kind == TFileKind::X3D   ? TX3DVersionNumber{3, 3}
        : kind == TFileKind::Vrml97 ? TX3DVersionNumber{2, 0}
                                    : TX3DVersionNumber{1, 0};
}

// The node text placed where a file of the kind would hold it: among the
// top nodes when its container is children, else in a field of that name
// of another class that accepts it, that one placed the same way, with
// the fewest holders (an appearance's field first, in a shape with the
// square as its geometry). Empty when no holder takes it.
inline std::string PlacedText(TX3DNodeClass nodeClass, const std::string& text, TFileKind kind, int holders = 3)
{
    std::unique_ptr<TX3DNode> instance(nodeClass->Create("", ""));
    const std::string container(instance->DefaultContainerField.View());
    if (container == "children")
        return text;
    if (holders == 0)
        return "";
    const TNodesManager& registry = NodesManagerInstance();
    std::vector<TX3DNodeClass> candidates{&TAppearanceNode::ClassInfo, &TShapeNode::ClassInfo};
    for (std::int32_t i = 0; i < registry.RegisteredCount(); ++i)
        candidates.push_back(registry.Registered(i));
    for (int allowed = 0; allowed < holders; ++allowed)
        for (TX3DNodeClass holder : candidates) {
            if (!holder->CreateProc || holder == &TRaisingGeometry::ClassInfo
                || registry.NodeTypeNameToClass(holder->TypeName, VersionOf(kind)) != holder)
                continue;
            std::unique_ptr<TX3DNode> holding(holder->Create("", ""));
            const TX3DField* field = holding->FindField(container);
            const auto* single = dynamic_cast<const TSFNode*>(field);
            const auto* multiple = dynamic_cast<const TMFNode*>(field);
            if (!(single && single->ChildAllowed(instance.get()))
                && !(multiple && multiple->ChildAllowed(instance.get())))
                continue;
            std::string held = std::string(holder->TypeName) + " { " + container + " " + text;
            if (holder == &TShapeNode::ClassInfo)
                held += " geometry " + Square;
            held += " }";
            const std::string placed = PlacedText(holder, held, kind, allowed);
            if (!placed.empty())
                return placed;
        }
    return "";
}

// The entries of the irregular-entries fixture once for each kind of file
// a node may name, since a reader may take or refuse a file by its name's
// extension before it opens it: images, scenes, scripts and sounds.
class TIrregularFiles {
public:
    explicit TIrregularFiles(const std::string& folder)
    {
        for (const char* extension : {".png", ".wrl", ".redevezudaro", ".wav"}) {
            m_sets.push_back(std::make_unique<mirvale_test::IrregularEntries>(folder, extension));
            for (const mirvale_test::SIrregularEntry& entry : m_sets.back()->All())
                if (std::find(m_paths.begin(), m_paths.end(), entry.path) == m_paths.end())
                    m_paths.push_back(entry.path);
        }
    }
    const std::vector<std::string>& Paths() const { return m_paths; }
    bool PipeWasOpened() const
    {
        return std::any_of(m_sets.begin(), m_sets.end(), [](const auto& set) { return set->PipeWasOpened(); });
    }

private:
    std::vector<std::unique_ptr<mirvale_test::IrregularEntries>> m_sets;
    std::vector<std::string> m_paths;
};

// Whether a warning of a refused opening says why: the entry is no regular
// file, a folder or a link loop.
inline bool SaysWhyTheOpeningWasRefused(const std::string& warning)
{
    return warning.find("Not a regular file") != std::string::npos
        || warning.find(std::strerror(EISDIR)) != std::string::npos
        || warning.find(std::strerror(ELOOP)) != std::string::npos;
}

// A whole classic file with a node of the class whose URL fields name the
// files, placed as PlacedText does (in VRML 1.0 before the square), beside
// a white square that stays drawn whatever the files are. Empty when the
// class has no place.
inline std::string UrlScene(TFileKind kind, TX3DNodeClass nodeClass, const std::vector<std::string>& files)
{
    std::unique_ptr<TX3DNode> instance(nodeClass->Create("", ""));
    std::string node = std::string(nodeClass->TypeName) + " {";
    for (const TX3DField* field : UrlFields(*instance)) {
        node += " " + field->Name() + " ";
        if (dynamic_cast<const TSFString*>(field)) {
            node += "\"" + files.front() + "\"";
            continue;
        }
        node += "[";
        for (const std::string& file : files)
            node += " \"" + file + "\"";
        node += " ]";
    }
    node += " }";
    if (kind == TFileKind::Vrml1)
        return FileHeader(kind) + "Separator { Material { emissiveColor 1 1 1 } " + node
            + " Coordinate3 { point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0 ] } IndexedFaceSet { coordIndex [ 0 1 2 3 -1 ] } "
              "}\n";
    const std::string placed = PlacedText(nodeClass, node, kind);
    if (placed.empty())
        return "";
    return FileHeader(kind) + placed
        + "\nShape { appearance Appearance { material Material { emissiveColor 1 1 1 } } geometry " + Square + " }\n";
}

}  // namespace every_node

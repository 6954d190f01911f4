// Rooms and outlines of a floor plan as VRML 97: a room is its floor surface at the floor
// level, an outline the slab hanging under the walls of its group.

#include <cmath>
#include <numbers>
#include <vector>

#include "drawing/draw_helpers.h"
#include "foundation/file_refs.h"
#include "foundation/polygon.h"
#include "objects/vrml_writer.h"
#include "walls/floor_plan.h"
#include "walls/floor_region.h"
#include "walls/room_walls.h"

namespace {

double SignedArea(const std::vector<CPlDPoint>& points)
{
    double sum = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const CPlDPoint& a = points[i];
        const CPlDPoint& b = points[(i + 1) % points.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// An opening that cuts a room apart leaves its pieces one after the other in one ring,
// each closed on its first point. Each such piece becomes a face of its own, since one
// face drawn over the bridges would cover the opening. Rings that merely come back to a
// point (a keyhole round an opening inside the room) stay one face: their loops run
// against the room.
std::vector<std::vector<CPlDPoint>> SplitIntoFaces(const std::vector<CPlDPoint>& ring)
{
    std::vector<std::vector<CPlDPoint>> faces;
    std::vector<CPlDPoint> current;
    for (const CPlDPoint& p : ring) {
        if (current.size() >= 3 && p.x == current.front().x && p.y == current.front().y) {
            faces.push_back(std::move(current));
            current.clear();
            continue;
        }
        current.push_back(p);
    }
    if (!current.empty())
        faces.push_back(std::move(current));
    if (faces.size() < 2)
        return {ring};
    const double whole = SignedArea(ring);
    for (const auto& face : faces) {
        const double area = SignedArea(face);
        if (face.size() < 3 || area == 0.0 || (area < 0.0) != (whole < 0.0))
            return {ring};
    }
    return faces;
}

}  // namespace

void CPlFloorRegion::WriteVrml(std::FILE* stream, const CPlStringW& texturesFolder, double scale, double slabThickness,
                               bool outlineList, const CPlRoomWalls& walls, CPlVrmlWriterState& state)
{
    CPlDPolygon polygon;
    if (isOutline) {
        polygon = floorPolygon;
    } else {
        polygon.Points.reserve(vertices.size());
        for (const CPlPlanVertex* vertex : vertices)
            polygon.Points.emplace_back(vertex->x, vertex->y);
        polygon.Orientation = kPlRegionOrientation;
        std::vector<CPlDPolygon> openings;
        openings.reserve(walls.holes.size());
        for (CPlHoleInFloor hole : walls.holes) {
            CPlDPolygon opening;
            hole.GetOutlinePolygon(opening);
            openings.push_back(std::move(opening));
        }
        SubtractFloorOpenings(openings, &polygon);
    }
    if (!polygon.RemoveDuplicatePoints() || polygon.Count() < 3)
        return;
    const std::vector<CPlDPoint>& points = polygon.Points;

    double su = 0.0;
    double sv = 0.0;
    double rot = 0.0;
    CPlDRect box;
    const CPlAppearance& a = floorAppearance;
    if (a.tiles == 1 && a.tileWidth >= 1e-7) {
        box = polygon.BoundingBox();
        const double w = box.right - box.left;
        const double tileHeight = a.tileHeight >= 1e-7 ? a.tileHeight : a.tileWidth;
        rot = -a.tileAngle * std::numbers::pi / 180.0;
        su = w * (std::fabs(std::cos(rot)) + std::fabs(std::sin(rot))) / a.tileWidth;
        sv = w * (std::fabs(std::sin(rot)) + std::fabs(std::cos(rot))) / tileHeight;
        if (a.tilePattern == kPlTilePatternCheckered || a.tilePattern == kPlTilePatternBricks) {
            su *= 0.5;
            sv *= 0.5;
        }
    }
    const bool tiled = su > 0.0;
    const CPlStringA texture = state.VrmlTextureNode(a, tiled, texturesFolder);

    CPlStringA appearance;
    CPlStringA number;
    if (!texture.empty()) {
        appearance = "Appearance {texture ";
        appearance += texture;
        if (tiled) {
            number.Format("\r\n    textureTransform TextureTransform {scale %.3f %.3f rotation %.4f}", su, sv, rot);
            appearance += number;
        }
        appearance += "}";
    } else {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        ColorToFloats(a.color, r, g, b);
        if (!outlineList)
            // The floor shows its colour whatever the scene's lights do.
            appearance.Format("Appearance {material Material {diffuseColor 0 0 0 emissiveColor %.2f %.2f %.2f}}", r, g,
                              b);
        else
            appearance.Format("Appearance {material Material {diffuseColor %.2f %.2f %.2f emissiveColor %.2f %.2f "
                              "%.2f}}",
                              0.4 * r, 0.4 * g, 0.4 * b, 0.6 * r, 0.6 * g, 0.6 * b);
    }

    CPlStringA text;
    if (!outlineList) {
        const double w = box.right - box.left;
        const bool withTexPoints = tiled && !texture.empty();
        const std::vector<std::vector<CPlDPoint>> faces = SplitIntoFaces(points);
        text = "Shape {\r\n appearance ";
        text += appearance;
        text += "\r\n geometry IndexedFaceSet { coord Coordinate { point [\r\n  ";
        for (const auto& face : faces)
            for (const CPlDPoint& p : face) {
                number.Format("%.3f 0 %.3f, ", p.x * scale, p.y * scale);
                text += number;
            }
        text += "]}\r\n coordIndex [";
        int index = 0;
        for (size_t f = 0; f < faces.size(); ++f) {
            if (f > 0)
                text += "-1 ";
            for (size_t i = 0; i < faces[f].size(); ++i) {
                number.Format("%d ", index++);
                text += number;
            }
        }
        text += "-1]\r\n ";
        if (withTexPoints) {
            text += "texCoord TextureCoordinate { point [";
            for (const auto& face : faces)
                for (const CPlDPoint& p : face) {
                    number.Format("%.5f %.5f, ", (p.x - box.left) / w, -(p.y - box.top) / w);
                    text += number;
                }
            text += "]}\r\n ";
        }
        text += "solid FALSE convex FALSE\r\n}}\r\n";
        FilePutText(stream, text.c_str());
        return;
    }

    if (!(slabThickness > 0.0))
        return;
    text.Format("Transform { translation 0 -%.3f 0 scale 1 %.3f 1 children Shape {\r\n appearance %s\r\n geometry "
                "Extrusion { crossSection [\r\n  ",
                slabThickness + 0.005, slabThickness, appearance.c_str());
    for (const CPlDPoint& p : points) {
        number.Format("%.3f %.3f, ", p.x * scale, p.y * scale);
        text += number;
    }
    number.Format("%.3f %.3f", points.front().x * scale, points.front().y * scale);
    text += number;
    text += "]\r\n ccw FALSE solid TRUE convex FALSE endCap FALSE}\r\n}}\r\n";
    FilePutText(stream, text.c_str());
}

void CPlFloorPlan::WriteVrml(std::FILE* stream, const CPlStringW& texturesFolder, double scale, double slabThickness,
                             const CPlRoomWalls& walls, CPlVrmlWriterState& state)
{
    for (CPlFloorRegion& room : rooms)
        room.WriteVrml(stream, texturesFolder, scale, slabThickness, false, walls, state);
    for (CPlFloorRegion& outline : outlines)
        outline.WriteVrml(stream, texturesFolder, scale, slabThickness, true, walls, state);
}

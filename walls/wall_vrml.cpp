// The walls of a floor as VRML 97: pieces of wall surface between the openings, one
// TriWall instance each.

#include "walls/wall_vrml.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "document/view_layers.h"
#include "drawing/draw_helpers.h"
#include "foundation/file_refs.h"
#include "objects/part.h"
#include "objects/vrml_writer.h"
#include "walls/room_walls.h"
#include "walls/wall.h"

namespace {

// Pieces thinner, narrower or lower than a thousandth of a scene unit are left out, and
// so is a size that is no number at all. Compared as a double: a huge size has no integer.
bool TooSmallToWrite(double size)
{
    return !(std::fabs(size * 1000.0) >= 1.0);
}

// Cuts the opening out of every piece it overlaps; the pieces around it take their place
// at the end of the list.
void CutOpening(std::vector<CPlDTriRect>& pieces, const CPlDTriRect& opening)
{
    size_t i = 0;
    while (i < pieces.size()) {
        CPlDTriRect inside;
        if (!DTriRectIntersect(inside, pieces[i], opening)) {
            ++i;
            continue;
        }
        const CPlDTriRect piece = pieces[i];
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i));
        CPlDTriRect left;
        CPlDTriRect middle;
        CPlDTriRect right;
        DTriRectSplitAtX(piece, inside.left, inside.right, left, middle, right);
        if (!DTriRectIsEmpty(left))
            pieces.push_back(left);
        if (!DTriRectIsEmpty(right))
            pieces.push_back(right);
        if (DTriRectIsEmpty(middle))
            continue;
        CPlDTriRect below1;
        CPlDTriRect below2;
        CPlDTriRect above;
        DTriRectSplitAtHeights(middle, inside.bottom, opening.topLeft, below1, below2, above);
        for (const CPlDTriRect* part : {&below1, &below2, &above})
            if (!DTriRectIsEmpty(*part))
                pieces.push_back(*part);
    }
}

bool IsSet(double joinValue)
{
    return !std::isnan(joinValue);
}

// Ends that meet another wall stop where both faces of the joined outline have begun,
// a millimetre short, so that the faces of neighbours do not fight; an end that runs
// straight into the next wall stays flush.
void TrimAtJoins(CPlDTriRect& piece, const CPlWall& wall, double millimetre)
{
    if (piece.left == 0.0 && !wall.joinLimitFixed[kPlJoinLeftStart]) {
        if (IsSet(wall.joinLimit[kPlJoinLeftStart]) && IsSet(wall.joinLimit[kPlJoinRightStart]))
            piece.left =
                std::max(wall.joinLimit[kPlJoinLeftStart], 1.0 - wall.joinLimit[kPlJoinRightStart]) * wall.length;
        piece.left += millimetre;
    }
    if (piece.right == wall.length && !wall.joinLimitFixed[kPlJoinLeftEnd]) {
        if (IsSet(wall.joinLimit[kPlJoinLeftEnd]) && IsSet(wall.joinLimit[kPlJoinRightEnd]))
            piece.right = std::min(wall.joinLimit[kPlJoinLeftEnd], 1.0 - wall.joinLimit[kPlJoinRightEnd]) * wall.length;
        piece.right -= millimetre;
    }
}

const CPlAppearance& FaceAppearance(const CPlRoomWalls& walls, int32_t index, const CPlAppearance& exterior)
{
    if (index >= 0 && index < static_cast<int32_t>(walls.appearances.size()))
        return walls.appearances[static_cast<size_t>(index)];
    return exterior;
}

}  // namespace

CPlStringA WallPieceAppearanceVrml(const CPlDrawWallDef& piece, bool rightFace, const CPlStringW& texturesFolder,
                                   const CPlDPoint& wallStart, CPlVrmlWriterState& state)
{
    const CPlAppearance& a = rightFace ? piece.rightAppearance : piece.leftAppearance;
    const CPlDTriRect& p = piece.piece;
    double u = 0.0;
    double v = 0.0;
    double su = 0.0;
    double sv = 0.0;
    double rot = 0.0;
    if (a.tiles == 1 && a.tileWidth > 0.0) {
        const double top = std::max(p.topLeft, p.topRight);
        const double width = p.right - p.left;
        const double height = top - p.bottom;
        u = (p.left + wallStart.x) / width;
        v = p.bottom / height;
        const double tileHeight = a.tileHeight >= 1e-7 ? a.tileHeight : a.tileWidth;
        rot = -a.tileAngle * std::numbers::pi / 180.0;
        const double w2 = width * std::fabs(std::cos(rot)) + height * std::fabs(std::sin(rot));
        const double h2 = width * std::fabs(std::sin(rot)) + height * std::fabs(std::cos(rot));
        su = w2 / a.tileWidth;
        sv = h2 / tileHeight;
        if (a.tilePattern == kPlTilePatternCheckered || a.tilePattern == kPlTilePatternBricks) {
            su *= 0.5;
            sv *= 0.5;
        }
    }
    const bool tiled = su > 0.0;
    const CPlStringA texture = state.VrmlTextureNode(a, tiled, texturesFolder);
    CPlStringA text;
    if (!texture.empty()) {
        text = "Appearance {texture ";
        text += texture;
        if (tiled) {
            CPlStringA transform;
            transform.Format("\r\n    textureTransform TextureTransform {translation %.3f %.3f scale %.3f %.3f "
                             "rotation %.4f}",
                             u, v, su, sv, rot);
            text += transform;
        }
        text += "}";
        return text;
    }
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    ColorToFloats(a.color, r, g, b);
    text.Format("Appearance {material Material { diffuseColor %.2f %.2f %.2f emissiveColor %.2f %.2f %.2f  "
                "transparency %.2f}}",
                0.4 * r, 0.4 * g, 0.4 * b, 0.6 * r, 0.6 * g, 0.6 * b, a.transparency * 0.01);
    return text;
}

void CPlWall::WriteVrml(const SPlWallVrmlParams& params, const SPlVrmlFloorContent& floor, const CPlRoomWalls& walls,
                        int32_t index) const
{
    if (!(thickness > 0.0))
        return;
    const double scale = params.scale;
    const SPlWallStacking& stacking = params.stacking;
    CPlDTriRect initial{0.0, 0.0, length, startHeight, endHeight};
    if (stacking.upperFloor)
        initial.bottom = -stacking.halfFloorThickness;
    if (stacking.topHeight > 0.0) {
        if (startHeight == stacking.topHeight)
            initial.topLeft += stacking.halfUpperFloorThickness;
        if (endHeight == stacking.topHeight)
            initial.topRight += stacking.halfUpperFloorThickness;
    }
    std::vector<CPlDTriRect> pieces{initial};

    if (floor.parts) {
        for (const CPlPart& part : *floor.parts) {
            // Only objects sitting in a wall of this wall's run cut it; asking the others
            // would cost a projection onto every wall for every object.
            const uint32_t linked = static_cast<uint32_t>(part.WallLink) & 0xFFFFu;
            if (!part.Present || !part.SnapToWall || linked >= walls.walls.size()
                || walls.walls[linked].runKey != runKey)
                continue;
            if (floor.layers && !floor.layers->IsLayerShownIn3D(part.Layer))
                continue;
            const SPlWallOpening cut = part.GetWallOpening(walls, index, true);
            if (cut.start >= cut.end || cut.bottom >= cut.top)
                continue;
            CPlDTriRect opening{cut.start, cut.bottom, cut.end, cut.top, cut.top};
            // On an upper floor a door starts just below the floor level, clear of the slab top.
            if (stacking.upperFloor && opening.bottom == 0.0)
                opening.bottom = -0.005 / scale;
            CutOpening(pieces, opening);
        }
    }

    static const CPlAppearance kWhite;
    const CPlAppearance& exterior = floor.exteriorAppearance ? *floor.exteriorAppearance : kWhite;
    const CPlAppearance& right = FaceAppearance(walls, rightAppearance, exterior);
    const CPlAppearance& left = FaceAppearance(walls, leftAppearance, exterior);

    CPlStringA text;
    text.Format("Transform {translation %.3f 0 %.3f rotation 0 1 0 %.4f children [\r\n", start.x * scale,
                start.y * scale, -angle * std::numbers::pi / 180.0);
    FilePutText(params.stream, text.c_str());

    double zOffset = 0.0;
    if (alignment == kPlWallBodyRight)
        zOffset = -thickness;
    else if (alignment == kPlWallBodyCentred)
        zOffset = -thickness / 2.0;

    CPlDrawWallDef drawable{CPlDTriRect(), right, left};
    for (const CPlDTriRect& cutPiece : pieces) {
        drawable.piece = cutPiece;
        CPlDTriRect& p = drawable.piece;
        TrimAtJoins(p, *this, params.millimetre);
        const double top = std::max(p.topLeft, p.topRight);
        const double w = (p.right - p.left) * scale;
        const double t = thickness * scale;
        const double h = (top - p.bottom) * scale;
        if (TooSmallToWrite(w) || TooSmallToWrite(t) || TooSmallToWrite(h))
            continue;
        // The right face first: the DEF and USE names of shared textures follow this order.
        const CPlStringA appearL = WallPieceAppearanceVrml(drawable, true, params.texturesFolder, start, *params.state);
        const CPlStringA appearR =
            WallPieceAppearanceVrml(drawable, false, params.texturesFolder, start, *params.state);
        const float r0 = static_cast<float>((p.topLeft - p.bottom) / (top - p.bottom));
        const float r1 = static_cast<float>((p.topRight - p.bottom) / (top - p.bottom));
        CPlStringA points;
        for (double z : {-0.003, 0.5, 1.003}) {
            CPlStringA group;
            group.Format("0 0 %.3f, 1 0 %.3f, 0 %.2f %.3f, 1 %.2f %.3f, ", z, z, r0, z, r1, z);
            points += group;
        }
        CPlStringA texPoints;
        texPoints.Format("texPoints [0 0, 0 %.2f, 1 %.2f, 1 0, 0 .05, 1 .05]", r0, r1);
        text.Format(" Transform {translation %.3f %.3f %.3f scale %.3f %.3f %.3f\r\n  children TriWall {\r\n"
                    "   appearL %s\r\n   appearR %s \r\n  points [%s] %s}}\r\n",
                    p.left * scale, p.bottom * scale, zOffset * scale, w, h, t, appearL.c_str(), appearR.c_str(),
                    points.c_str(), texPoints.c_str());
        FilePutText(params.stream, text.c_str());
    }
    FilePutText(params.stream, "]}\r\n");
}

void CPlRoomWalls::WriteVrml(const SPlWallVrmlParams& params, const SPlVrmlFloorContent& floor, bool floorAbove) const
{
    SPlWallVrmlParams wallParams = params;
    wallParams.stacking.topHeight = floorAbove ? MaxHeight() : 0.0;
    for (int32_t i = 0; i < static_cast<int32_t>(walls.size()); ++i)
        walls[static_cast<size_t>(i)].WriteVrml(wallParams, floor, *this, i);
}

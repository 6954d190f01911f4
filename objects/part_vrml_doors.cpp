// Doors in the exported VRML 97 scene: each leaf is an instance of an animated door
// prototype of the library file that says how far the leaf turns or slides between its
// closed and open positions; doors and library windows set into a wall get a frame of
// six boxes around them.

#include <cmath>

#include "objects/part.h"
#include "objects/vrml_placement.h"
#include "objects/vrml_writer.h"

namespace {

// The wall the object is linked to and the side it sits on (0, 90, 180 or 270); false
// without a link or when the link names no wall of the floor.
bool LinkedWall(const CPlPart& part, const IPlSnapWalls& walls, SPlSnapWall& wall, int& side)
{
    if (!part.SnapToWall || part.WallLink == -1)
        return false;
    const uint32_t link = static_cast<uint32_t>(part.WallLink);
    if (!walls.GetSnapWall(static_cast<int32_t>(link & 0xFFFF), wall))
        return false;
    side = static_cast<int>(link >> 16);
    return true;
}

// The leaf's open and closed values: the swing and the rest position, exchanged while
// the door is shown closed.
void LeafValues(bool opened, double swing, double& open, double& closed)
{
    open = opened ? swing : 0.0;
    closed = opened ? 0.0 : swing;
}

void WriteHingedDoor(const CPlPart& door, std::FILE* stream, const SPlVrmlPlacement& at, const CPlStringA& appearance,
                     const IPlSnapWalls& walls)
{
    CPlDPoint corners[4];
    door.GetCorners(corners, 1.0, false);
    double rotation = door.Rotation;
    int side = 0;
    SPlSnapWall wall;
    if (LinkedWall(door, walls, wall, side))
        rotation = wall.angle;
    double swing = -90.0;
    if (side == 90) {
        swing = 90.0;
    } else if (side == 180) {
        rotation += 180.0;
    } else if (side == 270) {
        rotation += 180.0;
        swing = 90.0;
    }
    double open = 0.0;
    double closed = 0.0;
    LeafValues(door.Opened, swing, open, closed);
    CPlStringA text;
    text.Format("Transform {translation %.3f %.3f %.3f rotation 0 1 0 %.4f\r\n"
                " children OpenDoorST {OpenRot 0 1 0 %.2f ClosedRot %.2f, scale %.3f %.3f %.3f doormodel "
                "DoorModel%d {%s} handlemodel DoorHandleModel%d {} }}\r\n",
                corners[3].x * at.factors.sx, at.z, corners[3].y * at.factors.sy, -rotation * kPlVrmlDegree,
                -open * kPlVrmlDegree, -closed * kPlVrmlDegree, at.w, at.h, at.d, static_cast<int>(door.SubType),
                appearance.CStr(), static_cast<int>(door.HandleType));
    PutVrmlText(stream, text);
}

void WriteDoubleDoor(const CPlPart& door, std::FILE* stream, const SPlVrmlPlacement& at, const CPlStringA& appearance)
{
    CPlDPoint corners[4];
    door.GetCorners(corners, 1.0, false);
    const double leafWidth = door.Width * at.factors.sx * 0.5;
    const struct {
        int corner;
        double rotation;
        double swing;
    } leaves[2] = {{0, door.Rotation, -90.0}, {1, door.Rotation + 180.0, 90.0}};
    for (const auto& leaf : leaves) {
        double open = 0.0;
        double closed = 0.0;
        LeafValues(door.Opened, leaf.swing, open, closed);
        CPlStringA text;
        text.Format("Transform {translation %.3f %.3f %.3f rotation 0 1 0 %.4f\r\n"
                    " children OpenDoorST {OpenRot 0 1 0 %.2f ClosedRot %.2f scale %.3f %.3f %.3f doormodel "
                    "DoorModel%d {%s} handlemodel DoorHandleModel%d {}}}\r\n",
                    corners[leaf.corner].x * at.factors.sx, at.z, corners[leaf.corner].y * at.factors.sy,
                    -leaf.rotation * kPlVrmlDegree, -open * kPlVrmlDegree, -closed * kPlVrmlDegree, leafWidth, at.h,
                    at.d, static_cast<int>(door.SubType), appearance.CStr(), static_cast<int>(door.HandleType));
        PutVrmlText(stream, text);
    }
}

void WriteSlidingDoor(const CPlPart& door, std::FILE* stream, const SPlVrmlPlacement& at, const CPlStringA& appearance)
{
    CPlDPoint corners[4];
    door.GetCorners(corners, 1.0, false);
    CPlDPoint point = corners[0];
    if (door.LibObjID == 196)
        point = corners[3];
    else if (door.LibObjID == 199)
        point = CPlDPoint((corners[0].x + corners[3].x) * 0.5, (corners[0].y + corners[3].y) * 0.5);
    double open = 0.0;
    double closed = 0.0;
    LeafValues(door.Opened, -0.9 * at.w, open, closed);
    CPlStringA text;
    text.Format("Transform {translation %.3f %.3f %.3f rotation 0 1 0 %.4f\r\n"
                " children SlidingDoorST {OpenRot %.2f 0 0 ClosedRot %.2f scale %.3f %.3f %.3f doormodel "
                "DoorModel%d {%s}  handlemodel DoorHandleModel%d {}}}\r\n",
                point.x * at.factors.sx, at.z, point.y * at.factors.sy, -door.Rotation * kPlVrmlDegree, open, closed,
                at.w, at.h, at.d, static_cast<int>(door.SubType), appearance.CStr(), static_cast<int>(door.HandleType));
    PutVrmlText(stream, text);
}

void WriteFoldingDoor(const CPlPart& door, std::FILE* stream, const SPlVrmlPlacement& at, const CPlStringA& appearance)
{
    int leaves = 2;
    const char* prototype = "FoldingDoorST";
    if (door.LibObjID == 263 || door.LibObjID == 264) {
        leaves = 3;
        prototype = "FoldingDoorST3";
    } else if (door.LibObjID == 265 || door.LibObjID == 266) {
        leaves = 4;
        prototype = "FoldingDoorST4";
    }
    const bool fromStart = door.LibObjID == 197 || door.LibObjID == 263 || door.LibObjID == 265;
    CPlDPoint corners[4];
    door.GetCorners(corners, 1.0, false);
    const CPlDPoint& corner = fromStart ? corners[0] : corners[3];
    const double leafWidth = door.Width * at.factors.sx / leaves;
    double open = 0.0;
    double closed = 0.0;
    LeafValues(door.Opened, fromStart ? -90.0 : 90.0, open, closed);
    const double secondSwing = door.Opened ? 180.0 : 0.0;
    CPlStringA text;
    text.Format("Transform {translation %.3f %.3f %.3f rotation 0 1 0 %.4f\r\n"
                " children %s {OpenRot 0 1 0 %.2f ClosedRot %.2f scale %.3f %.3f %.3f OpenRot2 0 1 0 %.2f shift2 "
                "%.3f 0 %.3f doormodel DoorModel%d {%s} handlemodel DoorHandleModel%d {}}}\r\n",
                corner.x * at.factors.sx, at.z, corner.y * at.factors.sy, -door.Rotation * kPlVrmlDegree, prototype,
                -open * kPlVrmlDegree, -closed * kPlVrmlDegree, leafWidth, at.h, at.d, secondSwing * kPlVrmlDegree,
                leafWidth, at.d / leaves, static_cast<int>(door.SubType), appearance.CStr(),
                static_cast<int>(door.HandleType));
    PutVrmlText(stream, text);
}

// Hinged at its top edge; sub-types from 2 on fold in quarter-height panels.
void WriteGarageDoor(const CPlPart& door, std::FILE* stream, const SPlVrmlPlacement& at, const CPlStringA& appearance)
{
    CPlStringA suffix;
    if (door.SubType > 0)
        suffix.Format("%d", static_cast<int>(door.SubType));
    double open = 0.0;
    double closed = 0.0;
    LeafValues(door.Opened, 90.0, open, closed);
    CPlStringA text;
    if (door.SubType < 2) {
        text.Format("Transform {translation %.3f %.3f %.3f rotation 0 1 0 %.4f\r\n"
                    " children GarageDoor%s {OpenRot 1 0 0 %.2f ClosedRot %.2f scale %.3f %.3f %.3f %s}}\r\n",
                    at.x, at.z + at.h, at.y, -door.Rotation * kPlVrmlDegree, suffix.CStr(), -open * kPlVrmlDegree,
                    -closed * kPlVrmlDegree, at.w, at.h, at.d, appearance.CStr());
    } else {
        text.Format("Transform {translation %.3f %.3f %.3f rotation 0 1 0 %.4f\r\n"
                    " children GarageDoor%s {OpenRot 1 0 0 %.2f ClosedRot %.2f scale %.3f %.3f %.3f shift2 0 %.3f 0 "
                    "%s}}\r\n",
                    at.x, at.z + at.h, at.y, -door.Rotation * kPlVrmlDegree, suffix.CStr(), -open * kPlVrmlDegree,
                    -closed * kPlVrmlDegree, at.w, at.h * 0.25, at.d, at.h * 0.25, appearance.CStr());
    }
    PutVrmlText(stream, text);
}

}  // namespace

void WriteVrmlDoor(const CPlPart& door, std::FILE* stream, const SPlVrmlPlacement& placement,
                   const CPlStringA& appearance, double scale, const IPlSnapWalls& walls, bool member,
                   const CPlStringW& exportFolder, CPlVrmlWriterState& state)
{
    const int32_t id = door.LibObjID;
    if (door.Type == EPlPartType::Door) {
        WriteHingedDoor(door, stream, placement, appearance, walls);
    } else if (id == 200) {
        WriteDoubleDoor(door, stream, placement, appearance);
    } else if (id == 195 || id == 196 || id == 199) {
        WriteSlidingDoor(door, stream, placement, appearance);
    } else if (id == 197 || id == 198 || (id >= 263 && id <= 266)) {
        WriteFoldingDoor(door, stream, placement, appearance);
    } else if (id == kPlLibSimpleDoor) {
        WriteGarageDoor(door, stream, placement, appearance);
        return;
    } else {
        return;
    }
    if (!member)
        door.WriteVrmlDoorFrame(stream, scale, walls, exportFolder, state);
}

void CPlPart::WriteVrmlDoorFrame(std::FILE* stream, double scale, const IPlSnapWalls& walls,
                                 const CPlStringW& exportFolder, CPlVrmlWriterState& state) const
{
    SPlSnapWall wall;
    int side = 0;
    if (!Doorframe || !LinkedWall(*this, walls, wall, side))
        return;
    const double wf = Width * scale;
    const double t = wall.thickness * scale;
    const double hf = ZHeight * scale;
    constexpr double kFrame = 0.07;

    double angle = Rotation;
    CPlDPoint base(PosX, PosY);
    if (Type == EPlPartType::Door) {
        CPlDPoint corners[4];
        GetCorners(corners, 1.0, false);
        angle = wall.angle;
        base = corners[3];
        if (side == 90) {
            angle += 180.0;
            base = corners[0];
        } else if (side == 180) {
            angle += 180.0;
        } else if (side == 270) {
            base = corners[0];
        }
    }
    const int n = state.NextDoorFrameNumber();
    const CPlStringA appearance = VrmlAppearanceText(exportFolder, 0, 0, state);

    CPlStringA text;
    text.Format("Transform {translation %.3f %.3f %.3f rotation 0 1 0 %.4f children [\r\n", base.x * scale,
                PosZ * scale, base.y * scale, -angle * kPlVrmlDegree);
    PutVrmlText(stream, text);
    // The first outer jamb defines the box the other five pieces use.
    text.Format("  Transform {translation -.07 0 -.012 scale .071 %.3f %.3f children DEF PLDFR%d Rectangle {%s}}\r\n",
                hf, t + 0.024, n, appearance.CStr());
    PutVrmlText(stream, text);
    text.Format("  Transform {translation %.3f 0 -.012 scale .071 %.3f %.3f children USE PLDFR%d}\r\n", wf - 0.001, hf,
                t + 0.024, n);
    PutVrmlText(stream, text);
    text.Format("  Transform {translation -.07 %.3f -.012 scale %.3f .071 %.3f children USE PLDFR%d}\r\n", hf - 0.001,
                wf + 2 * kFrame, t + 0.024, n);
    PutVrmlText(stream, text);
    text.Format("  Transform {translation -.01 0 0 scale .02 %.3f %.3f children USE PLDFR%d}\r\n", hf, t, n);
    PutVrmlText(stream, text);
    text.Format("  Transform {translation %.3f 0 0 scale .02 %.3f %.3f children USE PLDFR%d}\r\n", wf - 0.01, hf, t, n);
    PutVrmlText(stream, text);
    text.Format("  Transform {translation -.01 %.3f 0 scale %.3f .02 %.3f children USE PLDFR%d}\r\n", hf - 0.01,
                wf + 0.02, t, n);
    PutVrmlText(stream, text);
    PutVrmlText(stream, "]}\r\n");
}

#pragma once
// The vocabulary of placed objects: the types with their stored keywords, the library
// numbers that behave like doors and windows, the capabilities that the rest of the
// editor asks an object about, and the unset marker of colours and styles.

#include <cstdint>

#include "document/appearance.h"
#include "foundation/enum_members.h"

// Object types (CPlPart::Type), in the order of their stored keywords.
enum class EPlPartType : int16_t {
    Rectangle,
    Circle,
    Ellipse,
    Triangle,
    Hexagon,
    Octagon,
    Door,
    Window,
    Arrow,
    Line,
    MeasLine,
    Compass,
    Logo,
    Polygon,
    Angle,
    Entrance,
    QrCode,
    Label,
    Library,
    Complex,
    Imported,
    PageArea,
    Count
};

// A colour or style that a section did not give: it still comes from a default or from
// the owning complex object.
constexpr uint32_t kPlPartUnset = kPlColorDiffers;
constexpr int32_t kPlPartUnsetStyle = static_cast<int32_t>(kPlPartUnset);

// Library numbers with behaviour of their own.
constexpr int32_t kPlLibWindowLike = 106;  // a window from the library
constexpr int32_t kPlLibSimpleDoor = 246;  // door-like with three variants and one handle
constexpr int32_t kPlLibPicture = 171;  // picture-bearing, keeps its aspect with a texture
constexpr int32_t kPlLibPictureFlat = 172;  // keeps its aspect with a texture
constexpr int32_t kPlLibOverlayPicture = 267;  // picture-bearing, keeps its line colour
constexpr int32_t kPlLibUprightPicture = 93;  // keeps width to height-above-floor
constexpr int32_t kPlLibPolygonBox = 122;  // polygon-like outline as a rectangle
constexpr int32_t kPlLibPolygonShape = 128;  // polygon-like outline

// 195..200 and 263..266: the library's swinging and sliding doors.
bool IsDoorLibraryNumber(int32_t libObjId);
// The doors whose leaf sweeps beyond the footprint: the door numbers but 199.
bool IsSwingDoorLibraryNumber(int32_t libObjId);

// What CPlPart::HasCapability answers about an object.
enum class EPlCapability {
    DoorLike,  // handle type and opened state; built as a door in 3D
    DoorLikeAlso,
    WindowLike,
    NotLogoOrPage,
    Tiltable,  // Rotation3D changes the footprint
    Rotatable,  // has a rotation handle
    Resizable,  // has size handles
    NotPageArea,
    Groupable,  // may join a complex object
    LineColor,
    Fill,
    Library3D,  // library items with 3D output of their own
    In3DScene,  // written to the 3D scene
    Has3DBody,
    DoorOrLibraryWindow,
    PictureBearing,  // Picture is loaded from the fill texture
    PolygonLike,
    Count
};

#pragma once
// The vocabulary of placed objects: the type codes with their stored keywords, the
// library numbers that behave like doors and windows, the capability numbers that the
// rest of the editor asks an object about, and the unset marker of colours and styles.

#include <cstdint>

#include "document/appearance.h"

// Object types (CPlPart::Type), in the order of their stored keywords.
constexpr int kPlPartRectangle = 0;
constexpr int kPlPartCircle = 1;
constexpr int kPlPartEllipse = 2;
constexpr int kPlPartTriangle = 3;
constexpr int kPlPartHexagon = 4;
constexpr int kPlPartOctagon = 5;
constexpr int kPlPartDoor = 6;
constexpr int kPlPartWindow = 7;
constexpr int kPlPartArrow = 8;
constexpr int kPlPartLine = 9;
constexpr int kPlPartMeasLine = 10;
constexpr int kPlPartCompass = 11;
constexpr int kPlPartLogo = 12;
constexpr int kPlPartPolygon = 13;
constexpr int kPlPartAngle = 14;
constexpr int kPlPartEntrance = 15;
constexpr int kPlPartQrCode = 16;
constexpr int kPlPartLabel = 17;
constexpr int kPlPartLibrary = 18;
constexpr int kPlPartComplex = 19;
constexpr int kPlPartImported = 20;
constexpr int kPlPartPageArea = 21;
constexpr int kPlPartTypeCount = 22;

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

// Capability numbers of CPlPart::HasCapability.
constexpr int kPlCapDoorLike = 0;  // handle type and opened state; built as a door in 3D
constexpr int kPlCapDoorLikeAlso = 1;
constexpr int kPlCapWindowLike = 2;
constexpr int kPlCapNotLogoOrPage = 3;
constexpr int kPlCapTiltable = 4;  // Rotation3D changes the footprint
constexpr int kPlCapRotatable = 5;  // has a rotation handle
constexpr int kPlCapResizable = 6;  // has size handles
constexpr int kPlCapNotPageArea = 7;
constexpr int kPlCapGroupable = 8;  // may join a complex object
constexpr int kPlCapLineColor = 9;
constexpr int kPlCapFill = 10;
constexpr int kPlCapLibrary3D = 11;  // library items with 3D output of their own
constexpr int kPlCapIn3DScene = 12;  // written to the 3D scene
constexpr int kPlCapHas3DBody = 13;
constexpr int kPlCapDoorOrLibraryWindow = 14;
constexpr int kPlCapPictureBearing = 15;  // Picture is loaded from the fill texture
constexpr int kPlCapPolygonLike = 16;
constexpr int kPlCapLast = 16;  // numbers above it answer true

// The type table, the sub-type and handle counts and the capability table of placed
// objects.

#include "objects/part_types.h"

#include "drawing/drawing_services.h"
#include "drawing/plan_symbols.h"
#include "foundation/localize.h"
#include "objects/part.h"
#include "objects/part_core.h"

namespace {

struct SPartTypeName {
    const char16_t* keyword;
    const char16_t* english;
    int item;  // in the "Messages" section; -1 not localised
};

const SPartTypeName kTypeNames[kPlPartTypeCount] = {
    {u"Rectangle", u"Rectangle", 16},
    {u"Circle", u"Circle", 46},
    {u"Ellipse", u"Ellipse", 15},
    {u"Triangle", u"Triangle", 40},
    {u"Hexagon", u"Hexagon", 47},
    {u"Octagon", u"Octagon", 55},
    {u"Door", u"Door", 14},
    {u"Window", u"Window", 30},
    {u"Arrow", u"Arrow", 59},
    {u"Line", u"Line", 104},
    {u"MeasLine", u"Measurement line", 73},
    {u"Compass", u"Compass", 92},
    {u"Logo", u"Logo", 122},
    {u"Polygon", u"Polygon", 125},
    {u"Angle", u"Angle", 142},
    {u"EntrTriangle", u"Entrance", 158},
    {u"QRCode", u"QR Code", -1},
    {u"Label", u"Label", 44},
    {u"LibraryObject", u"From library", 45},
    {u"ComplexObject", u"Complex object", 72},
    {u"Imported", u"Imported", 114},
    {u"PageArea", u"Page contents", 124},
};

const SPartTypeName& TypeEntry(int type)
{
    return type >= 1 && type < kPlPartTypeCount ? kTypeNames[type] : kTypeNames[kPlPartRectangle];
}

bool InRange(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

// Library items whose 3D output is their own.
bool HasLibrary3DOutput(int32_t id)
{
    if (InRange(id, 202, 219) || InRange(id, 228, 234) || InRange(id, 32, 35) || InRange(id, 840, 883))
        return true;
    switch (id) {
    case 21:
    case 22:
    case 23:
    case 24:
    case 60:
    case 67:
    case 81:
    case 83:
    case 108:
    case 116:
    case 270:
    case 271:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool IsDoorLibraryNumber(int32_t libObjId)
{
    return InRange(libObjId, 195, 200) || InRange(libObjId, 263, 266);
}

bool IsSwingDoorLibraryNumber(int32_t libObjId)
{
    return IsDoorLibraryNumber(libObjId) && libObjId != 199;
}

CPlStringW CPlPart::TypeKeyword(int type)
{
    return CPlStringW(TypeEntry(type).keyword);
}

int CPlPart::ParseTypeKeyword(const CPlStringW& text)
{
    for (int type = 0; type < kPlPartTypeCount; ++type) {
        if (text == kTypeNames[type].keyword)
            return type;
    }
    return kPlPartRectangle;
}

CPlStringW CPlPart::TypeDisplayName(int type, int32_t libObjId)
{
    if (libObjId > 0 && CurrentPartCore().StartupCompleted()) {
        CPlStringW name = CurrentDrawingServices().GetLibraryObjectName(libObjId);
        if (!name.IsEmpty())
            return name;
    }
    const SPartTypeName& entry = TypeEntry(type);
    if (entry.item < 0)
        return CPlStringW(entry.english);
    return CPlLocalize::GetInstance()->GetMessageText(entry.item, CPlStringW(entry.english));
}

int CPlPart::SubTypeCount(int type, int32_t libObjId)
{
    if (type == kPlPartDoor || IsDoorLibraryNumber(libObjId))
        return 16;
    if (type == kPlPartWindow)
        return 12;
    if (type == kPlPartCompass)
        return 4;
    if (libObjId == kPlLibSimpleDoor)
        return 3;
    return 1;
}

bool CPlPart::HasSubTypePicker(int type, int32_t)
{
    return type != kPlPartCompass;
}

int CPlPart::HandleTypeCount(int type, int32_t libObjId)
{
    return type == kPlPartDoor || IsDoorLibraryNumber(libObjId) ? 9 : 1;
}

int CPlPart::EffectiveType(bool rectangle) const
{
    if (rectangle)
        return kPlPartRectangle;
    if (Type == kPlPartLibrary && LibObjID != 0)
        return LibraryItemShapeType(LibObjID, false);
    return Type;
}

bool CPlPart::HasCapability(int capability) const
{
    const int t = Type;
    switch (capability) {
    case kPlCapDoorLike:
    case kPlCapDoorLikeAlso:
        return t == kPlPartDoor || IsDoorLibraryNumber(LibObjID) || LibObjID == kPlLibSimpleDoor;
    case kPlCapWindowLike:
        return t == kPlPartWindow || LibObjID == kPlLibWindowLike;
    case kPlCapNotLogoOrPage:
        return t != kPlPartLogo && t != kPlPartPageArea;
    case kPlCapTiltable:
        return t == kPlPartRectangle || t == kPlPartCircle || t == kPlPartEllipse || t == kPlPartTriangle
            || t == kPlPartPolygon;
    case kPlCapRotatable:
        return t != kPlPartDoor && t != kPlPartWindow && t != kPlPartLogo && t != kPlPartPageArea;
    case kPlCapResizable:
        return t != kPlPartLabel;
    case kPlCapNotPageArea:
        return t != kPlPartPageArea;
    case kPlCapGroupable:
        if (t == kPlPartPageArea || t == kPlPartAngle)
            return false;
        return !((t == kPlPartDoor || t == kPlPartWindow) && SnapToWall);
    case kPlCapLineColor:
        if (t == kPlPartLabel)
            return false;
        return !(Picture != nullptr && HasCapability(kPlCapPictureBearing) && LibObjID != kPlLibOverlayPicture);
    case kPlCapFill:
        switch (t) {
        case kPlPartLine:
        case kPlPartMeasLine:
        case kPlPartCompass:
        case kPlPartLogo:
        case kPlPartAngle:
        case kPlPartQrCode:
        case kPlPartPageArea:
            return false;
        default:
            return true;
        }
    case kPlCapLibrary3D:
        return HasLibrary3DOutput(LibObjID);
    case kPlCapIn3DScene:
        return Present && (AppearFill.color >> 24) != kPlColorOffByte && HasCapability(kPlCapHas3DBody);
    case kPlCapHas3DBody:
        switch (t) {
        case kPlPartLine:
        case kPlPartMeasLine:
        case kPlPartCompass:
        case kPlPartLogo:
        case kPlPartAngle:
        case kPlPartEntrance:
        case kPlPartQrCode:
        case kPlPartLabel:
        case kPlPartPageArea:
            return false;
        default:
            return true;
        }
    case kPlCapDoorOrLibraryWindow:
        return t == kPlPartDoor || IsDoorLibraryNumber(LibObjID) || LibObjID == kPlLibWindowLike;
    case kPlCapPictureBearing:
        return t == kPlPartLogo || t == kPlPartQrCode || LibObjID == kPlLibPicture
            || LibObjID == kPlLibOverlayPicture;
    case kPlCapPolygonLike:
        return t == kPlPartPolygon || (t == kPlPartRectangle && (LibObjID == 0 || LibObjID == kPlLibPolygonBox))
            || LibObjID == kPlLibPolygonShape;
    default:
        return capability > kPlCapLast;
    }
}

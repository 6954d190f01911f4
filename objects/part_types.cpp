// The type table, the sub-type and handle counts and the capability table of placed
// objects.

#include "objects/part_types.h"

#include <iterator>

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

// One row per type, in the order of EPlPartType.
constexpr SPartTypeName kTypeNames[] = {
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

static_assert(std::size(kTypeNames) == EnumCount<EPlPartType>());

const SPartTypeName& TypeEntry(EPlPartType type)
{
    return kTypeNames[EnumIndex(type)];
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
    case 271: return true;
    default: return false;
    }
}

// The plan symbols' basic shapes are numbered as the types of the same shapes.
static_assert(kPlShapeRectangle == EnumNumber(EPlPartType::Rectangle)
              && kPlShapeCircle == EnumNumber(EPlPartType::Circle)
              && kPlShapeEllipse == EnumNumber(EPlPartType::Ellipse)
              && kPlShapeHexagon == EnumNumber(EPlPartType::Hexagon)
              && kPlShapeOctagon == EnumNumber(EPlPartType::Octagon));

EPlPartType LibraryShapeType(int32_t libObjId)
{
    return EnumFromNumber<EPlPartType>(LibraryItemShapeType(libObjId, false)).value_or(EPlPartType::Rectangle);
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

CPlStringW CPlPart::TypeKeyword(EPlPartType type)
{
    return CPlStringW(TypeEntry(type).keyword);
}

EPlPartType CPlPart::ParseTypeKeyword(const CPlStringW& text)
{
    for (EPlPartType type : EnumMembers<EPlPartType>()) {
        if (text == TypeEntry(type).keyword)
            return type;
    }
    return EPlPartType::Rectangle;
}

CPlStringW CPlPart::TypeDisplayName(EPlPartType type, int32_t libObjId)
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

int CPlPart::SubTypeCount(EPlPartType type, int32_t libObjId)
{
    if (type == EPlPartType::Door || IsDoorLibraryNumber(libObjId))
        return 16;
    if (type == EPlPartType::Window)
        return 12;
    if (type == EPlPartType::Compass)
        return 4;
    if (libObjId == kPlLibSimpleDoor)
        return 3;
    return 1;
}

bool CPlPart::HasSubTypePicker(EPlPartType type, int32_t)
{
    return type != EPlPartType::Compass;
}

int CPlPart::HandleTypeCount(EPlPartType type, int32_t libObjId)
{
    return type == EPlPartType::Door || IsDoorLibraryNumber(libObjId) ? 9 : 1;
}

EPlPartType CPlPart::EffectiveType(bool rectangle) const
{
    if (rectangle)
        return EPlPartType::Rectangle;
    if (Type == EPlPartType::Library && LibObjID != 0)
        return LibraryShapeType(LibObjID);
    return Type;
}

bool CPlPart::HasCapability(EPlCapability capability) const
{
    const EPlPartType t = Type;
    switch (capability) {
    case EPlCapability::DoorLike:
    case EPlCapability::DoorLikeAlso:
        return t == EPlPartType::Door || IsDoorLibraryNumber(LibObjID) || LibObjID == kPlLibSimpleDoor;
    case EPlCapability::WindowLike: return t == EPlPartType::Window || LibObjID == kPlLibWindowLike;
    case EPlCapability::NotLogoOrPage: return t != EPlPartType::Logo && t != EPlPartType::PageArea;
    case EPlCapability::Tiltable:
        return t == EPlPartType::Rectangle || t == EPlPartType::Circle || t == EPlPartType::Ellipse
            || t == EPlPartType::Triangle || t == EPlPartType::Polygon;
    case EPlCapability::Rotatable:
        return t != EPlPartType::Door && t != EPlPartType::Window && t != EPlPartType::Logo
            && t != EPlPartType::PageArea;
    case EPlCapability::Resizable: return t != EPlPartType::Label;
    case EPlCapability::NotPageArea: return t != EPlPartType::PageArea;
    case EPlCapability::Groupable:
        if (t == EPlPartType::PageArea || t == EPlPartType::Angle)
            return false;
        return !((t == EPlPartType::Door || t == EPlPartType::Window) && SnapToWall);
    case EPlCapability::LineColor:
        if (t == EPlPartType::Label)
            return false;
        return !(Picture != nullptr && HasCapability(EPlCapability::PictureBearing)
                 && LibObjID != kPlLibOverlayPicture);
    case EPlCapability::Fill:
        switch (t) {
        case EPlPartType::Line:
        case EPlPartType::MeasLine:
        case EPlPartType::Compass:
        case EPlPartType::Logo:
        case EPlPartType::Angle:
        case EPlPartType::QrCode:
        case EPlPartType::PageArea: return false;
        default: return true;
        }
    case EPlCapability::Library3D: return HasLibrary3DOutput(LibObjID);
    case EPlCapability::In3DScene:
        return Present && (AppearFill.color >> 24) != kPlColorOffByte && HasCapability(EPlCapability::Has3DBody);
    case EPlCapability::Has3DBody:
        switch (t) {
        case EPlPartType::Line:
        case EPlPartType::MeasLine:
        case EPlPartType::Compass:
        case EPlPartType::Logo:
        case EPlPartType::Angle:
        case EPlPartType::Entrance:
        case EPlPartType::QrCode:
        case EPlPartType::Label:
        case EPlPartType::PageArea: return false;
        default: return true;
        }
    case EPlCapability::DoorOrLibraryWindow:
        return t == EPlPartType::Door || IsDoorLibraryNumber(LibObjID) || LibObjID == kPlLibWindowLike;
    case EPlCapability::PictureBearing:
        return t == EPlPartType::Logo || t == EPlPartType::QrCode || LibObjID == kPlLibPicture
            || LibObjID == kPlLibOverlayPicture;
    case EPlCapability::PolygonLike:
        return t == EPlPartType::Polygon
            || (t == EPlPartType::Rectangle && (LibObjID == 0 || LibObjID == kPlLibPolygonBox))
            || LibObjID == kPlLibPolygonShape;
    case EPlCapability::Count: break;
    }
    return false;  // Count itself, or a number cast into the enum
}

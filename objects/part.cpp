// The placed object's life: defaults, copies that share pictures and deep-copy the font
// and the members, the aspect-ratio rules and the hand-down of a complex object's
// colours to its members.

#include "objects/part.h"

#include <atomic>
#include <utility>

#include "foundation/options.h"

namespace {

std::atomic<uint64_t> g_freedSlots{0};

// A reset appearance of that colour. The objects reset one after the other share it as long
// as the default colours stay the same.
CPlSharedValue<CPlAppearance> DefaultAppearance(uint32_t color)
{
    struct SKept {
        uint32_t color = 0;
        CPlSharedValue<CPlAppearance> value;
    };
    // The last two asked for: the front's and the base fill's.
    thread_local SKept kept[2];
    thread_local int next = 0;
    for (const SKept& entry : kept) {
        if (entry.color == color && entry.value->color == color)
            return entry.value;
    }
    SKept& entry = kept[next];
    next = 1 - next;
    CPlAppearance value;
    value.color = color;
    entry.color = color;
    entry.value = value;
    return entry.value;
}

}  // namespace

uint64_t CPlPresentFlag::FreedCount()
{
    return g_freedSlots.load(std::memory_order_relaxed);
}

void CPlPresentFlag::NoteFreed()
{
    g_freedSlots.fetch_add(1, std::memory_order_relaxed);
}

CPlPart::CPlPart()
{
    ResetToDefaults();
}

CPlPart& CPlPart::operator=(const CPlPart& other)
{
    if (this == &other)
        return *this;
    // Through a copy, so that assigning an object one of its own members (or a member's
    // member) never reads what the assignment has already destroyed.
    CPlPart copy(other);
    return *this = std::move(copy);
}

CPlPart& CPlPart::operator=(CPlPart&& other) noexcept
{
    if (this == &other)
        return *this;
    // The source may lie inside this object's members, which the move destroys.
    CPlPart taken(std::move(other));
    static_cast<SPlPartFields&>(*this) = std::move(taken);
    m_sidePicture = std::move(taken.m_sidePicture);
    return *this;
}

void CPlPart::ResetToDefaults()
{
    const CPlOptions& options = *CPlOptions::GetInstance();
    Type = EPlPartType::Rectangle;
    SubType = 0;
    PosX = PosY = 100.0;
    PosZ = 0.0;
    Width = Height = ZHeight = 100.0;
    Rotation = Rotation3D = 0.0;
    Angle = 90.0;
    Caption.Clear();

    LineColor = static_cast<uint32_t>(options.DefLineColor);
    TextColor = static_cast<uint32_t>(options.DefTextColor);

    AppearFill.Reset();
    AppearFill.color = static_cast<uint32_t>(options.DefFillColor);
    AppearFront = DefaultAppearance(AppearFill.color | (kPlColorOffByte << 24));

    OverlayTexture.Clear();
    FrontColorEnable = false;
    EmissiveColor = 0;
    LineStyle = 0;
    LineEnds = static_cast<int16_t>(options.DefMeasLineEnds);
    FillStyle = options.DefFillStyle;
    Present = false;
    CachedZoom = 0.0;
    HandleType = 1;
    Doorframe = false;
    SnapToWall = false;
    WallLink = -1;

    Font.reset();

    LibObjID = 0;
    Library.Clear();
    LibraryPageTypes = 0;
    UserLibID = 0;
    Layer = 0;
    WrlProto.Clear();
    WrlPrototype.Clear();
    WrlProtoStd = false;
    WrlProtoWidth = WrlProtoHeight = WrlProtoZHeight = 1.0;
    Lib3DImgPng.Clear();
    Locked = 0;
    Selected = false;
    GroupID = 0;

    SubParts.clear();

    BaseLineColor = LineColor;
    BaseAppearFill = DefaultAppearance(AppearFill.color);
    BaseTextColor = TextColor;
    BaseLineStyle = LineStyle;
    BaseFillStyle = FillStyle;
    BaseEmissiveColor = EmissiveColor;

    WallRotation = 0.0;
    SavedRotation = 0.0;
    Opened = true;
    FileLink.Clear();
    SoundClip.Clear();
    CustomID.Clear();
    AppTag = 0;
    Price = 0;
    Lib3DImgIdx = -1;

    ReleasePictures();
    Polygon.Clear();
    LoadedSection.Clear();
}

void CPlPart::ReleasePictures()
{
    Picture.Reset();
    OverlayPicture.Reset();
    m_sidePicture.Reset();
}

void CPlPart::SharePicturesFrom(const CPlPart& other)
{
    Picture = other.Picture;
    OverlayPicture = other.OverlayPicture;
}

// The reference held already, handed in again, is no new one.
void CPlPart::SetOverlayPicture(CPlPicBuf* picture)
{
    if (picture != OverlayPicture)
        OverlayPicture.Adopt(picture);
}

void CPlPart::SetSidePicture(CPlPicBuf* picture)
{
    if (picture != m_sidePicture)
        m_sidePicture.Adopt(picture);
}

CPlPicBuf* CPlPart::GetFillPicture(bool& release, bool small, bool keepAlpha)
{
    return AppearFill.GetPicture(release, small, keepAlpha);
}

bool CPlPart::KeepsAspectRatio() const
{
    const EPlPartType t = EffectiveType(false);
    if (t == EPlPartType::Complex) {
        for (const CPlPart& member : SubParts) {
            if (member.KeepsAspectRatio() || (member.Rotation != 0.0 && member.Rotation != 180.0))
                return true;
        }
        return false;
    }
    if ((LibObjID == kPlLibPicture || LibObjID == kPlLibPictureFlat) && !AppearFill.texture.IsEmpty())
        return true;
    return t == EPlPartType::Circle || t == EPlPartType::Compass || t == EPlPartType::Logo || t == EPlPartType::Angle
        || t == EPlPartType::QrCode;
}

bool CPlPart::KeepsUprightAspectRatio() const
{
    return LibObjID == kPlLibUprightPicture && !AppearFill.texture.IsEmpty();
}

void CPlPart::PropagateDefaultsToSubParts()
{
    auto follow = [](auto& value, auto parentValue, auto baseValue, auto unset) {
        if (value == baseValue || value == unset)
            value = parentValue;
    };
    for (CPlPart& member : SubParts) {
        follow(member.LineColor, LineColor, BaseLineColor, kPlPartUnset);
        if (member.AppearFill.color == kPlPartUnset)
            member.AppearFill.color = AppearFill.color;
        if (member.AppearFill.IsEqual(*BaseAppearFill))
            member.AppearFill = AppearFill;
        follow(member.TextColor, TextColor, BaseTextColor, kPlPartUnset);
        follow(member.LineStyle, LineStyle, BaseLineStyle, kPlPartUnsetStyle);
        follow(member.FillStyle, FillStyle, BaseFillStyle, kPlPartUnsetStyle);
        follow(member.EmissiveColor, EmissiveColor, BaseEmissiveColor, kPlPartUnsetStyle);
    }
    BaseLineColor = LineColor;
    BaseAppearFill = AppearFill;
    BaseTextColor = TextColor;
    BaseLineStyle = LineStyle;
    BaseFillStyle = FillStyle;
    BaseEmissiveColor = EmissiveColor;
}

// The placed object's life: defaults, copies that share pictures and deep-copy the font
// and the members, the aspect-ratio rules and the hand-down of a complex object's
// colours to its members.

#include "objects/part.h"

#include <atomic>
#include <utility>

#include "foundation/options.h"

namespace {

std::atomic<uint64_t> g_freedSlots {0};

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
    : Picture(nullptr),
      OverlayPicture(nullptr),
      CachedZoom(0.0)
{
    ResetToDefaults();
}

CPlPart::CPlPart(const CPlPart& other) : Picture(nullptr), OverlayPicture(nullptr)
{
    if (!other.Present)
        CPlPresentFlag::NoteFreed();
    TransferFieldsFrom(other);
    if (other.Font)
        Font = std::make_unique<CPlFont>(*other.Font);
    SharePicturesFrom(other);
}

CPlPart::CPlPart(CPlPart&& other) noexcept : Picture(nullptr), OverlayPicture(nullptr)
{
    if (!other.Present)
        CPlPresentFlag::NoteFreed();
    MoveFieldsFrom(other);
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
    ReleasePictures();
    MoveFieldsFrom(taken);
    return *this;
}

// The font, the pictures and the screen-corner cache differ between a copy and a move
// and are left to the callers.
template <class Source>
void CPlPart::TransferFieldsFrom(Source&& other)
{
    PosX = other.PosX;
    PosY = other.PosY;
    PosZ = other.PosZ;
    Width = other.Width;
    Height = other.Height;
    ZHeight = other.ZHeight;
    Rotation = other.Rotation;
    Rotation3D = other.Rotation3D;
    Angle = other.Angle;
    Caption = std::forward<Source>(other).Caption;
    QrPictureText = std::forward<Source>(other).QrPictureText;
    LineColor = other.LineColor;
    TextColor = other.TextColor;
    AppearFill = std::forward<Source>(other).AppearFill;
    AppearFront = std::forward<Source>(other).AppearFront;
    OverlayTexture = std::forward<Source>(other).OverlayTexture;
    FrontColorEnable = other.FrontColorEnable;
    EmissiveColor = other.EmissiveColor;
    LineStyle = other.LineStyle;
    LineEnds = other.LineEnds;
    FillStyle = other.FillStyle;
    Present = other.Present;
    Type = other.Type;
    SubType = other.SubType;
    HandleType = other.HandleType;
    Doorframe = other.Doorframe;
    SnapToWall = other.SnapToWall;
    Opened = other.Opened;
    Layer = other.Layer;
    WallLink = other.WallLink;
    Locked = other.Locked;
    Selected = other.Selected;
    GroupID = other.GroupID;
    SubParts = std::forward<Source>(other).SubParts;
    BaseLineColor = other.BaseLineColor;
    BaseTextColor = other.BaseTextColor;
    BaseEmissiveColor = other.BaseEmissiveColor;
    BaseAppearFill = std::forward<Source>(other).BaseAppearFill;
    BaseLineStyle = other.BaseLineStyle;
    BaseFillStyle = other.BaseFillStyle;
    FileLink = std::forward<Source>(other).FileLink;
    SoundClip = std::forward<Source>(other).SoundClip;
    AppTag = other.AppTag;
    Price = other.Price;
    CustomID = std::forward<Source>(other).CustomID;
    Polygon = std::forward<Source>(other).Polygon;
    LibObjID = other.LibObjID;
    Library = std::forward<Source>(other).Library;
    LibraryPageTypes = other.LibraryPageTypes;
    UserLibID = other.UserLibID;
    WrlProto = std::forward<Source>(other).WrlProto;
    WrlPrototype = std::forward<Source>(other).WrlPrototype;
    WrlProtoWidth = other.WrlProtoWidth;
    WrlProtoHeight = other.WrlProtoHeight;
    WrlProtoZHeight = other.WrlProtoZHeight;
    WrlProtoStd = other.WrlProtoStd;
    Lib3DImgIdx = other.Lib3DImgIdx;
    Lib3DImgPng = std::forward<Source>(other).Lib3DImgPng;
    for (int i = 0; i < 4; ++i)
        Corners[i] = other.Corners[i];
    CachedZoom = other.CachedZoom;
    WallRotation = other.WallRotation;
    SavedRotation = other.SavedRotation;
    LoadedSection = std::forward<Source>(other).LoadedSection;
}

void CPlPart::MoveFieldsFrom(CPlPart& other) noexcept
{
    TransferFieldsFrom(std::move(other));
    Font = std::move(other.Font);
    Picture = std::exchange(other.Picture, nullptr);
    OverlayPicture = std::exchange(other.OverlayPicture, nullptr);
    m_sidePicture = std::exchange(other.m_sidePicture, nullptr);
    for (int i = 0; i < 4; ++i)
        ScreenCorners[i] = other.ScreenCorners[i];
}

CPlPart::~CPlPart()
{
    ReleasePictures();
}

void CPlPart::ResetToDefaults()
{
    const CPlOptions& options = *CPlOptions::GetInstance();
    Type = kPlPartRectangle;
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
    AppearFront.Reset();
    AppearFill.color = static_cast<uint32_t>(options.DefFillColor);
    AppearFront.color = static_cast<uint32_t>(options.DefFillColor) | (kPlColorOffByte << 24);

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
    BaseAppearFill = AppearFill;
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
    for (CPlPicBuf** slot : {&Picture, &OverlayPicture, &m_sidePicture}) {
        if (*slot != nullptr)
            (*slot)->Release();
        *slot = nullptr;
    }
}

void CPlPart::SharePicturesFrom(const CPlPart& other)
{
    if (&other == this)
        return;
    auto share = [](CPlPicBuf*& mine, CPlPicBuf* theirs) {
        // Taken before the own one is let go, in case both are the same picture.
        if (theirs != nullptr)
            theirs->AddRef();
        if (mine != nullptr)
            mine->Release();
        mine = theirs;
    };
    share(Picture, other.Picture);
    share(OverlayPicture, other.OverlayPicture);
}

void CPlPart::SetOverlayPicture(CPlPicBuf* picture)
{
    if (OverlayPicture != nullptr && OverlayPicture != picture)
        OverlayPicture->Release();
    OverlayPicture = picture;
}

void CPlPart::SetSidePicture(CPlPicBuf* picture)
{
    if (m_sidePicture != nullptr && m_sidePicture != picture)
        m_sidePicture->Release();
    m_sidePicture = picture;
}

CPlPicBuf* CPlPart::GetFillPicture(bool& release, bool small, bool keepAlpha)
{
    return AppearFill.GetPicture(release, small, keepAlpha);
}

bool CPlPart::KeepsAspectRatio() const
{
    const int t = EffectiveType(false);
    if (t == kPlPartComplex) {
        for (const CPlPart& member : SubParts) {
            if (member.KeepsAspectRatio() || (member.Rotation != 0.0 && member.Rotation != 180.0))
                return true;
        }
        return false;
    }
    if ((LibObjID == kPlLibPicture || LibObjID == kPlLibPictureFlat) && !AppearFill.texture.IsEmpty())
        return true;
    return t == kPlPartCircle || t == kPlPartCompass || t == kPlPartLogo || t == kPlPartAngle
        || t == kPlPartQrCode;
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
        if (member.AppearFill.IsEqual(BaseAppearFill))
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

// The placed object's section in documents (project files, the clipboard text, object
// libraries): writing it, taking its keys one by one, and completing an object after
// reading, with the repairs that files of older versions need.

#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "drawing/pic_repos.h"
#include "foundation/file_refs.h"
#include "foundation/ini_reader.h"
#include "foundation/ini_writer.h"
#include "foundation/number_text.h"
#include "foundation/options.h"
#include "foundation/string_tokenizer.h"
#include "objects/key_text.h"
#include "objects/part.h"
#include "objects/part_core.h"

namespace {

// The version of the documents that store the fill colour inside "AppearFill" only.
constexpr int kVersionAppearFillColor = 720;
// Complex objects nest a few levels in practice; a file that nests them deeper than this
// keeps the deeper members as objects of their own, so that copying, drawing and writing
// an object never recurse without bound.
constexpr size_t kMaxNesting = 32;

void ReadNumber(const CPlStringW& value, double& field)
{
    field = ScanPlanNumber(value, field);
}

void ReadInt(const CPlStringW& value, int32_t& field)
{
    field = CPlIniFileReader::ValueToInt(value, field);
}

void ReadColor(const CPlStringW& value, uint32_t& field)
{
    field = static_cast<uint32_t>(CPlIniFileReader::ValueToInt(value, static_cast<int>(field)));
}

void ReadShort(const CPlStringW& value, int16_t& field)
{
    field = IntegerOrDefault(CPlIniFileReader::ValueToInt(value, field), field);
}

void ReadFlag(const CPlStringW& value, bool& field)
{
    field = CPlIniFileReader::ValueToInt(value, field ? 1 : 0) > 0;
}

// A transparency percent; other values leave the field.
void SetPercent(int16_t& field, double percent)
{
    if (percent >= 0.0 && percent <= 100.0)
        field = static_cast<int16_t>(percent);
}

// The polygon of the text form, without points that are no plan numbers.
void ReadPolygon(CPlDPolygon& polygon, const CPlStringW& value)
{
    polygon.Clear();
    CPlDPolygon read;
    read.FromText(value);
    polygon.Orientation = read.Orientation;
    for (int i = 0; i < read.Count(); ++i) {
        const CPlDPoint& p = read.Points[i];
        if (!IsPlanNumber(p.x) || !IsPlanNumber(p.y))
            continue;
        polygon.Points.push_back(p);
        polygon.Flags.push_back(i < static_cast<int>(read.Flags.size()) && read.Flags[i]);
    }
}

CPlStringW HexColor(uint32_t color)
{
    return CPlStringW::FormatHex(color, 6, true);
}

// "Part3.1" names a member of "Part3": the owner's name, a ".", and a number.
bool SplitMemberName(const CPlStringA& name, CPlStringA* owner)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= name.size())
        return false;
    for (size_t i = dot + 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
    }
    if (owner != nullptr)
        *owner = name.Left(static_cast<int>(dot));
    return true;
}

bool IsPartSection(const CPlStringA& name)
{
    return name.Left(4) == "Part";
}

enum class EKey {
    Type,
    Caption,
    Width,
    Height,
    ZHeight,
    PosX,
    PosY,
    PosZ,
    Rotation,
    Rotation3D,
    Angle,
    LineColor,
    FillColor,
    TextColor,
    FrontColorEnable,
    FrontColor,
    FrontTransp,
    FrontTexture,
    AppearFill,
    AppearFront,
    EmissiveColor,
    Transparency,
    LineStyle,
    LineEnds,
    FillStyle,
    SnapToWall,
    WallRotation,
    Opened,
    FileLink,
    SoundClip,
    Texture,
    OverlayTexture,
    Font,
    SubType,
    HandleType,
    Doorframe,
    Layer,
    Locked,
    LibObjID,
    UserLibID,
    GroupID,
    Library,
    AppTag,
    Price,
    CustomID,
    Lib3DImgPng,
    Lib3DImgIdx,
    WrlProto,
    WrlPrototype,
    WrlProtoStd,
    WrlProtoWidth,
    WrlProtoHeight,
    WrlProtoZHeight,
    Polygon,
};

const std::unordered_map<std::string_view, EKey>& KeyTable()
{
    static const std::unordered_map<std::string_view, EKey> table = {
        {"Type", EKey::Type},
        {"Caption", EKey::Caption},
        {"Width", EKey::Width},
        {"Height", EKey::Height},
        {"ZHeight", EKey::ZHeight},
        {"PosX", EKey::PosX},
        {"PosY", EKey::PosY},
        {"PosZ", EKey::PosZ},
        {"Rotation", EKey::Rotation},
        {"Rotation3D", EKey::Rotation3D},
        {"Angle", EKey::Angle},
        {"LineColor", EKey::LineColor},
        {"FillColor", EKey::FillColor},
        {"TextColor", EKey::TextColor},
        {"FrontColorEnable", EKey::FrontColorEnable},
        {"FrontColor", EKey::FrontColor},
        {"FrontTransp", EKey::FrontTransp},
        {"FrontTexture", EKey::FrontTexture},
        {"AppearFill", EKey::AppearFill},
        {"AppearFront", EKey::AppearFront},
        {"EmissiveColor", EKey::EmissiveColor},
        {"Transparency", EKey::Transparency},
        {"LineStyle", EKey::LineStyle},
        {"LineEnds", EKey::LineEnds},
        {"FillStyle", EKey::FillStyle},
        {"SnapToWall", EKey::SnapToWall},
        {"WallRotation", EKey::WallRotation},
        {"Opened", EKey::Opened},
        {"FileLink", EKey::FileLink},
        {"SoundClip", EKey::SoundClip},
        {"Texture", EKey::Texture},
        {"OverlayTexture", EKey::OverlayTexture},
        {"Font", EKey::Font},
        {"SubType", EKey::SubType},
        {"HandleType", EKey::HandleType},
        {"Doorframe", EKey::Doorframe},
        {"Layer", EKey::Layer},
        {"Locked", EKey::Locked},
        {"LibObjID", EKey::LibObjID},
        {"UserLibID", EKey::UserLibID},
        {"GroupID", EKey::GroupID},
        {"Library", EKey::Library},
        {"AppTag", EKey::AppTag},
        {"Price", EKey::Price},
        {"CustomID", EKey::CustomID},
        {"Lib3DImgPng", EKey::Lib3DImgPng},
        {"Lib3DImgIdx", EKey::Lib3DImgIdx},
        {"WrlProto", EKey::WrlProto},
        {"WrlPrototype", EKey::WrlPrototype},
        {"WrlProtoStd", EKey::WrlProtoStd},
        {"WrlProtoWidth", EKey::WrlProtoWidth},
        {"WrlProtoHeight", EKey::WrlProtoHeight},
        {"WrlProtoZHeight", EKey::WrlProtoZHeight},
        {"Polygon", EKey::Polygon},
    };
    return table;
}

}  // namespace

void CPlPart::Save(CPlIniWriter& writer, const CPlStringA& section, bool library, const CPlPart* parent)
{
    const bool top = parent == nullptr;
    // A member writes a colour or style only where it differs from its complex object.
    auto differs = [top](auto mine, auto parents) { return top ? mine != 0 : mine != parents; };

    writer.WriteSection(section);
    writer.WriteString("Type", TypeKeyword(Type));
    if (!Caption.IsEmpty())
        writer.WriteString("Caption", EscapeKeyText(Caption));
    writer.WriteDouble("Width", Width);
    writer.WriteDouble("Height", Height);
    writer.WriteDouble("ZHeight", ZHeight);
    // Objects of a library have no place of their own.
    if (!(library && top)) {
        writer.WriteDouble("PosX", PosX);
        writer.WriteDouble("PosY", PosY);
        writer.WriteDouble("Rotation", Rotation);
    }
    writer.WriteDouble("PosZ", PosZ);
    if (std::fabs(Rotation3D) >= 1e-7)
        writer.WriteDouble("Rotation3D", Rotation3D);
    if (Type == EPlPartType::Angle)
        writer.WriteDouble("Angle", Angle);
    if (Font)
        writer.WriteString("Font", Font->ToText());
    if (SubType != 0)
        writer.WriteInt("SubType", SubType);
    if (HasCapability(EPlCapability::DoorLike))
        writer.WriteInt("HandleType", HandleType);
    if (Doorframe)
        writer.WriteInt("Doorframe", 1);
    if (differs(LineColor, top ? 0u : parent->LineColor))
        writer.WriteString("LineColor", HexColor(LineColor));
    if (differs(FillStyle, top ? 0 : parent->FillStyle))
        writer.WriteInt("FillStyle", FillStyle);
    if (differs(TextColor, top ? 0u : parent->TextColor))
        writer.WriteString("TextColor", HexColor(TextColor));
    writer.WriteString("AppearFill", AppearFill.ToText(&writer));
    if (FrontColorEnable) {
        writer.WriteInt("FrontColorEnable", 1);
        // The writer may point the texture at a local copy: only then does the front change.
        CPlAppearance front = *AppearFront;
        writer.WriteString("AppearFront", front.ToText(&writer));
        if (front.texture != AppearFront->texture || front.texture2 != AppearFront->texture2)
            AppearFront = front;
    }
    if (EmissiveColor != 0)
        writer.WriteInt("EmissiveColor", EmissiveColor);
    if (differs(LineStyle, top ? 0 : parent->LineStyle))
        writer.WriteInt("LineStyle", LineStyle);
    if (Type == EPlPartType::MeasLine)
        writer.WriteInt("LineEnds", LineEnds);
    if (top) {
        if (Layer != 0)
            writer.WriteInt("Layer", Layer);
        if (Locked != 0)
            writer.WriteInt("Locked", Locked);
        if (SnapToWall)
            writer.WriteInt("SnapToWall", 1);
        if (WallRotation != 0.0)
            writer.WriteDouble("WallRotation", WallRotation);
        if (HasCapability(EPlCapability::DoorLike))
            writer.WriteBool("Opened", Opened);
        if (!FileLink.IsEmpty())
            writer.WriteString("FileLink", EscapeKeyText(FileLink));
        if (!SoundClip.IsEmpty())
            writer.WriteString("SoundClip", EscapeKeyPath(writer.MapFileName(SoundClip, EPlFileKind::Sound)));
        if (AppTag != 0)
            writer.WriteInt("AppTag", AppTag);
    }
    if (!OverlayTexture.IsEmpty())
        writer.WriteString("OverlayTexture", EscapeKeyPath(MakeStoredPath(OverlayTexture, writer.GetFolder())));
    if (Price != 0)
        writer.WriteInt("Price", Price);
    if (!CustomID.IsEmpty())
        writer.WriteString("CustomID", EscapeKeyText(CustomID));
    if (LibObjID != 0)
        writer.WriteInt("LibObjID", LibObjID);
    if (library && UserLibID != 0)
        writer.WriteInt("UserLibID", UserLibID);
    if (Lib3DImgIdx != -1) {
        writer.WriteInt("Lib3DImgIdx", Lib3DImgIdx);
        if (!Lib3DImgPng.IsEmpty())
            writer.WriteString("Lib3DImgPng", EscapeKeyPath(writer.MapFileName(Lib3DImgPng, EPlFileKind::Picture)));
    }
    if (!WrlProto.IsEmpty()) {
        writer.WriteString("WrlProto", EscapeKeyPath(writer.MapFileName(WrlProto, EPlFileKind::Vrml)));
        writer.WriteString("WrlPrototype", EscapeKeyText(WrlPrototype));
        writer.WriteBool("WrlProtoStd", WrlProtoStd);
        if (WrlProtoWidth != 1.0)
            writer.WriteDouble("WrlProtoWidth", WrlProtoWidth);
        if (WrlProtoHeight != 1.0)
            writer.WriteDouble("WrlProtoHeight", WrlProtoHeight);
        if (WrlProtoZHeight != 1.0)
            writer.WriteDouble("WrlProtoZHeight", WrlProtoZHeight);
    }
    if (Type == EPlPartType::Polygon && Polygon.Count() > 0)
        writer.WriteString("Polygon", Polygon.ToText());
    if (GroupID != 0)
        writer.WriteInt("GroupID", GroupID);

    if (Type != EPlPartType::Complex)
        return;
    for (CPlPart& member : SubParts)
        member.GroupID = GroupID;
    for (size_t i = 0; i < SubParts.size(); ++i) {
        CPlStringA name(section);
        name += ".";
        name += CPlStringA(static_cast<unsigned>(i + 1));
        SubParts[i].Save(writer, name, false, this);
    }
}

void CPlPart::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader)
{
    const auto& table = KeyTable();
    const auto found = table.find(std::string_view(key));
    if (found == table.end())
        return;
    switch (found->second) {
    case EKey::Type: Type = ParseTypeKeyword(value); break;
    case EKey::Caption: Caption = UnescapeKeyText(value); break;
    case EKey::Width: ReadNumber(value, Width); break;
    case EKey::Height: ReadNumber(value, Height); break;
    case EKey::ZHeight: ReadNumber(value, ZHeight); break;
    case EKey::PosX: ReadNumber(value, PosX); break;
    case EKey::PosY: ReadNumber(value, PosY); break;
    case EKey::PosZ: ReadNumber(value, PosZ); break;
    case EKey::Rotation: ReadNumber(value, Rotation); break;
    case EKey::Rotation3D: ReadNumber(value, Rotation3D); break;
    case EKey::Angle: ReadNumber(value, Angle); break;
    case EKey::LineColor: ReadColor(value, LineColor); break;
    case EKey::FillColor: ReadColor(value, AppearFill.color); break;
    case EKey::TextColor: ReadColor(value, TextColor); break;
    case EKey::FrontColorEnable: ReadFlag(value, FrontColorEnable); break;
    case EKey::FrontColor: ReadColor(value, AppearFront.Edit().color); break;
    case EKey::FrontTransp: {
        const int percent = CPlIniFileReader::ValueToInt(value, AppearFront->transparency);
        SetPercent(AppearFront.Edit().transparency, percent);
        break;
    }
    case EKey::FrontTexture: AppearFront.Edit().texture = reader.MapFileName(value, EPlFileKind::Picture); break;
    case EKey::AppearFill: {
        // Older documents keep the fill colour in their "FillColor" key.
        const uint32_t color = AppearFill.color;
        AppearFill.FromText(value, &reader);
        if (reader.FileVersion < kVersionAppearFillColor)
            AppearFill.color = color;
        break;
    }
    case EKey::AppearFront: AppearFront.Edit().FromText(value, &reader); break;
    case EKey::EmissiveColor: ReadInt(value, EmissiveColor); break;
    case EKey::Transparency: {
        const double fraction = CPlIniFileReader::ValueToDouble(value, NAN);
        if (IsPlanNumber(fraction))
            SetPercent(AppearFill.transparency, std::trunc(fraction * 100.0 + 0.5));
        break;
    }
    case EKey::LineStyle: ReadInt(value, LineStyle); break;
    case EKey::LineEnds: ReadShort(value, LineEnds); break;
    case EKey::FillStyle: ReadInt(value, FillStyle); break;
    case EKey::SnapToWall: ReadFlag(value, SnapToWall); break;
    case EKey::WallRotation: ReadNumber(value, WallRotation); break;
    case EKey::Opened: ReadFlag(value, Opened); break;
    case EKey::FileLink: FileLink = UnescapeKeyText(value); break;
    case EKey::SoundClip: SoundClip = UnescapeKeyPath(value); break;
    case EKey::Texture: AppearFill.texture = reader.MapFileName(value, EPlFileKind::Picture); break;
    case EKey::OverlayTexture: OverlayTexture = UnescapeKeyPath(value); break;
    case EKey::Font: {
        if (!Font)
            Font = std::make_unique<CPlFont>();
        const double size = Font->Size;
        Font->FromText(value);
        if (!IsPlanNumber(Font->Size))
            Font->Size = size;
        break;
    }
    case EKey::SubType: ReadShort(value, SubType); break;
    case EKey::HandleType: ReadShort(value, HandleType); break;
    case EKey::Doorframe: ReadFlag(value, Doorframe); break;
    case EKey::Layer: ReadInt(value, Layer); break;
    case EKey::Locked: ReadInt(value, Locked); break;
    case EKey::LibObjID: ReadInt(value, LibObjID); break;
    case EKey::UserLibID: ReadInt(value, UserLibID); break;
    case EKey::GroupID: ReadInt(value, GroupID); break;
    case EKey::Library: {
        Library = value;
        LibraryPageTypes = 0;
        CPlStringTokenizer pages(value, u'|');
        while (pages.HasMoreTokens()) {
            const CPlStringW page = pages.NextToken();
            // An empty name names no page; it must not create a nameless one.
            if (page.IsEmpty())
                continue;
            const int32_t type = CurrentPartCore().FindOrAddLibraryPage(page);
            LibraryPageTypes |= 1u << (((type % 32) + 32) % 32);
        }
        break;
    }
    case EKey::AppTag: ReadInt(value, AppTag); break;
    case EKey::Price: ReadInt(value, Price); break;
    case EKey::CustomID: CustomID = UnescapeKeyText(value); break;
    case EKey::Lib3DImgPng: Lib3DImgPng = UnescapeKeyPath(value); break;
    case EKey::Lib3DImgIdx: ReadInt(value, Lib3DImgIdx); break;
    case EKey::WrlProto: WrlProto = UnescapeKeyPath(value).BackslashesToSlashes(); break;
    case EKey::WrlPrototype: WrlPrototype = UnescapeKeyText(value); break;
    case EKey::WrlProtoStd: ReadFlag(value, WrlProtoStd); break;
    case EKey::WrlProtoWidth: ReadNumber(value, WrlProtoWidth); break;
    case EKey::WrlProtoHeight: ReadNumber(value, WrlProtoHeight); break;
    case EKey::WrlProtoZHeight: ReadNumber(value, WrlProtoZHeight); break;
    case EKey::Polygon: ReadPolygon(Polygon, value); break;
    }
}

bool CPlPart::IsLoadedMember() const
{
    return IsPartSection(LoadedSection) && SplitMemberName(LoadedSection, nullptr);
}

void CPlPart::FillUnsetValues(bool mainLibrary)
{
    const CPlOptions& options = *CPlOptions::GetInstance();
    if (LineColor == kPlPartUnset)
        LineColor = mainLibrary ? static_cast<uint32_t>(options.DefLineColor) : 0u;
    if (AppearFill.color == kPlPartUnset)
        AppearFill.color = static_cast<uint32_t>(options.DefFillColor);
    if (TextColor == kPlPartUnset)
        TextColor = mainLibrary ? static_cast<uint32_t>(options.DefTextColor) : 0u;
    if (LineStyle == kPlPartUnsetStyle)
        LineStyle = 0;
    if (FillStyle == kPlPartUnsetStyle)
        FillStyle = mainLibrary ? options.DefFillStyle : 0;
}

void CPlPart::LoadFromReader(CPlIniFileReader& reader)
{
    ResetToDefaults();
    LoadedSection = reader.SectionName;
    LineColor = kPlPartUnset;
    TextColor = kPlPartUnset;
    LineStyle = kPlPartUnsetStyle;
    FillStyle = kPlPartUnsetStyle;
    AppearFill.color = kPlPartUnset;
    reader.ReadSection(this);
    const int version = reader.FileVersion;
    const bool fillColorRead = AppearFill.color != kPlPartUnset;

    // A member leaves what it did not give to its complex object. The section name tells
    // a member for certain (a complex object writes its members, nested ones included,
    // under its own name); a number alone would take an object that merely carries a
    // stale GroupID for one.
    const bool member = IsPartSection(LoadedSection) ? IsLoadedMember() : GroupID != 0 && Type != EPlPartType::Complex;
    if (!member)
        FillUnsetValues(reader.SourceKind == kPlSourceMainLibrary);

    if (LibraryPageTypes == 0)
        LibraryPageTypes = 1;

    if (ZHeight == -1.0) {
        if (LibObjID > 0) {
            const double libraryHeight = CurrentPartCore().LibraryPartZHeight(LibObjID);
            if (IsPlanNumber(libraryHeight))
                ZHeight = libraryHeight;
        }
        if (ZHeight == -1.0)
            ZHeight = Type == EPlPartType::Window ? 130.0 : Type == EPlPartType::Door ? 195.0 : 100.0;
    }
    if (Type == EPlPartType::Door && Width == Height) {
        Height = 3.0;
        // The colour of the doors of old files, which had none of their own; a colour the
        // section gives was chosen and stays.
        if (!fillColorRead)
            AppearFill.color = 0xFDFDFD;
    }
    if (EmissiveColor < 0 || EmissiveColor > 255)
        EmissiveColor &= 0xFF;
    if (Type == EPlPartType::Complex) {
        BaseLineColor = LineColor;
        BaseAppearFill = AppearFill;
        BaseTextColor = TextColor;
        BaseLineStyle = LineStyle;
        BaseFillStyle = FillStyle;
        BaseEmissiveColor = EmissiveColor;
    }
    if (version < 705 && !WrlProto.IsEmpty()) {
        const int hash = WrlProto.FindChar(u'#');
        if (hash >= 0) {
            WrlPrototype = WrlProto.Mid(hash + 1);
            WrlProto = WrlProto.Left(hash);
        }
    }
    OverlayTexture = ResolveStoredPath(OverlayTexture, reader.GetFolder());
    const std::pair<CPlStringW*, EPlFileKind> files[] = {
        {&Lib3DImgPng, EPlFileKind::Picture}, {&WrlProto, EPlFileKind::Vrml}, {&SoundClip, EPlFileKind::Sound}};
    for (const auto& [name, kind] : files) {
        if (!name->IsEmpty())
            *name = reader.MapFileName(*name, kind);
    }
    if (version < 500 && LibObjID >= 800 && WrlProto.IsEmpty())
        WrlProto = CurrentPartCore().LibraryPartWrlProto(LibObjID);
    if (version < 601) {
        if ((AppearFront->color >> 24) != kPlColorOffByte) {
            FrontColorEnable = true;
            CPlAppearance& front = AppearFront.Edit();
            front.transparency = AppearFill.transparency;
            front.texture = AppearFill.texture;
            AppearFill.texture.Clear();
        }
        if (Type == EPlPartType::Window && LibObjID == kPlLibWindowLike)
            Type = EPlPartType::Library;
    }
    if (version < 701 && (LibObjID == 195 || LibObjID == 196 || LibObjID == 199))
        HandleType = 4;
    if (HasCapability(EPlCapability::PictureBearing) && !AppearFill.texture.IsEmpty()) {
        Picture.Adopt(LoadPicture(AppearFill.texture.CStr(), false, CPlOptions::GetInstance()->AntiAliasing));
    }
    if (Type == EPlPartType::MeasLine && (AppTag & 2) != 0)
        AppTag = 0;
    for (double* size : {&PosX, &PosY, &PosZ, &Width, &Height, &ZHeight}) {
        if (*size > kPlPlanNumberLimit)
            *size = 100.0;
    }
    Present = true;
}

namespace {

void ForgetSections(CPlPart& part)
{
    part.LoadedSection.Clear();
    for (CPlPart& member : part.SubParts)
        ForgetSections(member);
}

}  // namespace

void GroupLoadedMembers(std::vector<CPlPart>& slots)
{
    // Where an object stands: its slot and the member indexes below it. Slots never move
    // here and members are only appended, so a place stays valid.
    struct SPlace {
        size_t slot = 0;
        std::vector<size_t> path;
    };
    struct SNamed {
        SPlace place;
        bool received = false;  // given a member here
    };
    auto resolve = [&slots](const SPlace& place) -> CPlPart& {
        CPlPart* part = &slots[place.slot];
        for (size_t index : place.path)
            part = &part->SubParts[index];
        return *part;
    };

    // The latest object read under each section name, and the complex objects that were
    // given members, in the order they were met (owners before their members).
    std::unordered_map<std::string, SNamed> latest;
    std::vector<SPlace> received;
    for (size_t i = 0; i < slots.size(); ++i) {
        CPlPart& part = slots[i];
        if (!part.Present || part.LoadedSection.IsEmpty())
            continue;
        const CPlStringA name = part.LoadedSection;
        CPlStringA ownerName;
        const bool member = part.IsLoadedMember() && SplitMemberName(name, &ownerName);
        auto owner = member ? latest.find(ownerName) : latest.end();
        if (owner == latest.end() || resolve(owner->second.place).Type != EPlPartType::Complex
            || owner->second.place.path.size() >= kMaxNesting) {
            if (member)
                part.FillUnsetValues(false);
            latest[name] = SNamed{SPlace{i, {}}, false};
            continue;
        }
        if (!owner->second.received) {
            owner->second.received = true;
            received.push_back(owner->second.place);
        }
        SPlace place = owner->second.place;
        CPlPart& complex = resolve(place);
        place.path.push_back(complex.SubParts.size());
        const int32_t groupId = complex.GroupID;
        complex.SubParts.push_back(std::move(part));
        CPlPart& added = complex.SubParts.back();
        added.GroupID = groupId;
        added.Present = true;
        part.Present = false;
        latest[name] = SNamed{std::move(place), false};
    }
    for (const SPlace& place : received)
        resolve(place).PropagateDefaultsToSubParts();
    for (CPlPart& part : slots)
        ForgetSections(part);
}

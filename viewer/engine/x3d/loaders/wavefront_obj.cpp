#include "viewer/engine/x3d/loaders/wavefront_obj.h"

#include "platform/large_pages.h"
#include "viewer/engine/base/download.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/loaders/loader_helpers.h"
#include "viewer/engine/x3d/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/x3d_lexer_numbers.h"
#include "viewer/engine/x3d/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_texturing_nodes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

bool IsLineSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A line without its comment, split into its keyword and the trimmed rest
// (parts of the line); false for a line without a keyword.
bool SplitStatement(std::string_view line, std::string_view& keyword, std::string_view& argument)
{
    const std::string_view text = line.substr(0, line.find('#'));
    std::size_t begin = 0;
    while (begin < text.size() && IsLineSpace(text[begin])) ++begin;
    std::size_t end = begin;
    while (end < text.size() && !IsLineSpace(text[end])) ++end;
    if (end == begin) return false;
    keyword = text.substr(begin, end - begin);
    argument = TrimmedControl(text.substr(end));
    return true;
}

// Every line of the text, statement by statement.
template <class THandler>
void ReadStatements(std::string_view text, const THandler& handler)
{
    ForEachTextLine(text, [&](std::string_view line) {
        std::string_view keyword, argument;
        if (SplitStatement(line, keyword, argument)) handler(keyword, argument);
    });
}

// The statements of the stream, read a block at a time into one buffer used
// again: whole lines are handed over where they lie, and the line cut by the
// block's end moves to the buffer's start to be completed by the next block
// (a line end cut between its CR and LF only adds an empty line). The
// handler also gets the end of the bytes read, up to which a number may be
// scanned past its argument, and the count of bytes from the argument to the
// stream's end (0 when the stream's size is not known).
template <class THandler>
void ReadStreamStatements(TStream& stream, const THandler& handler)
{
    std::int64_t unread = 0;
    try {
        unread = std::max<std::int64_t>(0, stream.Size() - stream.Position());
    } catch (const EStreamNotImplemented&) {
    }
    std::vector<char> buffer(std::size_t(1) << 20);
    std::size_t kept = 0;
    for (bool atEnd = false; !atEnd;) {
        if (kept == buffer.size()) buffer.resize(buffer.size() * 2);  // a line longer than the buffer
        const std::int64_t count = stream.Read(buffer.data() + kept, std::int64_t(buffer.size() - kept));
        atEnd = count <= 0;
        unread = std::max<std::int64_t>(0, unread - std::max<std::int64_t>(0, count));
        const std::size_t filled = kept + (atEnd ? 0 : std::size_t(count));
        const std::string_view bytes(buffer.data(), filled);
        const std::size_t lines = atEnd ? filled : bytes.find_last_of("\r\n") + 1;
        const char* const bytesEnd = bytes.data() + filled;
        ReadStatements(bytes.substr(0, lines), [&](std::string_view keyword, std::string_view argument) {
            const std::int64_t bytesLeft = unread == 0 ? 0 : unread + (bytesEnd - argument.data());
            handler(keyword, argument, bytesEnd, bytesLeft);
        });
        kept = filled - lines;
        std::memmove(buffer.data(), buffer.data() + lines, kept);
    }
}

// The numbers of a statement read where they lie in the file's text. A read
// declines (false) whatever is not plainly a number of the kind asked for;
// the statement is then read again by the general conversions, which give
// the same values and word the errors.
class TInPlaceNumbers {
public:
    // The argument is part of the text that ends at textEnd: a scan looks
    // past the argument's end to see that the number ends there.
    TInPlaceNumbers(std::string_view argument, const char* textEnd)
        : m_at(argument.data()), m_end(argument.data() + argument.size()), m_textEnd(textEnd)
    {
    }

    // Skips blanks; true when nothing follows them.
    bool AtEnd()
    {
        while (m_at < m_end && IsLineSpace(*m_at)) ++m_at;
        return m_at == m_end;
    }
    bool AtTokenEnd() const { return m_at == m_end || IsLineSpace(*m_at); }
    bool AtPartEnd() const { return AtTokenEnd() || *m_at == '/'; }
    // Consumes a "/" when one is next.
    bool SkipSlash()
    {
        if (m_at == m_end || *m_at != '/') return false;
        ++m_at;
        return true;
    }

    // The next blank-separated token as a number.
    bool ReadFloat(float& value)
    {
        TScannedNumber number;
        if (AtEnd() || !Scan(number) || !AtTokenEnd()) return false;
        // Beyond 2^53 the general conversion rounds to double first, then to float.
        constexpr std::int64_t exactInDouble = std::int64_t(1) << 53;
        if (number.Kind == tkInteger && (number.Int > exactInDouble || number.Int < -exactInDouble)) return false;
        // An integer token carries no real value; "-0" keeps its sign.
        if (number.Kind == tkInteger)
            value = number.IntIsNegativeZero ? -0.0f : float(number.Int);
        else
            value = float(number.Real);
        return true;
    }
    // An integer ended by a "/", a blank or the argument's end.
    bool ReadIndexPart(std::int32_t& value)
    {
        // Most indices are a few plain digits: read without the general scan,
        // which would give the same value.
        std::int32_t plain = 0;
        const char* p = m_at;
        for (; p < m_end && p - m_at < 9 && *p >= '0' && *p <= '9'; ++p) plain = plain * 10 + (*p - '0');
        if (p > m_at && (p == m_end || *p == '/' || IsLineSpace(*p))) {
            m_at = p;
            value = plain;
            return true;
        }
        TScannedNumber number;
        if (!Scan(number) || number.Kind != tkInteger || !AtPartEnd()) return false;
        if (number.Int < INT32_MIN || number.Int > INT32_MAX) return false;
        value = std::int32_t(number.Int);
        return true;
    }

private:
    bool Scan(TScannedNumber& number)
    {
        const std::size_t length = ScanClassicNumber(std::string_view(m_at, std::size_t(m_textEnd - m_at)), number);
        if (length == 0 || length > std::size_t(m_end - m_at)) return false;
        m_at += length;
        return true;
    }

    const char* m_at;
    const char* m_end;
    const char* m_textEnd;
};

TVector3Single Vector3FromStatement(std::string_view argument, const char* textEnd)
{
    TInPlaceNumbers numbers(argument, textEnd);
    TVector3Single v;
    if (numbers.ReadFloat(v[0]) && numbers.ReadFloat(v[1]) && numbers.ReadFloat(v[2]) && numbers.AtEnd()) return v;
    return Vector3SingleFromStr(argument);
}

TVector2Single Vector2FromFirstNumbers(std::string_view text, const char* textEnd)
{
    TInPlaceNumbers numbers(text, textEnd);
    TVector2Single v;
    if (numbers.ReadFloat(v[0]) && numbers.ReadFloat(v[1])) return v;
    int seek = 1;
    const float s = float(StrToFloat(NextToken(text, seek)));
    const float t = float(StrToFloat(NextToken(text, seek)));
    return {s, t};
}

TVector3Single ColorFromStatement(const std::string& argument)
{
    const std::string first = NextTokenOnce(argument);
    if (SameTextAscii(first, "xyz") || SameTextAscii(first, "spectral")) return {1, 1, 1};
    return Vector3SingleFromStr(argument);
}

// The number of values each texture map option takes; 3 means one to three numbers.
int MapOptionArguments(std::string_view option)
{
    if (option == "-mm") return 2;
    if (option == "-o" || option == "-s" || option == "-t") return 3;
    return 1;  // -blendu, -blendv, -bm, -boost, -cc, -clamp, -imfchan, -texres, -type and the unknown ones
}

// The file name of a texture map statement, its options (such as
// "-s 1 1 1" or "-bm 0.5") skipped.
std::string MapFileName(const std::string& argument)
{
    int seek = 1;
    for (;;) {
        int tokenStart = seek;
        const std::string token = NextToken(argument, tokenStart);
        if (token.size() < 2 || token[0] != '-') break;
        seek = tokenStart;
        const int count = MapOptionArguments(token);
        for (int i = 0; i < count; ++i) {
            int next = seek;
            const std::string value = NextToken(argument, next);
            long double number = 0;
            // The optional second and third values of -o, -s and -t are numbers.
            if (value.empty() || (i > 0 && !TryStrToFloat(value, number))) break;
            seek = next;
        }
    }
    return TrimControl(std::string_view(argument).substr(std::size_t(seek - 1)));
}

// The most items reserved ahead for a list of the file: room that is never
// written takes no memory, but a reservation beyond the machine's means
// would fail where growing step by step might not.
constexpr std::int64_t MaxReservedItems = std::int64_t(1) << 24;
// The count of index items from which a run of faces reserves room ahead.
constexpr std::int32_t ReserveAheadFrom = 1 << 14;

// Room for the items beyond the list's count, to be filled with large pages.
template <class TList>
void ReserveAhead(TList& list, std::int32_t capacity)
{
    list.SetCapacity(capacity);
    platform::AdviseLargePages(list.L() + list.Count(), sizeof(list[0]) * std::size_t(capacity - list.Count()));
}

// Room for the count of items (as far as the limit allows) in a list still
// empty; the lists of the file are not grown step by step, each step a copy
// into fresh memory.
template <class TList>
void ReserveOnce(TList& list, std::int64_t count)
{
    if (list.Capacity() == 0) ReserveAhead(list, std::int32_t(std::clamp<std::int64_t>(count, 0, MaxReservedItems)));
}

// The node's copy of a list of the file. A large copy lands in fresh memory
// too, so it gets room that the system is asked to back with large pages:
// at least as much as that asking takes, and a large page more than the
// items, whatever the block's alignment.
template <class TList>
void CopyToNode(TList& target, const TList& source)
{
    constexpr std::int64_t largePage = std::int64_t(2) << 20, fewestBytes = 4 * largePage;
    const std::int64_t itemSize = sizeof(source[0]);
    if (source.Count() * itemSize >= largePage)
        ReserveAhead(target, std::int32_t(std::max(source.Count() + largePage / itemSize, fewestBytes / itemSize + 1)));
    target.Assign(source);
}

// Item by item: a copy of four items through AddArray is a call of its own
// per triangle and list.
void AddTriangle(TLongIntList& indexes, const std::array<std::int32_t, 3>& triangle)
{
    indexes.Add(triangle[0]);
    indexes.Add(triangle[1]);
    indexes.Add(triangle[2]);
    indexes.Add(-1);
}

// A 1-based index of the file (negative ones count back from the end of
// what was read so far) as a 0-based one; false for 0 and before the start.
bool ZeroBasedIndex(std::int32_t value, std::int32_t listCount, std::int32_t& index)
{
    const std::int64_t result = value > 0 ? std::int64_t(value) - 1 : std::int64_t(listCount) + value;
    if (value == 0 || result < 0) return false;
    index = std::int32_t(result);
    return true;
}

std::int32_t ResolveIndex(const std::string& part, std::int32_t listCount, const std::string& token)
{
    std::int32_t index;
    if (!ZeroBasedIndex(StrToInt(part), listCount, index))
        throw EInvalidOBJFile("Invalid OBJ vertex indexes \"" + token + "\"");
    return index;
}

// The triangles of a polygon whose first vertex is in slot 0 of the face:
// readVertex(slot) reads the next vertex into the slot, false when none.
template <class TReadVertex>
void AddTriangleFan(TWavefrontFace& face, TWavefrontFaceList& faces, const TReadVertex& readVertex)
{
    if (!readVertex(1)) return;
    while (readVertex(2)) {
        faces.Add(face);
        face.VertIndices[1] = face.VertIndices[2];
        face.TexCoordIndices[1] = face.TexCoordIndices[2];
        face.NormalIndices[1] = face.NormalIndices[2];
    }
}

}  // namespace

TWavefrontMaterial* TWavefrontMaterialList::TryFindName(const std::string& name) const
{
    for (const auto& material : Items)
        if (material->Name == name) return material.get();
    return nullptr;
}

TWavefrontFaceRun::TWavefrontFaceRun(const TWavefrontFace& first, const std::string& baseUrl)
    : HasTexCoords(first.HasTexCoords),
      HasNormals(first.HasNormals),
      Material(first.Material),
      m_faceSet(new TIndexedFaceSetNode("", baseUrl))
{
}

TWavefrontFaceRun::~TWavefrontFaceRun() { TX3DNode::FreeWhenUnreferenced(m_faceSet); }

void TWavefrontFaceRun::Add(const TWavefrontFace& face, std::int64_t expectedTriangles)
{
    // Small runs grow step by step; a run grown large gets room for the
    // triangles expected, once.
    TLongIntList& coordIndex = m_faceSet->FdCoordIndex->Items();
    if (coordIndex.Count() == coordIndex.Capacity() && coordIndex.Count() >= ReserveAheadFrom) {
        const std::int32_t capacity = std::int32_t(
            std::min({coordIndex.Count() + std::max<std::int64_t>(expectedTriangles, 1) * 4,
                      std::max<std::int64_t>(MaxReservedItems, std::int64_t(coordIndex.Count()) * 2),
                      std::int64_t(INT32_MAX)}));
        ReserveAhead(coordIndex, capacity);
        if (HasTexCoords) ReserveAhead(m_faceSet->FdTexCoordIndex->Items(), capacity);
        if (HasNormals) ReserveAhead(m_faceSet->FdNormalIndex->Items(), capacity);
        m_reservedAhead = true;
    }
    AddTriangle(coordIndex, face.VertIndices);
    if (HasTexCoords) AddTriangle(m_faceSet->FdTexCoordIndex->Items(), face.TexCoordIndices);
    if (HasNormals) AddTriangle(m_faceSet->FdNormalIndex->Items(), face.NormalIndices);
}

std::int32_t TWavefrontFaceRun::IndexCount() const { return m_faceSet->FdCoordIndex->Count(); }

void TWavefrontFaceRun::Truncate(std::int32_t indexCount)
{
    m_faceSet->FdCoordIndex->Items().SetCount(indexCount);
    if (HasTexCoords) m_faceSet->FdTexCoordIndex->Items().SetCount(indexCount);
    if (HasNormals) m_faceSet->FdNormalIndex->Items().SetCount(indexCount);
}

void TWavefrontFaceRun::ReleaseUnusedRoom()
{
    if (!m_reservedAhead) return;
    for (TMFInt32* field : {m_faceSet->FdCoordIndex, m_faceSet->FdTexCoordIndex, m_faceSet->FdNormalIndex})
        field->Items().SetCapacity(field->Count());
}

TIndexedFaceSetNode* TWavefrontFaceRun::TakeFaceSet() { return std::exchange(m_faceSet, nullptr); }

void TWavefrontFaceList::Add(const TWavefrontFace& face)
{
    if (m_runs.empty() || !m_runs.back().Takes(face)) {
        // Only the last run keeps the room reserved beyond its triangles.
        if (!m_runs.empty()) m_runs.back().ReleaseUnusedRoom();
        m_runs.emplace_back(face, m_baseUrl);
    }
    m_runs.back().Add(face, m_expectedTriangles);
}

TWavefrontFaceList::TMark TWavefrontFaceList::Mark() const
{
    return {m_runs.size(), m_runs.empty() ? 0 : m_runs.back().IndexCount()};
}

void TWavefrontFaceList::TruncateTo(const TMark& mark)
{
    while (m_runs.size() > mark.Runs) m_runs.pop_back();
    if (!m_runs.empty()) m_runs.back().Truncate(mark.LastRunIndexes);
}

TObject3DOBJ::TObject3DOBJ(const std::string& url) : Faces(AbsoluteURI(url)), m_baseUrl(AbsoluteURI(url))
{
    const std::unique_ptr<TStream> stream = Download(url);
    const TWavefrontMaterial* material = nullptr;
    ReadStreamStatements(*stream, [&](std::string_view keyword, std::string_view argumentView, const char* textEnd,
                                      std::int64_t bytesLeft) {
        // A statement takes at least as many bytes as "v 0 0 0" and its line end.
        const std::int64_t statementsLeft = bytesLeft / 8;
        if (SameTextAscii(keyword, "v")) {
            ReserveOnce(Verts, statementsLeft);
            Verts.Add(Vector3FromStatement(argumentView, textEnd));
        } else if (SameTextAscii(keyword, "vt")) {
            ReserveOnce(TexCoords, statementsLeft);
            TexCoords.Add(Vector2FromFirstNumbers(argumentView, textEnd));
        } else if (SameTextAscii(keyword, "vn")) {
            ReserveOnce(Normals, statementsLeft);
            Normals.Add(Vector3FromStatement(argumentView, textEnd));
        } else if (SameTextAscii(keyword, "f")) {
            // Most triangles take that many bytes too.
            Faces.ExpectTriangles(statementsLeft);
            if (!ReadFaceInPlace(argumentView, textEnd, material)) ReadFace(std::string(argumentView), material);
        } else if (SameTextAscii(keyword, "mtllib")) {
            ReadMaterialLibrary(std::string(argumentView));
        } else if (SameTextAscii(keyword, "usemtl")) {
            const std::string argument(argumentView);
            if (argument == "(null)") {
                material = nullptr;
            } else {
                material = Materials.TryFindName(argument);
                if (!material) OnWarning(wtMinor, "Wavefront OBJ", "Unknown material name \"" + argument + "\"");
            }
        }
    });
}

void TObject3DOBJ::ReadFace(const std::string& argument, const TWavefrontMaterial* material)
{
    TWavefrontFace face;
    face.Material = material;
    auto readSlot = [&](const std::string& token, int slot) {
        std::string parts[3];
        int part = 0;
        for (char c : token) {
            if (c == '/') {
                if (++part > 2) break;
            } else {
                parts[part] += c;
            }
        }
        if (parts[0].empty()) throw EInvalidOBJFile("Invalid OBJ vertex indexes \"" + token + "\"");
        face.VertIndices[slot] = ResolveIndex(parts[0], Verts.Count(), token);
        if (!parts[1].empty()) face.TexCoordIndices[slot] = ResolveIndex(parts[1], TexCoords.Count(), token);
        if (!parts[2].empty()) face.NormalIndices[slot] = ResolveIndex(parts[2], Normals.Count(), token);
        face.HasTexCoords = face.HasTexCoords && !parts[1].empty();
        face.HasNormals = face.HasNormals && !parts[2].empty();
    };

    int seek = 1;
    auto readVertex = [&](int slot) {
        const std::string token = NextToken(argument, seek);
        if (token.empty()) return false;
        readSlot(token, slot);
        return true;
    };
    if (!readVertex(0)) throw EInvalidOBJFile("Incomplete OBJ face specification \"" + argument + "\"");
    AddTriangleFan(face, Faces, readVertex);
}

bool TObject3DOBJ::ReadFaceInPlace(std::string_view argument, const char* textEnd, const TWavefrontMaterial* material)
{
    TInPlaceNumbers numbers(argument, textEnd);
    TWavefrontFace face;
    face.Material = material;
    // Parts beyond the third are left to the general reading.
    auto readPart = [&](std::int32_t listCount, std::int32_t& index) {
        std::int32_t value;
        return numbers.ReadIndexPart(value) && ZeroBasedIndex(value, listCount, index);
    };
    bool declined = false;
    auto readVertex = [&](int slot) {
        if (numbers.AtEnd()) return false;
        bool hasTexCoord = false, hasNormal = false;
        bool read = readPart(Verts.Count(), face.VertIndices[slot]);
        if (read && numbers.SkipSlash()) {
            hasTexCoord = !numbers.AtPartEnd();
            read = !hasTexCoord || readPart(TexCoords.Count(), face.TexCoordIndices[slot]);
            if (read && numbers.SkipSlash()) {
                hasNormal = !numbers.AtPartEnd();
                read = (!hasNormal || readPart(Normals.Count(), face.NormalIndices[slot])) && numbers.AtTokenEnd();
            }
        }
        face.HasTexCoords = face.HasTexCoords && hasTexCoord;
        face.HasNormals = face.HasNormals && hasNormal;
        declined = !read;
        return read;
    };
    if (!readVertex(0)) return false;
    const TWavefrontFaceList::TMark before = Faces.Mark();
    AddTriangleFan(face, Faces, readVertex);
    if (declined) Faces.TruncateTo(before);
    return !declined;
}

void TObject3DOBJ::ReadMaterialLibrary(const std::string& name)
{
    std::string text;
    try {
        text = ReadURLText(CombineURI(m_baseUrl, name));
    } catch (const std::exception& e) {
        OnWarning(wtMinor, "Wavefront OBJ Material", e.what());
        return;
    }

    struct TProperty {
        const char* Keyword;
        const char* Description;
        void (*Read)(TWavefrontMaterial& material, const std::string& argument);
    };
    static const TProperty properties[] = {
        {"Ka", "ambient color (Ka)", [](TWavefrontMaterial& m, const std::string& a) { m.AmbientColor = ColorFromStatement(a); }},
        {"Kd", "diffuse color (Kd)", [](TWavefrontMaterial& m, const std::string& a) { m.DiffuseColor = ColorFromStatement(a); }},
        {"Ks", "specular color (Ks)", [](TWavefrontMaterial& m, const std::string& a) { m.SpecularColor = ColorFromStatement(a); }},
        {"Tf", "transmission filter color (Tf)", [](TWavefrontMaterial& m, const std::string& a) { m.FilterColor = ColorFromStatement(a); }},
        {"illum", "illumination model (illum)", [](TWavefrontMaterial& m, const std::string& a) { m.IlluminationModel = StrToInt(a); }},
        {"d", "dissolve (d)", [](TWavefrontMaterial& m, const std::string& a) { m.Opacity = float(StrToFloat(a)); }},
        {"Ns", "specular exponent (Ns)", [](TWavefrontMaterial& m, const std::string& a) { m.SpecularExponent = float(StrToFloat(a)); }},
        {"sharpness", "sharpness", [](TWavefrontMaterial& m, const std::string& a) { m.Sharpness = float(StrToFloat(a)); }},
        {"Ni", "index of refraction (Ni)", [](TWavefrontMaterial& m, const std::string& a) { m.IndexOfRefraction = float(StrToFloat(a)); }},
        {"map_Kd", "diffuse map (map_Kd)", [](TWavefrontMaterial& m, const std::string& a) { m.DiffuseTextureFilename = MapFileName(a); }},
        {"map_bump", "bump map (map_bump,bump)", [](TWavefrontMaterial& m, const std::string& a) { m.BumpTextureFilename = MapFileName(a); }},
        {"bump", "bump map (map_bump,bump)", [](TWavefrontMaterial& m, const std::string& a) { m.BumpTextureFilename = MapFileName(a); }},
    };

    ReadStatements(text, [&](std::string_view keyword, std::string_view argumentView) {
        const std::string argument(argumentView);
        if (SameTextAscii(keyword, "newmtl")) {
            Materials.Items.push_back(std::make_unique<TWavefrontMaterial>(argument));
            return;
        }
        for (const TProperty& property : properties) {
            if (!SameTextAscii(keyword, property.Keyword)) continue;
            if (Materials.Items.empty())
                throw EInvalidOBJFile(std::string("Material not named yet, but it's ") + property.Description +
                                      " specified");
            property.Read(*Materials.Items.back(), argument);
            return;
        }
    });
}

TX3DRootNode* LoadWavefrontOBJ(const std::string& url)
{
    const std::string baseUrl = AbsoluteURI(url);
    TObject3DOBJ obj(url);

    auto root = std::make_unique<TX3DRootNode>("", baseUrl);
    root->VersionForced = true;
    root->ForcedVersion = {3, 2};

    TX3DNodeList appearances(false);
    auto* coord = new TCoordinateNode("ObjCoordinates", baseUrl);
    auto* texCoord = new TTextureCoordinateNode("ObjTextureCoordinates", baseUrl);
    auto* normal = new TNormalNode("ObjNormals", baseUrl);
    // Whatever no face set took is freed however the building ends.
    struct TUnusedNodes {
        TX3DNodeList& Appearances;
        TX3DNode* Nodes[3];
        ~TUnusedNodes()
        {
            for (TX3DNode* node : Nodes) TX3DNode::FreeWhenUnreferenced(node);
            for (std::int32_t i = 0; i < Appearances.Count(); ++i) TX3DNode::FreeWhenUnreferenced(Appearances[i]);
        }
    } unused{appearances, {coord, texCoord, normal}};

    for (const auto& material : obj.Materials.Items) {
        auto* appearance = new TAppearanceNode("Material_" + MakeX3DName(material->Name), baseUrl);
        appearances.Add(appearance);
        auto* x3dMaterial = new TMaterialNode("", baseUrl);
        appearance->FdMaterial->SetValue(x3dMaterial);
        x3dMaterial->FdAmbientIntensity->SetValue(AverageComponentRatio(material->AmbientColor, material->DiffuseColor));
        x3dMaterial->FdDiffuseColor->SetValue(material->DiffuseColor);
        x3dMaterial->FdSpecularColor->SetValue(material->SpecularColor);
        x3dMaterial->FdTransparency->SetValue(1 - material->Opacity);
        x3dMaterial->FdShininess->SetValue(material->SpecularExponent / 128);
        if (material->DiffuseTextureFilename.empty()) continue;
        auto* texture = new TImageTextureNode("", baseUrl);
        texture->FdUrl->Items().Add(FindTextureFile(baseUrl, material->DiffuseTextureFilename));
        appearance->FdTexture->SetValue(texture);
        if (material->BumpTextureFilename.empty()) continue;
        auto* normalMap = new TImageTextureNode("", baseUrl);
        normalMap->FdUrl->Items().Add(FindTextureFile(baseUrl, material->BumpTextureFilename));
        appearance->FdNormalMap->SetValue(normalMap);
    }

    CopyToNode(coord->FdPoint->Items(), obj.Verts);
    CopyToNode(texCoord->FdPoint->Items(), obj.TexCoords);
    CopyToNode(normal->FdVector->Items(), obj.Normals);

    for (TWavefrontFaceRun& run : obj.Faces.Runs()) {
        auto* shape = new TShapeNode("", baseUrl);
        root->FdChildren->Add(shape);
        if (run.Material)
            shape->FdAppearance->SetValue(appearances.FindName("Material_" + MakeX3DName(run.Material->Name)));
        else
            shape->SetMaterial(new TMaterialNode("", baseUrl));

        TIndexedFaceSetNode* faceSet = run.TakeFaceSet();
        shape->FdGeometry->SetValue(faceSet);
        faceSet->FdCreaseAngle->SetValue(0.5f);
        faceSet->FdSolid->SetValue(false);
        faceSet->FdCoord->SetValue(coord);
        if (run.HasTexCoords) faceSet->FdTexCoord->SetValue(texCoord);
        if (run.HasNormals) faceSet->FdNormal->SetValue(normal);
    }
    return root.release();
}

#include "viewer/engine/x3d/loaders/wavefront_obj.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/loaders/loader_helpers.h"
#include "viewer/engine/x3d/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_texturing_nodes.h"

#include <string_view>

namespace {

bool IsLineSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A line without its comment, split into its keyword and the trimmed rest;
// false for a line without a keyword.
bool SplitStatement(std::string_view line, std::string& keyword, std::string& argument)
{
    const std::string_view text = line.substr(0, line.find('#'));
    std::size_t begin = 0;
    while (begin < text.size() && IsLineSpace(text[begin])) ++begin;
    std::size_t end = begin;
    while (end < text.size() && !IsLineSpace(text[end])) ++end;
    if (end == begin) return false;
    keyword = std::string(text.substr(begin, end - begin));
    argument = TrimControl(text.substr(end));
    return true;
}

// Every line of the text, statement by statement.
template <class THandler>
void ReadStatements(std::string_view text, const THandler& handler)
{
    std::string keyword, argument;
    ForEachTextLine(text, [&](std::string_view line) {
        if (SplitStatement(line, keyword, argument)) handler(keyword, argument);
    });
}

TVector2Single Vector2FromFirstNumbers(const std::string& text)
{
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

// A 1-based index of the file (negative ones count back from the end of
// what was read so far) as a 0-based one.
std::int32_t ResolveIndex(const std::string& part, std::int32_t listCount, const std::string& token)
{
    const std::int32_t value = StrToInt(part);
    std::int64_t index = value > 0 ? std::int64_t(value) - 1 : std::int64_t(listCount) + value;
    if (value == 0 || index < 0) throw EInvalidOBJFile("Invalid OBJ vertex indexes \"" + token + "\"");
    return std::int32_t(index);
}

}  // namespace

TWavefrontMaterial* TWavefrontMaterialList::TryFindName(const std::string& name) const
{
    for (const auto& material : Items)
        if (material->Name == name) return material.get();
    return nullptr;
}

TObject3DOBJ::TObject3DOBJ(const std::string& url) : m_baseUrl(AbsoluteURI(url))
{
    const TWavefrontMaterial* material = nullptr;
    ReadStatements(ReadURLText(url), [&](const std::string& keyword, const std::string& argument) {
        if (SameTextAscii(keyword, "v"))
            Verts.Add(Vector3SingleFromStr(argument));
        else if (SameTextAscii(keyword, "vt"))
            TexCoords.Add(Vector2FromFirstNumbers(argument));
        else if (SameTextAscii(keyword, "vn"))
            Normals.Add(Vector3SingleFromStr(argument));
        else if (SameTextAscii(keyword, "f"))
            ReadFace(argument, material);
        else if (SameTextAscii(keyword, "mtllib"))
            ReadMaterialLibrary(argument);
        else if (SameTextAscii(keyword, "usemtl")) {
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
    const std::string first = NextToken(argument, seek);
    if (first.empty()) throw EInvalidOBJFile("Incomplete OBJ face specification \"" + argument + "\"");
    readSlot(first, 0);
    const std::string second = NextToken(argument, seek);
    if (second.empty()) return;
    readSlot(second, 1);
    for (std::string next = NextToken(argument, seek); !next.empty(); next = NextToken(argument, seek)) {
        readSlot(next, 2);
        Faces.push_back(face);
        face.VertIndices[1] = face.VertIndices[2];
        face.TexCoordIndices[1] = face.TexCoordIndices[2];
        face.NormalIndices[1] = face.NormalIndices[2];
    }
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

    ReadStatements(text, [&](const std::string& keyword, const std::string& argument) {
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

    coord->FdPoint->SetItems(obj.Verts);
    texCoord->FdPoint->SetItems(obj.TexCoords);
    normal->FdVector->SetItems(obj.Normals);

    const std::vector<TWavefrontFace>& faces = obj.Faces;
    std::size_t i = 0;
    while (i < faces.size()) {
        const TWavefrontFace& runStart = faces[i];
        const bool hasTexCoords = runStart.HasTexCoords, hasNormals = runStart.HasNormals;
        const TWavefrontMaterial* material = runStart.Material;

        auto* shape = new TShapeNode("", baseUrl);
        root->FdChildren->Add(shape);
        if (material)
            shape->FdAppearance->SetValue(appearances.FindName("Material_" + MakeX3DName(material->Name)));
        else
            shape->SetMaterial(new TMaterialNode("", baseUrl));

        auto* faceSet = new TIndexedFaceSetNode("", baseUrl);
        shape->FdGeometry->SetValue(faceSet);
        faceSet->FdCreaseAngle->SetValue(0.5f);
        faceSet->FdSolid->SetValue(false);
        faceSet->FdCoord->SetValue(coord);
        if (hasTexCoords) faceSet->FdTexCoord->SetValue(texCoord);
        if (hasNormals) faceSet->FdNormal->SetValue(normal);
        TLongIntList& coordIndex = faceSet->FdCoordIndex->Items();
        TLongIntList& texCoordIndex = faceSet->FdTexCoordIndex->Items();
        TLongIntList& normalIndex = faceSet->FdNormalIndex->Items();
        do {
            const TWavefrontFace& face = faces[i];
            for (std::int32_t index : face.VertIndices) coordIndex.Add(index);
            coordIndex.Add(-1);
            if (hasTexCoords) {
                for (std::int32_t index : face.TexCoordIndices) texCoordIndex.Add(index);
                texCoordIndex.Add(-1);
            }
            if (hasNormals) {
                for (std::int32_t index : face.NormalIndices) normalIndex.Add(index);
                normalIndex.Add(-1);
            }
            ++i;
        } while (i < faces.size() && faces[i].HasTexCoords == hasTexCoords && faces[i].HasNormals == hasNormals &&
                 faces[i].Material == material);
    }
    return root.release();
}

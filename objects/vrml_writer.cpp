// The state one scene export shares between its VRML writers, and the appearance and
// texture texts that it lets every distinct surface define once.

#include "objects/vrml_writer.h"

#include <cmath>

#include "drawing/draw_helpers.h"
#include "foundation/angles.h"
#include "foundation/code_page.h"
#include "objects/part.h"
#include "objects/vrml_placement.h"

void CPlVrmlWriterState::ResetVrmlWriterState()
{
    m_appearances.clear();
    m_textures.clear();
    m_declaredLibrary.fill(false);
    m_imported.clear();
    m_defCounter = 0;
    m_doorFrameCounter = 0;
    m_soundCounter = 0;
    m_routes.Clear();
}

CPlStringA CPlVrmlWriterState::VrmlTextureNode(const CPlAppearance& appearance, bool useTiles,
                                               const CPlStringW& exportFolder)
{
    CPlAppearance key = appearance;
    if (!useTiles)
        key.tiles = 0;
    for (const CPlFloorTexCacheItem& item : m_textures) {
        if (item.appearance.IsEqual(key))
            return CPlStringA("USE ") + item.name;
    }
    const CPlStringA text = VrmlImageTextureText(key, exportFolder);
    if (text.IsEmpty())
        return CPlStringA();
    CPlFloorTexCacheItem item;
    item.name.Format("PL_WRLTEX_%d", NextDefNumber());
    item.appearance = key;
    m_textures.push_back(item);
    return CPlStringA("DEF ") + item.name + " " + text;
}

CPlStringA CPlVrmlWriterState::ShareAppearance(const CPlAppearance& appearance, int32_t emissive,
                                               const CPlStringW& exportFolder, CPlStringA* name)
{
    for (const CPlPartMatCacheItem& item : m_appearances) {
        if (item.emissive == emissive && item.appearance.IsEqual(appearance)) {
            if (name != nullptr)
                *name = item.name;
            return CPlStringA("USE ") + item.name;
        }
    }
    CPlPartMatCacheItem item;
    item.emissive = emissive;
    item.appearance = appearance;
    item.name.Format("PL_WRLAPP_%d", NextDefNumber());
    m_appearances.push_back(item);
    if (name != nullptr)
        *name = item.name;
    return CPlStringA("DEF ") + item.name + " " + VrmlCacheAppearanceText(item, exportFolder);
}

bool CPlVrmlWriterState::MarkLibraryPrototypeDeclared(int32_t libObjId)
{
    if (libObjId < 0 || libObjId >= kPlVrmlLibraryPrototypes || m_declaredLibrary[libObjId])
        return false;
    m_declaredLibrary[libObjId] = true;
    return true;
}

CPlStringA CPlVrmlWriterState::ImportedPrototypeName(const CPlStringW& key) const
{
    auto found = m_imported.find(key);
    return found != m_imported.end() ? found->second : CPlStringA();
}

CPlStringA CPlVrmlWriterState::AddImportedPrototype(const CPlStringW& key)
{
    CPlStringA name;
    name.Format("Imported%d", static_cast<int>(m_imported.size()) + 1);
    m_imported[key] = name;
    return name;
}

namespace {

// The URL of the surface's export texture for the scene; empty without a file.
CPlStringA ExportTextureUrl(CPlAppearance appearance, const CPlStringW& exportFolder)
{
    return VrmlQuotedText(LinkToUrl(appearance.GetExportTextureFile(), exportFolder));
}

}  // namespace

CPlStringA VrmlCacheAppearanceText(const CPlPartMatCacheItem& item, const CPlStringW& exportFolder)
{
    const float e = static_cast<float>(item.emissive) / 255.0f * 0.5f + 0.5f;
    const float d = 1.0f - e;
    const CPlStringA url = ExportTextureUrl(item.appearance, exportFolder);
    CPlStringA text;
    if (!url.IsEmpty()) {
        text.Format("Appearance {texture ImageTexture {repeatS FALSE repeatT FALSE url \"%s\"} "
                    "material Material {diffuseColor .6 .6 .6 emissiveColor .4 .4 .4 }}",
                    url.CStr());
        return text;
    }
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    ColorToFloats(item.appearance.color, r, g, b);
    text.Format("Appearance {material Material {diffuseColor %.2f %.2f %.2f emissiveColor %.2f %.2f %.2f "
                "transparency %.2f}}",
                d * r, d * g, d * b, e * r, e * g, e * b, item.appearance.transparency * 0.01);
    return text;
}

CPlStringA VrmlImageTextureText(CPlAppearance appearance, const CPlStringW& exportFolder)
{
    const CPlStringA url = ExportTextureUrl(appearance, exportFolder);
    if (url.IsEmpty())
        return CPlStringA();
    CPlStringA text("ImageTexture {");
    text += appearance.tiles == 1 ? "repeatS TRUE repeatT TRUE" : "repeatS FALSE repeatT FALSE";
    text += " url \"";
    text += url;
    text += "\"}";
    return text;
}

CPlStringA EscapeVrmlString(const CPlStringA& text)
{
    CPlStringA out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

CPlStringA VrmlQuotedText(const CPlStringW& text)
{
    return EscapeVrmlString(WideToUtf8(text));
}

bool IsVrmlIdentifier(const CPlStringW& name)
{
    if (name.IsEmpty())
        return false;
    for (int i = 0; i < name.Length(); ++i) {
        const char16_t c = name.CharAt(i);
        if (c <= 0x20 || c == 0x7F)
            return false;
        switch (c) {
        case u'"':
        case u'#':
        case u'\'':
        case u',':
        case u'.':
        case u'[':
        case u'\\':
        case u']':
        case u'{':
        case u'}': return false;
        default: break;
        }
        if (i == 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-'))
            return false;
    }
    return true;
}

CPlStringA CPlPart::VrmlAppearanceText(const CPlStringW& exportFolder, double tileX, double tileY,
                                       CPlVrmlWriterState& state) const
{
    if (tileX == 0)
        tileX = Width;
    if (tileY == 0)
        tileY = Height;
    const CPlAppearance& fill = AppearFill;
    if (HasCapability(EPlCapability::PolygonLike) && fill.tiles != 0 && fill.tileWidth > 0) {
        const double degrees = LibObjID == kPlLibPolygonShape ? fill.tileAngle : fill.tileAngle + 180.0;
        const double angle = NormalizeAngle360(degrees) * kPlVrmlDegree;
        double su = tileX / fill.tileWidth;
        double r = tileY / tileX;
        if (su > 0 && fill.tileHeight >= 1e-7)
            r = r * fill.tileWidth / fill.tileHeight;
        // A tile too small for its object gives a scale that overflows: plain colour then.
        const CPlStringA texture =
            std::isfinite(su) && std::isfinite(su * r) ? state.VrmlTextureNode(fill, true, exportFolder) : CPlStringA();
        if (!texture.IsEmpty()) {
            if (fill.tilePattern == kPlTilePatternCheckered || fill.tilePattern == kPlTilePatternBricks)
                su *= 0.5;
            CPlStringA transform;
            transform.Format("\r\n    textureTransform TextureTransform {scale %.3f %.3f rotation %.4f}", su, su * r,
                             angle);
            return CPlStringA("appearance Appearance {texture ") + texture + transform + "}";
        }
    }
    CPlAppearance main = fill;
    if (Type == EPlPartType::Window && LibObjID != kPlLibWindowLike)
        main.color = LineColor;
    CPlStringA mainName;
    CPlStringA text = CPlStringA("appearance ") + state.ShareAppearance(main, EmissiveColor, exportFolder, &mainName);
    if (HasCapability(EPlCapability::Library3D)) {
        text += " appearanceFront ";
        if (!FrontColorEnable)
            text += CPlStringA("USE ") + mainName;
        else
            text += state.ShareAppearance(*AppearFront, EmissiveColor, exportFolder);
    }
    return text;
}

#include "document/appearance.h"

#include "drawing/font.h"
#include "drawing/pic_buf.h"
#include "drawing/pic_repos.h"
#include "foundation/file_refs.h"
#include "foundation/ini_reader.h"
#include "foundation/ini_writer.h"
#include "foundation/number_text.h"
#include "foundation/string_tokenizer.h"

namespace {

constexpr int kTokenCount = 22;
const char16_t* const kDiffersName = u"?";

bool IsUrl(const CPlStringW& name)
{
    return name.Find(u"://") >= 0;
}

// File names may hold "|" on this system. A URL carries it in its own escaped form,
// which means the same, and is otherwise read as it stands.
CPlStringW StoredNameField(const CPlStringW& name)
{
    return IsUrl(name) ? name.ReplaceAll(u"|", u"%7C") : EscapeBarField(name);
}

CPlStringW NameFromField(const CPlStringW& field)
{
    return IsUrl(field) ? field : UnescapeBarField(field);
}

CPlStringW HexColor(uint32_t color)
{
    return u"|0x" + CPlStringW::FormatHex(color, 6);
}

bool ColorsDiffer(uint32_t a, uint32_t b)
{
    return (a & 0xFFFFFF) != (b & 0xFFFFFF);
}

}  // namespace

CPlAppearance::CPlAppearance()
{
    Reset();
}

void CPlAppearance::Reset()
{
    reserved0 = 0;
    color = 0xFFFFFF;
    texture.Clear();
    tiles = 0;
    tilePattern = kPlTilePatternGrid;
    tileWidth = 0;
    tileHeight = 0;
    tileAngle = 0;
    tilePoint = CPlDPoint();
    tileLengthX = 0;
    tileCode = -1;
    tileColorA = 0xFFFFFF;
    tileLengthZ = 0;
    tileColorB = 0xFFFFFF;
    color2 = 0xFFFFFF;
    texture2.Clear();
    transparency = 0;
    transparency2 = 0;
    jointColor = 0xEFDEDEDE;
    textureOptions = 0;
    textureKey.Clear();
    generatedFile.Clear();
}

bool CPlAppearance::IsEqual(const CPlAppearance& other) const
{
    if (color != other.color || texture != other.texture || tiles != other.tiles || transparency != other.transparency)
        return false;
    if (tiles == 0)
        return true;
    return tilePattern == other.tilePattern && tileWidth == other.tileWidth && tileHeight == other.tileHeight
        && tileAngle == other.tileAngle && tileLengthX == other.tileLengthX && DPointEquals(tilePoint, other.tilePoint)
        && tileCode == other.tileCode && tileColorA == other.tileColorA && tileLengthZ == other.tileLengthZ
        && tileColorB == other.tileColorB && jointColor == other.jointColor && color2 == other.color2
        && texture2 == other.texture2 && transparency2 == other.transparency2;
}

void CPlAppearance::FromText(const CPlStringW& text, CPlIniFileReader* reader)
{
    CPlStringTokenizer tokens(text, u'|');
    for (int index = 0; index < kTokenCount && tokens.HasMoreTokens(); ++index) {
        CPlStringW token = tokens.NextToken();
        auto readInt = [&](int32_t& field) { field = CPlIniFileReader::ValueToInt(token, field); };
        auto readColor = [&](uint32_t& field) {
            field = static_cast<uint32_t>(CPlIniFileReader::ValueToInt(token, static_cast<int>(field)));
        };
        auto readReal = [&](double& field) { field = ScanPlanNumber(token, field); };
        auto readShort = [&](int16_t& field) {
            field = static_cast<int16_t>(CPlIniFileReader::ValueToInt(token, field));
        };
        auto readName = [&](CPlStringW& field) {
            CPlStringW name = NameFromField(token);
            field = reader != nullptr ? reader->MapFileName(name, EPlFileKind::Picture) : name;
        };
        switch (index) {
        case 0: readName(texture); break;
        case 1: readName(texture2); break;
        case 2: readInt(reserved0); break;
        case 3: readInt(tiles); break;
        case 4: readInt(tilePattern); break;
        case 5: readInt(tileAngle); break;
        case 6: readInt(tileCode); break;
        case 7: readReal(tileWidth); break;
        case 8: readReal(tileHeight); break;
        case 9: readReal(tileLengthX); break;
        case 10: readReal(tilePoint.x); break;
        case 11: readReal(tilePoint.y); break;
        case 12: readReal(tileLengthZ); break;
        case 13: readColor(color); break;
        case 14: readColor(tileColorA); break;
        case 15: readColor(tileColorB); break;
        case 16: readColor(color2); break;
        case 17: readColor(jointColor); break;
        case 18: readInt(textureOptions); break;
        case 19: readShort(transparency); break;
        case 20: readShort(transparency2); break;
        case 21: textureKey = UnescapeBarField(token); break;
        }
    }
    // Colour-only tiles of older documents always had the physical tile size.
    if (reader != nullptr && reader->FileVersion < kPlDocumentFileVersion && texture.IsEmpty() && tiles == 1
        && textureOptions == 0)
        textureOptions = kPlTextureOptionPhysicalSize;
}

CPlStringW CPlAppearance::ToText(CPlIniWriter* writer)
{
    auto storedName = [&](CPlStringW& path) {
        return StoredNameField(writer != nullptr ? writer->MapFileName(path, EPlFileKind::Picture)
                                                 : MakeStoredPath(path, CPlStringW()));
    };
    CPlStringW text = storedName(texture);
    text += u"|";
    text += storedName(texture2);
    CPlStringW integers;
    integers.Format(u"|%d|%d|%d|%d|%d|", reserved0, tiles, tilePattern, tileAngle, tileCode);
    text += integers;
    text += FormatDoubleW(tileWidth) + u"|" + FormatDoubleW(tileHeight) + u"|" + FormatDoubleW(tileLengthX) + u"|"
        + FormatDoubleW(tilePoint.x) + u"|" + FormatDoubleW(tilePoint.y) + u"|" + FormatDoubleW(tileLengthZ);
    text += HexColor(color) + HexColor(tileColorA) + HexColor(tileColorB) + HexColor(color2) + HexColor(jointColor);
    text += u"|" + CPlStringW(static_cast<int>(textureOptions)) + u"|" + CPlStringW(static_cast<int>(transparency))
        + u"|" + CPlStringW(static_cast<int>(transparency2)) + u"|" + EscapeBarField(textureKey);
    return text;
}

void CPlAppearance::MergeFrom(const CPlAppearance& other)
{
    if (ColorsDiffer(color, other.color))
        color = kPlColorDiffers;
    if (ColorsDiffer(color2, other.color2))
        color2 = kPlColorDiffers;
    if (ColorsDiffer(jointColor, other.jointColor))
        jointColor = kPlColorDiffers;
    if (transparency != other.transparency)
        transparency = -1;
    if (transparency2 != other.transparency2)
        transparency2 = -1;
    if (texture != other.texture)
        texture = kDiffersName;
    if (texture2 != other.texture2)
        texture2 = kDiffersName;
    if (tiles != other.tiles)
        tiles = -1;
    if (tilePattern != other.tilePattern)
        tilePattern = -1;
    if (tileAngle != other.tileAngle)
        tileAngle = -1;
    if (tileCode != other.tileCode)
        tileCode = -1;
    if (tileWidth != other.tileWidth)
        tileWidth = -1.0;
    if (tileHeight != other.tileHeight)
        tileHeight = -1.0;
    if (tileLengthX != other.tileLengthX)
        tileLengthX = -1.0;
}

void CPlAppearance::ApplyMergedTo(CPlAppearance& target) const
{
    if (color != kPlColorDiffers)
        target.color = color;
    if (color2 != kPlColorDiffers)
        target.color2 = color2;
    if (jointColor != kPlColorDiffers)
        target.jointColor = jointColor;
    if (transparency != -1)
        target.transparency = transparency;
    if (transparency2 != -1)
        target.transparency2 = transparency2;
    if (tiles != -1)
        target.tiles = tiles;
    if (tilePattern != -1)
        target.tilePattern = tilePattern;
    if (tileAngle != -1)
        target.tileAngle = tileAngle;
    if (tileCode != -1)
        target.tileCode = tileCode;
    if (tileWidth != -1.0)
        target.tileWidth = tileWidth;
    if (tileHeight != -1.0)
        target.tileHeight = tileHeight;
    if (tileLengthX != -1.0)
        target.tileLengthX = tileLengthX;
    if (texture2 != kDiffersName)
        target.texture2 = texture2;
    if (texture != kDiffersName) {
        // The options and the library reference belong to the texture.
        target.texture = texture;
        target.textureOptions = textureOptions;
        target.textureKey = textureKey;
    }
    if (HasDifferingField())
        target.generatedFile.Clear();
    else
        target.generatedFile = generatedFile;
}

bool CPlAppearance::HasDifferingField() const
{
    return color == kPlColorDiffers || color2 == kPlColorDiffers || jointColor == kPlColorDiffers || transparency == -1
        || transparency2 == -1 || texture == kDiffersName || texture2 == kDiffersName || tiles == -1
        || tilePattern == -1 || tileAngle == -1 || tileCode == -1 || tileWidth == -1.0 || tileHeight == -1.0
        || tileLengthX == -1.0;
}

void CPlAppearance::ScaleTexture(double x, double y, double z)
{
    tileWidth *= x;
    tileLengthX *= x;
    tilePoint.x *= x;
    tileHeight *= y;
    tilePoint.y *= y;
    tileLengthZ *= z;
}

CPlPicBuf* CPlAppearance::GetPicture(bool& owned, bool small, bool keepAlpha)
{
    owned = false;
    if (CPlPicBuf* generated = GetGeneratedPicture(owned, small, keepAlpha))
        return generated;
    owned = false;
    if (texture.IsEmpty())
        return nullptr;
    CPlPicBuf* picture = LoadPicture(texture.CStr(), small, keepAlpha);
    owned = picture != nullptr;
    return picture;
}

double CPlAppearance::PaintedRepeatWidth(double surfaceSpan) const
{
    if (tileWidth < 1e-7)
        return surfaceSpan;
    const bool twoTiles = tiles == 1 && (tilePattern == kPlTilePatternCheckered || tilePattern == kPlTilePatternBricks);
    return twoTiles ? 2 * tileWidth : tileWidth;
}

CPlStringW CPlAppearance::GetExportTextureFile()
{
    CPlStringW file = texture;
    bool tinted = (textureOptions & (kPlTextureOptionTint | kPlTextureOptionBlend)) != 0;
    if (TilesDrawn() || (!texture.IsEmpty() && tinted)) {
        file = generatedFile;
        if (file.IsEmpty() && TilesDrawn() && tilePattern == kPlTilePatternGrid && !texture.IsEmpty() && !tinted
            && (jointColor >> 24) == kPlColorOffByte)
            file = texture;
        if (file.IsEmpty()) {
            bool owned = false;
            CPlPicBuf* picture = GetGeneratedPicture(owned, false, true);
            if (picture != nullptr && owned)
                picture->Release();
            file = generatedFile;
        }
    }
    return file;
}

#include "document/texture_cache.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "document/appearance.h"
#include "document/core_services.h"
#include "document/length_units.h"
#include "drawing/pic_buf.h"
#include "drawing/pic_repos.h"
#include "foundation/app_helper.h"
#include "foundation/file_helpers.h"
#include "foundation/program_folders.h"

namespace {

// Adds 0.5 and cuts toward zero, within [low, high]; NaN gives low. Tile values come
// from documents, so no value may reach an undefined conversion.
int RoundWithin(double value, int low, int high)
{
    if (std::isnan(value))
        return low;
    double shifted = value + 0.5;
    if (shifted <= low)
        return low;
    if (shifted >= high)
        return high;
    return static_cast<int>(shifted);
}

uint8_t Channel(uint32_t color, int shift)
{
    return static_cast<uint8_t>((color >> shift) & 0xFF);
}

uint8_t ClampByte(int value)
{
    return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

bool TransparencyGivesAlpha(int transparency)
{
    return transparency >= 1 && transparency <= 100;
}

bool JointsOn(uint32_t jointColor)
{
    return (jointColor >> 24) != kPlColorOffByte;
}

// Joints in the low 24 bits of the joint colour, opaque.
void FillJoint(CPlPicBuf& picture, int x, int y, int width, int height, uint32_t jointColor)
{
    picture.FillRect(x, y, width, height, jointColor & 0xFFFFFF, 255);
}

// The joints of a single tile: along its top and left edges.
void DrawEdgeJoints(CPlPicBuf& picture, double fraction, uint32_t jointColor)
{
    int t = TileJointThickness(picture.Width(), picture.Height(), fraction);
    FillJoint(picture, 0, 0, picture.Width(), t, jointColor);
    FillJoint(picture, 0, 0, t, picture.Height(), jointColor);
}

}  // namespace

CPlPicBuf* NewGeneratedPicture(int width, int height, bool alpha)
{
    CPlPicBuf* picture = CreatePicBuf();
    picture->SetAlpha(alpha);
    picture->Allocate(width, height);
    if (picture->Pixels() != nullptr)
        std::memset(picture->Pixels(), 0, static_cast<size_t>(picture->RowLength()) * static_cast<size_t>(height));
    return picture;
}

int TileJointThickness(int width, int height, double fraction)
{
    int t = RoundWithin(width * fraction, 1, INT_MAX);
    if (t > width / 2 || t > height / 2)
        t = (width < height ? width : height) / 10;
    return t;
}

uint8_t TransparencyAlpha(int transparency)
{
    return static_cast<uint8_t>(RoundWithin(2.55 * (100 - transparency), 0, 255));
}

CPlPicBuf* TintPicture(const CPlPicBuf& source, uint32_t color, uint32_t color2, bool blend)
{
    int width = source.Width();
    int height = source.Height();
    bool alpha = source.HasAlpha();
    CPlPicBuf* out = NewGeneratedPicture(width, height, alpha);
    if (out->Pixels() == nullptr || source.Pixels() == nullptr)
        return out;

    uint8_t red = Channel(color, 0);
    uint8_t green = Channel(color, 8);
    uint8_t blue = Channel(color, 16);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    // A colour hook that changed the colour wants the red byte of the source sampled.
    int sampled = helper->Hook8(red, green, blue) ? 2 : 0;
    uint8_t red2 = Channel(color2, 0);
    uint8_t green2 = Channel(color2, 8);
    uint8_t blue2 = Channel(color2, 16);
    if (blend)
        helper->Hook8(red2, green2, blue2);

    int size = source.BytesPerPixel();
    for (int row = 0; row < height; ++row) {
        const uint8_t* in = source.Pixels() + static_cast<ptrdiff_t>(row) * source.RowLength();
        uint8_t* pixel = out->Pixels() + static_cast<ptrdiff_t>(row) * out->RowLength();
        for (int i = 0; i < width; ++i, in += size, pixel += size) {
            if (blend) {
                int v = in[sampled];
                pixel[0] = static_cast<uint8_t>((v * blue + (255 - v) * blue2) / 255);
                pixel[1] = static_cast<uint8_t>((v * green + (255 - v) * green2) / 255);
                pixel[2] = static_cast<uint8_t>((v * red + (255 - v) * red2) / 255);
                if (alpha)
                    pixel[3] = in[3];
            } else if (alpha) {
                // Pixels of exactly 1, 1, 1 are the picture's own marks and stay.
                bool mark = in[0] == 1 && in[1] == 1 && in[2] == 1;
                pixel[0] = mark ? in[0] : blue;
                pixel[1] = mark ? in[1] : green;
                pixel[2] = mark ? in[2] : red;
                pixel[3] = in[3];
            } else {
                int d = in[1] - 128;
                pixel[0] = ClampByte(blue + d);
                pixel[1] = ClampByte(green + d);
                pixel[2] = ClampByte(red + d);
            }
        }
    }
    return out;
}

CPlPicBuf* SampledPicture(const CPlPicBuf& source, int width, int height, bool alpha)
{
    CPlPicBuf* out = NewGeneratedPicture(width, height, alpha);
    if (out->Pixels() == nullptr || source.Pixels() == nullptr || source.Width() <= 0 || source.Height() <= 0)
        return out;
    if (source.HasAlpha() == alpha) {
        out->ScaleFrom(source);
        return out;
    }
    int inSize = source.BytesPerPixel();
    int outSize = out->BytesPerPixel();
    double stepX = static_cast<double>(source.Width()) / width;
    double stepY = static_cast<double>(source.Height()) / height;
    for (int row = 0; row < height; ++row) {
        int sourceRow = static_cast<int>(stepY * (row + 0.5));
        if (sourceRow >= source.Height())
            sourceRow = source.Height() - 1;
        const uint8_t* in = source.Pixels() + static_cast<ptrdiff_t>(sourceRow) * source.RowLength();
        uint8_t* pixel = out->Pixels() + static_cast<ptrdiff_t>(row) * out->RowLength();
        for (int i = 0; i < width; ++i, pixel += outSize) {
            int column = static_cast<int>(stepX * (i + 0.5));
            if (column >= source.Width())
                column = source.Width() - 1;
            const uint8_t* from = in + static_cast<ptrdiff_t>(column) * inSize;
            pixel[0] = from[0];
            pixel[1] = from[1];
            pixel[2] = from[2];
            if (alpha)
                pixel[3] = 255;
        }
    }
    return out;
}

CPlStringW NewTextureCacheFile()
{
    CPlStringW folder = GetTextureCacheFolder();
    if (folder.IsEmpty())
        return CPlStringW();
    return MakeUniqueFileName(folder + u"/tc.png");
}

void CPlAppearance::DropGeneratedTexture(bool keepFile)
{
    if (generatedFile.IsEmpty())
        return;
    if (!keepFile)
        CurrentAppHelper()->DeleteFile(generatedFile);
    generatedFile.Clear();
}

void CPlAppearance::StoreGeneratedPicture(const CPlPicBuf* picture)
{
    generatedFile = NewTextureCacheFile();
    // A failed save is noticed by the next request, which finds no picture and makes it again.
    if (!generatedFile.IsEmpty() && picture != nullptr)
        static_cast<void>(picture->SavePng(generatedFile.CStr()));
}

CPlPicBuf* CPlAppearance::GetGeneratedPicture(bool& owned, bool small, bool keepAlpha)
{
    owned = false;
    if (!generatedFile.IsEmpty()) {
        if (CPlPicBuf* remembered = LoadPicture(generatedFile.CStr(), small, keepAlpha)) {
            owned = true;
            return remembered;
        }
        DropGeneratedTexture(false);
    }

    bool tiled = TilesDrawn();
    bool heightUnset = false;
    if (std::fabs(tileHeight) < 1e-7) {
        tileHeight = tileWidth;
        heightUnset = true;
    }
    // Joints are 0.5 cm wide whatever the tile size.
    double fraction = 0;
    int w = kPlTileCellBase;
    int h = kPlTileCellBase;
    if (tiled) {
        fraction = 0.5 / UnitCentimetres(CurrentProjectUnitIndex()) / tileWidth;
        double aspect = tileWidth / tileHeight;
        if (aspect > 1)
            w = RoundWithin(kPlTileCellBase * aspect, 1, kPlTileCellMaxSide);
        else
            h = RoundWithin(kPlTileCellBase / aspect, 1, kPlTileCellMaxSide);
    }
    bool joints = JointsOn(jointColor);

    CPlPicBuf* tinted = nullptr;
    if ((textureOptions & (kPlTextureOptionTint | kPlTextureOptionBlend)) != 0 && !texture.IsEmpty()) {
        CPlPicBuf* source = LoadPicture(texture.CStr(), false, (textureOptions & kPlTextureOptionTint) != 0);
        if (source == nullptr)
            return nullptr;
        tinted = TintPicture(*source, color, color2, (textureOptions & kPlTextureOptionBlend) != 0);
        source->Release();
        if (tiled && tilePattern == kPlTilePatternGrid && joints)
            DrawEdgeJoints(*tinted, fraction, jointColor);
        StoreGeneratedPicture(tinted);
        owned = true;
        if (!(tiled && tilePattern != kPlTilePatternGrid))
            return tinted;
    }
    if (!tiled)
        return tinted;

    if (tilePattern == kPlTilePatternGrid) {
        // A tinted grid was returned above.
        CPlPicBuf* loaded = texture.IsEmpty() ? nullptr : LoadPicture(texture.CStr(), false, true);
        if (loaded != nullptr) {
            if (heightUnset)
                tileHeight = loaded->Height() * tileWidth / loaded->Width();
            owned = true;
            if (!joints)
                return loaded;
            CPlPicBuf* copy = NewGeneratedPicture(loaded->Width(), loaded->Height(), loaded->HasAlpha());
            copy->CopyRect(0, 0, *loaded, 0, 0, loaded->Width(), loaded->Height());
            loaded->Release();
            DrawEdgeJoints(*copy, fraction, jointColor);
            StoreGeneratedPicture(copy);
            return copy;
        }
        bool alpha = TransparencyGivesAlpha(transparency);
        CPlPicBuf* cell = NewGeneratedPicture(w, h, alpha);
        cell->FillRect(0, 0, w, h, color, alpha ? TransparencyAlpha(transparency) : 255);
        // A colour tile always shows its joints: without them it would be plain colour.
        DrawEdgeJoints(*cell, fraction, jointColor);
        StoreGeneratedPicture(cell);
        owned = true;
        return cell;
    }

    if (tilePattern != kPlTilePatternCheckered && tilePattern != kPlTilePatternBricks)
        return tinted;

    CPlPicBuf* base = tinted;
    if (base == nullptr && !texture.IsEmpty())
        base = LoadPicture(texture.CStr(), false, true);
    CPlPicBuf* out = nullptr;
    bool drawJoints = joints;

    if (tilePattern == kPlTilePatternCheckered) {
        if (base != nullptr) {
            w = base->Width();
            h = base->Height();
            if (heightUnset)
                tileHeight = h * tileWidth / w;
            out = NewGeneratedPicture(2 * w, 2 * h, base->HasAlpha());
            out->CopyRect(0, 0, *base, 0, 0, w, h);
            out->CopyRect(w, h, *base, 0, 0, w, h);
            CPlPicBuf* second = texture2.IsEmpty() ? nullptr : LoadPicture(texture2.CStr(), false, true);
            if (second != nullptr) {
                // The second texture is brought to the first one's size and pixel format,
                // so that both cells are always filled.
                const CPlPicBuf* cell = second;
                CPlPicBuf* sampled = nullptr;
                if (second->Width() != w || second->Height() != h || second->HasAlpha() != out->HasAlpha()) {
                    sampled = SampledPicture(*second, w, h, out->HasAlpha());
                    cell = sampled;
                }
                out->CopyRect(w, 0, *cell, 0, 0, w, h);
                out->CopyRect(0, h, *cell, 0, 0, w, h);
                if (sampled != nullptr)
                    sampled->Release();
                second->Release();
            } else {
                uint8_t alpha2 = TransparencyAlpha(transparency2);
                out->FillRect(w, 0, w, h, color2, alpha2);
                out->FillRect(0, h, w, h, color2, alpha2);
            }
        } else {
            bool alpha = TransparencyGivesAlpha(transparency) || TransparencyGivesAlpha(transparency2);
            uint8_t alpha1 = alpha ? TransparencyAlpha(transparency) : 255;
            uint8_t alpha2 = alpha ? TransparencyAlpha(transparency2) : 255;
            out = NewGeneratedPicture(2 * w, 2 * h, alpha);
            out->FillRect(0, 0, w, h, color, alpha1);
            out->FillRect(w, h, w, h, color, alpha1);
            out->FillRect(w, 0, w, h, color2, alpha2);
            out->FillRect(0, h, w, h, color2, alpha2);
        }
        if (drawJoints) {
            int t = TileJointThickness(w, h, fraction);
            FillJoint(*out, 0, 0, 2 * w, t, jointColor);
            FillJoint(*out, 0, h, 2 * w, t, jointColor);
            FillJoint(*out, 0, 0, t, 2 * h, jointColor);
            FillJoint(*out, w, 0, t, 2 * h, jointColor);
        }
    } else {
        if (base != nullptr) {
            // The texture's aspect leaves the tile height alone here.
            w = base->Width();
            h = base->Height();
            out = NewGeneratedPicture(2 * w, 2 * h, base->HasAlpha());
            out->CopyRect(0, 0, *base, 0, 0, w, h);
            out->CopyRect(w, 0, *base, 0, 0, w, h);
            out->CopyRect(0, h, *base, w / 2, 0, w / 2, h);
            out->CopyRect(w / 2, h, *base, 0, 0, w, h);
            out->CopyRect(w / 2 + w, h, *base, 0, 0, w - w / 2, h);
        } else {
            out = NewGeneratedPicture(2 * w, 2 * h, false);
            out->FillRect(0, 0, 2 * w, 2 * h, color, 255);
            drawJoints = true;
        }
        if (drawJoints) {
            int t = TileJointThickness(w, h, fraction);
            FillJoint(*out, 0, 0, 2 * w, t, jointColor);
            FillJoint(*out, 0, h, 2 * w, t, jointColor);
            FillJoint(*out, 0, 0, t, h, jointColor);
            FillJoint(*out, w, 0, t, h, jointColor);
            FillJoint(*out, w / 2, h, t, h, jointColor);
            FillJoint(*out, w / 2 + w, h, t, h, jointColor);
        }
    }
    if (base != nullptr)
        base->Release();
    StoreGeneratedPicture(out);
    owned = true;
    return out;
}

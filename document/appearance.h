#pragma once
// The surface of everything that has one: room floors, wall sides, placed objects, the
// ground, material lists, texture libraries and setting defaults. A main colour with a
// transparency, an optional texture file, an optional tile pattern with a second colour
// or texture and joints, options that tint a texture with the colours, and the texture
// library entry the texture came from. Stored as one "|"-separated value of 22 fields;
// for painting and 3D export it yields a picture: the texture itself, or one generated
// from the tiles and tint options and kept as a PNG file in the texture cache.

#include <cstdint>

#include "foundation/d_point.h"
#include "foundation/string_w.h"

class CPlIniFileReader;
class CPlIniWriter;
class CPlPicBuf;

// The file version of the documents this program writes.
constexpr int kPlDocumentFileVersion = 720;

// The colour of a value that differs among several objects edited together.
constexpr uint32_t kPlColorDiffers = 0xEEFFFFFE;
// A colour whose high byte is this is switched off; the low 24 bits keep the colour.
constexpr uint32_t kPlColorOffByte = 0xEF;

constexpr int kPlTilePatternGrid = 0;
constexpr int kPlTilePatternCheckered = 1;
constexpr int kPlTilePatternBricks = 2;

// textureOptions bits.
constexpr int kPlTextureOptionPhysicalSize = 1;  // tile width and height apply to the picture
constexpr int kPlTextureOptionTint = 2;  // tint the texture keeping its alpha channel
constexpr int kPlTextureOptionBlend = 4;  // blend the texture between colour 1 and colour 2

// Copied member-wise, the generated picture's path included; never deletes that file.
class CPlAppearance {
public:
    CPlAppearance();

    // Every default; forgets the generated picture without deleting its file.
    void Reset();

    // Colour, texture, tiles and transparency; with tiles on, the tiling values too.
    bool IsEqual(const CPlAppearance& other) const;

    // Parses the text form; missing or unreadable tokens keep the current values. With a
    // reader, file names are mapped by it and older documents get their tint option.
    void FromText(const CPlStringW& text, CPlIniFileReader* reader);
    // The text form; file names are mapped by the writer (which may point a texture at
    // the project's local copy), without one made stored paths with no base folder.
    CPlStringW ToText(CPlIniWriter* writer);

    // On a merged appearance: each field that differs from the other's becomes its marker.
    void MergeFrom(const CPlAppearance& other);
    // On a merged appearance: copies each field that is not a marker into the target.
    void ApplyMergedTo(CPlAppearance& target) const;
    // Some field holds the marker that merging sets.
    bool HasDifferingField() const;

    // Follows a change of plan size or unit.
    void ScaleTexture(double x, double y, double z);

    // Forgets the generated picture; deletes its file unless keepFile.
    void DropGeneratedTexture(bool keepFile);
    // Saves the picture into the texture cache and remembers its path (the previous
    // one is forgotten, its file kept).
    void StoreGeneratedPicture(const CPlPicBuf* picture);

    // Pictures returned with owned true carry one reference for the caller, who releases
    // it; with owned false the caller must not release them. small and keepAlpha are those
    // of LoadPicture and apply where a file is loaded unchanged.

    // The picture made from the tiles and tint options, or null when none is needed.
    // May set tileHeight from the tile width or the texture's aspect.
    CPlPicBuf* GetGeneratedPicture(bool& owned, bool small, bool keepAlpha);
    // The generated picture, else the texture file, else null (plain colour).
    CPlPicBuf* GetPicture(bool& owned, bool small, bool keepAlpha);
    // How wide, in plan units, one repeat of that picture is painted: the tile width, twice
    // it for the generated checkered and brick pictures (two tiles each way); a texture
    // given no size covers the surface's span once, as the 3D scene maps it.
    double PaintedRepeatWidth(double surfaceSpan) const;
    // The image file 3D export uses as the texture, possibly empty.
    CPlStringW GetExportTextureFile();

    int32_t reserved0;
    uint32_t color;  // colour 1: the plain colour, first tile colour, tint colour
    CPlStringW texture;  // full path, or a URL
    int32_t tiles;  // 1 tile pattern on
    int32_t tilePattern;  // kPlTilePattern...
    double tileWidth;  // plan units
    double tileHeight;  // plan units; 0 is not set
    int32_t tileAngle;  // degrees
    CPlDPoint tilePoint;
    double tileLengthX;
    int32_t tileCode;
    uint32_t tileColorA;
    double tileLengthZ;
    uint32_t tileColorB;
    uint32_t color2;  // second tile colour, blend partner of colour 1
    CPlStringW texture2;  // the alternate tiles of the checkered pattern
    int16_t transparency;  // percent
    int16_t transparency2;
    uint32_t jointColor;  // high byte kPlColorOffByte: joints off
    int32_t textureOptions;  // kPlTextureOption... bits
    CPlStringW textureKey;  // texture library entry that supplied texture
    CPlStringW generatedFile;  // never written to documents

private:
    // Tiles are drawn only with a positive tile width; otherwise the surface is drawn as
    // if tiles were off (its texture, or plain colour).
    bool TilesDrawn() const { return tiles == 1 && tileWidth > 0; }
};

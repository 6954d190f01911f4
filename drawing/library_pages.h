#pragma once
// The pages (categories) of the object library, the thumbnail strips from which the
// library panel cuts the 56 × 56 pictures of library objects, and the two services of
// library objects: loading a strip picture and giving an object its library name.

#include <cstdint>

#include "foundation/string_w.h"

class CPlDC;
class CPlPicBuf;
class IPlSymbolPart;

// Built-in page types; every other type but 30 reads as the user library.
constexpr int32_t kPlLibraryPageUser = 0;
constexpr int32_t kPlLibraryPageBasic = 1;
constexpr int32_t kPlLibraryPageDoors = 2;
constexpr int32_t kPlLibraryPageCabinets = 3;
constexpr int32_t kPlLibraryPageChairs = 4;
constexpr int32_t kPlLibraryPageTables = 5;
constexpr int32_t kPlLibraryPageBathroom = 6;
constexpr int32_t kPlLibraryPageBedroom = 7;
constexpr int32_t kPlLibraryPageKitchen = 8;
constexpr int32_t kPlLibraryPageAccessories = 9;
constexpr int32_t kPlLibraryPageStairs = 10;
constexpr int32_t kPlLibraryPageGarden = 11;
constexpr int32_t kPlLibraryPageOther = 12;
constexpr int32_t kPlLibraryPageShapes3D = 13;
constexpr int32_t kPlLibraryPageBuiltInCount = 14;
// A page the user named.
constexpr int32_t kPlLibraryPageNamed = 30;

// One page, a plain value kept in vectors and copied with both its flags.
class CPlLibraryPage {
public:
    // A built-in page of that type.
    explicit CPlLibraryPage(int32_t type);
    // A user-named page.
    static CPlLibraryPage FromName(const CPlStringW& name, bool onDemand);

    // Renames the page, which from then on is a user-named page whatever it was.
    void SetName(const CPlStringW& name);
    // The name by which stored objects and the core refer to the page: the user's name,
    // or the fixed English key of a built-in page.
    CPlStringW GetKey() const;
    // The name shown to the user: the user's name, or the localised built-in name.
    CPlStringW GetName() const;

    int32_t Type = kPlLibraryPageUser;
    CPlStringW Name;  // empty for built-in pages
    // Set when the core made the page because an object named a page that did not exist.
    bool OnDemand = false;
    // Set on every page when it is made; kept and copied, read by nobody here.
    bool Second = true;
};

// The fixed English key of a page type ("UserDef" for every type that is not built in).
CPlStringW LibraryPageKey(int32_t type);
// The display name from the language's "Library" section, or its English default.
CPlStringW LibraryPageDisplayName(int32_t type);

// Side of one thumbnail cell in pixels.
constexpr int kPlThumbnailSize = 56;

// A strip of thumbnails in one picture, cut into 56 × 56 cells row by row; pixels right
// of the last whole column and below the last whole row belong to no cell.
class CPlLibrary3DImage {
public:
    // Keeps both; the picture stays the repository's (the caller's reference), the strip
    // neither loads nor releases it.
    CPlLibrary3DImage(const CPlStringW& fileName, CPlPicBuf* picture);

    // Cell k (1-based, as objects store it): false when k is below 1 or above the cell
    // count.
    bool CellPosition(int k, int& row, int& column) const;
    // Draws cell k stretched into the destination rectangle through a view that shares
    // the strip's pixels; false (nothing drawn) when the strip has no such cell.
    bool DrawCell(CPlDC& dc, int k, int x, int y, int width, int height) const;

    CPlStringW FileName;
    CPlPicBuf* Picture = nullptr;
    int32_t Columns = 0;
    int32_t CellCount = 0;
};

// The strip picture of the file, kept with its alpha channel; the caller owns one
// reference. None when the file cannot be read.
CPlPicBuf* LoadLibraryImage(const CPlStringW& fileName);

// Gives a library object the library name of its id, unless it has no id, sits on a
// user-named page only, or the id has no name.
void SetPartCaptionFromLibrary(IPlSymbolPart& part);

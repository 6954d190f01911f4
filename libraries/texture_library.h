#pragma once
// The texture library: pages of textures from the shipped, downloaded and user ".mvtl"
// files, the page of the open project's pictures, the page tree, the lookups by key and
// by file, the user texture folder and the web links of textures.

#include <cstdint>
#include <functional>
#include <vector>

#include "document/appearance.h"
#include "foundation/ini_reader.h"
#include "foundation/string_w.h"

class CPlIniWriter;
class CPlProject;

// The format version written into "[TextureLib]".
constexpr int kPlTextureLibVersion = 720;
// The LocIdx of page 0, "Images in the Project".
constexpr int kPlProjectImagesLocIdx = 163;
// A logo background colour with this top byte is not set.
constexpr uint32_t kPlLogoBgNotSet = 0xEF000000;

// One texture of a page.
class CPlTextureLibItem {
public:
    CPlTextureLibItem();

    // The tile width in one of the eight length units, to 0.01; inch, foot and yard use
    // the inch width when there is one.
    double GetTileSizeInUnit(int unitIndex) const;
    // The tile width in centimetres, from the inch width when there is one.
    double GetTileWidthCm() const;
    void OpenWebLink() const;

    // The twelve "|"-separated fields of an Item line; file names stored and resolved
    // through the writer and the reader.
    CPlStringW ToRecord(CPlIniWriter& writer) const;
    void FromRecord(const CPlStringW& record, CPlIniFileReader& reader);

    CPlStringW Name;
    CPlAppearance Appearance;
    double TileWidthCm = 0;
    double TileWidthInch = 0;
    CPlStringW Link;
    int32_t Revision = 1;
    double UnitWidth = 0;
    double UnitHeight = 0;
    CPlStringW Section;  // not empty: the item starts a section with this heading
};

class CPlTextureLibPage : public IPlReadIniClient {
public:
    CPlTextureLibPage() = default;
    explicit CPlTextureLibPage(bool readOnly) : ReadOnly(readOnly) { }
    CPlTextureLibPage(const CPlTextureLibPage&) = default;
    CPlTextureLibPage(CPlTextureLibPage&&) = default;
    CPlTextureLibPage& operator=(const CPlTextureLibPage&) = default;
    CPlTextureLibPage& operator=(CPlTextureLibPage&&) = default;
    virtual ~CPlTextureLibPage() = default;

    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;
    // The page's keys and items into the section the caller opened, then its sub-pages
    // (with userOnly only those that are not read-only). parentName is empty on top.
    void Write(CPlIniWriter& writer, const CPlStringW& parentName, bool userOnly) const;
    // The user sub-pages of a read-only page, each as its own "[Page]" section.
    void WriteUserSubPages(CPlIniWriter& writer) const;
    CPlStringW GetDisplayName() const;

    // The first item with exactly that key, own items first, then the sub-pages depth
    // first; page receives the page that holds it. An empty key finds nothing.
    CPlTextureLibItem* FindItemByKey(const CPlStringW& key, CPlTextureLibPage** page);
    bool HasTintedItem() const;
    bool HasCaptions() const;

    // Refills the page with the pictures of the project's working folder; the count.
    int ScanProjectImages();
    int ScanProjectImages(CPlProject& project);

    // Removes the item; its generated picture file goes with it.
    void RemoveItem(int index);
    // Removes every item.
    void ClearItems();

    CPlStringW Name;
    bool ReadOnly = false;
    int32_t LocIdx = 0;
    CPlStringW SubPageOf;
    CPlStringW Logo;
    CPlStringW Motto;
    uint32_t LogoBgColor = kPlLogoBgNotSet;
    int32_t Revision = 1;
    std::vector<CPlTextureLibItem> Items;
    std::vector<CPlTextureLibPage> SubPages;
    CPlStringW PendingSection;
};

class CPlTextureLibrary : public IPlReadIniClient {
public:
    CPlTextureLibrary() = default;
    virtual ~CPlTextureLibrary() = default;

    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;

    // Appends the pages of one file with that read-only flag; a missing file adds none.
    void Load(const CPlStringW& path, bool readOnly);
    // Writes every top-level page, or with userOnly the user pages (and user sub-pages
    // of read-only pages). False when the file could not be written completely.
    [[nodiscard]] bool Save(const CPlStringW& path, bool userOnly) const;
    // "UserTextures.mvtl" in the user data folder, user pages only.
    [[nodiscard]] bool SaveUserLibrary() const;

    // Page 0 of the project's pictures, every library file, the page tree, the scan.
    void Build();
    void Clear();
    // Textures.mvtl and the other files of the program folder, the shared folder's files,
    // the user's file; then the page tree.
    void LoadAll();
    // Every "*.mvtl" of the folder except Textures.mvtl and UserTextures.mvtl.
    void LoadFolder(const CPlStringW& folder, bool readOnly);
    // Moves every page that names a parent under it ("&" pages join their items to it);
    // a page whose parent is missing stays on top with the parent's name in its own.
    void FormPageTree();

    CPlTextureLibPage* FindPageByName(const CPlStringW& name);
    CPlTextureLibPage* FindParentPage(const CPlTextureLibPage* page);
    // readOnlyOnly: only the read-only pages from index 1 on.
    CPlTextureLibItem* FindItemByKey(const CPlStringW& key, bool readOnlyOnly, CPlTextureLibPage** page);
    // Every item in search order: each top-level page's own items, then its sub-pages depth
    // first; readOnlyOnly as above. The visit answers true to stop; true when it did.
    bool ForEachItem(bool readOnlyOnly,
                     const std::function<bool(CPlTextureLibItem& item, CPlTextureLibPage& page)>& visit);
    // The first item in that order whose texture file equals the file exactly; page
    // receives the page that holds it. An empty file finds nothing.
    CPlTextureLibItem* FindItemByFile(const CPlStringW& file, bool readOnlyOnly, CPlTextureLibPage** page);
    // On the top-level pages' own items, case ignored.
    CPlTextureLibItem* FindItemByTexturePath(const CPlStringW& path);
    bool HasReadOnlyPageWithSubPages() const;

    // Brings the item's texture into the user texture folder; false when a copy failed
    // (the item then keeps its file).
    [[nodiscard]] bool CopyTextureToUserFolder(CPlTextureLibItem& item);
    // Deletes a file of the user texture folder that no item uses any more.
    void DeleteUserTextureIfUnused(const CPlStringW& path);

    int PageCount() const { return static_cast<int>(Pages.size()); }

    std::vector<CPlTextureLibPage> Pages;
};

// The process-wide library, built on the first call.
CPlTextureLibrary* GetTextureLibrary();
// The project whose pictures form page 0: the one set here, else the core's.
CPlProject& TextureLibraryProject();
void SetTextureLibraryProject(CPlProject* project);

// The common data folder followed by "Shared/".
CPlStringW GetSharedTextureFolder();
// The path followed by ".plcch.png".
CPlStringW GetThumbnailCacheName(const CPlStringW& path);
// The path lies below the folder once "." and ".." are resolved in both.
bool IsPathInsideFolder(const CPlStringW& path, const CPlStringW& folder);

// The address a texture's web link opens, empty for none: "?id" and "?code" go through
// the update server's redirect page with the Country setting, http(s) links as they are.
CPlStringW TextureWebLinkAddress(const CPlStringW& link, const CPlStringW& key);
void OpenTextureWebLink(const CPlStringW& link, const CPlStringW& key);

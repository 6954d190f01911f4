#pragma once
// Small types around the appearance: a plain material (texture, colour, transparency),
// a named appearance, and the list of named appearances that the colour chooser keeps
// as its favourites in a material list file ("[MaterialList]", "ItemName1",
// "ItemAppear1", ...) and fills with the colours of the project.

#include <cstdint>
#include <vector>

#include "document/appearance.h"
#include "foundation/ini_reader.h"
#include "foundation/string_w.h"

class CPlMaterial {
public:
    CPlMaterial() = default;
    static CPlMaterial FromColor(int32_t color, int32_t transparency, const CPlStringW& texture);
    void Reset();

    CPlStringW texture;  // empty for a plain colour
    int32_t color = 0;  // Windows RGB
    int32_t transparency = 0;  // percent
};

class CPlMatTableItem {
public:
    CPlMatTableItem() = default;
    explicit CPlMatTableItem(const CPlAppearance& appearance);
    void Reset();

    CPlStringW name;
    CPlAppearance appearance;
};

// Items are equal when their appearances are; names do not count.
bool MatTableItemsEqual(const CPlMatTableItem& a, const CPlMatTableItem& b);

class CPlMaterialList : public IPlReadIniClient {
public:
    CPlMaterialList() = default;

    int Count() const { return static_cast<int>(items.size()); }
    void RemoveLast();
    void Clear();
    // The first item with an equal appearance, -1 for none.
    int IndexOf(const CPlAppearance& appearance) const;

    // Replaces the items by those of the older one-line settings text:
    // "name|colour|transparency|texture|~~|..." (tokens after the last "~~" are dropped).
    void ImportLegacyText(const CPlStringW& text);
    // Reads the file at the path; the items of its last "MaterialList" section replace the
    // list. A missing file, or one without that section, leaves the list as it was.
    void Load();
    // Writes the file at the path (nothing without one). Textures outside the file's
    // folder are copied beside it, and an item refers to its copy once the copy is made.
    // False when the file could not be written.
    [[nodiscard]] bool Save();

    // One key of a MaterialList section.
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;

    std::vector<CPlMatTableItem> items;  // in file order
    CPlStringW path;  // empty when the list has no file
};

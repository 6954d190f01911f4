#include "document/color_use.h"

CPlMaterialUseList& ColorUseList()
{
    static CPlMaterialUseList list;
    return list;
}

void AddMaterialUse(const CPlMatTableItem& item, bool stamp, bool count)
{
    ColorUseList().Add(item, stamp, count);
}

void AddAppearanceUse(const CPlAppearance& appearance, bool stamp, bool count)
{
    AddMaterialUse(CPlMatTableItem(appearance), stamp, count);
}

void AddColorUse(uint32_t colour, int16_t transparency, const CPlStringW& textureFile, bool stamp, bool count)
{
    CPlAppearance appearance;
    appearance.color = colour;
    appearance.transparency = transparency;
    appearance.texture = textureFile;
    AddAppearanceUse(appearance, stamp, count);
}

void GetRecentColors(CPlMaterialList& list, int n)
{
    list.Clear();
    ColorUseList().GetRecent(n, [&list](const CPlMatTableItem& item) { list.items.push_back(item); });
}

#pragma once
// The process-wide colour-use list: every colour, material or appearance that the user
// chooses or the project uses is counted and time-stamped, so that the colour dialog can
// offer recent and frequent colours. User-interface thread only.

#include <cstdint>

#include "document/material.h"
#include "drawing/texture_colors.h"

struct SPlMatTableItemColorTraits {
    static uint32_t Colour(const CPlMatTableItem& item) { return item.appearance.color; }
    static bool SameAppearance(const CPlMatTableItem& a, const CPlMatTableItem& b)
    {
        return a.appearance.IsEqual(b.appearance);
    }
};

using CPlMaterialUseList = CPlColorUseList<CPlMatTableItem, SPlMatTableItemColorTraits>;

// The list behind the four recorders below.
CPlMaterialUseList& ColorUseList();

// One use of the item: stamp means the user has just chosen it, count one more use.
void AddMaterialUse(const CPlMatTableItem& item, bool stamp, bool count);
void AddAppearanceUse(const CPlAppearance& appearance, bool stamp, bool count);
void AddColorUse(uint32_t colour, int16_t transparency, const CPlStringW& textureFile, bool stamp, bool count);
// Replaces the list's items by up to n / 2 recently chosen colours, newest first, then the
// most used others, n in all at most.
void GetRecentColors(CPlMaterialList& list, int n);

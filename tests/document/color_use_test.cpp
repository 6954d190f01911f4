#include "document/color_use.h"

#include <gtest/gtest.h>

namespace {

int CountColour(const CPlMaterialList& list, uint32_t colour, int16_t transparency)
{
    int found = 0;
    for (const CPlMatTableItem& item : list.items)
        found += item.appearance.color == colour && item.appearance.transparency == transparency;
    return found;
}

}  // namespace

TEST(ColorUse, RecordersShareOneListAndTellTransparenciesApart)
{
    AddColorUse(0x123456, 0, CPlStringW(), false, true);
    AddColorUse(0x123456, 0, CPlStringW(), false, true);  // same appearance: counted, not added
    AddColorUse(0x123456, 40, CPlStringW(), false, true);
    CPlAppearance appearance;
    appearance.color = 0x654321;
    AddAppearanceUse(appearance, false, true);
    AddColorUse(0xEF000000, 0, CPlStringW(), false, true);  // a marker is never recorded

    CPlMaterialList list;
    list.items.emplace_back();  // whatever the list held before is replaced
    GetRecentColors(list, 50);

    EXPECT_EQ(CountColour(list, 0x123456, 0), 1);
    EXPECT_EQ(CountColour(list, 0x123456, 40), 1);
    EXPECT_EQ(CountColour(list, 0x654321, 0), 1);
    EXPECT_EQ(CountColour(list, 0xEF000000, 0), 0);
    EXPECT_EQ(CountColour(list, 0xFFFFFF, 0), 0);
    // The most used colour leads the frequent part.
    ASSERT_FALSE(list.items.empty());
    EXPECT_EQ(list.items.front().appearance.color, 0x123456u);
    EXPECT_EQ(list.items.front().appearance.transparency, 0);
}

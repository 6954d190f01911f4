// The colour merger of new complex objects and the hue, saturation and lightness
// conversions.

#include <gtest/gtest.h>

#include "project/group_colors.h"
#include "objects/part.h"

namespace {

TEST(GroupColorMerger, EqualValuesSettleEveryChoice)
{
    CPlGroupColorMerger merger;
    CPlAppearance fill;
    fill.color = 0x336699;
    CPlAppearance same = fill;
    merger.Collect(0x112233, &fill, 0x445566, 1);
    merger.Collect(0xAB112233, &same, 0x445566, 1);  // the high byte is not compared
    EXPECT_FALSE(merger.ChooseDefaults());
    EXPECT_EQ(merger.LineColors.size(), 1u);
    EXPECT_EQ(merger.Fills.size(), 1u);
    CPlPart group;
    merger.Apply(group);
    EXPECT_EQ(group.LineColor, 0x112233u);
    EXPECT_EQ(group.AppearFill.color, 0x336699u);
    EXPECT_EQ(group.TextColor, 0x445566u);
    EXPECT_EQ(group.LineStyle, 1);
    EXPECT_EQ(group.BaseLineColor, 0x112233u) << "members inherit the chosen values";
}

TEST(GroupColorMerger, ZeroIsPreferredWhereItExistsAndFillsAlwaysAsk)
{
    CPlGroupColorMerger merger;
    merger.Collect(0x0000FF, nullptr, 0x00FF00, 2);
    merger.Collect(0xFF0000, nullptr, 0x000000, 0);
    CPlAppearance red;
    red.color = 0x0000FF;
    CPlAppearance blue;
    blue.color = 0xFF0000;
    merger.Collect(kPlNoColorValue, &red, kPlNoColorValue, static_cast<int32_t>(kPlNoColorValue));
    merger.Collect(kPlNoColorValue, &blue, kPlNoColorValue, static_cast<int32_t>(kPlNoColorValue));
    EXPECT_TRUE(merger.ChooseDefaults());
    EXPECT_EQ(merger.LineColorChoice, -1) << "red and blue stay open";
    EXPECT_EQ(merger.LineColors, (std::vector<int32_t>{0x0000FF, 0xFF0000}));
    EXPECT_EQ(merger.CaptionColorChoice, 1);
    EXPECT_EQ(merger.LineStyleChoice, 1) << "styles 2, 0 give 0";
    EXPECT_EQ(merger.FillChoice, -1);
}

TEST(GroupColorMerger, AnEmptyListLeavesTheObjectsValue)
{
    CPlGroupColorMerger merger;
    merger.Collect(0x000001, nullptr, 0x000002, 0);
    EXPECT_FALSE(merger.ChooseDefaults());
    CPlPart group;
    group.AppearFill.color = 0x123456;
    merger.Apply(group);
    EXPECT_EQ(group.AppearFill.color, 0x123456u);
}

TEST(ColorConversions, RgbToHslOfThePrimaries)
{
    struct SCase {
        uint32_t color;
        int hue, saturation, lightness;
    };
    const SCase cases[] = {{0x0000FF, 0, 100, 50},   {0xFF00FF, 300, 100, 50}, {0xFFFFFF, 0, 0, 100},
                           {0x00FF00, 120, 100, 50}, {0xFF0000, 240, 100, 50}, {0x000000, 0, 0, 0}};
    for (const SCase& c : cases) {
        int h = -1, s = -1, l = -1;
        RgbToHsl(c.color, h, s, l);
        EXPECT_EQ(h, c.hue) << std::hex << c.color;
        EXPECT_EQ(s, c.saturation) << std::hex << c.color;
        EXPECT_EQ(l, c.lightness) << std::hex << c.color;
    }
}

TEST(ColorConversions, HslToRgb)
{
    EXPECT_EQ(HslToRgb(0, 100, 50), 0x0000FFu);
    for (int hue : {0, 90, 300})
        EXPECT_EQ(HslToRgb(hue, 0, 50), 0x7F7F7Fu) << hue;
    EXPECT_EQ(HslToRgb(0, 0, 100), 0xFFFFFFu);
}

}  // namespace

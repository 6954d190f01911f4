// A change of the default colours, fill style and line ends reaches only the library
// objects that still carry the old default, each value on its own.

#include <gtest/gtest.h>

#include <vector>

#include "core/library_defaults.h"
#include "objects/part.h"
#include "objects/part_types.h"

namespace {

TEST(LibraryDefaults, OnlyValuesEqualToTheOldDefaultFollow)
{
    SPlObjectDefaults old;
    old.lineColor = 0x000000;
    old.fillColor = 0xD9FFFF;
    old.textColor = 0x000000;
    old.fillStyle = 0;
    old.measLineEnds = 0;
    SPlObjectDefaults now = old;
    now.lineColor = 0x0000FF;
    now.fillColor = 0x00FF00;
    now.textColor = 0x112233;
    now.fillStyle = 3;
    now.measLineEnds = 2;

    struct SRow {
        const char* name;
        EPlPartType type;
        uint32_t line, fill, text;
        int style, ends;
        uint32_t wantLine, wantFill, wantText;
        int wantStyle, wantEnds;
    };
    const SRow rows[] = {
        {"all defaults", EPlPartType::Circle, 0x000000, 0xD9FFFF, 0x000000, 0, 0, 0x0000FF, 0x00FF00, 0x112233, 3, 0},
        {"own fill kept", EPlPartType::Circle, 0x000000, 0x808080, 0x000000, 0, 0, 0x0000FF, 0x808080, 0x112233, 3, 0},
        {"own line and style kept", EPlPartType::Circle, 0x123456, 0xD9FFFF, 0x000000, 5, 0, 0x123456, 0x00FF00,
         0x112233, 5, 0},
        {"measurement line ends follow", EPlPartType::MeasLine, 0x000000, 0xD9FFFF, 0x000000, 0, 0, 0x0000FF, 0x00FF00,
         0x112233, 3, 2},
        {"own ends kept", EPlPartType::MeasLine, 0x000000, 0xD9FFFF, 0x000000, 0, 4, 0x0000FF, 0x00FF00, 0x112233, 3,
         4},
    };
    std::vector<CPlPart> objects(std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        CPlPart& part = objects[i];
        part.Type = rows[i].type;
        part.LineColor = rows[i].line;
        part.AppearFill.color = rows[i].fill;
        part.TextColor = rows[i].text;
        part.FillStyle = rows[i].style;
        part.LineEnds = static_cast<int16_t>(rows[i].ends);
    }
    EXPECT_EQ(ReplaceLibraryDefaults(objects, old, now), 5);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(objects[i].LineColor, rows[i].wantLine);
        EXPECT_EQ(objects[i].AppearFill.color, rows[i].wantFill);
        EXPECT_EQ(objects[i].TextColor, rows[i].wantText);
        EXPECT_EQ(objects[i].FillStyle, rows[i].wantStyle);
        EXPECT_EQ(objects[i].LineEnds, rows[i].wantEnds);
    }
    // Unchanged defaults change nothing.
    EXPECT_EQ(ReplaceLibraryDefaults(objects, now, now), 0);
}

}  // namespace

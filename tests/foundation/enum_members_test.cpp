// Counting, walking and reading the members of the counted scoped enums.
#include <gtest/gtest.h>

#include <type_traits>

#include "foundation/app_helper.h"
#include "foundation/enum_members.h"

namespace {

enum class ETestColour { Red, Green, Blue, Count };

}  // namespace

static_assert(PlCountedEnum<ETestColour>);
static_assert(PlCountedEnum<EPlEditorKind>);
static_assert(!PlCountedEnum<int>, "a number is no enum");
static_assert(!std::is_convertible_v<int, EPlEditorKind>, "an int no longer passes for an editor kind");

TEST(EnumMembers, WalksEveryMemberButCountInOrder)
{
    static_assert(EnumCount<ETestColour>() == 3);
    constexpr auto members = EnumMembers<ETestColour>();
    ASSERT_EQ(members.size(), 3u);
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(EnumIndex(members[i]), i);
        EXPECT_EQ(EnumNumber(members[i]), static_cast<int>(i));
    }
    EXPECT_EQ(EnumMembers<EPlEditorKind>().back(), EPlEditorKind::Viewpoints);
}

TEST(EnumMembers, ANumberFromOutsideBecomesAMemberOnlyWithinTheEnum)
{
    const struct {
        long long number;
        bool member;
    } rows[] = {{0, true}, {2, true}, {3, false}, {-1, false}, {1LL << 40, false}, {-(1LL << 40), false}};
    for (const auto& row : rows) {
        const auto read = EnumFromNumber<ETestColour>(row.number);
        EXPECT_EQ(read.has_value(), row.member) << row.number;
        if (read) {
            EXPECT_EQ(EnumNumber(*read), row.number);
        }
    }
}

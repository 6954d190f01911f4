// The command enumeration and the command table tell the same story: every entry's id has
// its enumerator, named after the entry's English text, and every enumerator names a
// command with a text.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>

#include "core/command_table.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

constexpr int kIdsChecked = 256;

// The compiler spells an enumerator by its name in a template's signature and any other
// value as a cast; the name is what follows "V = ".
template <EPlCommand V> constexpr std::string_view EnumeratorName()
{
    std::string_view signature = __PRETTY_FUNCTION__;
    signature.remove_prefix(signature.find("V = ") + 4);
    signature = signature.substr(0, signature.find_first_of(";]"));
    if (signature.starts_with('('))
        return {};
    const std::size_t scope = signature.rfind("::");
    return scope == std::string_view::npos ? signature : signature.substr(scope + 2);
}

template <std::size_t... Ids>
constexpr std::array<std::string_view, sizeof...(Ids)> EnumeratorNames(std::index_sequence<Ids...>)
{
    return {EnumeratorName<static_cast<EPlCommand>(Ids)>()...};
}

constexpr auto kEnumeratorNames = EnumeratorNames(std::make_index_sequence<kIdsChecked>());

// "Browse &User Library..." gives kPlCmdBrowseUserLibrary, "What's New" kPlCmdWhatsNew.
std::string NameFromText(const char16_t* english)
{
    std::string name = "kPlCmd";
    bool wordStarts = true;
    for (const char16_t* c = english; *c != 0; ++c) {
        if (*c == u'&' || *c == u'\'')
            continue;
        if (*c > 127 || std::isalnum(static_cast<unsigned char>(*c)) == 0) {
            wordStarts = true;
            continue;
        }
        const char letter = static_cast<char>(*c);
        name += wordStarts ? static_cast<char>(std::toupper(static_cast<unsigned char>(letter))) : letter;
        wordStarts = false;
    }
    return name;
}

}  // namespace

TEST(CommandIds, EveryTableEntryHasItsEnumeratorNamedAfterItsText)
{
    int previous = 0;
    for (const SPlCommandEntry& entry : CommandEntries()) {
        ASSERT_GT(entry.id, previous) << "the table is sorted by id, one entry per id";
        ASSERT_LT(entry.id, kIdsChecked);
        previous = entry.id;
        EXPECT_EQ(FindCommandEntry(entry.id), &entry) << entry.id;
        const std::string_view name = kEnumeratorNames[entry.id];
        // A text that two commands share takes a word for the second one's place.
        EXPECT_TRUE(name.starts_with(NameFromText(entry.english)))
            << entry.id << " is named \"" << name << "\", its text gives " << NameFromText(entry.english);
    }
}

TEST_F(CoreTest, EveryEnumeratorNamesACommandWithAText)
{
    for (int id = 0; id < kIdsChecked; ++id) {
        if (!kEnumeratorNames[id].empty()) {
            EXPECT_FALSE(core->GetCommandText(id, false).IsEmpty()) << kEnumeratorNames[id];
        }
    }
    EXPECT_EQ(kEnumeratorNames[kPlCmdDiscardChangesAndClose], "kPlCmdDiscardChangesAndClose");
    EXPECT_TRUE(kEnumeratorNames[8].empty());
}

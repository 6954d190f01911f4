#pragma once
// Checks that the texts a dialog shows before any language is applied are those the
// shipped English language file gives for them.

#include <gtest/gtest.h>

#include <QString>

#include <initializer_list>

#include "foundation/localize.h"
#include "foundation/program_folders.h"

namespace mirvale_test {

struct SShippedText {
    int item;
    QString own;  // the dialog's own text of the item
};

inline void ExpectShippedEnglishTexts(const char* sectionName, std::initializer_list<SShippedText> rows)
{
    CPlLocalize texts;
    ASSERT_TRUE(texts.Init(GetProgramFolder() + u"Language"));
    unsigned english = 0;
    while (english < texts.Catalogue().size()
           && !texts.Catalogue()[english].Path.ExtractFileName().EqualsNoCase(u"mva_en.lng"))
        ++english;
    ASSERT_LT(english, texts.Catalogue().size());
    texts.SetLanguage(english);
    const int section = texts.FindSection(sectionName);
    ASSERT_GE(section, 0) << sectionName;
    for (const SShippedText& row : rows) {
        CPlStringW found;
        EXPECT_TRUE(texts.LookupText(section, row.item, found)) << sectionName << " " << row.item;
        EXPECT_EQ(QString::fromUtf16(found.c_str(), static_cast<qsizetype>(found.size())), row.own)
            << sectionName << " " << row.item;
    }
}

}  // namespace mirvale_test

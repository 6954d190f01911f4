// The older one-line favourites text on any bytes: every "~~" token makes one item and
// nothing else does, and importing the same text again gives the same items.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/material.h"
#include "foundation/code_page.h"
#include "foundation/string_tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CPlStringW text = Utf8ToWide(CPlStringA(std::string(reinterpret_cast<const char*>(data), size)));
    CPlMaterialList list;
    list.ImportLegacyText(text);
    int marks = 0;
    for (CPlStringTokenizer tokens(text, u'|'); tokens.HasMoreTokens();)
        marks += tokens.NextToken() == u"~~" ? 1 : 0;
    if (list.Count() != marks)
        std::abort();
    CPlMaterialList again;
    again.ImportLegacyText(text);
    if (again.Count() != list.Count())
        std::abort();
    for (int i = 0; i < list.Count(); ++i) {
        if (again.items[i].name != list.items[i].name || !again.items[i].appearance.IsEqual(list.items[i].appearance))
            std::abort();
    }
    return 0;
}

#pragma once
// Splits a composite value stored in one key ("a|b|c") into its parts.

#include "foundation/string_w.h"

class CPlStringTokenizer {
public:
    CPlStringTokenizer(const CPlStringW& text, char16_t separator);

    // True while the index is inside the text: a text ending in the separator has no
    // empty last token.
    bool HasMoreTokens() const;
    // The text up to the next separator (possibly empty); empty after the last token.
    CPlStringW NextToken();

private:
    CPlStringW m_text;
    char16_t m_separator;
    size_t m_index = 0;
};

#include "foundation/string_tokenizer.h"

CPlStringTokenizer::CPlStringTokenizer(const CPlStringW& text, char16_t separator)
    : m_text(text), m_separator(separator)
{
}

bool CPlStringTokenizer::HasMoreTokens() const
{
    return m_index < m_text.size();
}

CPlStringW CPlStringTokenizer::NextToken()
{
    if (m_index >= m_text.size())
        return CPlStringW();
    size_t end = m_text.find(m_separator, m_index);
    if (end == CPlStringW::npos)
        end = m_text.size();
    CPlStringW token = m_text.substr(m_index, end - m_index);
    m_index = end + 1;
    return token;
}

#include "viewer/engine/base/large_text_copy.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/large_pages.h"

namespace {

constexpr std::size_t HugePageSize = std::size_t(2) << 20;

}  // namespace

TLargeTextCopy::TLargeTextCopy(std::string_view text) : TLargeTextCopy(text.size())
{
    if (m_size > 0)
        std::memcpy(m_data, text.data(), m_size);
}

TLargeTextCopy::TLargeTextCopy(std::size_t size) : m_size(size)
{
    // Below one huge page the ordinary heap serves as well.
    if (m_size >= HugePageSize) {
        const std::size_t capacity = (m_size + HugePageSize - 1) / HugePageSize * HugePageSize;
        m_data = static_cast<char*>(std::aligned_alloc(HugePageSize, capacity));
        // Only a hint: without huge pages the copy takes ordinary ones.
        platform::AdviseLargePages(m_data, capacity);
    }
    if (!m_data)
        m_data = static_cast<char*>(std::malloc(std::max<std::size_t>(m_size, 1)));
    if (!m_data)
        throw std::bad_alloc();
}

TLargeTextCopy::~TLargeTextCopy()
{
    std::free(m_data);
}

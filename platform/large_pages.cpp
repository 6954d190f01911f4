#include "platform/large_pages.h"

#include <cstdint>
#include <sys/mman.h>

namespace platform {

void AdviseLargePages(void* block, std::size_t bytes)
{
    constexpr std::uintptr_t LargePage = std::uintptr_t{2} << 20;
    if (!block || bytes < 4 * LargePage)
        return;
    // Only the whole large pages inside the block.
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + LargePage - 1) & ~(LargePage - 1);
    const std::uintptr_t end = (start + bytes) & ~(LargePage - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace platform

// Asking the system to back a large block of memory that nothing has
// touched yet with large pages: one fault per 2 MiB instead of one per
// 4 KiB when the block is first written, which is most of the cost of
// filling fresh memory on some machines.
#pragma once

#include <cstddef>

namespace platform {

// Only a hint: does nothing for blocks under a few large pages, or where
// the system does not take it.
void AdviseLargePages(void* block, std::size_t bytes);

}  // namespace platform

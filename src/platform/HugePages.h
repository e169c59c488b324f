#pragma once
// Large blocks in huge pages. On these machines a working set of tens of megabytes in 4 KB pages
// costs an order of magnitude more to touch than the same in 2 MB pages (a fault per page, and the
// address translation of every access): a 50,000-order reply parsed in 4 KB pages took twenty times
// as long as a 10,000-order one. The kernel hands out transparent huge pages where a block asks for
// them; these functions ask, for the 2 MB-aligned part of a block of at least 4 MB, before its
// pages are first touched (pages touched already stay as they are). Elsewhere they do nothing.

#include <cstddef>

namespace quillmoor::memory {

// The block [data, data + bytes).
void adviseHugePages(const void* data, std::size_t bytes);
// A whole block from malloc (or new[] of a trivially destructible type), by its first byte.
void adviseHugePagesOfAllocation(const void* allocation);

}  // namespace quillmoor::memory

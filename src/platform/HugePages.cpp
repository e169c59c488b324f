#include "platform/HugePages.h"

#include <cstdint>

#include <malloc.h>
#include <sys/mman.h>

namespace quillmoor::memory {

namespace {
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
constexpr std::size_t kWorthIt = std::size_t(4) << 20;
}  // namespace

void adviseHugePages(const void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (!data || bytes < kWorthIt)
        return;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // advice only: failure is fine
#else
    (void)data;
    (void)bytes;
#endif
}

void adviseHugePagesOfAllocation(const void* allocation) {
    if (allocation)
        adviseHugePages(allocation, malloc_usable_size(const_cast<void*>(allocation)));
}

}  // namespace quillmoor::memory

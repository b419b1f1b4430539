#pragma once
// Large pixel buffers are written page by page right after allocation. On
// machines where each page fault is dear, asking for huge pages before the
// first byte is touched turns thousands of faults into a few dozen.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

// Advises huge pages for the whole 2 MB pages inside [p, p + n); buffers
// under two of them are left alone.
inline void AdviseHugePages(void* p, size_t n)
{
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    if (n < 2 * kHuge)
        return;
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + n) & ~(kHuge - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

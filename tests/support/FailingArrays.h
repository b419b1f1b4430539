#pragma once
// Array allocations (new[]) that fail while a test asks for it: image layers
// and frame photo buffers are allocated this way. The replacement operators
// are defined here, so include this header in one file of a test program
// only.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// Nonzero: allocations of exactly this many bytes fail.
inline std::atomic<std::size_t> g_failingArraySize{0};
// Nonzero: allocations of this many bytes or more fail.
inline std::atomic<std::size_t> g_failingArraysFrom{0};

namespace failing_arrays {
inline void* Allocate(std::size_t n)
{
    const std::size_t exact = g_failingArraySize.load();
    const std::size_t from = g_failingArraysFrom.load();
    if ((exact != 0 && n == exact) || (from != 0 && n >= from))
        return nullptr;
    return std::malloc(n != 0 ? n : 1);
}
}  // namespace failing_arrays

void* operator new[](std::size_t n)
{
    if (void* p = failing_arrays::Allocate(n))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return failing_arrays::Allocate(n); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

#pragma once

// Counts the bytes a benchmark binary asks operator new for and still holds, so that a benchmark
// can print what a built structure costs in memory: the difference before and after building it.
// Include from the one source file of a benchmark binary (it replaces the global operator new).
#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace HeapCount {

inline std::size_t live = 0;  // the benchmarks run on one thread
inline std::size_t blocks = 0;

// Bytes requested and not yet freed.
inline std::size_t Live() { return live; }

// A header in front of each block keeps its size for the free; 16 bytes keep new's alignment.
constexpr std::size_t kHeader = 16;

// What the C heap has handed out, its own rounding and headers included but not the headers
// above: also covers libraries that call malloc themselves.
inline std::size_t MallocInUse() {
    struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd - blocks * kHeader;
}

}  // namespace HeapCount

// The compiler sees these free what operator new returned and takes it for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    void* p = std::malloc(n + HeapCount::kHeader);
    if (!p) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = n;
    HeapCount::live += n;
    ++HeapCount::blocks;
    return static_cast<char*>(p) + HeapCount::kHeader;
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept {
    if (!p) return;
    char* block = static_cast<char*>(p) - HeapCount::kHeader;
    HeapCount::live -= *reinterpret_cast<std::size_t*>(block);
    --HeapCount::blocks;
    std::free(block);
}
void operator delete[](void* p) noexcept { ::operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { ::operator delete(p); }
#pragma GCC diagnostic pop

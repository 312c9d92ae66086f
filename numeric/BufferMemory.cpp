#include "numeric/BufferMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib> // defines __GLIBC__ where it applies
#include <thread>

#if defined(__GLIBC__)
 #include <malloc.h>
#endif

#if defined(__linux__)
 #include <sys/mman.h>
 #include <unistd.h>
#endif

namespace kelvo
{

namespace
{
constexpr std::size_t heapStep = 64 * 1024 * 1024;

#if defined(__GLIBC__) && defined(__linux__)
// Asks for the heap's untouched part to be backed by 2 MiB pages where the
// system offers them: one page fault then serves a whole buffer instead of
// one per 4 KiB.
void preferLargePages()
{
    constexpr std::uintptr_t largePage = 2 * 1024 * 1024;
    // Grows the heap by a step, untouched, and marks that part.
    void* block = std::malloc (heapStep / 2);
    if (block == nullptr)
        return;
    const auto start = (reinterpret_cast<std::uintptr_t> (block) + largePage - 1) & ~(largePage - 1);
    const auto end = reinterpret_cast<std::uintptr_t> (sbrk (0)) & ~(largePage - 1);
    // Only where the block did come from the heap (not from a replaced
    // allocator's own mappings), just below its end.
    if (end > start && end - start <= 2 * heapStep)
        madvise (reinterpret_cast<void*> (start), end - start, MADV_HUGEPAGE);
    std::free (block);
}
#endif
} // namespace

void keepFreedBuffersForReuse ([[maybe_unused]] Heaps heaps)
{
#if defined(__GLIBC__)
    // Large blocks come from the heap rather than from a mapping of their
    // own, the heap is never trimmed, and it grows in steps large enough for
    // a design at the largest IR length.
    mallopt (M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt (M_TRIM_THRESHOLD, -1);
    mallopt (M_TOP_PAD, static_cast<int> (heapStep));
    // Threads beyond the first get heaps of their own only as far as asked.
    const auto cores = static_cast<int> (std::max (1u, std::thread::hardware_concurrency()));
    mallopt (M_ARENA_MAX, heaps == Heaps::shared ? 1 : cores);
 #if defined(__linux__)
    preferLargePages();
 #endif
#endif
}

} // namespace kelvo

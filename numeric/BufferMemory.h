// How the process gets the memory of its buffers. A design at a large IR
// length allocates and frees buffers of a megabyte and more many times per
// recalculation; by default each one is mapped afresh and handed back to the
// system when freed, so every one costs a page fault per 4 KiB page on its
// first touch, which takes longer than the computation that fills it.
#pragma once

namespace kelvo
{

// Which heaps the threads of the process allocate from.
enum class Heaps
{
    // One heap for all threads: a buffer a worker frees serves the next
    // allocation of any thread, so a process that designs once (kelvo-cli)
    // touches the fewest new pages.
    shared,
    // One heap per core: threads that allocate many small blocks at the same
    // time (the plots' rasteriser on every core) do not wait for each other.
    perCore
};

// Keeps freed memory in the process for the next allocation instead of
// returning it to the system. The program and kelvo-cli call it first thing
// in main.
void keepFreedBuffersForReuse (Heaps heaps);

} // namespace kelvo

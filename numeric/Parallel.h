// Independent pieces of work spread over the machine's cores: a small pool of
// worker threads, started on first use and kept for the life of the process.
// The work must not touch anything another piece touches at the same time.
// Work may divide itself again: a thread waiting for its pieces runs queued
// pieces meanwhile.
#pragma once

#include <cstddef>
#include <functional>

namespace kelvo
{

// Runs first on the calling thread and second on a worker at the same time,
// and returns when both have finished. An exception thrown by either is
// rethrown here once both have finished (the first's when both throw).
void runSideBySide (const std::function<void()>& first, const std::function<void()>& second);

// Runs work (i) for every i in 0 .. count - 1, spread over the calling thread
// and the workers, and returns when all have finished. The first exception
// thrown is rethrown here once all have finished.
void parallelFor (std::size_t count, const std::function<void (std::size_t)>& work);

// Runs work (begin, end) over consecutive ranges that together cover
// 0 .. count - 1, one range per thread, each at least minimumRange long (a
// count below twice that runs as one range on the calling thread). For loops
// whose iterations are independent: their results do not depend on the split.
void parallelRanges (std::size_t count, std::size_t minimumRange,
                     const std::function<void (std::size_t begin, std::size_t end)>& work);

// The number of threads parallelFor spreads work over (the calling one included).
std::size_t parallelThreads();

} // namespace kelvo

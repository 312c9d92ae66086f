#include "numeric/Parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kelvo
{
namespace
{

TEST (Parallel, SideBySideRunsBothOnDifferentThreadsWhereThereAreTwoCores)
{
    std::thread::id first, second;
    runSideBySide ([&] { first = std::this_thread::get_id(); }, [&] { second = std::this_thread::get_id(); });

    EXPECT_EQ (first, std::this_thread::get_id());
    EXPECT_NE (second, std::thread::id());
    if (parallelThreads() > 1)
        EXPECT_NE (second, first);
}

TEST (Parallel, ForVisitsEveryIndexOnce)
{
    for (const std::size_t count : { 0u, 1u, 2u, 3u, 1000u })
    {
        SCOPED_TRACE (count);
        std::vector<std::atomic<int>> visits (count);
        parallelFor (count, [&] (std::size_t i) { ++visits[i]; });
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ (visits[i].load(), 1) << "index " << i;
    }
}

// Work that itself divides its work must not wait for a worker that is busy
// running it.
TEST (Parallel, NestedCallsFinish)
{
    std::atomic<int> leaves { 0 };
    parallelFor (4, [&] (std::size_t) {
        runSideBySide ([&] { parallelFor (3, [&] (std::size_t) { ++leaves; }); }, [&] { ++leaves; });
    });
    EXPECT_EQ (leaves.load(), 4 * (3 + 1));
}

TEST (Parallel, AnExceptionReachesTheCallerAfterAllWorkFinished)
{
    std::atomic<int> finished { 0 };
    const auto throwsOnThird = [&] (std::size_t i) {
        if (i == 3)
            throw std::runtime_error ("third");
        ++finished;
    };
    EXPECT_THROW (parallelFor (50, throwsOnThird), std::runtime_error);
    EXPECT_EQ (finished.load(), 49);

    std::atomic<bool> otherRan { false };
    EXPECT_THROW (runSideBySide ([&] { otherRan = true; }, [] { throw std::logic_error ("second"); }),
                  std::logic_error);
    EXPECT_TRUE (otherRan.load());
    EXPECT_THROW (runSideBySide ([] { throw std::runtime_error ("first"); }, [] {}), std::runtime_error);

    // The pool still works afterwards.
    std::atomic<int> after { 0 };
    parallelFor (10, [&] (std::size_t) { ++after; });
    EXPECT_EQ (after.load(), 10);
}

} // namespace
} // namespace kelvo

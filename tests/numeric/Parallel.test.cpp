#include "numeric/Parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kelvo
{
namespace
{

// With two cores the second piece runs while the first is still running: the
// first waits for a sign of it (a worker can be slow to wake on a busy
// machine, hence the generous deadline).
TEST (Parallel, SideBySideRunsBothAtTheSameTimeWhereThereAreTwoCores)
{
    if (parallelThreads() < 2)
        GTEST_SKIP() << "one core";

    std::atomic<bool> secondStarted { false };
    bool seenFromFirst = false;
    std::thread::id first, second;
    runSideBySide (
        [&] {
            first = std::this_thread::get_id();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);
            while (! secondStarted && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            seenFromFirst = secondStarted;
        },
        [&] {
            second = std::this_thread::get_id();
            secondStarted = true;
        });

    EXPECT_TRUE (seenFromFirst);
    EXPECT_EQ (first, std::this_thread::get_id());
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

TEST (Parallel, RangesCoverEveryIndexOnceInPiecesNoShorterThanAsked)
{
    struct Case
    {
        std::size_t count, minimumRange;
    };
    for (const auto c : { Case { 0, 10 }, Case { 1, 10 }, Case { 19, 10 }, Case { 20, 10 }, Case { 32769, 4096 },
                          Case { 7, 0 } })
    {
        SCOPED_TRACE (::testing::Message() << c.count << " in ranges of at least " << c.minimumRange);
        std::vector<std::atomic<int>> visits (c.count);
        std::atomic<std::size_t> ranges { 0 };
        parallelRanges (c.count, c.minimumRange, [&] (std::size_t begin, std::size_t end) {
            ++ranges;
            EXPECT_LT (begin, end);
            if (c.count >= 2 * c.minimumRange)
                EXPECT_GE (end - begin, c.minimumRange);
            for (auto i = begin; i < end; ++i)
                ++visits[i];
        });
        for (std::size_t i = 0; i < c.count; ++i)
            EXPECT_EQ (visits[i].load(), 1) << "index " << i;
        EXPECT_LE (ranges.load(), parallelThreads());
        if (c.count < 2 * std::max<std::size_t> (c.minimumRange, 1))
            EXPECT_EQ (ranges.load(), c.count == 0 ? 0u : 1u);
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
    EXPECT_THROW (runSideBySide ([] { throw std::runtime_error ("first"); }, [] { throw std::logic_error ("second"); }),
                  std::runtime_error);

    // The pool still works afterwards.
    std::atomic<int> after { 0 };
    parallelFor (10, [&] (std::size_t) { ++after; });
    EXPECT_EQ (after.load(), 10);
}

} // namespace
} // namespace kelvo

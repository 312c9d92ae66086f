#include "numeric/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace kelvo
{

namespace
{
// Pieces of work submitted together, and the first exception one threw.
// Guarded by the pool's lock.
struct Batch
{
    std::size_t unfinished = 0;
    std::exception_ptr failure;
};

// One worker per core but the caller's, taking queued tasks. A thread that
// waits for a batch runs queued tasks meanwhile, so that work divided inside
// work still finishes and still uses every core.
class Pool
{
public:
    Pool()
    {
        const auto cores = std::max (1u, std::thread::hardware_concurrency());
        for (unsigned i = 1; i < cores; ++i)
            workers.emplace_back ([this] { serve(); });
    }

    ~Pool()
    {
        {
            const std::lock_guard lock (mutex);
            stopping = true;
        }
        changed.notify_all();
        for (auto& w : workers)
            w.join();
    }

    std::size_t size() const noexcept { return workers.size(); }

    // Queues a task of the batch; the batch counts it until it has run.
    template <typename Task>
    void submit (Batch& batch, Task task)
    {
        {
            const std::lock_guard lock (mutex);
            ++batch.unfinished;
            tasks.emplace_back ([this, &batch, task] { finish (batch, runCatching (task)); });
        }
        changed.notify_all();
    }

    // Returns once every task of the batch has run, running queued tasks
    // (of any batch) meanwhile; then the batch's first exception, if any.
    std::exception_ptr wait (Batch& batch)
    {
        std::unique_lock lock (mutex);
        while (batch.unfinished > 0)
        {
            if (! tasks.empty())
                runFront (lock);
            else
                changed.wait (lock);
        }
        return batch.failure;
    }

    template <typename Work>
    static std::exception_ptr runCatching (Work&& work)
    {
        try
        {
            work();
        }
        catch (...)
        {
            return std::current_exception();
        }
        return nullptr;
    }

private:
    void serve()
    {
        std::unique_lock lock (mutex);
        for (;;)
        {
            if (! tasks.empty())
                runFront (lock);
            else if (stopping)
                return;
            else
                changed.wait (lock);
        }
    }

    // Takes the first task and runs it with the lock released.
    void runFront (std::unique_lock<std::mutex>& lock)
    {
        auto task = std::move (tasks.front());
        tasks.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }

    void finish (Batch& batch, std::exception_ptr failure)
    {
        {
            const std::lock_guard lock (mutex);
            if (failure != nullptr && batch.failure == nullptr)
                batch.failure = failure;
            --batch.unfinished;
        }
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> tasks;
    bool stopping = false;
    std::vector<std::thread> workers;
};

Pool& pool()
{
    static Pool instance;
    return instance;
}
} // namespace

std::size_t parallelThreads()
{
    return pool().size() + 1;
}

void runSideBySide (const std::function<void()>& first, const std::function<void()>& second)
{
    if (pool().size() == 0)
    {
        first();
        second();
        return;
    }

    Batch batch;
    pool().submit (batch, [&] { second(); });
    const auto firstFailure = Pool::runCatching (first);
    const auto secondFailure = pool().wait (batch);
    if (firstFailure != nullptr)
        std::rethrow_exception (firstFailure);
    if (secondFailure != nullptr)
        std::rethrow_exception (secondFailure);
}

void parallelFor (std::size_t count, const std::function<void (std::size_t)>& work)
{
    // Every thread takes the next index until none is left; an index that
    // throws does not stop the others.
    std::atomic<std::size_t> next { 0 };
    std::mutex failureMutex;
    std::exception_ptr firstFailure;
    const auto drain = [&] {
        for (std::size_t i = next++; i < count; i = next++)
        {
            if (auto failure = Pool::runCatching ([&] { work (i); }))
            {
                const std::lock_guard lock (failureMutex);
                if (firstFailure == nullptr)
                    firstFailure = failure;
            }
        }
    };

    Batch batch;
    const std::size_t helpers = std::min (pool().size(), count > 0 ? count - 1 : 0);
    for (std::size_t h = 0; h < helpers; ++h)
        pool().submit (batch, drain);
    drain();
    pool().wait (batch); // drain catches every exception itself
    if (firstFailure != nullptr)
        std::rethrow_exception (firstFailure);
}

void parallelRanges (std::size_t count, std::size_t minimumRange,
                     const std::function<void (std::size_t begin, std::size_t end)>& work)
{
    const std::size_t longest = std::max<std::size_t> (minimumRange, 1);
    const std::size_t ranges = std::min (parallelThreads(), std::max<std::size_t> (count / longest, 1));

    if (ranges <= 1)
    {
        if (count > 0)
            work (0, count);
        return;
    }

    parallelFor (ranges, [&] (std::size_t r) { work (count * r / ranges, count * (r + 1) / ranges); });
}

} // namespace kelvo

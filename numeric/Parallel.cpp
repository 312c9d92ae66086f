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
thread_local bool insideWork = false;

// Runs queued tasks on one worker per core but the caller's.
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
        wake.notify_all();
        for (auto& w : workers)
            w.join();
    }

    std::size_t size() const noexcept { return workers.size(); }

    void submit (std::function<void()> task)
    {
        {
            const std::lock_guard lock (mutex);
            tasks.push_back (std::move (task));
        }
        wake.notify_one();
    }

private:
    void serve()
    {
        insideWork = true;
        for (;;)
        {
            std::function<void()> task;
            {
                std::unique_lock lock (mutex);
                wake.wait (lock, [this] { return stopping || ! tasks.empty(); });
                if (tasks.empty())
                    return;
                task = std::move (tasks.front());
                tasks.pop_front();
            }
            task();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool stopping = false;
    std::vector<std::thread> workers;
};

Pool& pool()
{
    static Pool instance;
    return instance;
}

// Counts pieces still running and keeps the first exception.
class Completion
{
public:
    explicit Completion (std::size_t pieces) : remaining (pieces) {}

    void finished (std::exception_ptr failure)
    {
        const std::lock_guard lock (mutex);
        if (failure != nullptr && firstFailure == nullptr)
            firstFailure = failure;
        if (--remaining == 0)
            done.notify_all();
    }

    void waitAndRethrow()
    {
        std::unique_lock lock (mutex);
        done.wait (lock, [this] { return remaining == 0; });
        lock.unlock();
        if (firstFailure != nullptr)
            std::rethrow_exception (firstFailure);
    }

private:
    std::mutex mutex;
    std::condition_variable done;
    std::size_t remaining;
    std::exception_ptr firstFailure;
};

template <typename Work>
std::exception_ptr runCatching (Work&& work)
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

// Marks the calling thread as running work, so nested calls stay on it.
class InsideWork
{
public:
    InsideWork() : was (insideWork) { insideWork = true; }
    ~InsideWork() { insideWork = was; }

private:
    const bool was;
};
} // namespace

std::size_t parallelThreads()
{
    return pool().size() + 1;
}

void runSideBySide (const std::function<void()>& first, const std::function<void()>& second)
{
    if (insideWork || pool().size() == 0)
    {
        first();
        second();
        return;
    }

    Completion completion (1);
    pool().submit ([&] { completion.finished (runCatching (second)); });
    std::exception_ptr firstFailure;
    {
        const InsideWork inside;
        firstFailure = runCatching (first);
    }
    completion.waitAndRethrow();
    if (firstFailure != nullptr)
        std::rethrow_exception (firstFailure);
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
            if (auto failure = runCatching ([&] { work (i); }))
            {
                const std::lock_guard lock (failureMutex);
                if (firstFailure == nullptr)
                    firstFailure = failure;
            }
        }
    };

    const std::size_t helpers = std::min (insideWork ? 0 : pool().size(), count > 0 ? count - 1 : 0);
    Completion completion (helpers);
    for (std::size_t h = 0; h < helpers; ++h)
        pool().submit ([&] { completion.finished (runCatching (drain)); });
    {
        const InsideWork inside;
        drain();
    }
    completion.waitAndRethrow();
    if (firstFailure != nullptr)
        std::rethrow_exception (firstFailure);
}

} // namespace kelvo

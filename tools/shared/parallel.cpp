#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets it");

} // namespace

void RequestStop()
{
    stopRequested.store(true);
}

bool StopRequested()
{
    return stopRequested.load();
}

unsigned ThreadsFor(unsigned threads)
{
    return threads > 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
}

void ForEachIndex(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work)
{
    std::vector<std::exception_ptr> failures(count);
    std::atomic<std::size_t> next{0};
    const auto run = [&] {
        for (std::size_t i; !StopRequested() && (i = next.fetch_add(1)) < count;) {
            try {
                work(i);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    const std::size_t wanted = std::min<std::size_t>(ThreadsFor(threads), count);
    for (std::size_t t = 1; t < wanted; ++t) {
        try {
            helpers.emplace_back(run);
        } catch (const std::system_error&) {
            break; // no more threads to be had: fewer do the work
        }
    }
    run();
    for (std::thread& helper : helpers)
        helper.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

MemoryBudget::Share::Share(MemoryBudget& budget, long long bytes) : budget_(budget), bytes_(bytes)
{
    std::unique_lock lock(budget_.mutex_);
    // Woken when a share goes; asked again now and then for a stop.
    while (budget_.free_ < bytes_ && budget_.free_ < budget_.total_ && !StopRequested())
        budget_.returned_.wait_for(lock, std::chrono::milliseconds(100));
    budget_.free_ -= bytes_;
}

MemoryBudget::Share::~Share()
{
    {
        const std::lock_guard lock(budget_.mutex_);
        budget_.free_ += bytes_;
    }
    budget_.returned_.notify_all();
}

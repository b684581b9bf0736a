// The command-line tools' one thread pool: the machine's cores share a list of
// independent jobs (photos, rows of a picture). The quiz itself stays on one thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

// Runs work(i) for every i below count on up to `threads` threads (0: one per core), the
// calling one among them, and returns when all are done; if fewer threads can be had,
// fewer do the work. Once StopRequested(), jobs not yet begun are skipped. An error a
// job throws is thrown again here, the one of the lowest i, so that it is the same
// however the jobs fell to the threads.
void ForEachIndex(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work);

// Asks running work to stop soon (for Ctrl+C); safe in a signal handler.
void RequestStop();
bool StopRequested();

// The threads `threads` stands for (0: one per core).
unsigned ThreadsFor(unsigned threads);

// Memory the jobs share: each takes what its work needs before it starts, and waits
// while the others hold too much of it. A job alone may always go on, however much it
// needs, so that one large photo is still worked on, by itself.
class MemoryBudget {
public:
    explicit MemoryBudget(long long bytes) : free_(bytes), total_(bytes) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    // Holds its bytes until it goes.
    class Share {
    public:
        Share(MemoryBudget& budget, long long bytes);
        ~Share();
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

    private:
        MemoryBudget& budget_;
        long long bytes_;
    };

private:
    std::mutex mutex_;
    std::condition_variable returned_;
    long long free_, total_;
};

// Work on many photos at once: the machine's cores share a list of independent jobs.
#pragma once

#include <cstddef>
#include <functional>

// Runs work(i) for every i below count on up to `threads` threads (0: one per core) and
// returns when all are done. Once StopRequested(), jobs not yet begun are skipped. An
// error a job throws is thrown again here, the one of the lowest i.
void ForEachIndex(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work);

// Asks running work to stop soon (for Ctrl+C); safe in a signal handler.
void RequestStop();
bool StopRequested();

// The threads `threads` stands for (0: one per core).
unsigned ThreadsFor(unsigned threads);

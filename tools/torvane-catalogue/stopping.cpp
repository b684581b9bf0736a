// On POSIX, sigwait on a thread of its own; on Windows, the console's control handler,
// which the system calls on a thread of its own.
#include "stopping.h"

#include "parallel.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace {

constexpr int kStopped = 130;

std::recursive_mutex leftoverMutex; // a holder may forget under its hold
std::string leftoverFolder;         // guarded by leftoverMutex

[[noreturn]] void StopNow()
{
    const std::lock_guard lock(leftoverMutex);
    std::error_code ignored;
    // Jobs still running may add files meanwhile: a few tries empty the folder.
    for (int attempt = 0; attempt < 10 && !leftoverFolder.empty() && std::filesystem::exists(leftoverFolder, ignored);
         ++attempt)
        std::filesystem::remove_all(leftoverFolder, ignored);
    std::_Exit(kStopped);
}

} // namespace

#ifdef _WIN32
// Ctrl+C, Ctrl+Break, the console closed, a logout or a shutdown.
BOOL WINAPI OnControl(DWORD)
{
    static std::atomic<bool> stopping{false};
    if (stopping.exchange(true))
        StopNow();
    RequestStop();
    // As on POSIX: the work has a moment to stop and tidy up by itself.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    StopNow();
}

void StopOnSignals()
{
    SetConsoleCtrlHandler(OnControl, TRUE);
}
#else
void StopOnSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signals, signal);
    // Blocked here and in every thread started later: only the watcher takes them.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN); // a reader that goes away (| head) does not end a build half-way
    std::thread([signals] {
        int signal = 0;
        if (sigwait(&signals, &signal) != 0)
            return;
        RequestStop();
        // The work stops at its next photo and tidies up as it returns; this is only for
        // what cannot stop so soon.
        const timespec grace{1, 0};
        sigtimedwait(&signals, nullptr, &grace);
        StopNow();
    }).detach();
}
#endif

Leftover::Leftover(const std::string& folder)
{
    const std::lock_guard lock(leftoverMutex);
    leftoverFolder = folder;
}

Leftover::~Leftover()
{
    Forget();
}

void Leftover::Forget()
{
    const std::lock_guard lock(leftoverMutex);
    leftoverFolder.clear();
}

Leftover::Hold::Hold()
{
    leftoverMutex.lock();
}

Leftover::Hold::~Hold()
{
    leftoverMutex.unlock();
}

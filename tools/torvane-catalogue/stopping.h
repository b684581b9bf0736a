// Stopping on a signal (Ctrl+C, a logout, kill): at once, and with nothing left behind.
#pragma once

#include <string>

// From here on, SIGINT, SIGTERM and SIGHUP ask the work to stop (StopRequested()); call it
// before any other thread starts. Work that cannot stop within a moment (one photo being
// decoded) is not waited for: the folder being built is removed and the program ends
// with 130, as a shell reports a program ended by Ctrl+C. A second signal does that at
// once.
void StopOnSignals();

// The folder a stop must remove, for as long as the object lives. While `Hold` is held,
// a stop waits: the folder is being moved into place, and half a move would lose data.
class Leftover {
public:
    explicit Leftover(const std::string& folder);
    ~Leftover();
    Leftover(const Leftover&) = delete;
    Leftover& operator=(const Leftover&) = delete;

    // The folder is no longer to be removed (it was moved into place).
    void Forget();

    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
};

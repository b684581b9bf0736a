// Ends a start-up run at the window's first paint: prints the microseconds since
// TORVANE_T0 (the launcher's clock, "seconds.micros" as bash's EPOCHREALTIME gives
// it) and the peak RSS so far, then leaves at once so teardown is not counted.
// With TORVANE_SMAPS=FILE it also copies /proc/self/smaps there at that moment.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include "procstatus.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace bench {

inline long long MicrosSinceLaunch()
{
    const char* t0 = std::getenv("TORVANE_T0");
    if (!t0)
        return -1;
    char* rest = nullptr;
    const long long seconds = std::strtoll(t0, &rest, 10);
    long long micros = 0;
    if (rest && (*rest == '.' || *rest == ',')) {
        // Six digits of fraction, padded.
        std::string fraction(rest + 1);
        fraction.resize(6, '0');
        micros = std::strtoll(fraction.c_str(), nullptr, 10);
    }
    // The system clock is the one EPOCHREALTIME reads.
    const auto now =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return static_cast<long long>(now) - seconds * 1000000 - micros;
}

class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) : window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Report once this paint has reached the backing store.
            QTimer::singleShot(0, [] {
                std::printf("first_paint_us %lld peak_rss_kib %ld\n", MicrosSinceLaunch(), StatusKiB("VmHWM"));
                std::fflush(stdout);
                if (const char* dump = std::getenv("TORVANE_SMAPS")) {
                    std::ifstream in("/proc/self/smaps");
                    std::ofstream out(dump);
                    out << in.rdbuf();
                }
                _exit(0);
            });
        }
        return false;
    }

private:
    QWidget* window_;
    bool seen_ = false;
};

} // namespace bench

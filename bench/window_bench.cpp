// torvane_windowbench MODE ...: the real window (TfCars reads ./cars.txt in the working
// folder) against plain code doing the same work, alternated in one process; prints
// one "key value" per line for bench/compare.
//   quiz ROUNDS            the four quiz commands (answer list built and shown) against
//                          building and sorting the same answer strings in plain C++
//   tick ROUNDS TICKS JPEG one slideshow tick (the timer's timeout, the real handler)
//                          against decoding JPEG with libjpeg-turbo's own API
//   memory FIRST TOTAL     RSS after the first FIRST ticks and after TOTAL ticks
//   idle                   asks the first question, says "ready", then waits idle
#include "cars.h"
#include "firstpaint.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <jpeglib.h>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Keeps results alive so the compiler cannot drop the work that made them.
volatile std::size_t sink = 0;

bool ShowAndWait(TfCars& window)
{
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    return window.windowHandle() && window.windowHandle()->isExposed();
}

// What any C++ program would write for the quiz's answer list.
std::vector<std::string> PlainAnswers(int quiz, const TCars& cars)
{
    constexpr std::string_view last = "2000, and later";
    std::vector<std::string> items;
    std::unordered_set<std::string_view> seen;
    for (const TCar& car : cars) {
        const std::string& answer = quiz == 0 ? car.Make : quiz == 1 ? car.Model : quiz == 2 ? car.Manufacturer : car.Decade;
        if (quiz == 3 && answer == last)
            continue;
        if (quiz != 1 && !seen.insert(answer).second)
            continue;
        items.push_back(answer);
    }
    std::sort(items.begin(), items.end());
    if (quiz == 3)
        items.emplace_back(last);
    return items;
}

int Quiz(int rounds)
{
    TfCars window;
    if (!ShowAndWait(window))
        return 1;
    const QList<QAction*> commands = {window.ui.mQuizMakes, window.ui.mQuizModels, window.ui.mQuizManufacturers,
                                      window.ui.mQuizProduction};
    std::vector<int> shown(commands.size());
    const auto windowSide = [&] {
        for (qsizetype i = 0; i < commands.size(); ++i) {
            commands[i]->trigger();
            QCoreApplication::processEvents();
            shown[static_cast<std::size_t>(i)] = window.ui.cobQuestions->count();
        }
    };
    const auto plainSide = [&] {
        for (int quiz = 0; quiz < 4; ++quiz) {
            const auto items = PlainAnswers(quiz, window.Cars);
            sink = sink + items.size() + (items.empty() ? 0 : items.front().size());
        }
    };
    windowSide();
    plainSide();
    std::vector<double> windowTimes, plainTimes;
    for (int round = 0; round < rounds; ++round) {
        for (int side = 0; side < 2; ++side) {
            const bool windowFirst = round % 2 == 0;
            const auto start = Clock::now();
            if ((side == 0) == windowFirst) {
                windowSide();
                windowTimes.push_back(Seconds(start));
            } else {
                plainSide();
                plainTimes.push_back(Seconds(start));
            }
        }
    }
    for (int quiz = 0; quiz < 4; ++quiz) {
        if (PlainAnswers(quiz, window.Cars).size() != static_cast<std::size_t>(shown[static_cast<std::size_t>(quiz)])) {
            std::fprintf(stderr, "torvane_windowbench: quiz %d shows another number of answers\n", quiz);
            return 1;
        }
    }
    std::printf("cars %zu\nanswers %d %d %d %d\n", window.Cars.size(), shown[0], shown[1], shown[2], shown[3]);
    std::printf("window_s %.6f\nplain_s %.6f\n", Median(windowTimes), Median(plainTimes));
    return 0;
}

// The file read and decoded as a program using libjpeg-turbo directly would: the
// pixels in 32-bit BGRX, the layout Qt's RGB32 images use.
std::size_t DecodeWithLibjpeg(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        std::exit(3);
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(file);

    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    const std::size_t stride = std::size_t(info.output_width) * 4;
    const std::size_t size = stride * info.output_height;
    // Left uninitialised, as an image buffer is: the decoder writes every byte.
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[size]);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.get() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels[size / 2] + size;
}

// The timer's timeout as the timer itself sends it; a queued handler is then run too.
void Tick(TfCars& window)
{
    QMetaObject::invokeMethod(window.tiSlideshow, "timeout", Qt::DirectConnection);
    QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
}

void StartSlideshow(TfCars& window)
{
    window.ui.mQuizSlideshow->trigger();
    // Only our own ticks: the real interval must not fire in the middle of a round.
    window.tiSlideshow->setInterval(24 * 3600 * 1000);
}

int Ticks(int rounds, int ticks, const char* jpeg)
{
    TfCars window;
    if (!ShowAndWait(window))
        return 1;
    if (window.NCars < (rounds * 2 + 2) * ticks) {
        std::fprintf(stderr, "torvane_windowbench: the catalogue needs %d cars\n", (rounds * 2 + 2) * ticks);
        return 1;
    }
    StartSlideshow(window);
    const auto tickSide = [&] {
        for (int i = 0; i < ticks; ++i)
            Tick(window);
    };
    const auto shownSide = [&] {
        for (int i = 0; i < ticks; ++i) {
            Tick(window);
            QCoreApplication::processEvents(); // the repaint the tick asked for
        }
    };
    const auto jpegSide = [&] {
        for (int i = 0; i < ticks; ++i)
            sink = sink + DecodeWithLibjpeg(jpeg);
    };
    tickSide();
    shownSide();
    jpegSide();
    std::vector<double> tickTimes, shownTimes, jpegTimes;
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 3; ++k) {
            const int which = (k + round) % 3;
            const auto start = Clock::now();
            if (which == 0) {
                tickSide();
                tickTimes.push_back(Seconds(start) / ticks);
            } else if (which == 1) {
                shownSide();
                shownTimes.push_back(Seconds(start) / ticks);
            } else {
                jpegSide();
                jpegTimes.push_back(Seconds(start) / ticks);
            }
        }
    }
    if (window.ui.imCar->pixmap().size() != QSize(400, 300) || window.Car < rounds * 2 * ticks) {
        std::fprintf(stderr, "torvane_windowbench: the ticks did not show the pictures\n");
        return 1;
    }
    std::printf("tick_s %.9f\ntick_shown_s %.9f\nlibjpeg_s %.9f\n", Median(tickTimes), Median(shownTimes),
                Median(jpegTimes));
    return 0;
}

int Memory(int first, int total)
{
    TfCars window;
    if (!ShowAndWait(window))
        return 1;
    if (window.NCars < total) {
        std::fprintf(stderr, "torvane_windowbench: the catalogue needs %d cars\n", total);
        return 1;
    }
    StartSlideshow(window);
    long afterFirst = -1;
    for (int i = 1; i <= total; ++i) {
        Tick(window);
        QCoreApplication::processEvents();
        if (i == first)
            afterFirst = bench::StatusKiB("VmRSS");
    }
    if (window.Car != total) {
        std::fprintf(stderr, "torvane_windowbench: the slideshow stopped at car %d\n", window.Car);
        return 1;
    }
    std::printf("rss_first_kib %ld\nrss_last_kib %ld\npeak_rss_kib %ld\n", afterFirst, bench::StatusKiB("VmRSS"),
                bench::StatusKiB("VmHWM"));
    return 0;
}

int Idle()
{
    TfCars window;
    if (!ShowAndWait(window))
        return 1;
    window.ui.btStart->click();
    QCoreApplication::processEvents();
    std::printf("ready %s\n", window.ui.btStart->text().toUtf8().constData());
    std::fflush(stdout);
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    const auto number = [&](int i, int otherwise) { return argc > i ? std::atoi(argv[i]) : otherwise; };
    if (mode == "quiz")
        return Quiz(number(2, 7));
    if (mode == "tick" && argc > 4)
        return Ticks(number(2, 11), number(3, 50), argv[4]);
    if (mode == "memory")
        return Memory(number(2, 100), number(3, 10000));
    if (mode == "idle")
        return Idle();
    std::fprintf(stderr, "usage: %s quiz ROUNDS | tick ROUNDS TICKS JPEG | memory FIRST TOTAL | idle\n", argv[0]);
    return 2;
}

// torvane_windowbench MODE ...: the real window (TfCars reads ./cars.txt in the working
// folder) against plain code doing the same work, alternated in one process; prints
// one "key value" per line for bench/compare.
//   quiz ROUNDS            the four quiz commands (answer list built and shown) against
//                          building and sorting the same answer strings in plain C++
//   tick ROUNDS TICKS JPEG one slideshow tick (the timer's timeout, the real handler)
//                          against decoding JPEG with libjpeg-turbo's own API
//   memory FIRST TOTAL     RSS after the first FIRST ticks and after TOTAL ticks
//   idle                   asks the first question, says "ready", then waits idle
//   commands ROUNDS        every command from its key (or its menu item, for those that
//                          have no key) to the screen painted, a box to its first paint
#include "cars.h"
#include "firstpaint.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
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
        const std::string& answer = quiz == 0   ? car.Make
                                    : quiz == 1 ? car.Model
                                    : quiz == 2 ? car.Manufacturer
                                                : car.Decade;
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

// Notes when a message box is first painted, and answers it then, as a user would.
class BoxOnScreen : public QObject {
public:
    std::optional<Clock::time_point> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || shown || !watched->isWidgetType())
            return false;
        if (auto* box = qobject_cast<QMessageBox*>(static_cast<QWidget*>(watched)->window())) {
            shown = Clock::now();
            QTimer::singleShot(0, box, [box] { box->done(QMessageBox::Ok); });
        }
        return false;
    }
};

// The time from the key to the screen: the command runs inside the key's event, its
// repaint in the events that follow; a command that opens a box counts until the box
// is painted.
double KeyToScreen(BoxOnScreen& boxes, const std::function<void()>& press)
{
    boxes.shown.reset();
    const auto start = Clock::now();
    press();
    QCoreApplication::processEvents();
    const auto end = boxes.shown.value_or(Clock::now());
    QCoreApplication::processEvents(); // what the answered box left to repaint
    return std::chrono::duration<double>(end - start).count();
}

int Commands(int rounds)
{
    auto window = std::make_unique<TfCars>();
    if (!ShowAndWait(*window))
        return 1;
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    BoxOnScreen boxes;
    qApp->installEventFilter(&boxes);
    TfCars& w = *window;
    const auto shortcut = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        return [&w, key, modifiers] { QTest::keyClick(&w, key, modifiers); };
    };
    const auto keyOn = [](QWidget* widget, Qt::Key key) { return [widget, key] { QTest::keyClick(widget, key); }; };
    const auto trigger = [](QAction* action) { return [action] { action->trigger(); }; };
    struct Command {
        const char* name;
        std::function<void()> press;
        // A space typed while a search is under way belongs to the search: let it end first.
        bool afterSearch = false;
        const char* captionAfter = nullptr; // the action button's, to prove the key did its work
        std::vector<double> seconds = {};
    };
    // In the order a user might take them; the answer list's keys on the models list.
    std::vector<Command> commands = {
        {"Car makes quiz (Ctrl+1)", shortcut(Qt::Key_1)},
        {"Manufacturers quiz (Ctrl+3)", shortcut(Qt::Key_3)},
        {"Production start quiz (Ctrl+4)", shortcut(Qt::Key_4)},
        {"Car models quiz (Ctrl+2)", shortcut(Qt::Key_2)},
        {"open the answer list (F4)", keyOn(w.ui.btStart, Qt::Key_F4)},
        {"close the answer list (Escape)", [] { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape); }},
        {"last answer (End)", keyOn(w.ui.btStart, Qt::Key_End)},
        {"a letter no answer begins with (q)", [&w] { QTest::keyClick(w.ui.btStart, 'q'); }},
        {"Start (Space)", keyOn(w.ui.btStart, Qt::Key_Space), true, "Answer"},
        {"Answer (Space)", keyOn(w.ui.btStart, Qt::Key_Space), false, "Question"},
        {"Question (Space)", keyOn(w.ui.btStart, Qt::Key_Space), false, "Answer"},
        {"interval 1,0 sec (menu)", trigger(w.ui.mSettingsSlideshow1)},
        {"interval 1,5 sec (menu)", trigger(w.ui.mSettingsSlideshow2)},
        {"Slideshow (Ctrl+L)", shortcut(Qt::Key_L)},
        {"Pause (Space)", keyOn(w.ui.btPause, Qt::Key_Space)},
        {"Resume (Space)", keyOn(w.ui.btPause, Qt::Key_Space)},
        {"Stop (Space), to its box", keyOn(w.ui.btStart, Qt::Key_Space)},
        {"Help (F1), to its box", shortcut(Qt::Key_F1, Qt::NoModifier)},
        {"About (menu), to its box", trigger(w.ui.mHelpAbout)},
    };
    for (int round = 0; round < rounds; ++round)
        for (Command& command : commands) {
            // A box that closed leaves no window active; keys reach the window again.
            QApplication::setActiveWindow(&w);
            if (command.afterSearch)
                QTest::qWait(QApplication::keyboardInputInterval() + 100);
            command.seconds.push_back(KeyToScreen(boxes, command.press));
            if (command.captionAfter && w.ui.btStart->text() != QLatin1String(command.captionAfter)) {
                std::fprintf(stderr, "torvane_windowbench: after %s the button reads %s\n", command.name,
                             w.ui.btStart->text().toUtf8().constData());
                return 1;
            }
        }
    std::printf("cars %zu\n", w.Cars.size());
    for (const Command& command : commands)
        std::printf("command %.6f %s\n", Median(command.seconds), command.name);
    // Exit: the window is gone when close() returns; freeing the catalogue comes after.
    QApplication::setActiveWindow(&w);
    const double exit = KeyToScreen(boxes, shortcut(Qt::Key_Q));
    if (w.isVisible()) {
        std::fprintf(stderr, "torvane_windowbench: Ctrl+Q left the window open\n");
        return 1;
    }
    std::printf("command %.6f Exit (Ctrl+Q), to the window gone\n", exit);
    const auto start = Clock::now();
    window.reset();
    std::printf("freed_s %.6f\n", Seconds(start));
    return 0;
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
    if (mode == "commands")
        return Commands(number(2, 5));
    std::fprintf(stderr,
                 "usage: %s quiz ROUNDS | tick ROUNDS TICKS JPEG | memory FIRST TOTAL | idle | commands ROUNDS\n",
                 argv[0]);
    return 2;
}

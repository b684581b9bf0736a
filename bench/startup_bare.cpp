// bare_window: the least a Qt Widgets program does to show an empty 611x451 window,
// up to its first paint; the yardstick for torvane_startup.
#include "firstpaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(611, 451);
    bench::FirstPaint firstPaint(&window);
    window.show();
    return QApplication::exec();
}

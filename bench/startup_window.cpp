// torvane_startup: the real program's start (main.cpp's steps, the real TfCars reading
// ./cars.txt) up to the window's first paint; see firstpaint.h.
#include "cars.h"
#include "firstpaint.h"
#include "windowicon.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(WindowIcon());
    TfCars window;
    bench::FirstPaint firstPaint(&window);
    window.show();
    return QApplication::exec();
}

// torvane_startup: the real program's start (main.cpp's steps through SetUpApplication,
// the real TfCars reading ./cars.txt) up to the window's first paint; see firstpaint.h.
#include "application.h"
#include "cars.h"
#include "firstpaint.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    SetUpApplication();
    TfCars window;
    bench::FirstPaint firstPaint(&window);
    window.show();
    return QApplication::exec();
}

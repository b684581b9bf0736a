// form_window: the window's form alone, cars.ui through uic as TfCars builds it, with
// the fonts the window sets, and nothing else: no catalogue, no icon, no translations.
// What it pays to its first paint, the form's own widgets, is the floor of torvane's.
#include "firstpaint.h"
#include "fonts.h"
#include "ui_cars.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    Ui::TfCars ui;
    ui.setupUi(&window);
    SetFormFonts(window, ui);
    bench::FirstPaint firstPaint(&window);
    window.show();
    return QApplication::exec();
}

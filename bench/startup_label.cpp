// label_window: the bare program with one line of text in it, to show what any
// window that draws text pays for the font system before its first paint.
#include "firstpaint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Torvane"));
    window.resize(611, 451);
    bench::FirstPaint firstPaint(&window);
    window.show();
    return QApplication::exec();
}

#include "cars.h"
#include "platform.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    FontConfigWarmup fonts; // overlaps the GUI library's own start
    QApplication application(argc, argv);
    QApplication::setWindowIcon(WindowIcon());
    fonts.Wait();
    TfCars window;
    window.show();
    return QApplication::exec();
}

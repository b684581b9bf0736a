#include "application.h"
#include "cars.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    SetUpApplication();
    TfCars window;
    window.show();
    return QApplication::exec();
}

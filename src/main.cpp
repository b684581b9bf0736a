#include "cars.h"
#include "sessionbus.h"
#include "windowicon.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    AvoidStartingSessionBus();
    QApplication::setWindowIcon(WindowIcon());
    TfCars window;
    window.show();
    return QApplication::exec();
}

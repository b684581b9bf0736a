#include "cars.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/torvane.png")));
    TfCars window;
    window.show();
    return QApplication::exec();
}

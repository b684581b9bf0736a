#include "cars.h"
#include "sessionbus.h"
#include "translations.h"
#include "windowicon.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    InstallTranslations(QLocale::system().uiLanguages(), TranslationFolders());
    AvoidStartingSessionBus();
    QApplication::setWindowIcon(WindowIcon());
    TfCars window;
    window.show();
    return QApplication::exec();
}

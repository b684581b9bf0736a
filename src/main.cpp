#include "cars.h"
#include "translations.h"
#include "windowicon.h"
#if defined(TORVANE_XCB)
#include "sessionbus.h"
#endif

#include <QApplication>
#include <QIcon>
#include <QLocale>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    InstallTranslations(QLocale::system().uiLanguages(), TranslationFolders());
#if defined(TORVANE_XCB)
    AvoidStartingSessionBus();
#endif
    QApplication::setWindowIcon(WindowIcon());
    TfCars window;
    window.show();
    return QApplication::exec();
}

#include "application.h"

#include "style.h"
#include "translations.h"
#include "windowicon.h"
#if defined(TORVANE_XCB)
#include "sessionbus.h"
#endif

#include <QApplication>
#include <QIcon>
#include <QLocale>

void SetUpApplication()
{
    InstallTranslations(QLocale::system().uiLanguages(), TranslationFolders());
#if defined(TORVANE_XCB)
    AvoidStartingSessionBus();
#endif
    QApplication::setWindowIcon(WindowIcon());
    QApplication::setStyle(ApplicationStyle());
}

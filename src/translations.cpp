#include "translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <array>
#include <cstddef>
#include <memory>

namespace {

// The seven texts DecadeText gives, in the catalogue's words, for the translators.
constexpr std::array kDecades = {
    QT_TRANSLATE_NOOP("Decades", "before 1950"),           QT_TRANSLATE_NOOP("Decades", "between 1950 and 1959"),
    QT_TRANSLATE_NOOP("Decades", "between 1960 and 1969"), QT_TRANSLATE_NOOP("Decades", "between 1970 and 1979"),
    QT_TRANSLATE_NOOP("Decades", "between 1980 and 1989"), QT_TRANSLATE_NOOP("Decades", "between 1990 and 1999"),
    QT_TRANSLATE_NOOP("Decades", "2000, and later")};

constexpr std::array kQuestionPhrases = {QT_TRANSLATE_NOOP("TfCars", "Find the car make"),
                                         QT_TRANSLATE_NOOP("TfCars", "Find the car model"),
                                         QT_TRANSLATE_NOOP("TfCars", "Find the car manufacturer"),
                                         QT_TRANSLATE_NOOP("TfCars", "Find this model's production start decade")};

// "de-DE" and then "de", as our files and Qt's are named.
QStringList FileLanguages(const QString& uiLanguage)
{
    QString name = uiLanguage;
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    QStringList names{name};
    const qsizetype cut = name.indexOf(QLatin1Char('_'));
    if (cut > 0)
        names << name.left(cut);
    return names;
}

} // namespace

QStringList TranslationFolders()
{
    const QString program = QCoreApplication::applicationDirPath();
    return {program + QStringLiteral("/translations"),
            QDir::cleanPath(program + QStringLiteral("/" TORVANE_INSTALLED_TRANSLATIONS))};
}

QString InstallTranslations(const QStringList& uiLanguages, const QStringList& folders)
{
    for (const QString& uiLanguage : uiLanguages) {
        if (uiLanguage == QLatin1String("C") || uiLanguage.startsWith(QLatin1String("en")))
            break;
        for (const QString& language : FileLanguages(uiLanguage)) {
            auto own = std::make_unique<QTranslator>(QCoreApplication::instance());
            bool loaded = false;
            for (const QString& folder : folders)
                if ((loaded = own->load(QStringLiteral("torvane_") + language, folder)))
                    break;
            if (!loaded)
                continue;
            QCoreApplication::installTranslator(own.release());
            auto qt = std::make_unique<QTranslator>(QCoreApplication::instance());
            if (qt->load(QStringLiteral("qt_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                QCoreApplication::installTranslator(qt.release());
            else
                qWarning("Qt's own translation for %s is missing (Debian: qt6-translations-l10n)",
                         qPrintable(language));
            QLocale::setDefault(QLocale(uiLanguage));
            return language;
        }
    }
    // The English texts as they always were: numbers too, whatever the region.
    QLocale::setDefault(QLocale::c());
    return {};
}

QString DecadeShown(std::string_view decade)
{
    for (const char* source : kDecades)
        if (decade == source)
            return QCoreApplication::translate("Decades", source);
    return QString::fromUtf8(decade.data(), static_cast<qsizetype>(decade.size()));
}

QString QuestionPhrase(int quiz)
{
    return QCoreApplication::translate("TfCars", kQuestionPhrases[static_cast<std::size_t>(quiz)]);
}

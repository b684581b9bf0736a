// The program in its player's language: our own translation and Qt's, chosen from the
// environment's list of languages (QLocale::system().uiLanguages()), and the texts that
// the window shows from fixed tables rather than from its form.
#pragma once

#include <QString>
#include <QStringList>

#include <string_view>

// Where our .qm files are looked for: beside the program in the build tree, and under
// the data folder once installed.
QStringList TranslationFolders();

// Installs the translation of the first language in the list that we have, with Qt's own
// for it, and formats numbers for it; English (the source texts) when an English
// language comes first, or none of them is translated. Returns the language loaded
// ("de", "fr"), empty for English.
QString InstallTranslations(const QStringList& uiLanguages, const QStringList& folders);

// A production decade as the window shows it; the catalogue keeps the English text.
QString DecadeShown(std::string_view decade);

// The question label for quiz kind 0..3.
QString QuestionPhrase(int quiz);

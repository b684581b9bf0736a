#include "commands.h"

#include "check.h"

#include <QDir>

std::string ShownCatalogue(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    return (clean == "." ? QStringLiteral("cars.txt") : clean + "/cars.txt").toStdString();
}

int CheckCommand(const QString& folder, unsigned threads)
{
    return PrintCheckReport(CheckFolder(folder.toStdString(), threads), ShownCatalogue(folder));
}

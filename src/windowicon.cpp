#include "windowicon.h"

#include <QIcon>

QIcon WindowIcon()
{
    // Small files: decoding the 256-pixel icon cost more at start-up than the
    // catalogue and the first quiz together.
    QIcon icon;
    for (const int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/torvane.png").arg(size), QSize(size, size));
    return icon;
}

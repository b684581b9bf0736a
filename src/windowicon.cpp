#include "windowicon.h"

#include "deferredicon.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <array>

namespace {

// Not the 256-pixel file: decoding it cost more than the catalogue and the first quiz.
constexpr std::array kSizes{16, 32, 48, 64};

} // namespace

// Offscreen and on Wayland nobody asks for a pixmap, so the files are never decoded;
// where the title bar wants the icon the decode happens at that point. The format is
// named, so reading PNG never loads and probes every image plugin.
QIcon WindowIcon()
{
    QList<QSize> sizes;
    for (const int size : kSizes)
        sizes.append(QSize(size, size));
    return DeferredIcon(
        [] {
            QIcon icon;
            for (const int size : kSizes) {
                QImageReader reader(QStringLiteral(":/icons/hicolor/%1x%1/torvane.png").arg(size), "png");
                reader.setAutoDetectImageFormat(false);
                icon.addPixmap(QPixmap::fromImage(reader.read()));
            }
            return icon;
        },
        sizes);
}

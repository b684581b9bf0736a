#include "windowicon.h"

#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <array>
#include <memory>

namespace {

// Not the 256-pixel file: decoding it cost more than the catalogue and the first quiz.
constexpr std::array kSizes{16, 32, 48, 64};

// Decodes the files only when a pixmap is first asked for. Offscreen and on Wayland
// nobody asks; where the title bar wants the icon the decode happens at that point.
// The format is named, so reading PNG never loads and probes every image plugin.
class LazyWindowIcon : public QIconEngine {
public:
    LazyWindowIcon() : decoded_(std::make_shared<QIcon>()) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Decoded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Decoded().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Decoded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Normal || state != QIcon::Off)
            return {};
        QList<QSize> sizes;
        for (const int size : kSizes)
            sizes.append(QSize(size, size));
        return sizes;
    }
    QIconEngine* clone() const override { return new LazyWindowIcon(*this); }
    bool isNull() override { return false; }

private:
    const QIcon& Decoded()
    {
        if (decoded_->isNull()) {
            for (const int size : kSizes) {
                QImageReader reader(QStringLiteral(":/icons/hicolor/%1x%1/torvane.png").arg(size), "png");
                decoded_->addPixmap(QPixmap::fromImage(reader.read()));
            }
        }
        return *decoded_;
    }

    std::shared_ptr<QIcon> decoded_; // shared by clones, so one decode serves all
};

} // namespace

QIcon WindowIcon()
{
    return QIcon(new LazyWindowIcon);
}

/*
 * Puts an engine behind a QIcon that holds a callback instead of an image. Painting, pixmap and
 * actual-size requests go through Icon(), which runs the callback on first use and keeps its
 * result, while a size query can be answered from the given list. Clones share both callback and
 * result.
 */
#include "deferredicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <memory>
#include <utility>

namespace {

class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(std::function<QIcon()> make, QList<QSize> sizes)
        : made_(std::make_shared<Made>(Made{std::move(make), {}})), sizes_(std::move(sizes))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (sizes_.isEmpty())
            return Icon().availableSizes(mode, state);
        // The given sizes count for Normal and Off alone; other combinations report none, still
        // without making the icon.
        return mode == QIcon::Normal && state == QIcon::Off ? sizes_ : QList<QSize>{};
    }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    // Answered without making the icon, so it stays false even if make returns a null one.
    bool isNull() override { return false; }

private:
    struct Made {
        std::function<QIcon()> make;
        QIcon icon;
    };

    const QIcon& Icon()
    {
        // The exchange empties make before the call, so the callback runs at most once, even if it
        // throws.
        if (made_->make)
            made_->icon = std::exchange(made_->make, nullptr)();
        return made_->icon;
    }

    std::shared_ptr<Made> made_; // shared by clones, so one icon serves all
    QList<QSize> sizes_;
};

} // namespace

QIcon DeferredIcon(std::function<QIcon()> make, QList<QSize> sizes)
{
    return QIcon(new DeferredIconEngine(std::move(make), std::move(sizes)));
}

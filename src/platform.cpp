#include "platform.h"

#include "runtime.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <stdexcept>

void MessageBox(const QString& title, const QString& text, MessageKind kind)
{
    QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information, title,
                    text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // catalogue text is never markup
    box.exec();
}

void ReportError(const std::exception& error)
{
    MessageBox(QStringLiteral("Error"), QtText(error.what()), MessageKind::Warning);
}

QString QtText(std::string_view bytes)
{
    if (runtime::IsValidUtf8(bytes))
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const std::string shown = runtime::DisplayText(bytes);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

std::string Bytes(const QString& text)
{
    return text.toStdString();
}

void LoadPicture(QLabel* picture, const std::string& path)
{
    const QString name = QString::fromStdString(path);
    const auto fail = [&](const QString& reason) {
        throw std::runtime_error(QStringLiteral("Cannot load picture %1: %2").arg(name, reason).toStdString());
    };
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString());
    if (file.size() == 0)
        fail(QStringLiteral("the file is empty"));
    // Reading from the device decides the format by content, whatever the file's name.
    QImageReader reader(&file);
    if (reader.format() != "jpeg")
        fail(QStringLiteral("not a JPEG picture"));
    const QSize size = reader.size();
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (size.isValid() && limit > 0 && qint64(size.width()) * size.height() * 4 > limit)
        fail(QStringLiteral("its size of %1 x %2 pixels is too large").arg(size.width()).arg(size.height()));
    QImage image;
    if (!reader.read(&image))
        fail(reader.errorString());
    picture->setPixmap(QPixmap::fromImage(std::move(image)));
}

void AnnounceValue(QObject* control, const QString& value)
{
    QAccessibleValueChangeEvent event(control, value);
    QAccessible::updateAccessibility(&event);
}

void SetTimerEnabled(QTimer* timer, bool enabled)
{
    if (!enabled)
        timer->stop();
    else if (!timer->isActive())
        timer->start();
}

void SetTimerInterval(QTimer* timer, int milliseconds)
{
    if (timer->interval() != milliseconds)
        timer->setInterval(milliseconds);
}

void AnswerListModel::SetItems(std::vector<std::string> items)
{
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

int AnswerListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant AnswerListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(items_.size()))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const std::string& item = items_[static_cast<std::size_t>(index.row())];
        return QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));
    }
    if (role == Qt::SizeHintRole)
        return QSize(-1, 25); // the list's item height
    return {};
}

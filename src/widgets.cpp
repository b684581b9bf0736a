#include "widgets.h"

#include "picture.h"

#include <QHeaderView>
#include <QLabel>
#include <QPixmap>

#include <cstddef>
#include <utility>

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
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

void LoadPicture(QLabel* picture, const std::string& path)
{
    picture->setPixmap(QPixmap::fromImage(ReadPicture(path)));
}

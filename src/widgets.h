// The window's own widgets: the string grid, the answer list's model, and a picture
// shown in a label.
#pragma once

#include <QAbstractListModel>
#include <QTableWidget>

#include <string>
#include <vector>

class QLabel;

// The string grid: a table of text cells with no headers; a fixed column is drawn as
// cells. The headers are hidden from the start, so that they never measure labels
// nobody sees (that was a seventh of the window's start-up).
class TStringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);
};

// The answer list's items, held as bytes and turned into text only when shown, so a
// list of a million answers is set in one step.
class AnswerListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void SetItems(std::vector<std::string> items);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<std::string> items_;
};

// Loads the JPEG file into the picture control, replacing what it showed, or throws
// an error naming the file and the reason; the control is unchanged then.
void LoadPicture(QLabel* picture, const std::string& path);

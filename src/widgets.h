// The window's own widgets: the string grid, the answer list's model and keys, and a
// picture shown in a label.
#pragma once

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QLocale>
#include <QTableWidget>

#include <string>
#include <vector>

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;

// The string grid: a table of text cells with no headers; a fixed column is drawn as
// cells. The headers are hidden from the start, so that they never measure labels
// nobody sees (that was a seventh of the window's start-up). Tab and Shift+Tab move on
// to the next control, as they leave any other; the arrow keys move between cells.
class TStringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);
    // The cell's text as drawn. A screen reader hears it without the padding that
    // aligns it, after its row's fixed cell ("Questions: 3"); an empty cell is empty.
    void SetCellText(int row, int column, const QString& text);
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

enum class TypeAhead { StartOrWord, Start };

// The row that type-ahead picks for the typed text: the first from the top that begins
// with it, ignoring case and accents as the locale's language does; where none does, the
// first with a later word that begins with it ("rover" finds "Land Rover"), unless only
// beginnings are asked for. One letter typed again ("mm") steps on from `current` to the
// next row with that letter, round to the top. -1 when no row fits.
int TypeAheadRow(const QAbstractItemModel& model, const QString& typed, int current,
                 const QLocale& locale = QLocale::system(), TypeAhead where = TypeAhead::StartOrWord);

// The answer list's keys, wherever the user is: on the action button (the list takes
// no focus from Tab), on the list itself or in its open popup. Letters search from the
// top; a space typed within the list's search interval (the application's keyboard
// input interval) belongs to the search when some entry goes on from the typed text
// with a space, otherwise it is left to the button; Page Up and Page Down move by the
// popup's page of entries; the other list keys go to the list.
class AnswerListKeys : public QObject {
    Q_OBJECT
public:
    AnswerListKeys(QComboBox* list, QPushButton* button);
    bool Searching() const;

signals:
    // Another entry was chosen while the focus stayed on the button: by a key on the
    // button, or in the popup, once it has closed and the focus is back.
    void ChosenFromButton();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool KeyPress(QObject* watched, QKeyEvent* key);
    bool SpaceJoinsSearch() const;
    void PopupShown(bool shown);
    bool ListKeyPress(QObject* watched, QKeyEvent* key);
    void Type(const QString& text, bool inPopup);
    void Select(int row, bool inPopup);

    QComboBox* list_;
    QPushButton* button_;
    QObject* popup_;
    QString typed_;
    QElapsedTimer lastTyped_;
    int beforePopup_ = -1;
};

// Loads the JPEG file into the picture control, replacing what it showed, or throws
// an error naming the file and the reason; the control is unchanged then.
void LoadPicture(QLabel* picture, const std::string& path);

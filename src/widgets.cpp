#include "widgets.h"

#include "picture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidgetItem>

#include <algorithm>
#include <cstddef>
#include <utility>

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setTabKeyNavigation(false);
}

void TStringGrid::SetCellText(int row, int column, const QString& text)
{
    QTableWidgetItem* cell = item(row, column);
    cell->setText(text);
    const QString spoken = text.trimmed();
    const QTableWidgetItem* label = column > 0 ? item(row, 0) : nullptr;
    cell->setData(Qt::AccessibleTextRole,
                  label && !spoken.isEmpty()
                      ? QVariant(tr("%1: %2", "a score cell as a screen reader reads it: its row's label, its value")
                                     .arg(label->text(), spoken))
                      : QVariant());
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

namespace {

bool TurkishCasing(const QLocale& locale)
{
    return locale.language() == QLocale::Turkish || locale.language() == QLocale::Azerbaijani;
}

bool IsAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The text as type-ahead compares it: letters in the language's small forms (in
// Turkish, I is the capital of the dotless ı), accents dropped, so "é" finds "É".
QString Folded(const QString& text, const QLocale& locale)
{
    const QString decomposed = locale.toLower(text).normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    return folded;
}

// Whether a word of the text, not its start, begins with the typed text.
bool AWordBeginsWith(const QString& text, const QString& typed, Qt::CaseSensitivity sensitivity)
{
    for (qsizetype at = text.indexOf(typed, 1, sensitivity); at > 0; at = text.indexOf(typed, at + 1, sensitivity))
        if (!text.at(at - 1).isLetterOrNumber() && text.at(at).isLetterOrNumber())
            return true;
    return false;
}

} // namespace

int TypeAheadRow(const QAbstractItemModel& model, const QString& typed, int current, const QLocale& locale,
                 TypeAhead where)
{
    const int rows = model.rowCount();
    if (typed.isEmpty() || rows == 0)
        return -1;
    const QString folded = Folded(typed, locale);
    const bool oneLetterAgain =
        folded.size() > 1 && std::all_of(folded.begin(), folded.end(), [&](QChar c) { return c == folded.front(); });
    const QString sought = oneLetterAgain ? folded.left(1) : folded;
    // Plain ASCII on both sides, nearly every answer, needs no folding outside Turkish:
    // ignoring case is enough, and costs no copy of the text.
    const bool asciiSought = IsAscii(sought) && !TurkishCasing(locale);
    const int from = oneLetterAgain && current >= 0 ? (current + 1) % rows : 0;
    int wordRow = -1; // the first row, from `from` round, where a later word begins so
    for (int step = 0; step < rows; ++step) {
        const int row = (from + step) % rows;
        const QString item = model.index(row, 0).data(Qt::DisplayRole).toString();
        const bool plain = asciiSought && IsAscii(item);
        const QString text = plain ? item : Folded(item, locale);
        const Qt::CaseSensitivity sensitivity = plain ? Qt::CaseInsensitive : Qt::CaseSensitive;
        if (text.startsWith(sought, sensitivity))
            return row;
        if (where == TypeAhead::StartOrWord && wordRow < 0 && AWordBeginsWith(text, sought, sensitivity))
            wordRow = row;
    }
    return wordRow;
}

namespace {

bool IsListKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Home || key == Qt::Key_End ||
           key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_F4;
}

} // namespace

AnswerListKeys::AnswerListKeys(QComboBox* list, QPushButton* button)
    : QObject(list), list_(list), button_(button), popup_(list->view())
{
    button->installEventFilter(this);
    list->installEventFilter(this);
    popup_->installEventFilter(this);
}

bool AnswerListKeys::Searching() const
{
    return !typed_.isEmpty() && lastTyped_.isValid() && lastTyped_.elapsed() < QApplication::keyboardInputInterval();
}

// Only an entry that goes on from the typed text with a space ("land" of "Land Rover")
// takes the space: after a whole answer ("mini"), Space presses the button at once. Where
// answers begin with the typed text, a later word going on so ("Austin Mini Cooper")
// does not count.
bool AnswerListKeys::SpaceJoinsSearch() const
{
    if (!Searching())
        return false;
    const QLocale locale = QLocale::system();
    const bool begins = TypeAheadRow(*list_->model(), typed_, -1, locale, TypeAhead::Start) >= 0;
    return TypeAheadRow(*list_->model(), typed_ + QLatin1Char(' '), -1, locale,
                        begins ? TypeAhead::Start : TypeAhead::StartOrWord) >= 0;
}

bool AnswerListKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && list_->isVisible())
        return KeyPress(watched, static_cast<QKeyEvent*>(event));
    // The popup's own pointer: the list may be half destroyed when its popup hides.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched == popup_)
        PopupShown(event->type() == QEvent::Show);
    return QObject::eventFilter(watched, event);
}

// The popup sets its choice after it has closed, and the focus goes back to the
// button as it closes: what was chosen is told once both are done. The button loses
// its default frame, the one that shows its focus, as the popup takes the focus, and
// Qt gives the focus back without it.
void AnswerListKeys::PopupShown(bool shown)
{
    if (shown) {
        beforePopup_ = list_->currentIndex();
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, before = beforePopup_] {
            if (!button_->hasFocus())
                return;
            if (button_->autoDefault())
                button_->setDefault(true);
            if (list_->currentIndex() != before)
                emit ChosenFromButton();
        },
        Qt::QueuedConnection);
}

bool AnswerListKeys::KeyPress(QObject* watched, QKeyEvent* key)
{
    const int before = list_->currentIndex();
    const bool handled = ListKeyPress(watched, key);
    if (handled && watched == button_ && list_->currentIndex() != before)
        emit ChosenFromButton();
    return handled;
}

bool AnswerListKeys::ListKeyPress(QObject* watched, QKeyEvent* key)
{
    const bool inPopup = watched == list_->view();
    const QString text = key->text();
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && !text.isEmpty() && text.front().isPrint() && (key->key() != Qt::Key_Space || SpaceJoinsSearch())) {
        Type(text, inPopup);
        return true;
    }
    // Shift, dead keys and the like, which make a letter, leave a search going.
    if (!text.isEmpty() || IsListKey(key->key()))
        typed_.clear();
    if (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) {
        if (inPopup) // the popup's own paging does just that
            return false;
        if (list_->count() > 0) {
            const int page = key->key() == Qt::Key_PageDown ? list_->maxVisibleItems() : -list_->maxVisibleItems();
            Select(std::clamp(list_->currentIndex() + page, 0, list_->count() - 1), false);
        }
        return true;
    }
    if (watched == button_ && IsListKey(key->key())) {
        QCoreApplication::sendEvent(list_, key);
        return true;
    }
    return false;
}

void AnswerListKeys::Type(const QString& text, bool inPopup)
{
    typed_ = Searching() ? typed_ + text : text;
    lastTyped_.start();
    const int current = inPopup ? list_->view()->currentIndex().row() : list_->currentIndex();
    Select(TypeAheadRow(*list_->model(), typed_, current), inPopup);
}

void AnswerListKeys::Select(int row, bool inPopup)
{
    if (row < 0)
        return;
    if (inPopup) {
        QAbstractItemView* view = list_->view();
        view->setCurrentIndex(view->model()->index(row, list_->modelColumn()));
    } else {
        list_->setCurrentIndex(row);
    }
}

void LoadPicture(QLabel* picture, const std::string& path)
{
    picture->setPixmap(QPixmap::fromImage(ReadPicture(path)));
}

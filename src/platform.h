// Our thin layer over Qt: the message box every user-facing message goes through, the
// standard report of errors that no handler catches, picture loading, timer semantics
// where Qt's differ from the window's, and catalogue bytes shown as text.
#pragma once

#include <QAbstractListModel>
#include <QTableWidget>
#include <QString>

#include <exception>
#include <string>
#include <string_view>
#include <vector>

class QIcon;
class QLabel;
class QTimer;

// The window icon in the sizes a title bar and task switcher use (the resource's
// :/icons/hicolor/NxN/torvane.png files).
QIcon WindowIcon();

enum class MessageKind { Information, Warning };

// Modal, one OK button; returns when the user has closed it.
void ShowMessage(const QString& title, const QString& text, MessageKind kind);

// The standard error report: the error's own text in a modal box.
void ReportError(const std::exception& error);

// A handler wrapped so that an error it does not catch ends it and is reported, and
// the program goes on; nothing thrown may cross Qt's event dispatch.
template <class Handler>
auto Guarded(Handler handler)
{
    return [handler](auto&&...) {
        try {
            handler();
        } catch (const std::exception& error) {
            ReportError(error);
        } catch (...) {
            ReportError(std::runtime_error("Unknown error"));
        }
    };
}

// Catalogue bytes as the window shows them (invalid UTF-8 as "?"), and back.
QString QtText(std::string_view bytes);
std::string Bytes(const QString& text);

// Loads the JPEG file into the picture control, replacing what it showed, or throws
// an error naming the file and the reason; the control is unchanged then.
void LoadPicture(QLabel* picture, const std::string& path);

// Tells assistive technology that the control now shows this value, so that a screen
// reader reads it out.
void AnnounceValue(QObject* control, const QString& value);

// Enabling a running timer leaves it running; disabling an idle one does nothing.
void SetTimerEnabled(QTimer* timer, bool enabled);
// A new interval restarts a running timer; the interval in force changes nothing.
void SetTimerInterval(QTimer* timer, int milliseconds);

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

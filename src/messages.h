// The message box every user-facing message goes through, the standard report of
// errors that no handler catches, and the guard that keeps them out of Qt's dispatch.
#pragma once

#include <QString>

class QWidget;

#include <exception>
#include <stdexcept>
#include <string>

enum class MessageKind { Information, Warning };

// Modal, one OK button; returns when the user has closed it.
void ShowMessage(const QString& title, const QString& text, MessageKind kind);

// The same box, modal too, but returning at once: for a box that a slideshow tick opens
// while the slides go on. Each further box then opens beside the one before, on top of
// it, instead of inside it, so that the stack does not grow with every box left open.
// The box belongs to `window` and goes when it is closed.
void OpenMessage(QWidget* window, const QString& title, const QString& text, MessageKind kind);

// The standard error report: the error's own text in a modal box.
void ReportError(const std::exception& error);
// The same box opened as OpenMessage opens its box.
void OpenErrorReport(QWidget* window, const std::exception& error);

// "Unknown error" in the player's language, as UTF-8.
std::string UnknownErrorText();

// A handler wrapped so that an error it does not catch ends it and is reported (by
// `report`, the standard report unless told), and the program goes on; nothing thrown
// may cross Qt's event dispatch.
template <class Handler, class Report = void (*)(const std::exception&)>
auto Guarded(Handler handler, Report report = &ReportError)
{
    return [handler, report](auto&&...) {
        try {
            handler();
        } catch (const std::exception& error) {
            report(error);
        } catch (...) {
            report(std::runtime_error(UnknownErrorText()));
        }
    };
}

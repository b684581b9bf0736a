#include "messages.h"

#include "runtime.h"
#include "textconversion.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// The window a box belongs to: the active one, but never a box that goes when it is
// closed, which would take its children with it.
QWidget* OwnerWindow()
{
    QWidget* owner = QApplication::activeWindow();
    while (owner && owner->testAttribute(Qt::WA_DeleteOnClose))
        owner = owner->parentWidget();
    return owner;
}

} // namespace

void ShowMessage(const QString& title, const QString& text, MessageKind kind)
{
    QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information, title, text,
                    QMessageBox::Ok, OwnerWindow());
    box.setTextFormat(Qt::PlainText); // catalogue text is never markup
    box.exec();
}

void OpenMessage(QWidget* window, const QString& title, const QString& text, MessageKind kind)
{
    auto* box = new QMessageBox(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information, title,
                                text, QMessageBox::Ok, window);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

namespace {

QString ErrorText(const std::exception& error)
{
    const auto* whole = dynamic_cast<const runtime::Error*>(&error);
    return QtText(whole ? whole->Text() : std::string(error.what()));
}

} // namespace

void ReportError(const std::exception& error)
{
    ShowMessage(QStringLiteral("Error"), ErrorText(error), MessageKind::Warning);
}

void OpenErrorReport(QWidget* window, const std::exception& error)
{
    OpenMessage(window, QStringLiteral("Error"), ErrorText(error), MessageKind::Warning);
}

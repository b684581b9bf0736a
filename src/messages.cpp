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

void ReportError(const std::exception& error)
{
    const auto* whole = dynamic_cast<const runtime::Error*>(&error);
    ShowMessage(QStringLiteral("Error"), QtText(whole ? whole->Text() : std::string(error.what())),
                MessageKind::Warning);
}

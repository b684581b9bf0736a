#include "messages.h"

#include "runtime.h"
#include "textconversion.h"

#include <QApplication>
#include <QMessageBox>

void ShowMessage(const QString& title, const QString& text, MessageKind kind)
{
    QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information, title, text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // catalogue text is never markup
    box.exec();
}

void ReportError(const std::exception& error)
{
    const auto* whole = dynamic_cast<const runtime::Error*>(&error);
    ShowMessage(QStringLiteral("Error"), QtText(whole ? whole->Text() : std::string(error.what())),
                MessageKind::Warning);
}

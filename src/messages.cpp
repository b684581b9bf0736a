#include "messages.h"

#include "catalogue.h"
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

// The causes a catalogue load names, for the translators.
[[maybe_unused]] constexpr const char* kCatalogueCauses[] = {
    QT_TRANSLATE_NOOP("Catalogue", "File not found"), QT_TRANSLATE_NOOP("Catalogue", "Path not found"),
    QT_TRANSLATE_NOOP("Catalogue", "Access denied"), QT_TRANSLATE_NOOP("Catalogue", "Too many open files"),
    QT_TRANSLATE_NOOP("Catalogue", "Disk read error")};

// The cause in the player's language; a year's conversion error quotes the year's bytes.
QString CauseText(const std::string& cause)
{
    static const std::string tooLarge = "File too large (over " + std::to_string(kMostCatalogueBytes >> 20) + " MB)";
    if (cause == tooLarge)
        return QCoreApplication::translate("Catalogue", "File too large (over %L1 MB)").arg(kMostCatalogueBytes >> 20);
    static const std::string invalid = "\" is an invalid integer";
    if (cause.size() >= invalid.size() + 1 && cause.front() == '"' && cause.ends_with(invalid))
        return QCoreApplication::translate("Catalogue", "\"%1\" is an invalid integer")
            .arg(QtText(std::string_view(cause).substr(1, cause.size() - 1 - invalid.size())));
    return QCoreApplication::translate("Catalogue", cause.c_str());
}

QString ErrorText(const std::exception& error)
{
    if (const auto* catalogue = dynamic_cast<const CatalogueError*>(&error)) {
        const QString cause = CauseText(catalogue->RuntimeText());
        return catalogue->Line() == 0 ? QCoreApplication::translate("Catalogue", "cars.txt: %1").arg(cause)
                                      : QCoreApplication::translate("Catalogue", "cars.txt, line %L1: %2")
                                            .arg(catalogue->Line())
                                            .arg(cause);
    }
    const auto* whole = dynamic_cast<const runtime::Error*>(&error);
    return QtText(whole ? whole->Text() : std::string(error.what()));
}

} // namespace

void ReportError(const std::exception& error)
{
    ShowMessage(QCoreApplication::translate("Messages", "Error"), ErrorText(error), MessageKind::Warning);
}

void OpenErrorReport(QWidget* window, const std::exception& error)
{
    OpenMessage(window, QCoreApplication::translate("Messages", "Error"), ErrorText(error), MessageKind::Warning);
}

std::string UnknownErrorText()
{
    return QCoreApplication::translate("Messages", "Unknown error").toStdString();
}

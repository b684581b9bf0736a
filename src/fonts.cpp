#include "fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMainWindow>

#include <algorithm>

namespace {

QFont PixelFont(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

// Only the families this system has: a missing first choice costs a fontconfig fallback
// search before the next one is tried, and Qt ends at the same face. The chain ends in a
// fixed-pitch face on every system: where none of those is one (Windows without Consolas
// and Courier New, as under Wine), the first installed one.
QStringList GridFamilies()
{
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (const QString& family :
         {QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")})
        if (installed.contains(family, Qt::CaseInsensitive))
            families.append(family);
    families.append(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    const auto fixedPitch = [](const QString& family) { return QFontDatabase::isFixedPitch(family); };
    if (std::none_of(families.cbegin(), families.cend(), fixedPitch))
        if (const auto fixed = std::find_if(installed.cbegin(), installed.cend(), fixedPitch);
            fixed != installed.cend())
            families.append(*fixed);
    return families;
}

} // namespace

void SetFormFonts(QMainWindow& window, Ui::TfCars& ui)
{
    ui.mMenu->setFont(QApplication::font());
    window.setFont(PixelFont(window.font(), 18));
    ui.stQuiz->setFont(PixelFont(ui.stQuiz->font(), 17));
    QFont gridFont = ui.sgEval->font();
    gridFont.setFamilies(GridFamilies());
    gridFont.setStyleHint(QFont::Monospace);
    ui.sgEval->setFont(PixelFont(gridFont, 18));
}

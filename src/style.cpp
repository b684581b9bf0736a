#include "style.h"

#include "deferredicon.h"

#include <QProxyStyle>

namespace {

// QMenuBar's constructor asks for the icon; decoding its files, with every image plugin
// loaded by the first image reader, was 2% of the window's start-up on X11. On our
// fixed-size window the button hardly ever shows.
class DeferredExtensionIconStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        if (icon != SP_ToolBarHorizontalExtensionButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        // No option or widget kept: the bar may be gone by the time the icon is drawn.
        return DeferredIcon([this] { return baseStyle()->standardIcon(SP_ToolBarHorizontalExtensionButton); });
    }
};

// A plain list popup opens at once even with a million entries, where the menu-like one
// measures every entry. A style sheet ("combobox-popup: 0") did the same, but parsing and
// polishing it was nearly 1% of the window's start-up.
class PlainPopupComboStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

QStyle* ApplicationStyle()
{
    return new DeferredExtensionIconStyle;
}

QStyle* PlainPopupStyle(QObject* owner)
{
    auto* style = new PlainPopupComboStyle;
    style->setParent(owner);
    return style;
}

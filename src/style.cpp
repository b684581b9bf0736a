#include "style.h"

#include "deferredicon.h"

#include <QProxyStyle>

namespace {

// QMenuBar's constructor asks for the icon, and decoding its files was a twentieth of
// the window's start-up; on our fixed-size window the button hardly ever shows.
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

} // namespace

QStyle* ApplicationStyle()
{
    return new DeferredExtensionIconStyle;
}

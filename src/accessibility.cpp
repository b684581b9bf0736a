#include "accessibility.h"

#include <QAccessible>

void AnnounceValue(QObject* control, const QString& value)
{
    QAccessibleValueChangeEvent event(control, value);
    QAccessible::updateAccessibility(&event);
}

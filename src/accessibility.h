#pragma once

#include <QString>

class QObject;

// Tells assistive technology that the control now shows this value, so that a screen
// reader reads it out.
void AnnounceValue(QObject* control, const QString& value);

// Timer rules where Qt's differ from the window's.
#pragma once

class QTimer;

// Enabling a running timer leaves it running; disabling an idle one does nothing.
void SetTimerEnabled(QTimer* timer, bool enabled);
// A new interval restarts a running timer; the interval in force changes nothing.
void SetTimerInterval(QTimer* timer, int milliseconds);

#include "timers.h"

#include <QTimer>

void SetTimerEnabled(QTimer* timer, bool enabled)
{
    if (!enabled)
        timer->stop();
    else if (!timer->isActive())
        timer->start();
}

void SetTimerInterval(QTimer* timer, int milliseconds)
{
    if (timer->interval() != milliseconds)
        timer->setInterval(milliseconds);
}

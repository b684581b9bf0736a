// What a screen reader says without being asked. Qt 6.4 has no announcement event,
// and its AT-SPI bridge sends a changed name or description as the object itself
// rather than the new text, which Orca drops. A notification that comes into view is
// what Orca speaks, whatever has the focus: the announcer is one, of no size.
#pragma once

#include <QWidget>

class QString;

class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);
    // Shown again with the text as its name; a screen reader speaks it at once.
    void Announce(const QString& text);
};

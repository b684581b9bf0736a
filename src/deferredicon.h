// An icon made only when a pixmap of it is first drawn or asked for: an icon that most
// runs never show costs nothing at start-up.
#pragma once

#include <QIcon>
#include <QList>
#include <QSize>

#include <functional>

// make gives the real icon. sizes, when given, are the sizes it will have, answered
// without making it; when empty, asking for the sizes makes the icon.
QIcon DeferredIcon(std::function<QIcon()> make, QList<QSize> sizes = {});

// Styles that change one thing of the platform's own. The application's: the menu bar's
// extension button (the arrow shown only when the menus do not fit on the bar) gets its
// icon when it first draws rather than when the bar is made. The answer list's: its
// popup is a plain list, not a menu placed over the current entry.
#pragma once

class QObject;
class QStyle;

QStyle* ApplicationStyle();

// Owned by owner; for combo boxes only.
QStyle* PlainPopupStyle(QObject* owner);

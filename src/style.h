// The application's style: the platform's own, with the menu bar's extension button
// (the arrow shown only when the menus do not fit on the bar) given its icon when it
// first draws rather than when the bar is made.
#pragma once

class QStyle;

QStyle* ApplicationStyle();

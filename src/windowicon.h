#pragma once

class QIcon;

// The window icon in the sizes a title bar and task switcher use (the resource's
// :/icons/hicolor/NxN/torvane.png files).
QIcon WindowIcon();

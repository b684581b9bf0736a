// The D-Bus session bus, which Qt's accessibility bridge connects to when the window
// shows. Where none is running, libdbus starts one for the X display (dbus-launch and a
// dbus-daemon) that outlives the program; with nobody else on it, it serves no one.
#pragma once

// Call after the application object exists and before any window shows: when no session
// bus runs, neither named by the environment, at $XDG_RUNTIME_DIR/bus, nor started
// earlier for this X display by another program, keeps Qt from starting one. Wherever
// a bus runs, the program connects to it as before, accessibility included.
void AvoidStartingSessionBus();

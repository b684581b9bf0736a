#!/usr/bin/python3
"""What an installed desktop entry says and does, seen through GLib and AT-SPI.

  desktop_entry.py names FILE
      prints the program its Exec starts and its Path, one a line, as GLib reads them
  desktop_entry.py launch FILE CARS
      starts the entry with `gio launch`, as a menu would, and checks that the program
      it names runs in its Path and opens the window, with no box, on the catalogue
      CARS: the makes quiz lists its makes, the models quiz its models. Run it under
      an X server and a session bus of its own (Xvfb, dbus-run-session).
"""
import ctypes
import os
import signal
import subprocess
import sys
import time

import gi

gi.require_version("GLib", "2.0")
from gi.repository import GLib  # noqa: E402

PR_SET_CHILD_SUBREAPER = 36
WAIT_SECONDS = 120  # a bound for a loaded machine, not a speed goal


def names(entry_file):
    # Read as a key file: GLib's desktop entry reader refuses one whose program is not
    # there yet, as in a staged tree.
    entry = GLib.KeyFile()
    entry.load_from_file(entry_file, GLib.KeyFileFlags.NONE)
    group = GLib.KEY_FILE_DESKTOP_GROUP
    program = GLib.shell_parse_argv(entry.get_string(group, "Exec"))[1][0].replace("%%", "%")
    return program, entry.get_string(group, "Path")


def column(line, first, last):
    return line[first - 1:last].strip(b" ")


def catalogue(path):
    """The distinct makes and models of a catalogue, in the program's byte order."""
    with open(path, "rb") as file:
        lines = [line for line in file.read().splitlines() if line]
    makes = sorted({column(line, 5, 24) for line in lines})
    models = sorted({column(line, 25, 54) for line in lines})
    return [m.decode() for m in makes], [m.decode() for m in models], len(lines)


def wait_for(what, found):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        result = found()
        if result:
            return result
        time.sleep(0.1)
    sys.exit(f"gave up waiting for {what}")


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def find(node, role, name=None):
    for child in children(node):
        if child is None:
            continue
        if child.getRoleName() == role and (name is None or child.name == name):
            return child
        below = find(child, role, name)
        if below is not None:
            return below
    return None


def text(window):
    """What a box says: the names of its labels."""
    return " ".join(child.name for child in children(window) if child is not None and child.name)


def listed(combo):
    views = children(combo)
    return [item.name for item in children(views[0])] if views else []


def launch(entry_file, cars_file):
    import pyatspi

    program, folder = names(entry_file)
    makes, models, cars = catalogue(cars_file)
    print(f"{entry_file}: Exec starts {program} in {folder}")
    # The program is gio's child; made our own when gio leaves, so that we can reap it.
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    for inherited in ("QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE"):
        environment.pop(inherited, None)
    subprocess.run(["gio", "launch", entry_file], env=environment, check=True)

    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        return next((a for a in children(desktop) if a is not None and a.name == "torvane"), None)

    app = wait_for("the program on the accessibility bus", application)
    pid = app.get_process_id()
    try:
        ran = os.path.realpath(f"/proc/{pid}/exe"), os.path.realpath(f"/proc/{pid}/cwd")
        if ran != (os.path.realpath(program), os.path.realpath(folder)):
            sys.exit(f"the program runs {ran[0]} in {ran[1]}")
        windows = wait_for("a window", lambda: [child for child in children(app) if child is not None])
        if [(window.getRoleName(), window.name) for window in windows] != [("frame", "Torvane")]:
            sys.exit("open windows: " + ", ".join(f"{w.getRoleName()} '{w.name}' {text(w)}" for w in windows))
        frame = windows[0]
        wait_for("the window on screen", lambda: frame.getState().contains(pyatspi.STATE_SHOWING))
        combo = find(frame, "combo box")
        if listed(combo) != makes:
            sys.exit(f"the makes quiz lists {listed(combo)}, not the {len(makes)} makes of {cars_file}")
        item = find(app, "menu item", "Car models quiz")
        item.queryAction().doAction(0)
        wait_for("the models quiz", lambda: find(frame, "label", "Find the car model"))
        if listed(combo) != models:
            sys.exit(f"the models quiz lists {listed(combo)}, not the {len(models)} models of {cars_file}")
        print(f"window up on {cars} cars: {len(makes)} makes, {len(models)} models listed")
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "names":
        print(*names(sys.argv[2]), sep="\n")
    elif len(sys.argv) == 4 and sys.argv[1] == "launch":
        launch(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)

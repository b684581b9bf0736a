#!/usr/bin/python3
"""What a screen reader receives from the real torvane on a German desktop: the window's
names, a question, a result and the score grid in German, over AT-SPI as in
screenreader.py, whose helpers this uses.

Usage: language.py TORVANE PICTURE.jpg
"""

import os
import subprocess
import sys

import pyatspi

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
import screenreader as sr  # noqa: E402

NBSP = "\u00a0"


def main():
    program, picture = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    environment = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE")}
    sr.play(program, picture, dict(environment, LANGUAGE="de", LANG="de_DE.UTF-8"), run)
    print("PASS: the window's names, a question, a result and the score reach the AT-SPI client in German")


def run(torvane):
    desktop = pyatspi.Registry.getDesktop(0)
    app = sr.pump(lambda: next((a for a in desktop if a is not None and a.name == "torvane"), None),
                  "torvane on the accessibility bus")
    frame = sr.pump(lambda: sr.find(app, "frame", "Torvane"), "the window")
    button, result, grid = sr.pump(
        lambda: (lambda found: found if all(found) else None)(
            [sr.find(frame, "push button", "Start"), sr.find(frame, "text", "Ergebnis"),
             sr.find(frame, "table", "Punktestand")]), "the action button, the result box and the grid, named in German")
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Torvane$", "windowfocus", "--sync"],
                   check=True, stdout=subprocess.DEVNULL)
    sr.pump(lambda: button.getState().contains(pyatspi.STATE_FOCUSED), "the focus on Start")
    start = len(sr.events)
    sr.key("ctrl+1")
    sr.expect_spoken(start, "Welche Marke ist das?, 1 Antwort")
    start = len(sr.events)
    sr.key("space")
    sr.expect_spoken(start, "Frage 1 von 20. Welche Marke ist das?")
    sr.pump(lambda: button.name == "Prüfen", "the caption Prüfen")
    start = len(sr.events)
    sr.key("space")
    sr.expect_spoken(start, "Richtig! 1 von 1 richtig, Quote 100" + NBSP + "%")
    sr.check(sr.text_of(result) == "Richtig!", "the result box holds %r" % sr.text_of(result))
    sr.pump(lambda: button.name == "Weiter", "the caption Weiter")
    cells = [grid.queryTable().getAccessibleAt(row, 1).name for row in range(4)]
    sr.check(cells == ["Fragen: 1", "Richtig: 1", "Falsch: 0", "Quote: 100%"], "grid cells %r" % cells)
    sr.key("ctrl+q")
    try:
        code = torvane.wait(sr.TIMEOUT)
    except subprocess.TimeoutExpired:
        sr.fail("torvane did not end on Ctrl+Q")
    sr.check(code == 0, "torvane ended with %d" % code)


if __name__ == "__main__":
    main()

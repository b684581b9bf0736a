#!/usr/bin/python3
"""What a screen reader receives from the real torvane over AT-SPI.

Run by screenreader.sh inside Xvfb and a private session bus. Starts the program on
a small catalogue, plays from the keyboard (keys through the X server, as a user's),
and checks, with the AT-SPI client library a screen reader uses, that each question,
result and slide arrives as a notification coming into view (what Orca speaks),
that the focused action button carries the same text, and that no accessible text
holds the answer before it is checked.

Usage: screenreader.py TORVANE PICTURE.jpg
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

TIMEOUT = 30  # seconds to wait for one thing to arrive; a failure, never a measure

# Three cars of one make and one decade: the makes quiz can only be answered right,
# the decade quiz wrongly with its last entry, "2000, and later".
CARS = [("ta1", "Alvis", "TA 14", "Alvis Car and Engineering Company", "1962"),
        ("tb2", "Alvis", "TB 21", "Alvis Car and Engineering Company", "1965"),
        ("tc3", "Alvis", "TC 108G", "Alvis Car and Engineering Company", "1968")]

events = []  # (type, role, name, detail1, any_data) of every event, in order


def record(event):
    try:
        role, name = event.source.getRoleName(), event.source.name
    except Exception:  # the object may be gone already
        role, name = "?", "?"
    data = event.any_data if isinstance(event.any_data, str) else None
    events.append((event.type, role, name, event.detail1, data))


def pump(until, what):
    """Lets events come in until until() holds; fails after TIMEOUT seconds."""
    import gi
    from gi.repository import GLib
    context = GLib.MainContext.default()
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        result = until()
        if result:
            return result
        time.sleep(0.02)
    fail("waited %d s for %s" % (TIMEOUT, what))


def fail(message):
    print("FAIL:", message)
    print("events received:")
    for event in events[-60:]:
        print("   ", event)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def descendants(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from descendants(child)


def find(root, role, name=None):
    for node in descendants(root):
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
    return None


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def spoken_since(start):
    """Texts of notifications that came into view: what Orca speaks of its own accord."""
    return [e[2] for e in events[start:]
            if e[0] == "object:state-changed:showing" and e[1] == "notification" and e[3] == 1]


def expect_spoken(start, text):
    pump(lambda: text in spoken_since(start), "the notification %r" % text)


def texts_outside(root, skipped):
    """Every name, description and text but for those under the skipped object."""
    found = []

    def walk(node):
        if node is None or node == skipped:
            return
        found.extend(t for t in (node.name, node.description, text_of(node)) if t)
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i))

    walk(root)
    return found


def write_catalogue(folder, picture):
    os.mkdir(os.path.join(folder, "pics"))
    with open(os.path.join(folder, "cars.txt"), "w", encoding="utf-8") as cars:
        for pic, make, model, maker, year in CARS:
            cars.write("%-3s %-20s%-30s%-40s%s\n" % (pic, make, model, maker, year))
            shutil.copy(picture, os.path.join(folder, "pics", pic + ".jpg"))


def play(program, picture, environment, check):
    """Listens, starts the program on the test catalogue in a folder of its own and runs
    check(process) on it; the program never outlives the check."""
    pyatspi.Registry.registerEventListener(record, "object:state-changed", "object:property-change",
                                           "object:text-changed", "window:activate", "window:deactivate")
    environment = dict(environment, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                       QT_QPA_PLATFORMTHEME="", QT_STYLE_OVERRIDE="")
    with tempfile.TemporaryDirectory() as folder:
        write_catalogue(folder, picture)
        torvane = subprocess.Popen([program], cwd=folder, env=environment)
        try:
            check(torvane)
        finally:
            if torvane.poll() is None:
                torvane.kill()
                torvane.wait()


def main():
    program, picture = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    play(program, picture, os.environ, run)
    print("PASS: quizzes chosen, questions, results, slides and ends reach the AT-SPI client as notifications")


def run(torvane):
    desktop = pyatspi.Registry.getDesktop(0)
    app = pump(lambda: next((a for a in desktop if a is not None and a.name == "torvane"), None),
               "torvane on the accessibility bus")
    frame = pump(lambda: find(app, "frame", "Torvane"), "the window")
    button = find(frame, "push button", "Start")
    answers = find(frame, "combo box")
    result = find(frame, "text", "Result")
    model = find(frame, "text", "Model name")
    check(button and answers and result and model, "controls missing from the window's tree")

    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Torvane$", "windowfocus", "--sync"],
                   check=True, stdout=subprocess.DEVNULL)
    pump(lambda: button.getState().contains(pyatspi.STATE_FOCUSED), "the focus on Start")

    # A question: said, on the focused button too, and nothing tells its answer.
    start = len(events)
    key("space")
    expect_spoken(start, "Question 1 of 20. Find the car make")
    pump(lambda: button.name == "Answer", "the caption Answer")
    check(button.getState().contains(pyatspi.STATE_FOCUSED), "the focus left the action button")
    check(button.description == "Question 1 of 20. Find the car make", "button description %r" % button.description)
    for text in texts_outside(frame, answers):
        check("Alvis" not in text, "%r tells the answer before it is checked" % text)
    check(not any("Alvis" in t for t in spoken_since(start)), "the answer was said")

    # A right answer: the result and the score.
    start = len(events)
    key("space")
    expect_spoken(start, "Correct, 1 of 1 correct, score 100%")
    check(text_of(result) == "Correct", "the result box holds %r" % text_of(result))
    check(button.description == "Correct, 1 of 1 correct, score 100%", "button description %r" % button.description)
    check(button.getState().contains(pyatspi.STATE_FOCUSED), "the focus left the action button")
    # The grid's cells are said without their padding, with their row's name.
    grid = find(frame, "table", "Score")
    check(grid is not None, "no score table")
    cells = [grid.queryTable().getAccessibleAt(row, 1).name for row in range(4)]
    check(cells == ["Questions: 1", "Correct: 1", "False: 0", "Score: 100%"], "grid cells %r" % cells)
    columns = [grid.queryTable().getColumnHeader(column) for column in range(2)]
    check([c.name if c else None for c in columns] == ["Name", "Value"], "grid columns %r" % columns)

    # The two questions left, then the end: three cars, so no car is left after three.
    for question in (2, 3):
        start = len(events)
        key("space")
        expect_spoken(start, "Question %d of 20" % question)
        key("space")
        expect_spoken(start, "Correct, %d of %d correct, score 100%%" % (question, question))
    key("space")
    pump(lambda: ("window:activate", "Quiz end") in [(e[0], e[4]) for e in events[start:]], "the Quiz end box")
    start = len(events)
    key("Return")
    expect_spoken(start, "Quiz over: 3 of 3 correct, score 100%. Choose a quiz with Control 1 to 4.")
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Torvane$", "windowfocus", "--sync"],
                   check=True, stdout=subprocess.DEVNULL)

    # A wrong one in the decade quiz, whose choice says its task: End picks the last
    # entry, which is said.
    start = len(events)
    key("ctrl+4")
    pump(lambda: button.name == "Start", "the decade quiz")
    expect_spoken(start, "Find this model's production start decade, 2 answers")
    start = len(events)
    key("space")
    expect_spoken(start, "Question 1 of 20. Find this model's production start decade")
    key("End")
    expect_spoken(start, "2000, and later")
    start = len(events)
    key("space")
    expect_spoken(start, "False!, 0 of 1 correct, score 0%")
    check(text_of(result) == "False!", "the result box holds %r" % text_of(result))

    # A slide: the model and its place in the show; then pause, at once, since the show
    # goes on at the real interval and ends after the third car.
    start = len(events)
    key("ctrl+l")
    pump(lambda: button.name == "Stop", "the slideshow")
    expect_spoken(start, "TA 14, slide 1 of 3")
    key("p")
    expect_spoken(start, "Slideshow paused")
    # On a busy machine the next slide may have come before the key: the box holds the last said.
    slides = [text.split(", slide ")[0] for text in spoken_since(start) if ", slide " in text]
    check(text_of(model) == slides[-1], "the model box holds %r, the last slide said %r" % (text_of(model), slides[-1]))
    check(button.getState().contains(pyatspi.STATE_FOCUSED), "the focus left the action button")
    check(button.description == "Slideshow paused", "button description %r" % button.description)

    # Stop: the end box is a window of its own, closed from the keyboard; then Exit.
    start = len(events)
    key("space")
    # Window events carry the window's title.
    pump(lambda: ("window:activate", "Slideshow end") in [(e[0], e[4]) for e in events[start:]], "the Slideshow end box")
    key("Return")
    pump(lambda: ("window:deactivate", "Slideshow end") in [(e[0], e[4]) for e in events[start:]], "the box to close")
    pump(lambda: any(t.startswith("Slideshow stopped at slide ") and t.endswith(" of 3. Choose a quiz with Control 1 to 4.")
                     for t in spoken_since(start)), "the slideshow stopped to be said")
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Torvane$", "windowfocus", "--sync"],
                   check=True, stdout=subprocess.DEVNULL)

    # Again, to its end: nothing of the run before is read with the focus.
    start = len(events)
    key("ctrl+l")
    pump(lambda: button.name == "Stop" and button.getState().contains(pyatspi.STATE_ENABLED), "the slideshow again")
    check(button.description == "", "stale button description %r" % button.description)
    pump(lambda: ("window:activate", "Slideshow end") in [(e[0], e[4]) for e in events[start:]], "the end of the show")
    for slide, model in enumerate(["TA 14", "TB 21", "TC 108G"], 1):
        check("%s, slide %d of 3" % (model, slide) in spoken_since(start), "slide %d was not said" % slide)
    start = len(events)
    key("Return")
    expect_spoken(start, "Slideshow over: every car has been shown. Choose a quiz with Control 1 to 4.")
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Torvane$", "windowfocus", "--sync"],
                   check=True, stdout=subprocess.DEVNULL)
    key("ctrl+q")
    try:
        code = torvane.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        fail("torvane did not end on Ctrl+Q")
    check(code == 0, "torvane ended with %d" % code)


if __name__ == "__main__":
    main()

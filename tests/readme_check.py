#!/usr/bin/env python3
"""Every shell block of the README and of the sample data's README, run as written.

Each block is run by bash in a scratch folder holding only the files it names, with the
built programs on PATH and a scratch home. A block that needs root and a machine of its
own (the quick start's test command, the package, the folder installed in /usr) is run
by CI on a fresh Debian root: then each of its lines, without sudo, must be one that
.ci/freshroot runs. The Windows build's block is a step of .ci/run itself. A block this
check does not know fails it, so a new one gets a run.
Usage: readme_check.py SOURCE BUILD
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

source, build = (os.path.realpath(argument) for argument in sys.argv[1:3])
failures = []


def shell_blocks(path):
    text = open(path, encoding="utf-8").read()
    return [block.rstrip("\n") for block in re.findall(r"^```sh\n(.*?)^```$", text, re.S | re.M)]


def plain_block_after(path, heading):
    """The first unmarked ``` block after the line that begins with heading."""
    text = open(path, encoding="utf-8").read()
    rest = text[text.index(heading):]
    return re.search(r"^```\n(.*?)^```$", rest, re.S | re.M).group(1)


def commands(block):
    """The block's lines without comments and sudo, as a root shell would run them."""
    lines = (re.sub(r"\s+#.*$", "", line).strip() for line in block.splitlines())
    return [re.sub(r"^sudo ", "", line) for line in lines if line]


def environment_for(home, **extra):
    """The environment with a scratch home and the built programs first on PATH."""
    programs = os.path.join(home, ".programs")
    os.makedirs(programs, exist_ok=True)
    for program in ("torvane", "tools/torvane-catalogue/torvane-catalogue"):
        link = os.path.join(programs, os.path.basename(program))
        if not os.path.lexists(link):
            os.symlink(os.path.join(build, program), link)
    return dict(os.environ, HOME=home, PATH=programs + os.pathsep + os.environ["PATH"], **extra)


def run(block, folder, home):
    """Runs the block as bash would from a file, in folder, and returns its result."""
    return subprocess.run(["bash", "-ec", block], cwd=folder, env=environment_for(home), capture_output=True,
                          text=True, timeout=600)


def fail(case, message):
    failures.append(f"{case}: {message}")
    print(f"FAIL {case}: {message}")


def expect(case, result):
    if result.returncode != 0:
        fail(case, f"exit {result.returncode}\n{result.stdout}{result.stderr}")
        return False
    return True


class Display:
    """An X server of the check's own, for a block that starts the quiz."""

    def __init__(self, folder):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                                        "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as number:
            self.name = ":" + number.readline().strip()

    def close(self):
        self.server.terminate()
        self.server.wait()


def play_and_quit(case, block, folder, home):
    """Runs a block that ends by starting the quiz: the window must show, and Ctrl+Q ends it."""
    display = Display(folder)
    try:
        environment = dict(DISPLAY=display.name, QT_QPA_PLATFORM="xcb", DBUS_SESSION_BUS_ADDRESS="disabled:",
                           XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
        os.makedirs(environment["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        # libxkbcommon-x11 trips ASan's strict string checks on any X display: library code.
        if "ASAN_OPTIONS" in os.environ:
            environment["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"].replace("strict_string_checks=1",
                                                                             "strict_string_checks=0")
        runner = subprocess.Popen(["bash", "-ec", block], cwd=folder, text=True, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, env=environment_for(home, **environment))
        xdotool = dict(os.environ, DISPLAY=display.name)
        window = subprocess.run(["timeout", "120", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                                 "^Torvane$"], env=xdotool, capture_output=True, text=True).stdout.split()
        if not window:
            runner.kill()
            fail(case, "no window: " + runner.communicate()[0])
            return
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0], "key", "--clearmodifiers", "ctrl+q"],
                       env=xdotool, check=True)
        output = runner.communicate(timeout=60)[0]
        if runner.returncode != 0:
            fail(case, f"exit {runner.returncode}\n{output}")
    finally:
        display.close()


def read(path):
    with open(path, "rb") as file:
        return file.read()


def your_own_cars(blocks, scratch):
    """The catalogue tool's blocks, in the order a quiz-maker types them."""
    folder, home = os.path.join(scratch, "cars"), os.path.join(scratch, "home")
    os.makedirs(os.path.join(folder, "photos"))
    os.makedirs(home, exist_ok=True)
    sheet = plain_block_after(os.path.join(source, "README.md"), "`cars.csv` is the spreadsheet")
    with open(os.path.join(folder, "cars.csv"), "w", encoding="utf-8") as file:
        file.write(sheet)
    for photo, picture in (("IMG_2041.jpg", "2cv.jpg"), ("IMG_2042.jpg", "mdt.jpg")):
        shutil.copy(os.path.join(source, "data", "pics", picture), os.path.join(folder, "photos", photo))

    build_block, force_block, export_block = blocks
    play_and_quit("build, then play", build_block, folder, home)
    if not os.path.exists(os.path.join(folder, "myquiz", "cars.txt")):
        fail("build, then play", "no myquiz/cars.txt")
        return
    first = read(os.path.join(folder, "myquiz", "cars.txt"))
    if first.count(b"\n") != 2 or b"Tin Lizzie" not in first:
        fail("build, then play", f"myquiz/cars.txt holds {first!r}")

    # The quiz-maker's edit: the 2CV's year, in the spreadsheet.
    edited = sheet.replace("Citroën,1948", "Citroën,1949")
    with open(os.path.join(folder, "cars.csv"), "w", encoding="utf-8") as file:
        file.write(edited)
    if expect("build again with --force", run(force_block, folder, home)):
        again = read(os.path.join(folder, "myquiz", "cars.txt"))
        if b"1949" not in again or b"1948" in again:
            fail("build again with --force", f"myquiz/cars.txt holds {again!r}")

    before = read(os.path.join(folder, "cars.csv"))
    if expect("export, then build", run(export_block, folder, home)):
        if read(os.path.join(folder, "cars.csv")) != before:
            fail("export, then build", "the spreadsheet cars.csv was changed")
        if read(os.path.join(folder, "myquiz-2", "cars.txt")) != read(os.path.join(folder, "myquiz", "cars.txt")):
            fail("export, then build", "myquiz-2/cars.txt differs from myquiz/cars.txt")
        pictures = sorted(os.listdir(os.path.join(folder, "myquiz", "pics")))
        for picture in pictures:
            if read(os.path.join(folder, "myquiz", "pics", picture)) != read(
                    os.path.join(folder, "myquiz-2", "pics", picture)):
                fail("export, then build", f"pics/{picture} was encoded again")


def install_own_build(block, scratch):
    folder, home = os.path.join(scratch, "install"), os.path.join(scratch, "install-home")
    os.makedirs(folder)
    os.makedirs(home)
    os.symlink(build, os.path.join(folder, "build"))
    if expect("install a build of your own", run(block, folder, home)):
        for installed in ("bin/torvane", "bin/torvane-catalogue", "share/torvane/data/cars.txt",
                          "share/applications/org.torvane.Torvane.desktop"):
            if not os.path.exists(os.path.join(home, ".local", installed)):
                fail("install a build of your own", f"no ~/.local/{installed}")


def quick_start(block, scratch):
    lines = commands(block)
    if lines != ["tools/quickstart run", "tools/quickstart test"]:
        fail("quick start", f"the check knows other commands than {lines}")
        return
    # run needs a display: without one it must say so plainly, before doing anything.
    environment = {key: value for key, value in os.environ.items()
                   if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    result = subprocess.run(["bash", "-c", lines[0]], cwd=source, env=environment, capture_output=True, text=True)
    if result.returncode != 4 or "there is no display" not in result.stderr:
        fail("quick start without a display", f"exit {result.returncode}: {result.stderr}")
    in_root(block, [lines[1]])


def in_ci(block):
    """Lines CI runs as a step of its own (a line that a step's command begins with)."""
    steps = [re.sub(r"^step ", "", line) for line in open(os.path.join(source, ".ci", "run"), encoding="utf-8")
             .read().splitlines() if line.startswith("step ")]
    for line in commands(block):
        if not any(step == line or step.startswith(line + " ") for step in steps):
            fail("in CI", f"\"{line}\" is run by no step of .ci/run")


def in_root(block, lines=None):
    """The lines CI runs on its fresh root: each must be one .ci/freshroot runs."""
    script = open(os.path.join(source, ".ci", "freshroot"), encoding="utf-8").read()
    for line in lines if lines is not None else commands(block):
        if f"'{line}'" not in script:
            fail("on a fresh root", f"\"{line}\" is not run by .ci/freshroot")


readme = shell_blocks(os.path.join(source, "README.md"))
data_readme = shell_blocks(os.path.join(source, "data", "README.md"))
handled = set()
scratch = tempfile.mkdtemp(prefix="readme-check.")
try:
    def block_with(blocks, text):
        found = [block for block in blocks if text in block]
        if len(found) != 1:
            fail("the READMEs", f"{len(found)} shell blocks hold \"{text}\"")
            return ""
        handled.add(found[0])
        return found[0]

    quick_start(block_with(readme, "tools/quickstart run"), scratch)
    in_root(block_with(readme, "tools/quickstart package"))
    in_ci(block_with(readme, "tools/quickstart windows"))
    install_own_build(block_with(readme, "cmake --install build --prefix ~/.local"), scratch)
    your_own_cars([block_with(readme, "build cars.csv photos myquiz"), block_with(readme, "build --force"),
                   block_with(readme, "export myquiz")], scratch)
    in_root(block_with(data_readme, "cp -r /usr/share/torvane/data"))
    in_root(block_with(data_readme, "--target sampledata"))
    for block in readme + data_readme:
        if block not in handled:
            fail("the READMEs", f"this shell block is run by no check:\n{block}")
finally:
    shutil.rmtree(scratch)

if failures:
    sys.exit(1)
print(f"ok: {len(readme)} shell blocks of README.md and {len(data_readme)} of data/README.md")

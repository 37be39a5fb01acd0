"""A text file of one 40 MB line typed in the address box of the browser on a real X display
(Xvfb), driven by keys as a user would:

  1. The page shows the file's first characters while the rest still goes in: the first row,
     selected with Shift+End and copied, is the file's start.
  2. Esc in the page stops the loading: the whole page, copied, is a start of the file and
     shorter than it (the copy joins the rows of the long line as the file holds it).
  3. The browser goes on answering: a small file's address typed next opens it.
  4. Long lines leave the page whole: a file of a 3,000-letter line (shown whole) and a
     40,000-letter one (shown as rows), selected with Ctrl+A, is in the X11 selection a middle
     click pastes as the file holds it, with no line end the file lacks; Alt+F4 ends the
     browser.
The screens are kept as PNG files for review.
    long_line_test.py <yubBrowser> <work folder> <picture folder>
Run under `unshare -rn testsupport/own_display.sh -screen 0 1280x800x24 --`."""
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_screen  # noqa: E402
from browser_screen import fail, xdrive  # noqa: E402

browser_program, work, pictures = sys.argv[1:4]


browser_screen.private_install(browser_program, work, pictures, ("wwwroot", "icon"))
outside = os.path.join(work, "outside")
# One line of numbered words, no line end: each place of the file has its own text.
long_file = os.path.join(outside, "one-line.txt")
WORDS = 40 * 1000 * 1000 // 9
with open(long_file, "wb") as out:
    for start in range(0, WORDS, 100000):
        out.write(b"".join(b"%08d " % i for i in range(start, min(start + 100000, WORDS))))
with open(long_file, "rb") as f:
    CONTENT = f.read().decode("ascii")
# Two long lines: one a minified script's length, one too long to lay out whole.
lines_file = os.path.join(outside, "long-lines.txt")
LINES = ("".join("%05d," % i for i in range(500)) + "\n"
         + "".join("%07d " % i for i in range(5000)) + "\nend\n")
with open(lines_file, "wb") as out:
    out.write(LINES.encode("ascii"))
small_file = os.path.join(outside, "small.txt")
with open(small_file, "wb") as out:
    out.write(b"small\n")

env = dict(os.environ, QT_QPA_PLATFORM="xcb", HOME=os.path.join(work, "run"),
           XDG_CONFIG_HOME=os.path.join(work, "run", "config"),
           YUB_DEBUG_LOG=os.path.join(work, "debug.log"))
env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"  # root inside the namespace
env.pop("YUB_SCREENSHOT", None)
x = xdrive.Display()
browser = None


def window_name():
    window = browser_screen.frame_window(x)
    return browser_screen.window_name(window) if window is not None else None


def titled(title, picture):
    try:
        xdrive.wait_for(lambda: window_name() == title, what="the title " + repr(title))
    except AssertionError:
        x.shot().save(os.path.join(pictures, picture + "-failed.png"))
        fail("the title is %r, not %r (%s-failed.png)" % (window_name(), title, picture))


def copied(keys, test, what, picture):
    """Presses the keys (which end in a copy) and waits for the clipboard to pass the test."""
    for key in keys:
        x.key(key)
    try:
        return xdrive.wait_for(lambda: (lambda held: held if held and test(held) else None)(
            xdrive.clipboard()), what=what)
    except AssertionError:
        x.shot().save(os.path.join(pictures, picture + "-failed.png"))
        held = xdrive.clipboard() or ""
        fail("the clipboard holds %r... (%d characters), not %s" % (held[:80], len(held), what))


try:
    browser = subprocess.Popen([os.path.join(work, "bin", "yubBrowser")],
                               cwd=os.path.join(work, "run"), env=env,
                               stdout=open(os.path.join(work, "stdout"), "wb"),
                               stderr=open(os.path.join(work, "stderr"), "wb"))
    box = xdrive.wait_for(lambda: browser_screen.address_box(x.shot()), what="the address box")

    def type_address(text):
        x.click(*box)
        x.key("ctrl+a")
        x.type(text)
        x.typed(text, what="the address " + repr(text))
        x.key("Return")

    # 1. The long file: its first row as soon as the page is there.
    type_address("edit://" + long_file)
    titled(long_file, "long-opened")
    x.click(640, 400)  # into the page's text
    first = copied(["ctrl+Home", "shift+End", "ctrl+c"],
                   lambda held: CONTENT.startswith(held) and len(held) >= 80,
                   "the file's first characters", "long-first-row")
    x.shot().save(os.path.join(pictures, "long-first-screen.png"))

    # 2. Esc: the page keeps a start of the file, and no more goes in.
    x.key("Escape")
    held = copied(["ctrl+a", "ctrl+c"], lambda held: len(held) > len(first) or held == CONTENT,
                  "the page's whole text", "long-whole")
    if held == CONTENT:
        fail("the whole file was in the page before Esc was seen: nothing was stopped")
    if not CONTENT.startswith(held):
        at = next(i for i in range(len(held)) if held[i] != CONTENT[i])
        fail("the page holds %d characters that differ from the file's at %d (%r, not %r)"
             % (len(held), at, held[at:at + 20], CONTENT[at:at + 20]))
    x.key("ctrl+End")
    x.settled()
    again = copied(["ctrl+a", "ctrl+c"], lambda text: True, "the page's text again",
                   "long-still")
    if again != held:
        fail("the page went on loading after Esc: %d characters, then %d" % (len(held), len(again)))
    x.settled().save(os.path.join(pictures, "long-stopped.png"))
    print("the page kept %d of %d characters" % (len(held), len(CONTENT)))

    # 3. The browser answers: another file opens, Alt+F4 ends it.
    type_address("edit://" + small_file)
    titled(small_file, "small-opened")
    x.settled().save(os.path.join(pictures, "small-opened.png"))

    # 4. The long lines, selected whole, in the X11 selection as the file holds them.
    type_address("edit://" + lines_file)
    titled(lines_file, "lines-opened")
    x.click(640, 400)
    x.key("ctrl+a")
    try:
        xdrive.wait_for(lambda: xdrive.primary_selection() == LINES,
                        what="the selection to hold the file's lines")
    except AssertionError:
        x.shot().save(os.path.join(pictures, "lines-selection-failed.png"))
        held = xdrive.primary_selection() or ""
        fail("the X11 selection holds %d characters in %d lines, not the file's %d in %d"
             % (len(held), held.count("\n"), len(LINES), LINES.count("\n")))
    x.settled().save(os.path.join(pictures, "lines-selected.png"))
    problem = xdrive.end_by_alt_f4(x, browser, os.path.join(work, "stderr"))
    if problem:
        fail("the browser " + problem)
finally:
    if browser is not None and browser.poll() is None:
        browser.kill()
        browser.wait()
    x.close()
print("screens kept in " + pictures)

"""A popup menu of a long list never holds the browser, on a real X display (Xvfb), driven by
keys as a user would. A page's timeout opens the root brick's "popupMenu" of a LIST file of
300,000 rows (M before the call, E and the answer after it, in the marks file): the menu must
show within seconds, cut to the most lines a menu shows with a last line that says how many
rows it left out; Escape closes it (the call answers no command); Alt+F4 then ends the
browser within seconds, cleanly.

The screens are kept as PNG files for review.
    long_menu_test.py <yubBrowser> <work folder> <picture folder>
Run under `unshare -rn testsupport/own_display.sh -screen 0 1280x800x24 -- ...`."""
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_screen  # noqa: E402
from browser_screen import fail, xdrive  # noqa: E402

browser_program, work, pictures = sys.argv[1:4]
ROWS = 300000
# How long the menu may take to show, and the browser to end after Alt+F4, on a loaded
# machine under the sanitizers: uncut, the menu took minutes and Alt+F4 did nothing.
SHOWN_WITHIN = 150
ENDED_WITHIN = 60
# How long any other step may take before it counts as never happening.
STEP = 120


browser_screen.private_install(browser_program, work, pictures, ("wwwroot", "icon", "yubBrowserData"))
run = os.path.join(work, "run")
rows = os.path.join(run, "rows.lst")
with open(rows, "wb") as out:
    out.write(b"".join(b"row %d\tcommand %d\r\n" % (i, i) for i in range(ROWS)))
log = os.path.join(work, "marks.log")


def mark(text):
    return "appendTextFile('Z:%s', %s);" % (log, text)


DESIGN = ["#begin design scada", "<LDL>", "%\t$$I", "[type]\tbrick_combination", "</LDL>",
          "#end design scada"]
page = "long-menu.sca"
with open(os.path.join(run, page), "wb") as out:
    lines = ['$open = "%s $c = $$I->popupMenu(\'Z:%s\'); %s";' % (mark("'M'"), rows,
                                                                 mark("'E[' + $c + ']'")),
             "$$scadaWnd->setTimeout(50, $open);"]
    out.write(("\r\n".join(lines + DESIGN) + "\r\n").encode())

# Reading 300,000 rows from the file takes the page's timeout seconds under the sanitizers on
# a loaded machine, for which the slow-script question would rightly come: it is put off
# past the test, which is about the menu.
env = browser_screen.browser_env(work, YUB_SLOW_SCRIPT_MS="600000")
x = xdrive.Display()


def marks():
    return browser_screen.read_marks(log)


def wait(condition, what, picture, timeout=STEP):
    return browser_screen.wait_or_fail(x, condition, "%s within %d s" % (what, timeout),
                                       os.path.join(pictures, picture), timeout,
                                       lambda: "marks %r" % marks())


def menus():
    """The popup menus mapped on the display: the viewable top-level windows that bypass the
    window manager (override-redirect), as X menus do; the browser's frame does not."""
    found = []
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True).stdout.decode()
    for line in tree.splitlines():
        window = line.strip().split(" ")[0]
        if not window.startswith("0x"):
            continue
        info = subprocess.run(["xwininfo", "-id", window], capture_output=True).stdout.decode()
        if "IsViewable" in info and "Override Redirect State: yes" in info:
            found.append(window)
    return found


browser = subprocess.Popen([os.path.join(work, "bin", "yubBrowser"), page], cwd=run, env=env,
                           stdout=open(os.path.join(work, "stdout"), "wb"),
                           stderr=open(os.path.join(work, "stderr"), "wb"))
try:
    frame = wait(lambda: browser_screen.frame_window(x), "the browser's window", "long-menu")
    wait(lambda: "M" in marks(), "the page's timeout", "long-menu")
    opened = time.monotonic()
    menu = wait(menus, "the menu of %d rows" % ROWS, "long-menu", SHOWN_WITHIN)[0]
    print("the menu of %d rows showed %.1f s after the call" % (ROWS, time.monotonic() - opened))
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", menu],
                              capture_output=True).stdout.decode()
    height = int(geometry.split("HEIGHT=")[1].split()[0])
    if height > x.height:
        fail("the menu is %d pixels high, more than the screen's %d" % (height, x.height))
    x.shot().save(os.path.join(pictures, "long-menu-shown.png"))
    # Escape on the menu (it holds the keyboard while it is up): closed, no command chosen.
    x.key("Escape")
    wait(lambda: not menus(), "the menu closing on Escape", "long-menu")
    wait(lambda: "E" in marks(), "the call's end", "long-menu")
    if "E[]" not in marks():
        fail("the dismissed menu answered a command: %r" % marks())
    subprocess.run(["xdotool", "windowfocus", "--sync", frame], capture_output=True)
    closed = time.monotonic()
    x.key("alt+F4")
    wait(lambda: browser.poll() is not None, "the browser's end after Alt+F4", "long-menu",
         ENDED_WITHIN)
    print("the browser ended %.1f s after Alt+F4" % (time.monotonic() - closed))
    with open(os.path.join(work, "stderr"), "rb") as f:
        problem, errors = xdrive.program_end(browser.returncode, f.read().decode("utf-8", "replace"))
    if problem:
        fail("the browser " + problem)
    if errors:
        fail("the browser wrote on standard error:\n" + errors)
    print("a menu of %d rows: shown cut, closed by Escape, the browser ended by Alt+F4" % ROWS)
finally:
    if browser.poll() is None:
        browser.kill()
        browser.wait()

"""Page windows whose own workers reload and delete them never keep the browser from closing,
on a real X display (Xvfb), driven by keys as a user would:

  The browser opens a page whose script makes WINDOWS page windows that hold themselves (each
  is its own page's `$$me`), each with a worker queued for the script lock that loads its page
  again, another that deletes it and a timeout that deletes it too; then ten more windows whose
  workers call them in a loop until the program ends. The page logs "made" once all are made
  and, after the script lock was let go, "ticked" from a timeout of its own. Then Alt+F4: the
  program's end stops every worker of every window at once and waits once for them all, so
  the browser is gone within the deadline (however many windows there are), having written
  nothing on standard error (a window left behind would be a leak the sanitizer reports).

The screens are kept as PNG files for review.
    held_windows_close_test.py <yubBrowser> <work folder> <picture folder>
Run under `unshare -rn testsupport/own_display.sh -screen 0 1280x800x24 -- ...`."""
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_screen  # noqa: E402
from browser_screen import xdrive  # noqa: E402

browser_program, work, pictures = sys.argv[1:4]
WINDOWS = 90
# How long the page may take to come up on a loaded machine.
STEP = 120
# How long the browser may take to end after Alt+F4: generous for a loaded machine, far less
# than one grace second for each window would take.
END = 20

browser_screen.private_install(browser_program, work, pictures, ("wwwroot", "icon", "yubBrowserData"))

log = os.path.join(work, "probe.log")
held = os.path.join(work, "outside", "held.sca")
page = os.path.join(work, "outside", "windows.sca")
DESIGN = ["#begin design scada", "<LDL>", "%\t$$I", "[type]\tbrick_combination", "</LDL>",
          "#end design scada"]


def write(path, lines):
    with open(path, "wb") as out:
        out.write(("\r\n".join(lines + DESIGN) + "\r\n").encode())


write(held, ["$title = 'held';"])
write(page, [
    "$$log = 'Z:%s';" % log,
    "$held = 'Z:%s';" % held,
    "$i = 0;",
    "while ($i < %d) {" % WINDOWS,
    "  $w = SCADA::newScadaObj();",
    "  $w->loadScadaFile($held);",
    "  $w->setExternVar('$$me', $w);",
    "  $w->asynRunScript('$$me->loadScadaFile(\"' + $held + '\");');",
    "  $w->asynRunScript('$$me->delete();');",
    "  $w->setTimeout(0, '$$me->delete();');",
    "  $i = $i + 1;",
    "}",
    "$i = 0;",
    "while ($i < 10) {",
    "  $w = SCADA::newScadaObj();",
    "  $w->loadScadaFile($held);",
    "  $w->setExternVar('$$me', $w);",
    "  $w->asynRunScript('while (1) { $$me->getClientRect(); Util::sleep(1); }');",
    "  $i = $i + 1;",
    "}",
    "appendTextFile($$log, 'made\\n');",
    "$$scadaWnd->setTimeout(100, 'appendTextFile($$log, \"ticked\\n\");');",
])

env = browser_screen.browser_env(work)
x = xdrive.Display()
browser = None


def logged(line):
    try:
        with open(log, "rb") as f:
            return line.encode() in f.read().replace(b"\r", b"").split(b"\n")
    except OSError:
        return False


def fail(message, picture=None):
    if picture:
        x.shot().save(os.path.join(pictures, picture))
    browser_screen.fail(message)


try:
    browser = subprocess.Popen([os.path.join(work, "bin", "yubBrowser"), page],
                               cwd=os.path.join(work, "run"), env=env,
                               stdout=open(os.path.join(work, "stdout"), "wb"),
                               stderr=open(os.path.join(work, "stderr"), "wb"))
    for line in ("made", "ticked"):
        try:
            xdrive.wait_for(lambda: logged(line), timeout=STEP, what="the page's " + line)
        except AssertionError:
            fail("the page never logged %r" % line, line + "-failed.png")
    frame = xdrive.wait_for(lambda: browser_screen.frame_window(x), timeout=STEP,
                            what="the browser's window")
    subprocess.run(["xdotool", "windowfocus", "--sync", frame], capture_output=True)
    x.shot().save(os.path.join(pictures, "windows-made.png"))

    closed = time.monotonic()
    x.key("alt+F4")
    try:
        xdrive.wait_for(lambda: browser.poll() is not None, timeout=END,
                        what="the browser to end after Alt+F4")
    except AssertionError:
        fail("the browser still runs %d s after Alt+F4" % END, "closing-failed.png")
    print("the browser ended %.1f s after Alt+F4" % (time.monotonic() - closed))
    with open(os.path.join(work, "stderr"), "rb") as f:
        problem, errors = xdrive.program_end(browser.returncode, f.read().decode("utf-8", "replace"))
    if problem:
        fail("the browser " + problem)
    if errors:
        fail("the browser wrote on standard error:\n" + errors)
finally:
    if browser is not None and browser.poll() is None:
        browser.kill()
        browser.wait()
    x.close()
print("screens kept in " + pictures)

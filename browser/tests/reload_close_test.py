"""A page that keeps reloading itself never keeps the browser from closing, on a real X display
(Xvfb), driven by keys as a user would:

  The browser opens a page whose script starts two worker threads at every load: one hands
  calls to the GUI thread without end ("doEvent" in a loop), the other sleeps 300 ms and loads
  the page again into its own window ("loadScadaFile"). Each load logs a line: "main" when the
  browser loaded it (it gives the page `$$main`), "self" when its worker did. Once the page
  has reloaded itself, F5 is pressed ten times, each time waiting until the browser's reload
  shows in the log; then Alt+F4, and the browser must be gone within the deadline, having
  written nothing on standard error.

The screens are kept as PNG files for review.
    reload_close_test.py <yubBrowser> <work folder> <picture folder>
Run under `unshare -rn testsupport/own_display.sh -screen 0 1280x800x24 --`."""
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_screen  # noqa: E402
from browser_screen import fail, xdrive  # noqa: E402

browser_program, work, pictures = sys.argv[1:4]
F5_PRESSES = 10
# How long a step may take on a loaded machine before it counts as never happening: a load
# takes a little over a second (the page's old workers get their grace second), a few on two
# loaded cores; a browser that serves its page's reloads in place answers a key only after
# many of them, or never.
STEP = 30


# A private installation with the data trees linked.
browser_screen.private_install(browser_program, work, pictures, ("wwwroot", "icon", "yubBrowserData"))

log = os.path.join(work, "probe.log")
page = os.path.join(work, "outside", "self.sca")
script = [
    "$$log = 'Z:%s';" % log,
    "$$page = 'Z:%s';" % page,
    "if (isObject($$main)) { appendTextFile($$log, 'main\\n'); }"
    " else { appendTextFile($$log, 'self\\n'); }",
    "$$o = newObject();",
    "$$o.onPing = '$$pinged = 1;';",
    "$$scadaWnd->asynRunScript('while (1) { $$scadaWnd->doEvent($$o, \"onPing\"); }');",
    "$$scadaWnd->asynRunScript('Util::sleep(300); $$scadaWnd->loadScadaFile($$page);');",
    "#begin design scada", "<LDL>", "%\t$$I", "[type]\tbrick_combination", "</LDL>",
    "#end design scada",
]
with open(page, "wb") as out:
    out.write(("\r\n".join(script) + "\r\n").encode())

env = browser_screen.browser_env(work)
x = xdrive.Display()
browser = None


def loads(kind):
    """How many loads of that kind ("main" or "self") the page has logged."""
    try:
        with open(log, "rb") as f:
            return f.read().replace(b"\r", b"").split(b"\n").count(kind.encode())
    except OSError:
        return 0


def wait_loads(kind, count, what, picture, timeout=STEP):
    browser_screen.wait_or_fail(
        x, lambda: loads(kind) >= count, what, os.path.join(pictures, picture), timeout,
        lambda: "%d browser loads and %d self-reloads logged" % (loads("main"), loads("self")))


try:
    browser = subprocess.Popen([os.path.join(work, "bin", "yubBrowser"), page],
                               cwd=os.path.join(work, "run"), env=env,
                               stdout=open(os.path.join(work, "stdout"), "wb"),
                               stderr=open(os.path.join(work, "stderr"), "wb"))
    # The browser's load, then the page reloading itself, twice. The first load waits as
    # long as a start of the sanitized browser may take on a loaded machine (STEP is for
    # what follows, once the browser is up).
    wait_loads("main", 1, "the browser's load of the page", "opened", timeout=180)
    wait_loads("self", 2, "the page reloading itself", "reloading")
    x.shot().save(os.path.join(pictures, "reloading.png"))

    # F5, each time once the browser's reload before it has shown.
    slowest = 0.0
    for press in range(F5_PRESSES):
        before = loads("main")
        pressed = time.monotonic()
        x.key("F5")
        wait_loads("main", before + 1, "the reload of F5 number %d" % (press + 1), "f5")
        slowest = max(slowest, time.monotonic() - pressed)
    x.shot().save(os.path.join(pictures, "after-f5.png"))
    print("the slowest of %d F5 reloads showed after %.1f s" % (F5_PRESSES, slowest))

    # Alt+F4: the browser ends, however the page goes on reloading itself.
    closed = time.monotonic()
    x.key("alt+F4")
    try:
        xdrive.wait_for(lambda: browser.poll() is not None, timeout=STEP,
                        what="the browser to end after Alt+F4")
    except AssertionError:
        x.shot().save(os.path.join(pictures, "closing-failed.png"))
        fail("the browser still runs %d s after Alt+F4: %d browser loads and %d self-reloads "
             "logged (closing-failed.png)" % (STEP, loads("main"), loads("self")))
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
print("screens kept in " + pictures)

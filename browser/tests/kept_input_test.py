"""Nothing the user does is lost behind a page's worker, on a real X display (Xvfb), driven by
clicks and keys as a user would:

  The page's worker runs a median filter of window 17 over a 1000 x 1000 image (seconds of
  native work that keeps the script lock, handing it over only at its step checks), marking
  W before and E after. Meanwhile the user presses a key over the page (K), clicks the page's
  native button (C), clicks a drawn brick (B) and presses Return in the page's edit (R). Each must run once, in the
  order the user made them, whenever the lock lets them: none is lost. The button's click
  starts the same work again (W); the tab is closed by Ctrl+F4 meanwhile: the page's
  onDestroy runs (D), the work then running is stopped (no E after the close). Then Alt+F4
  ends the browser within seconds, having written nothing on standard error and refused no
  call of its own to a page window.

The screens are kept as PNG files for review.
    kept_input_test.py <yubBrowser> <work folder> <picture folder>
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
# How long a step may take on a loaded machine before it counts as never happening.
STEP = 120
# The drawn brick's colour, found on the screen to place every click.
MARK = (0x2A, 0x6B, 0x3C)


browser_screen.private_install(browser_program, work, pictures, ("wwwroot", "icon", "yubBrowserData"))
log = os.path.join(work, "marks.log")


def mark(letter):
    return "appendTextFile('Z:%s', '%s');" % (log, letter)


# W marks the start of the one long call: the image is made before it.
JOB = ("$img = GDI::newDirectImage(); $img->newImg(1000, 1000); $img->initImg(-8355712);"
       " $img->noise(50); %s $img->median(17); %s" % (mark("W"), mark("E")))
page = os.path.join(work, "run", "work.sca")
lines = [
    '$$job = "%s";' % JOB,
    '$$scadaWnd->setEventProc("onDestroy", "%s");' % mark("D"),
    '$$scadaWnd->setEventProc("onKeyDown", "%s");' % mark("K"),
    # Once the page has painted (its back buffer stays on the screen while the work runs).
    "$$scadaWnd->setTimeout(2000, '$$scadaWnd->asynRunScript($$job);');",
    "#begin design scada", "<LDL>", "%\t$$I", "[type]\tbrick_combination",
    "%\t$$I.sons", "[]\t$mark", "[]\t$button", "[]\t$edit",
    "%\t$mark", "[type]\tbrick", "(x)\t20", "(y)\t20", "(width)\t300", "(height)\t40",
    "[bgn.type]\tcommon", "[bgn.color]\t#2a6b3c", "[onClick]\t" + mark("B"),
    "%\t$button", "[type]\tbrick_Button", "(x)\t20", "(y)\t80", "(width)\t120", "(height)\t30",
    "(text)\tgo", "(onClick)\t%s $$scadaWnd->asynRunScript($$job);" % mark("C"),
    "%\t$edit", "[type]\tbrick_Edit", "(x)\t20", "(y)\t130", "(width)\t200", "(height)\t28",
    "(onReturn)\t" + mark("R"),
    "</LDL>", "#end design scada",
]
with open(page, "wb") as out:
    out.write(("\r\n".join(lines) + "\r\n").encode())

env = browser_screen.browser_env(work)
x = xdrive.Display()


def marks():
    return browser_screen.read_marks(log)


def wait(condition, what, picture):
    return browser_screen.wait_or_fail(x, condition, what, os.path.join(pictures, picture), STEP,
                                       lambda: "marks %r" % marks())


browser = None
try:
    # The page shows (its drawn brick on the screen) once the browser's load of it is over.
    browser = subprocess.Popen([os.path.join(work, "bin", "yubBrowser"), page],
                               cwd=os.path.join(work, "run"), env=env,
                               stdout=open(os.path.join(work, "stdout"), "wb"),
                               stderr=open(os.path.join(work, "stderr"), "wb"))
    box = wait(lambda: x.shot().find(MARK), "the page", "opened")
    left, top = box[0] - 20, box[1] - 20  # the page's origin on the screen
    x.shot().save(os.path.join(pictures, "opened.png"))
    # The first work must be under way, else the user's acts would run at once.
    wait(lambda: "W" in marks(), "the worker's start", "opened")
    x.shot().save(os.path.join(pictures, "working.png"))
    if "E" in marks():
        fail("the work ended before the user acted: no test of kept input (marks %r)" % marks())
    x.key("k")                          # a key to the page, which has the focus
    x.click(left + 80, top + 95)        # the native button
    x.click(left + 200, top + 40)       # the drawn brick
    x.click(left + 120, top + 144)      # the edit
    x.key("Return")
    x.shot().save(os.path.join(pictures, "acted.png"))

    def acts():
        return "".join(letter for letter in marks() if letter in "KCBR")
    wait(lambda: acts() == "KCBR", "every act, run once and in order", "acts")
    # The click started the work again; the tab closes while it runs.
    wait(lambda: marks().count("W") == 2, "the second work's start", "again")
    frame = wait(lambda: browser_screen.frame_window(x), "the browser's window", "again")
    subprocess.run(["xdotool", "windowfocus", "--sync", frame], capture_output=True)
    ended_before = marks().count("E")
    x.key("ctrl+F4")
    wait(lambda: "D" in marks(), "the closed page's onDestroy", "closed")
    x.shot().save(os.path.join(pictures, "closed.png"))
    closed = time.monotonic()
    problem = xdrive.end_by_alt_f4(x, browser, os.path.join(work, "stderr"))
    if problem:
        fail("the browser " + problem)
    print("the browser ended %.1f s after Alt+F4" % (time.monotonic() - closed))
    if marks().count("E") != ended_before or acts() != "KCBR":
        fail("the closed page's work ran on to its end, or an act ran twice: %r" % marks())
    with open(os.path.join(work, "stderr"), "rb") as f:
        errors = xdrive.program_end(browser.returncode, f.read().decode("utf-8", "replace"))[1]
    if errors:
        fail("the browser wrote on standard error:\n" + errors)
    refused = browser_screen.refused_host_calls(work)
    if refused:
        fail("the browser dropped calls while the worker kept the lock:\n" + "\n".join(refused))
    print("marks %r: every act ran once, in order; onDestroy ran" % marks())
finally:
    if browser is not None and browser.poll() is None:
        browser.kill()
        browser.wait()
print("screens kept in " + pictures)

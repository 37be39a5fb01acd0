"""Closing another tab while a page's worker keeps the script lock never freezes the browser,
on a real X display (Xvfb), driven by clicks and keys as a user would:

  The page's worker runs one median filter far longer than the test (stop-checked native work
  that keeps the script lock), marking W before it. Meanwhile the user clicks the home page's
  tab (the window's title follows), types the address of another page into the address box
  and sends it (the page's load waits for the lock: the tab keeps its page), closes that tab
  by Ctrl+F4 (the title comes back to the working page: the tab went at once, the other
  page's end waits for the lock), and ends the browser by Alt+F4, which must come within
  seconds, having written nothing on standard error and refused no call of its own to a page
  window (the main bar's title and address are written once the lock frees).

The screens are kept as PNG files for review.
    close_other_tab_test.py <yubBrowser> <work folder> <picture folder>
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
# How long a step may take on a loaded machine before it counts as never happening; a frozen
# browser never takes it.
STEP = 60
MARK = (0x2A, 0x6B, 0x3C)
# The home page's tab on the 1280 x 800 screen: the first tab of the tab strip.
HOME_TAB = (55, 111)


browser_screen.private_install(browser_program, work, pictures, ("wwwroot", "icon", "yubBrowserData"))
log = os.path.join(work, "marks.log")
page = os.path.join(work, "run", "hold.sca")
job = ("$img = GDI::newDirectImage(); $img->newImg(3000, 3000); $img->initImg(-8355712);"
       " $img->noise(50); appendTextFile('Z:%s', 'W'); $img->median(41);"
       " appendTextFile('Z:%s', 'E');" % (log, log))
lines = [
    '$$job = "%s";' % job,
    "$$scadaWnd->setTimeout(2000, '$$scadaWnd->asynRunScript($$job);');",
    "#begin design scada", "<LDL>", "%\t$$I", "[type]\tbrick_combination",
    "%\t$$I.sons", "[]\t$mark",
    "%\t$mark", "[type]\tbrick", "(x)\t20", "(y)\t20", "(width)\t300", "(height)\t40",
    "[bgn.type]\tcommon", "[bgn.color]\t#2a6b3c",
    "</LDL>", "#end design scada",
]
with open(page, "wb") as out:
    out.write(("\r\n".join(lines) + "\r\n").encode())
# The page the home tab goes to: a brick of its own colour, never seen while the lock is kept.
other = os.path.join(work, "run", "other.sca")
with open(other, "wb") as out:
    out.write(("\r\n".join(lines[2:]).replace("#2a6b3c", "#6b2a3c") + "\r\n").encode())

env = browser_screen.browser_env(work)
x = xdrive.Display()


def marks():
    return browser_screen.read_marks(log)


def wait(condition, what, picture):
    return browser_screen.wait_or_fail(x, condition, what, os.path.join(pictures, picture), STEP,
                                       lambda: "marks %r" % marks())


def title():
    frame = browser_screen.frame_window(x)
    return browser_screen.window_name(frame) if frame else ""


browser = None
try:
    browser = subprocess.Popen([os.path.join(work, "bin", "yubBrowser"), page],
                               cwd=os.path.join(work, "run"), env=env,
                               stdout=open(os.path.join(work, "stdout"), "wb"),
                               stderr=open(os.path.join(work, "stderr"), "wb"))
    wait(lambda: x.shot().find(MARK), "the page", "opened")
    wait(lambda: "W" in marks(), "the worker's long call", "opened")
    working_title = title()
    x.shot().save(os.path.join(pictures, "working.png"))
    x.click(*HOME_TAB)
    wait(lambda: title() != working_title, "the home tab's title after its tab's click", "home")
    x.shot().save(os.path.join(pictures, "home.png"))
    box = wait(lambda: browser_screen.address_box(x.shot()), "the address box", "home")
    x.click(*box)
    x.key("ctrl+a")
    x.type(other)
    x.typed(other, what="the address of the other page")
    x.key("Return")
    x.shot().save(os.path.join(pictures, "navigated.png"))
    frame = browser_screen.frame_window(x)
    subprocess.run(["xdotool", "windowfocus", "--sync", frame], capture_output=True)
    x.key("ctrl+F4")
    wait(lambda: title() == working_title, "the working page's title once the home tab closed",
         "closed")
    # The browser paints on: the working page is shown again while its worker keeps the lock.
    wait(lambda: x.shot().find(MARK), "the working page painted again", "closed")
    x.shot().save(os.path.join(pictures, "closed.png"))
    if "E" in marks():
        fail("the long call ended before the test did: nothing kept the lock (%r)" % marks())
    closed = time.monotonic()
    problem = xdrive.end_by_alt_f4(x, browser, os.path.join(work, "stderr"))
    took = time.monotonic() - closed
    if problem:
        fail("the browser " + problem)
    print("the browser ended %.1f s after Alt+F4" % took)
    if took > STEP:
        fail("the browser took %.1f s to end after Alt+F4" % took)
    with open(os.path.join(work, "stderr"), "rb") as f:
        errors = xdrive.program_end(browser.returncode, f.read().decode("utf-8", "replace"))[1]
    if errors:
        fail("the browser wrote on standard error:\n" + errors)
    refused = browser_screen.refused_host_calls(work)
    if refused:
        fail("the browser dropped calls while the worker kept the lock:\n" + "\n".join(refused))
finally:
    if browser is not None and browser.poll() is None:
        browser.kill()
        browser.wait()
print("screens kept in " + pictures)

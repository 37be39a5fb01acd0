"""A page template opened from the browser on a real X display (Xvfb), driven by keys and
pointer as a user would: the browser's program folder and the template's folder both hold a
blank ("e2e template/bin", "my pages/t.scat"); the template's address typed in the address
box starts the page editor on it (the browser's "SYSTEM://" line quotes the path and the
launcher reads the quotes), which shows the template's brick; File, Exit leaves the editor,
Alt+F4 the browser. The screens are kept as PNG files for review.
    template_launch_e2e_test.py <yubBrowser> <work folder> <picture folder>
Run under testsupport/own_display.sh with a 24-bit screen."""
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "..", "testsupport"))
sys.path.insert(0, os.path.join(here, "..", "..", "..", "browser", "tests"))
import xdrive  # noqa: E402
import browser_screen  # noqa: E402

browser_program, work, pictures = sys.argv[1:4]
if " " not in work:  # the program folder must hold a blank
    work = os.path.join(work, "e2e template")
BRICK_COLOR = (0x10, 0xE0, 0xA0)  # the template's brick
EDITOR_TITLE = "yubSCADA_Tool - [t.scat]"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


browser_screen.private_install(browser_program, work, pictures,
                               ("wwwroot", "icon", "yubBrowserData"))
folder = os.path.join(work, "outside", "my pages")
os.makedirs(folder)
template = os.path.join(folder, "t.scat")
lines = ["// a template", "#begin design scada", "$$Template = newObject() ;", "<LDL>",
         "%\t$$Template", "[type]\tbrick_combination", "%\t$$Template.sons", "[]\t$t", "%\t$t",
         "[type]\tbrick", "(x)\t20", "(y)\t20", "(width)\t200", "(height)\t120",
         "[bgn.type]\tcommon", "[bgn.color]\t#10e0a0", "</LDL>", "#end design scada"]
with open(template, "wb") as out:
    out.write(("\r\n".join(lines) + "\r\n").encode())

env = dict(os.environ, QT_QPA_PLATFORM="xcb", HOME=os.path.join(work, "run"),
           XDG_CONFIG_HOME=os.path.join(work, "run", "config"),
           YUB_DEBUG_LOG=os.path.join(work, "debug.log"))
env.pop("YUB_SCREENSHOT", None)
x = xdrive.Display()
browser = None


def editor_window():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", r"^yubSCADA_Tool"],
                           capture_output=True).stdout.decode().split()
    for window in found:
        if browser_screen.window_name(window) == EDITOR_TITLE:
            return window
    return None


try:
    browser = subprocess.Popen([os.path.join(work, "bin", "yubBrowser")],
                               cwd=os.path.join(work, "run"), env=env,
                               stdout=open(os.path.join(work, "stdout"), "wb"),
                               stderr=open(os.path.join(work, "stderr"), "wb"))
    box = xdrive.wait_for(lambda: browser_screen.address_box(x.shot()), what="the address box")
    address = "file://" + template
    x.click(*box)
    x.key("ctrl+a")
    x.type(address)
    x.typed(address, what="the template's address")
    x.key("Return")
    try:
        window = xdrive.wait_for(editor_window, what="the page editor titled " + EDITOR_TITLE)
        shown = xdrive.wait_for(lambda: (lambda s: s if s.find(BRICK_COLOR) else None)(x.shot()),
                                what="the template's brick in the editor")
    except AssertionError as error:
        x.shot().save(os.path.join(pictures, "template-not-opened.png"))
        fail("%s (template-not-opened.png)" % error)
    shown.save(os.path.join(pictures, "template-opened.png"))

    # File, Exit in the editor (its frame stands at the screen's corner: its menu bar's first
    # title), then Alt+F4 in the browser.
    subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True)
    before = x.shot()
    x.click(46, 8)
    xdrive.wait_for(lambda: x.shot().rows != before.rows, what="the editor's File menu")
    x.key("x")
    xdrive.wait_for(lambda: editor_window() is None, what="the editor to close after File, Exit")
    x.click(*box)
    problem = xdrive.end_by_alt_f4(x, browser, os.path.join(work, "stderr"))
    if problem:
        fail("the browser " + problem)
finally:
    if browser is not None and browser.poll() is None:
        browser.kill()
        browser.wait()
    x.close()
print("screens kept in " + pictures)

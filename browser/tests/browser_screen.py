"""What the browser's journeys on Xvfb share: what they read of its screen (the main window,
found again each time: the first web view makes Qt create the frame's X window anew, for its
OpenGL surface; its title; the address box in the main bar), the private installation a
journey runs the browser from, the marks its pages write, and how a journey fails. Importing
it puts the shared test support (xdrive) on the path. Standard library and xdotool."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "testsupport"))
import xdrive  # noqa: E402


def fail(message):
    """Ends the journey as failed, saying why on standard error."""
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def read_marks(path):
    """The marks a journey's page appended to the file at path so far ("" before the first)."""
    try:
        with open(path, "rb") as f:
            return f.read().decode("ascii", "replace")
    except OSError:
        return ""


def refused_host_calls(work):
    """The lines of the debug output (work/debug.log, see browser_env) that tell of a call the
    browser made to a page window and the window refused because another thread kept the
    script lock: work the browser dropped where it should have kept it."""
    try:
        with open(os.path.join(work, "debug.log"), "rb") as f:
            lines = f.read().decode("utf-8", "replace").splitlines()
    except OSError:
        return []
    return [line for line in lines if "was refused (another thread keeps the script lock)" in line]


def wait_or_fail(display, condition, what, picture, timeout, note=lambda: ""):
    """xdrive.wait_for; when the condition never holds, the screen is kept as picture (a path
    ending in -failed.png is made of it) and the journey fails, naming what never showed and
    what note() tells then."""
    try:
        return xdrive.wait_for(condition, timeout=timeout, what=what)
    except AssertionError:
        shown = picture + "-failed.png"
        display.shot().save(shown)
        told = note()
        fail("%s never showed (%s%s-failed.png)" % (what, told + "; " if told else "",
                                                    os.path.basename(picture)))


def private_install(browser_program, work, pictures, linked):
    """Makes work a private installation: the build's program folder linked file by file, the
    browser copied (it finds its folder through its own file), the build's trees named in
    linked (those that exist) linked, and the empty folders bin, run and outside; pictures is
    emptied. Answers the build folder."""
    build = os.path.dirname(os.path.dirname(browser_program))
    shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(pictures, ignore_errors=True)
    os.makedirs(pictures)
    for folder in ("bin", "run", "outside"):
        os.makedirs(os.path.join(work, folder))
    for name in os.listdir(os.path.join(build, "bin")):
        if name != "yubBrowser":
            os.symlink(os.path.join(build, "bin", name), os.path.join(work, "bin", name))
    shutil.copy(browser_program, os.path.join(work, "bin", "yubBrowser"))
    for name in linked:
        if os.path.exists(os.path.join(build, name)):
            os.symlink(os.path.join(build, name), os.path.join(work, name))
    return build


def browser_env(work, **extra):
    """The environment a journey starts the browser of its private installation in: Qt on
    the X display, the installation's run folder as home (its settings under run/config),
    the debug output in work/debug.log, the web engine without its sandbox (the journeys run
    as root inside a user namespace) and no screenshot request of the caller's; extra
    variables added or replaced."""
    run = os.path.join(work, "run")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", HOME=run, XDG_CONFIG_HOME=os.path.join(run, "config"),
               YUB_DEBUG_LOG=os.path.join(work, "debug.log"), QTWEBENGINE_DISABLE_SANDBOX="1")
    env.pop("YUB_SCREENSHOT", None)
    env.update(extra)
    return env


def frame_window(display):
    """The browser's main window on the display (xdrive.Display), or None."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "yubBrowser"],
                           capture_output=True).stdout.decode().split()
    for window in found:
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                  capture_output=True).stdout.decode().split()
        if "WIDTH=%d" % display.width in geometry or len(found) == 1:
            return window
    return found[0] if found else None


def window_name(window):
    """The window's title (UTF-8 decoded)."""
    result = subprocess.run(["xdotool", "getwindowname", window], capture_output=True)
    return result.stdout.decode("utf-8", "replace").rstrip("\n")


def address_box(shot):
    """The point to click in the address box, the white field in the main bar right of the
    title; None while it is not on the screen."""
    for y in range(20, 120):
        if shot.rgb(700, y) == (255, 255, 255) and shot.rgb(700, y + 10) == (255, 255, 255):
            return 700, y + 12
    return None

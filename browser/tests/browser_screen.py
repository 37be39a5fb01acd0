"""What the browser's journeys on Xvfb read of its screen: the main window (found again each
time: the first web view makes Qt create the frame's X window anew, for its OpenGL surface),
its title, and the address box in the main bar. Standard library and xdotool."""
import subprocess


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

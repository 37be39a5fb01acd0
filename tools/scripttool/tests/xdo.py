#!/usr/bin/env python3
"""The few xdotool commands the display tests use, for a machine without xdotool: the same
command lines, over libX11 and the XTEST extension (libXtst) through ctypes.

  xdo.py search --sync --onlyvisible --name REGEX   window ids whose name matches, waiting
                                                    until there is one
  xdo.py windowfocus --sync WINDOW                  input focus to the window
  xdo.py key KEY...                                 keys pressed and released in turn on the
                                                    focused window (KEY: a key name such as
                                                    Tab, Down, m, or shift+Tab)
Exit status 0 on success, 1 when the display cannot be opened or a key name is unknown.
"""
import ctypes
import re
import sys
import time

POLL_SECONDS = 0.05  # how often --sync looks again; xdotool waits the same way


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


IS_VIEWABLE = 2
REVERT_TO_PARENT = 2
CURRENT_TIME = 0


# By their sonames: ctypes.util.find_library would start compilers and ldconfig to look.
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                     ctypes.POINTER(WindowAttributes)]
x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
x11.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_int)]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


def children(display, window):
    root, parent = ctypes.c_ulong(), ctypes.c_ulong()
    kids, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x11.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent),
                          ctypes.byref(kids), ctypes.byref(count)):
        return []
    found = [kids[i] for i in range(count.value)]
    if kids:
        x11.XFree(kids)
    return found


def name_of(display, window):
    name = ctypes.c_char_p()
    if not x11.XFetchName(display, window, ctypes.byref(name)) or not name.value:
        return None
    text = name.value.decode("utf-8", "replace")
    x11.XFree(name)
    return text


def viewable(display, window):
    attributes = WindowAttributes()
    return (x11.XGetWindowAttributes(display, window, ctypes.byref(attributes)) != 0
            and attributes.map_state == IS_VIEWABLE)


def search(display, pattern, only_visible):
    matches, pending = [], [x11.XDefaultRootWindow(display)]
    while pending:
        window = pending.pop()
        name = name_of(display, window)
        if name is not None and pattern.search(name) and (
                not only_visible or viewable(display, window)):
            matches.append(window)
        pending.extend(children(display, window))
    return matches


def focused(display):
    window, revert = ctypes.c_ulong(), ctypes.c_int()
    x11.XGetInputFocus(display, ctypes.byref(window), ctypes.byref(revert))
    return window.value


def keycode(display, name):
    symbol = x11.XStringToKeysym(name.encode())
    code = x11.XKeysymToKeycode(display, symbol) if symbol else 0
    if not code:
        sys.exit("xdo.py: unknown key %s" % name)
    return code


MODIFIERS = {"shift": "Shift_L", "ctrl": "Control_L", "alt": "Alt_L"}


def press(display, chord):
    names = [MODIFIERS.get(part.lower(), part) for part in chord.split("+")]
    codes = [keycode(display, name) for name in names]
    for code in codes:
        xtst.XTestFakeKeyEvent(display, code, 1, CURRENT_TIME)
    for code in reversed(codes):
        xtst.XTestFakeKeyEvent(display, code, 0, CURRENT_TIME)
    x11.XSync(display, 0)


def main(argv):
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("xdo.py: cannot open the display")
    command, args = argv[0], argv[1:]
    sync = "--sync" in args
    only_visible = "--onlyvisible" in args
    words = [a for a in args if a not in ("--sync", "--onlyvisible", "--name")]
    if command == "search":
        pattern = re.compile(words[0])
        while True:
            matches = search(display, pattern, only_visible)
            if matches or not sync:
                break
            time.sleep(POLL_SECONDS)
        for window in matches:
            print(window)
        return 0 if matches else 1
    if command == "windowfocus":
        window = int(words[0], 0)
        x11.XSetInputFocus(display, window, REVERT_TO_PARENT, CURRENT_TIME)
        x11.XSync(display, 0)
        while sync and focused(display) != window:
            time.sleep(POLL_SECONDS)
        return 0
    if command == "key":
        for chord in words:
            press(display, chord)
        return 0
    sys.exit("xdo.py: unknown command %s" % command)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

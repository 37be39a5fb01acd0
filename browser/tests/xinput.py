#!/usr/bin/env python3
"""A user's hands and eyes on an X display (Xvfb) for the browser's display tests, through
the X Test extension as xdotool does, with no package beyond the X client libraries the web
engine already brings:

  xinput.py frame                 the main window's id (the largest mapped top-level window)
  xinput.py name                  that window's title (UTF-8)
  xinput.py key COMBO...          presses and releases each combination ("F5", "alt+Home",
                                  "ctrl+F4", "Return", "Down")
  xinput.py type TEXT             types ASCII text key by key
  xinput.py click X Y             moves the pointer to the screen point and clicks button 1
  xinput.py grab FILE.png         the whole screen as a PNG file
  xinput.py wait-name SECONDS TEXT  waits until the main window's title is the text
  xinput.py sleep SECONDS         waits

Several commands may follow one another, separated by "--" (one start of the program).

Every command works on the display named by DISPLAY and ends with status 1 and one line on
standard error when it cannot.
"""
import ctypes
import ctypes.util
import struct
import sys
import time
import zlib



def library(soname, name):
    # By its soname first: find_library starts outside programs, which takes seconds.
    try:
        return ctypes.CDLL(soname)
    except OSError:
        return ctypes.CDLL(ctypes.util.find_library(name))


x11 = library("libX11.so.6", "X11")
xtst = library("libXtst.so.6", "Xtst")

Window = ctypes.c_ulong
Atom = ctypes.c_ulong
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                           ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = Atom
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, Atom,
    ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                      ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_ulong]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", Window), ("c_class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong),
                ("blue_mask", ctypes.c_ulong)]


x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]
IS_VIEWABLE = 2
Z_PIXMAP = 2
# A key's press, the pause that lets the program take it, and the release.
KEY_PAUSE = 0.01

display = x11.XOpenDisplay(None)
if not display:
    sys.stderr.write("xinput.py: cannot open the display\n")
    sys.exit(1)
root = x11.XDefaultRootWindow(display)


def fail(message):
    sys.stderr.write("xinput.py: %s\n" % message)
    sys.exit(1)


def top_level_windows():
    parent, root_out = Window(), Window()
    children = ctypes.POINTER(Window)()
    count = ctypes.c_uint()
    x11.XQueryTree(display, root, ctypes.byref(root_out), ctypes.byref(parent),
                   ctypes.byref(children), ctypes.byref(count))
    windows = [children[i] for i in range(count.value)]
    if children:
        x11.XFree(children)
    return windows


def frame_window():
    best, best_area = None, 0
    for window in top_level_windows():
        attributes = XWindowAttributes()
        x11.XGetWindowAttributes(display, window, ctypes.byref(attributes))
        area = attributes.width * attributes.height
        if attributes.map_state == IS_VIEWABLE and area > best_area:
            best, best_area = window, area
    if best is None:
        fail("no mapped window")
    return best


def window_name(window):
    prop = x11.XInternAtom(display, b"_NET_WM_NAME", 0)
    kind, fmt = Atom(), ctypes.c_int()
    items, after = ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.c_void_p()
    x11.XGetWindowProperty(display, window, prop, 0, 1 << 16, 0, 0, ctypes.byref(kind),
                           ctypes.byref(fmt), ctypes.byref(items), ctypes.byref(after),
                           ctypes.byref(data))
    if not data.value:
        return ""
    text = ctypes.string_at(data.value, items.value).decode("utf-8", "replace")
    x11.XFree(data)
    return text


MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}


def keycode(name):
    sym = x11.XStringToKeysym(name.encode())
    code = x11.XKeysymToKeycode(display, sym) if sym else 0
    if not code:
        fail("no key " + name)
    return code


def press(codes):
    for code in codes:
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
    x11.XFlush(display)
    time.sleep(KEY_PAUSE)
    for code in reversed(codes):
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XSync(display, 0)
    time.sleep(KEY_PAUSE)


def key(combo):
    parts = combo.split("+")
    press([keycode(MODIFIERS.get(p.lower(), p)) for p in parts])


def type_text(text):
    names = {" ": "space", "/": "slash", ".": "period", "_": "underscore", "-": "minus",
             ":": "colon"}
    for c in text:
        if c in names:
            name = names[c]
        else:
            name = c
        codes = [keycode(name)]
        if c.isupper() or c in "_:":
            codes.insert(0, keycode("Shift_L"))
        press(codes)


def click(x, y):
    xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
    x11.XFlush(display)
    time.sleep(KEY_PAUSE)
    xtst.XTestFakeButtonEvent(display, 1, 1, 0)
    x11.XFlush(display)
    time.sleep(KEY_PAUSE)
    xtst.XTestFakeButtonEvent(display, 1, 0, 0)
    x11.XSync(display, 0)
    time.sleep(KEY_PAUSE)


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def grab(path):
    attributes = XWindowAttributes()
    x11.XGetWindowAttributes(display, root, ctypes.byref(attributes))
    width, height = attributes.width, attributes.height
    pointer = x11.XGetImage(display, root, 0, 0, width, height, 0xFFFFFFFF, Z_PIXMAP)
    if not pointer:
        fail("cannot read the screen")
    image = ctypes.cast(pointer, ctypes.POINTER(XImage)).contents
    if image.bits_per_pixel != 32:
        fail("%d bits per pixel are not read here" % image.bits_per_pixel)
    raw = ctypes.string_at(image.data, image.bytes_per_line * height)
    rows = []
    for y in range(height):
        line = raw[y * image.bytes_per_line: y * image.bytes_per_line + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3] = line[2::4]
        rgb[1::3] = line[1::4]
        rgb[2::3] = line[0::4]
        rows.append(b"\0" + bytes(rgb))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(png_chunk(b"IDAT", zlib.compress(b"".join(rows), 6)))
        out.write(png_chunk(b"IEND", b""))


def wait_name(text, seconds):
    deadline = time.monotonic() + seconds
    while True:
        name = window_name(frame_window())
        if name == text:
            return
        if time.monotonic() > deadline:
            fail("the title stayed '%s', not '%s'" % (name, text))
        time.sleep(0.05)


def run(args):
    command, rest = args[0], args[1:]
    if command == "frame":
        print(frame_window())
    elif command == "name":
        print(window_name(frame_window()))
    elif command == "key":
        for combo in rest:
            key(combo)
    elif command == "type":
        type_text(" ".join(rest))
    elif command == "click":
        click(int(rest[0]), int(rest[1]))
    elif command == "grab":
        grab(rest[0])
    elif command == "wait-name":
        wait_name(" ".join(rest[1:]), float(rest[0]))
    elif command == "sleep":
        time.sleep(float(rest[0]))
    else:
        fail("unknown command " + command)


def main(args):
    if not args:
        fail("usage: xinput.py COMMAND [ARGS] [-- COMMAND [ARGS]]...")
    command = []
    for arg in args + ["--"]:
        if arg != "--":
            command.append(arg)
        elif command:
            run(command)
            command = []


main(sys.argv[1:])

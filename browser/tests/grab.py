#!/usr/bin/env python3
"""The whole screen of an X display (Xvfb) as a PNG file, for the browser's display tests to
keep what a user saw:

  grab.py [--settled] FILE.png

With --settled it waits until the screen stops changing (two reads a tenth of a second apart
alike, for up to a minute; then it keeps what it has). It reads the root window through libX11 (which the web engine already brings); no image
tools are needed. Exit status 1 and one line on standard error when it cannot.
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

Window = ctypes.c_ulong
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]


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


x11.XDestroyImage.argtypes = [ctypes.c_void_p]
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]
Z_PIXMAP = 2


def fail(message):
    sys.stderr.write("grab.py: %s\n" % message)
    sys.exit(1)


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def read_screen():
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
    bytes_per_line = image.bytes_per_line
    x11.XDestroyImage(pointer)
    return width, height, bytes_per_line, raw


def grab(path, settled):
    width, height, bytes_per_line, raw = read_screen()
    deadline = time.monotonic() + 60
    while settled and time.monotonic() < deadline:
        time.sleep(0.1)
        previous = raw
        width, height, bytes_per_line, raw = read_screen()
        if raw == previous:
            break
    rows = []
    for y in range(height):
        line = raw[y * bytes_per_line: y * bytes_per_line + width * 4]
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


arguments = sys.argv[1:]
settled = arguments[:1] == ["--settled"]
if settled:
    arguments = arguments[1:]
if len(arguments) != 1:
    fail("usage: grab.py [--settled] FILE.png")
display = x11.XOpenDisplay(None)
if not display:
    fail("cannot open the display")
root = x11.XDefaultRootWindow(display)
grab(arguments[0], settled)

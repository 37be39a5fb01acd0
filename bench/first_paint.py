#!/usr/bin/env python3
"""Time to first paint and peak memory of a GUI program, run on an X display (Xvfb):

  first_paint.py [--cores LIST] [--settle S] -- PROGRAM [ARGS...]

Starts the program (pinned to the cores with taskset, default 0,1), reads the whole screen again and again through libX11 (as
browser/tests/grab.py does) until it has not changed for --settle seconds (default 2; at most
0.5 % of the sampled pixels may differ), then ends the program; its peak resident memory
(VmHWM) is read just before. The first paint is the end of the first screen read that already shows what
the settled screen shows (at most 0.5 % of the sampled pixels differ: a blinking caret does
not count), measured from the program's start; the figure is an upper bound by one screen
read (a few milliseconds). Prints "<seconds> <peak KiB>", or "nan <peak KiB>" when the screen
never changed. Not a test: a benchmark helper of bench/run.sh.
"""
import ctypes
import os
import signal
import subprocess
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
Window = ctypes.c_ulong
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF
STRIDE = 61  # every 61st byte: a prime, so no pixel column is favoured


def high_water(pid):
    """The process's peak resident memory so far in KiB (VmHWM), or None."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return line.split()[1]
    except OSError:
        pass
    return None


def main():
    args = sys.argv[1:]
    cores, settle = "0,1", 2.0
    while args and args[0] != "--":
        if args[0] == "--cores":
            cores = args[1]
        elif args[0] == "--settle":
            settle = float(args[1])
        args = args[2:]
    program = args[1:]
    display = x11.XOpenDisplay(None)
    if not display:
        print("first_paint.py: no X display", file=sys.stderr)
        return 1
    root = x11.XDefaultRootWindow(display)
    screen = x11.XDefaultScreen(display)
    width, height = x11.XDisplayWidth(display, screen), x11.XDisplayHeight(display, screen)

    def grab():
        image = x11.XGetImage(display, root, 0, 0, width, height, ALL_PLANES, ZPIXMAP)
        record = XImage.from_address(image)
        data = ctypes.string_at(record.data, record.bytes_per_line * record.height)
        x11.XFree(ctypes.c_void_p(record.data))
        x11.XFree(ctypes.c_void_p(image))
        return data[::STRIDE]

    def differs(a, b):
        return sum(x != y for x, y in zip(a, b)) > len(a) // 200

    blank = grab()
    start = time.monotonic()
    # taskset runs the program in its own process: the peak is read from it before it ends.
    child = subprocess.Popen(["taskset", "-c", cores] + program, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    shots = []  # (seconds since start at the end of the read, sample)
    changed = time.monotonic()
    peak = "0"
    while time.monotonic() < start + 30 and child.poll() is None:
        sample = grab()
        now = time.monotonic()
        if not shots or differs(sample, shots[-1][1]):
            changed = now
        shots.append((now - start, sample))
        peak = high_water(child.pid) or peak
        if sample != blank and now - changed >= settle:
            break
        time.sleep(0.002)
    if child.poll() is None:
        child.send_signal(signal.SIGTERM)
    try:
        child.wait(timeout=10)
    except subprocess.TimeoutExpired:
        child.kill()
        child.wait()
    final = shots[-1][1] if shots else blank
    painted = "nan"
    if final != blank:
        for seconds, sample in shots:
            if not differs(sample, final):
                painted = "%.4f" % seconds
                break
    print(painted, peak)
    return 0


if __name__ == "__main__":
    sys.exit(main())

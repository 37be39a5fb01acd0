"""Drives an X display as a user would: the pointer and keys with xdotool, text through the
clipboard with xclip (both of which ./yub installs), the screen read back with libX11's
XGetImage through ctypes and written as PNG; PNG files read back (8-bit RGB or RGBA, as Qt
writes them). Standard library otherwise.

Text is never typed with `xdotool type`: a letter the keymap lacks (any non-ASCII one) is
typed by binding it to a spare key code for the moment of the key press, and a program that
reads the keymap only after xdotool has put the key code back (a loaded machine is enough)
gets no letter at all. Display.type pastes the text instead: one Ctrl+V whatever the text,
so the program receives all of it or none. Display.typed then reads back what the focused
field holds before the test acts on it."""
import ctypes
import re
import struct
import subprocess
import time
import zlib

# By its soname: ctypes.util.find_library would start compilers and ldconfig to look.
_x11 = ctypes.CDLL("libX11.so.6")

_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XGetImage.restype = ctypes.c_void_p
_x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                           ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XDestroyImage.argtypes = [ctypes.c_void_p]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Shot:
    """A picture of the screen: rgb(x, y), the region of one colour, PNG output."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def rgb(self, x, y):
        row = self.rows[y]
        return (row[3 * x], row[3 * x + 1], row[3 * x + 2])

    def find(self, color, box=None):
        """The bounding box (left, top, right, bottom; right and bottom excluded) of the
        pixels of exactly this colour, inside box when given; None when there are none."""
        left, top, right, bottom = box or (0, 0, self.width, self.height)
        target = bytes(color)
        found = None
        for y in range(top, bottom):
            row = self.rows[y]
            x = row.find(target, 3 * left, 3 * right)
            while x != -1 and x % 3 != 0:
                x = row.find(target, x + 1, 3 * right)
            if x == -1:
                continue
            last = row.rfind(target, 3 * left, 3 * right)
            while last % 3 != 0:
                last = row.rfind(target, 3 * left, last)
            x0, x1 = x // 3, last // 3 + 1
            if found is None:
                found = [x0, y, x1, y + 1]
            else:
                found = [min(found[0], x0), found[1], max(found[2], x1), y + 1]
        return tuple(found) if found else None

    def crop(self, box):
        left, top, right, bottom = box
        return Shot(right - left, bottom - top,
                    [row[3 * left:3 * right] for row in self.rows[top:bottom]])

    def save(self, path):
        raw = b"".join(b"\0" + row for row in self.rows)

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        png = (b"\x89PNG\r\n\x1a\n" +
               chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)) +
               chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
        with open(path, "wb") as out:
            out.write(png)

    def __eq__(self, other):
        return (self.width, self.height, self.rows) == (other.width, other.height, other.rows)


def read_png(path):
    """A PNG file of 8-bit RGB or RGBA, not interlaced (as Qt writes them), as a Shot."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file: " + path)
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace != 0:
                raise ValueError("unsupported PNG form in " + path)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 3 if color == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        previous = line
        if channels == 4:
            rgb = bytearray(3 * width)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[0::4], line[1::4], line[2::4]
            rows.append(bytes(rgb))
        else:
            rows.append(bytes(line))
    return Shot(width, height, rows)


class Display:
    def __init__(self, name=None):
        self.dpy = _x11.XOpenDisplay(name.encode() if name else None)
        if not self.dpy:
            raise RuntimeError("cannot open the display")
        self.root = _x11.XDefaultRootWindow(self.dpy)
        self.width = _x11.XDisplayWidth(self.dpy, 0)
        self.height = _x11.XDisplayHeight(self.dpy, 0)
        self._clipboard = None  # the xclip serving the text of the last paste

    @staticmethod
    def _xdotool(*args):
        subprocess.run(["xdotool", *[str(a) for a in args]], check=True)

    def move(self, x, y):
        self._xdotool("mousemove", int(x), int(y))

    def button(self, down, number=1):
        self._xdotool("mousedown" if down else "mouseup", number)

    def click(self, x, y, number=1, double=False):
        self.move(x, y)
        self._xdotool("click", "--repeat", 2 if double else 1, number)

    def drag(self, start, end, steps=8):
        self.move(*start)
        self.button(True)
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i // steps,
                      start[1] + (end[1] - start[1]) * i // steps)
        self.button(False)

    def key(self, combo):
        """A key with its modifiers, as xdotool names them: "ctrl+s", "Escape", "Return"."""
        self._xdotool("key", combo)

    def type(self, text):
        """Puts the text into the focused text field, as pasted: the clipboard is given to an
        xclip of the test's own holding the text, and once it serves the text, Ctrl+V (a key of
        every keymap) is pressed. Typed keys would race the keymap for letters it lacks; the
        paste is one key event, taken whole or not at all. Display.typed sees it arrive."""
        self._end_clipboard()
        self._clipboard = subprocess.Popen(
            ["xclip", "-quiet", "-selection", "clipboard", "-i"], stdin=subprocess.PIPE,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._clipboard.stdin.write(text.encode("utf-8"))
        self._clipboard.stdin.close()
        wait_for(lambda: self._clipboard.poll() is not None or clipboard() == text,
                 what="the clipboard to hold the text to paste")
        if self._clipboard.poll() is not None:
            raise AssertionError("xclip ended before it served the text to paste")
        self.key("ctrl+v")

    def typed(self, expected, what="the typed text"):
        """Waits until the focused text field is seen to hold what the test typed, and returns
        what it holds: Ctrl+A and Ctrl+C, answered once the program has taken the clipboard
        from the test's xclip (which then ends) with the field's whole text. expected is that
        text, or a test of it. The field's text is left selected (a click, a key moving the
        caret or the next paste ends that)."""
        test = expected if callable(expected) else (lambda text: text == expected)
        self.key("ctrl+a")
        self.key("ctrl+c")
        server = self._clipboard
        if server is not None:
            wait_for(lambda: server.poll() is not None,
                     what="the program to copy its field (%s)" % what)
            self._clipboard = None
        held = clipboard()
        if not test(held):
            raise AssertionError("the field holds %r, not %s" % (held, what))
        return held

    def _end_clipboard(self):
        """Ends the xclip of an earlier paste that nobody took the clipboard from."""
        if self._clipboard is not None and self._clipboard.poll() is None:
            self._clipboard.terminate()
            self._clipboard.wait()
        self._clipboard = None

    def close(self):
        self._end_clipboard()

    def shot(self):
        image = _x11.XGetImage(self.dpy, self.root, 0, 0, self.width, self.height,
                               0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            raise RuntimeError("XGetImage failed")
        # The image is freed once read: a wait polls the screen ten times a second for
        # minutes on a loaded machine, 4 MB a shot.
        info = ctypes.cast(image, ctypes.POINTER(_XImage)).contents
        if info.bits_per_pixel != 32:
            _x11.XDestroyImage(image)
            raise RuntimeError("a 24-bit screen is needed (-screen 0 WxHx24)")
        width, height, stride = info.width, info.height, info.bytes_per_line
        data = ctypes.string_at(info.data, stride * height)
        _x11.XDestroyImage(image)
        rows = []
        for y in range(height):
            line = data[y * stride:y * stride + 4 * width]
            # BGRX to RGB
            rgb = bytearray(3 * width)
            rgb[0::3] = line[2::4]
            rgb[1::3] = line[1::4]
            rgb[2::3] = line[0::4]
            rows.append(bytes(rgb))
        return Shot(width, height, rows)

    def settled(self):
        """A shot once the screen stays the same from one shot to the next."""
        last = [self.shot()]

        def same():
            shot = self.shot()
            if shot.rows == last[0].rows:
                return shot
            last[0] = shot
            return None
        return wait_for(same, what="the screen to settle")


def clipboard():
    """The clipboard's text (UTF-8 decoded), or None while nobody holds it."""
    read = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True)
    return read.stdout.decode("utf-8", "replace") if read.returncode == 0 else None


def primary_selection():
    """The X11 selection's text (what a middle click pastes), or None while nobody holds it."""
    read = subprocess.run(["xclip", "-selection", "primary", "-o"], capture_output=True)
    return read.stdout.decode("utf-8", "replace") if read.returncode == 0 else None


def wait_for(condition, timeout=180.0, what="the condition"):
    """Polls until condition() gives a true value, which it returns; fails after timeout
    (minutes by default: a loaded machine may take long, a passing wait ends at once)."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.1)


# A GUI program of the sanitized build may end with a leak report that is the toolkit's own:
# Qt's D-Bus connection thread (started while the first window is built, for the
# accessibility bridge and a global menu bar) can still be letting go of its thread data
# when the process's exit runs the leak check, on a loaded machine. Such a report names no
# frame of this build's code; a leak of the program's own names at least the frame that
# made it (this build keeps frame pointers).
_LEAK_REPORT = re.compile(
    r"\n?=+\n==\d+==ERROR: LeakSanitizer: detected memory leaks\n.*?\nSUMMARY: AddressSanitizer: "
    r"[^\n]*leaked[^\n]*\n", re.S)
_FRAME = re.compile(r"^\s+#\d+ 0x[0-9a-f]+ +(.*)$", re.M)


def _system_frame(frame):
    return ("libsanitizer" in frame or "(<unknown module>)" in frame
            or re.search(r"\((/usr)?/lib/[^)]*\)$", frame) is not None)


def program_end(returncode, errors):
    """What a GUI program's end tells: (problem, errors). problem is None for exit code 0, and
    for the leak checker's exit code when every report on standard error names only the
    toolkit's and the system's frames; else what to say. errors is the standard error text
    without those reports."""
    toolkit_only = []

    def take(report):
        mine = [f for f in _FRAME.findall(report.group(0)) if not _system_frame(f)]
        toolkit_only.append(not mine)
        return "" if not mine else report.group(0)

    rest = _LEAK_REPORT.sub(take, errors)
    if returncode == 0 or (returncode == 1 and toolkit_only and all(toolkit_only)
                           and "ERROR:" not in rest and "runtime error:" not in rest):
        return None, rest
    return "ended with %d" % returncode, rest


def end_by_alt_f4(x, program, stderr_path, what="the browser to end"):
    """Ends a GUI program the user's way, Alt+F4 on the display x drives, and judges its end
    by program_end, its standard error read from stderr_path: None when all is well, else
    what to say of the program."""
    x.key("alt+F4")
    try:
        wait_for(lambda: program.poll() is not None, what=what)
    except AssertionError:
        return "still runs three minutes after Alt+F4"
    with open(stderr_path, "rb") as f:
        return program_end(program.returncode, f.read().decode("utf-8", "replace"))[0]


if __name__ == "__main__":
    # For the shell journeys: `xdrive.py end STATUS ERRFILE` prints what is wrong with a GUI
    # program's end and exits 1, or exits 0 when program_end finds nothing wrong; ERRFILE
    # keeps the rest of the program's standard error.
    import sys
    if len(sys.argv) != 4 or sys.argv[1] != "end":
        sys.exit("usage: xdrive.py end STATUS ERRFILE")
    with open(sys.argv[3], "rb") as f:
        errors = f.read().decode("utf-8", "replace")
    problem, rest = program_end(int(sys.argv[2]), errors)
    if rest != errors:
        with open(sys.argv[3], "w", encoding="utf-8") as f:
            f.write(rest)
    if problem:
        print(problem)
        sys.exit(1)

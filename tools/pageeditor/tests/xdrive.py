"""Drives an X display as a user would, with the X libraries the system already has: the
pointer and keys through the XTEST extension (libXtst), the screen read back with XGetImage
(libX11) and written as PNG. Only the standard library is used (ctypes, zlib)."""
import ctypes
import ctypes.util
import struct
import time
import zlib

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XStringToKeysym.restype = ctypes.c_ulong
_x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x11.XKeysymToKeycode.restype = ctypes.c_ubyte
_x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XKeycodeToKeysym.restype = ctypes.c_ulong
_x11.XKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XGetImage.restype = ctypes.c_void_p
_x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                           ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
_x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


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

    def run(self, color, y, length, left=0):
        """The first x at or after left in row y where `length` pixels of the colour follow
        one another; None when there is no such run."""
        row, target = self.rows[y], bytes(color) * length
        x = row.find(target, 3 * left)
        while x != -1 and x % 3 != 0:
            x = row.find(target, x + 1)
        return None if x == -1 else x // 3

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

    def focus_follows_pointer(self):
        """Keys go to the window under the pointer, as with no window manager at start (a
        program that ended may have left the focus nowhere)."""
        _x11.XSetInputFocus(self.dpy, 1, 1, 0)  # PointerRoot, RevertToPointerRoot, CurrentTime
        self._flush()

    def _flush(self):
        _x11.XSync(self.dpy, 0)

    def move(self, x, y):
        _xtst.XTestFakeMotionEvent(self.dpy, -1, int(x), int(y), 0)
        self._flush()

    def button(self, down, number=1):
        _xtst.XTestFakeButtonEvent(self.dpy, number, 1 if down else 0, 0)
        self._flush()

    def click(self, x, y, number=1, double=False):
        self.move(x, y)
        for _ in range(2 if double else 1):
            self.button(True, number)
            self.button(False, number)

    def drag(self, start, end, steps=8):
        self.move(*start)
        self.button(True)
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i // steps,
                      start[1] + (end[1] - start[1]) * i // steps)
            time.sleep(0.02)  # the program sees separate moves, as from a hand
        self.button(False)

    def _code(self, name):
        code = _x11.XKeysymToKeycode(self.dpy, _x11.XStringToKeysym(name.encode()))
        if code == 0:
            raise RuntimeError("no key " + name)
        return code

    def key(self, combo):
        """A key with its modifiers, as "ctrl+s", "alt+f", "Escape", "Return"."""
        names = {"ctrl": "Control_L", "alt": "Alt_L", "shift": "Shift_L", "plus": "plus"}
        parts = [names.get(p, p) for p in combo.split("+")]
        codes = [self._code(p) for p in parts]
        for code in codes:
            _xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        for code in reversed(codes):
            _xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self._flush()

    def type(self, text):
        """ASCII text key by key, with Shift where the character is a key's second sign."""
        names = {" ": "space", ".": "period", "/": "slash", ":": "colon", "-": "minus",
                 "_": "underscore", "#": "numbersign", "\\": "backslash"}
        for c in text:
            name = names.get(c, c)
            sym = _x11.XStringToKeysym(name.encode())
            code = self._code(name)
            shifted = _x11.XKeycodeToKeysym(self.dpy, code, 0) != sym
            self.key(("shift+" if shifted else "") + name)

    def shot(self):
        image = _x11.XGetImage(self.dpy, self.root, 0, 0, self.width, self.height,
                               0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            raise RuntimeError("XGetImage failed")
        info = ctypes.cast(image, ctypes.POINTER(_XImage)).contents
        if info.bits_per_pixel != 32:
            raise RuntimeError("a 24-bit screen is needed (-screen 0 WxHx24)")
        size = info.bytes_per_line * info.height
        data = ctypes.string_at(info.data, size)
        rows = []
        for y in range(info.height):
            line = data[y * info.bytes_per_line:y * info.bytes_per_line + 4 * info.width]
            # BGRX to RGB
            rgb = bytearray(3 * info.width)
            rgb[0::3] = line[2::4]
            rgb[1::3] = line[1::4]
            rgb[2::3] = line[0::4]
            rows.append(bytes(rgb))
        return Shot(info.width, info.height, rows)


def wait_for(condition, timeout=30.0, what="the condition"):
    """Polls until condition() gives a true value, which it returns; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.1)

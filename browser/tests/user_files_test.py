"""The user's own files on a real X display (Xvfb), driven by keys and pointer as a user would:

  1. The browser started with an address on its command line, edit:///.../fr.txt (a UTF-8
     file of French words): the text page opens as the same address typed would; " ole" with
     an accented e typed at its end (seen in the page) and Ctrl+S write the file back in
     UTF-8, byte for byte.
  2. A short UTF-8 file in Russian (да где вода), its address typed in the address box: the
     text page reads it as UTF-8 (its pairs also look like GBK Chinese); a letter typed at
     its end (seen in the page) and Ctrl+S write the file back in UTF-8, byte for byte.
  3. The notes page (the word "notes" typed in the address box): a note added with its
     button is written into the user's own folder; closed and opened again, the page shows
     it, and a second note is written above it. Letters GBK has no code for ("naïve
     Straße") typed into the box are refused as they are typed, a note beside the box says
     so in Chinese, and nothing is written; the note then added holds what the box showed,
     no letter turned into "?".
  4. A FIFO typed in the address box: the page says in its place that it is not a file, and
     the browser, ended with Alt+F4, is gone within the deadline (nothing waits on the FIFO).
The screens are kept as PNG files for review.
    user_files_test.py <yubBrowser> <work folder> <picture folder>
Run under `unshare -rn testsupport/own_display.sh -screen 0 1280x800x24 --`."""
import ctypes
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_screen  # noqa: E402
from browser_screen import fail, xdrive  # noqa: E402

browser_program, work, pictures = sys.argv[1:4]
# The notes page's background and the place of its box and button on it (its design).
NOTES_BACKGROUND = (0xff, 0xfb, 0xe8)
NOTES_INPUT = (24 + 150, 236 + 14)
NOTES_ADD = (332 + 40, 236 + 14)
# The note a box shows for a letter GBK has no code for (part of its text, as xdotool matches).
REFUSED = "\u4e0d\u5728 GBK \u5b57\u7b26\u96c6\u91cc"  # 不在 GBK 字符集里
NOT_A_FILE = "\u4e0d\u80fd\u6253\u5f00\uff1a\u8fd9\u4e0d\u662f\u666e\u901a\u6587\u4ef6"  # 不能打开：这不是普通文件


def bind_letters(display, letters):
    """Gives each letter a keycode of its own that no key uses, so that xdotool types it as
    it types a letter of the keyboard: otherwise it maps a spare key to the letter for each
    press and takes the mapping back at once, and a program that reads the key after that
    (a loaded machine) sees no letter at all."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ctypes.c_int)]
    x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                        ctypes.POINTER(ctypes.c_int)]
    x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    low, high, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
    x11.XDisplayKeycodes(display.dpy, ctypes.byref(low), ctypes.byref(high))
    count = high.value - low.value + 1
    syms = x11.XGetKeyboardMapping(display.dpy, low.value, count, ctypes.byref(per))
    spare = [low.value + i for i in range(count)
             if all(syms[i * per.value + j] == 0 for j in range(per.value))]
    x11.XFree(syms)
    if len(spare) < len(letters):
        fail("no spare keycodes for %r" % letters)
    for letter, code in zip(letters, reversed(spare)):
        keysym = (ctypes.c_ulong * 1)(ord(letter))  # Latin-1 letters: the keysym is the code
        x11.XChangeKeyboardMapping(display.dpy, code, 1, keysym, 1)
    x11.XSync(display.dpy, 0)


# A private installation with the web root linked and the user folders copied, since the
# notes page writes into them.
build = browser_screen.private_install(browser_program, work, pictures, ("wwwroot", "icon"))
shutil.copytree(os.path.join(build, "yubBrowserData"), os.path.join(work, "yubBrowserData"))
notes_file = os.path.join(work, "yubBrowserData", "user", "oruv", "notes.txt")
if os.path.exists(notes_file):
    os.remove(notes_file)

outside = os.path.join(work, "outside")
french = os.path.join(outside, "fr.txt")
FRENCH = "caf\u00e9 cr\u00e8me br\u00fbl\u00e9e\n".encode("utf-8")
with open(french, "wb") as out:
    out.write(FRENCH)
russian = os.path.join(outside, "ru.txt")
RUSSIAN = "\u0434\u0430 \u0433\u0434\u0435 \u0432\u043e\u0434\u0430\n".encode("utf-8")
with open(russian, "wb") as out:
    out.write(RUSSIAN)
fifo = os.path.join(outside, "pipe")
os.mkfifo(fifo)

env = dict(os.environ, QT_QPA_PLATFORM="xcb", HOME=os.path.join(work, "run"),
           XDG_CONFIG_HOME=os.path.join(work, "run", "config"),
           YUB_DEBUG_LOG=os.path.join(work, "debug.log"))
# Root inside the namespace: the web engine runs without its sandbox.
env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
env.pop("YUB_SCREENSHOT", None)
x = xdrive.Display()
browser = None
# The refused letters are typed as keys (the box must refuse them as typed): keys of their
# own, so that typing them cannot race the keymap. Other text is pasted (Display.type).
bind_letters(x, "\u00ef\u00df")


def window_name():
    window = browser_screen.frame_window(x)
    return browser_screen.window_name(window) if window is not None else None


def titled(test, what, picture):
    try:
        xdrive.wait_for(lambda: test(window_name() or ""), what=what)
    except AssertionError:
        x.shot().save(os.path.join(pictures, picture + "-failed.png"))
        fail("the title is %r: not %s (%s-failed.png)" % (window_name(), what, picture))
    shot = x.settled()
    shot.save(os.path.join(pictures, picture + ".png"))
    return shot


def file_holds(path, test):
    try:
        with open(path, "rb") as f:
            return test(f.read())
    except OSError:
        return False


def edit_and_save(path, original, typed, name):
    """Puts typed at the end of the UTF-8 text page on the screen and saves it with Ctrl+S,
    once the page is seen to hold it; the file must then hold its old bytes and typed in
    UTF-8 after them."""
    x.click(640, 600)  # into the page's text
    x.key("ctrl+End")
    x.type(typed)
    x.typed(original.decode("utf-8") + typed, what="the %s text with %r after it" % (name, typed))
    x.key("ctrl+End")
    x.key("ctrl+s")
    edited = original + typed.encode("utf-8")
    try:
        xdrive.wait_for(lambda: file_holds(path, lambda data: data == edited),
                        what="Ctrl+S writing the %s file back in UTF-8" % name)
    except AssertionError:
        x.shot().save(os.path.join(pictures, name + "-failed.png"))
        with open(path, "rb") as f:
            fail("the %s file holds %r, not %r" % (name, f.read(), edited))
    x.settled().save(os.path.join(pictures, name + "-saved.png"))


try:
    # 1. The command line's address: the French file as a text page.
    browser = subprocess.Popen([os.path.join(work, "bin", "yubBrowser"), "edit://" + french],
                               cwd=os.path.join(work, "run"), env=env,
                               stdout=open(os.path.join(work, "stdout"), "wb"),
                               stderr=open(os.path.join(work, "stderr"), "wb"))
    titled(lambda title: title == french, "the French file " + repr(french), "french-opened")
    edit_and_save(french, FRENCH, " ol\u00e9", "french")

    box = xdrive.wait_for(lambda: browser_screen.address_box(x.shot()), what="the address box")

    def type_address(text):
        x.click(*box)
        x.key("ctrl+a")
        x.type(text)
        x.typed(text, what="the address " + repr(text))
        x.key("Return")

    # 2. The Russian file, typed in the address box, edited and saved as UTF-8.
    type_address("edit://" + russian)
    titled(lambda title: title == russian, "the Russian file " + repr(russian), "russian-opened")
    edit_and_save(russian, RUSSIAN, "\u0436", "russian")
    x.key("ctrl+F4")
    titled(lambda title: title == french, "the French file again, the Russian one closed",
           "russian-closed")

    # 3. The notes page keeps a note through a close and a reopening.
    def open_notes(picture):
        type_address("notes")
        titled(lambda title: title.endswith("notes.sca"), "the notes page", picture)
        page = xdrive.wait_for(lambda: x.shot().find(NOTES_BACKGROUND),
                               what="the notes page's background")
        return page[0], page[1]

    def add_note(origin, text):
        x.click(origin[0] + NOTES_INPUT[0], origin[1] + NOTES_INPUT[1])
        x.key("ctrl+a")
        x.type(text)
        x.typed(text, what="the note " + repr(text))
        x.click(origin[0] + NOTES_ADD[0], origin[1] + NOTES_ADD[1])

    origin = open_notes("notes-opened")
    add_note(origin, "buy milk")
    xdrive.wait_for(lambda: file_holds(notes_file, lambda data: data.startswith(b"buy milk\n")),
                    what="the note written into the user's folder")
    x.settled().save(os.path.join(pictures, "notes-added.png"))
    x.key("ctrl+F4")
    titled(lambda title: title == french, "the French file again, the notes page closed",
           "notes-closed")
    origin = open_notes("notes-reopened")
    add_note(origin, "call home")
    xdrive.wait_for(
        lambda: file_holds(notes_file, lambda data: data.startswith(b"call home\nbuy milk\n")),
        what="the second note written above the first, which the reopened page showed")
    x.settled().save(os.path.join(pictures, "notes-kept.png"))

    # Letters GBK lacks: refused as typed, the user told, the notes file unchanged.
    with open(notes_file, "rb") as f:
        kept = f.read()

    def refusal_shown():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", REFUSED],
                               capture_output=True).stdout.split()
        return found[0] if found else None

    add_note_typed = "na\u00efve Stra\u00dfe"
    x.click(origin[0] + NOTES_INPUT[0], origin[1] + NOTES_INPUT[1])
    x.key("ctrl+a")
    subprocess.run(["xdotool", "type", "--delay", "20", add_note_typed], check=True)
    try:
        note = xdrive.wait_for(refusal_shown, timeout=60,
                               what="the note saying the letters cannot be typed")
    except AssertionError:
        x.shot().save(os.path.join(pictures, "notes-not-refused-failed.png"))
        fail("no note came up for letters GBK lacks typed into the notes page's box")
    x.shot().save(os.path.join(pictures, "notes-refused.png"))
    name = browser_screen.window_name(note.decode())
    if "\u00df" not in name:
        fail("the note does not name the refused letter: %r" % name)
    with open(notes_file, "rb") as f:
        if f.read() != kept:
            fail("typing the refused letters changed the notes file")
    x.click(origin[0] + NOTES_ADD[0], origin[1] + NOTES_ADD[1])
    try:
        xdrive.wait_for(lambda: file_holds(notes_file, lambda data: data == b"nave Strae\n" + kept),
                        timeout=60, what="the note as the box showed it, above the others")
    except AssertionError:
        with open(notes_file, "rb") as f:
            fail("the notes file holds %r, not the box's text above %r" % (f.read(), kept))

    # 4. A FIFO typed in the address box, then the browser ended.
    type_address(fifo)
    titled(lambda title: title == NOT_A_FILE, "the page saying the FIFO is not a file",
           "fifo-refused")
    problem = xdrive.end_by_alt_f4(x, browser, os.path.join(work, "stderr"),
                                    what="the browser to end after the FIFO was typed")
    if problem:
        fail("the browser " + problem)
finally:
    if browser is not None and browser.poll() is None:
        browser.kill()
        browser.wait()
    x.close()
print("screens kept in " + pictures)

"""The browser on a real X display (Xvfb), driven by keys and pointer as a user would, in a
network namespace of its own (so that its local server's port 90 is the test's alone):

  1. Another yubHttpServer runs on another port with another web root; the browser starts
     its own on port 90 all the same (it answers with this web root's home page).
  2. Files named as a Linux user writes them, typed into the address box and sent by a
     page's "onCmd": /abs/x.sca, file:///abs/x.sca, edit:///abs/a.txt, /abs/a.txt,
     /abs/x.htm, /abs/x.yubx; each opens as its kind (the window's title says which page is
     current; the SCADA page logs its load; the text page takes typing and Ctrl+S writes it)
     or, for the server page outside the web root, says why in its place. A text page
     naming a FIFO nobody writes to says at once that it cannot be read, and the browser
     goes on answering. Every title names a file as a Linux user writes it, never in the
     system's drive form (Z:/...); two text files of one name in different folders show
     tabs that tell them apart.
  3. h1 -> h2 -> h3 in one page; Alt+Left and Alt+Right bring the title along.
  4. A page's 360-character status text: the frame keeps the screen's width.
  5. The main bar's type-to-search switch turns on and off and shows it.
  6. Alt+F4: the browser ends, and the server it started with it.
  7. A browser ended by SIGTERM, then one ended by SIGKILL (which it never sees): the server
     each started ends too, within a deadline; the unrelated one runs on.
The screens are kept as PNG files for review.
    browser_e2e_test.py <yubBrowser> <yubHttpServer> <work folder> <picture folder>
Run under `unshare -rn testsupport/own_display.sh -screen 0 1280x800x24 --`."""
import fcntl
import os
import shutil
import signal
import socket
import stat
import struct
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_screen  # noqa: E402
from browser_screen import fail, xdrive  # noqa: E402

browser_program, server_program, work, pictures = sys.argv[1:5]
PORT = 90


def loopback_up():
    """The namespace's loopback interface up (a new network namespace starts with it down)."""
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        flags = struct.unpack("16sH", fcntl.ioctl(s, 0x8913, struct.pack("16sH", b"lo", 0)))[1]
        if not flags & 1:
            fcntl.ioctl(s, 0x8914, struct.pack("16sH", b"lo", flags | 1))
    finally:
        s.close()


def ask(port, path="/index.sca"):
    """The answer of 127.0.0.1:port to GET path (status, body); None when nothing listens."""
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
            s.sendall(("GET %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nConnection: close\r\n\r\n"
                       % (path, port)).encode())
            data = b""
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
    except OSError:
        return None
    head, _, body = data.partition(b"\r\n\r\n")
    status = int(head.split(b" ")[1]) if head.startswith(b"HTTP/") else 0
    return status, body


loopback_up()
if ask(PORT) is not None:
    fail("port %d answers before the browser runs: the test needs a network namespace of its "
         "own (unshare -rn)" % PORT)

# A private installation: the build's program folder linked, the programs copied (they find
# their folder, and the server its web root, through their own file); the web root's entries
# linked, with the test's own pages in folders of their own.
build = os.path.dirname(os.path.dirname(browser_program))
shutil.rmtree(work, ignore_errors=True)
shutil.rmtree(pictures, ignore_errors=True)
os.makedirs(pictures)
for folder in ("bin", "run", "outside", "other-root", "wwwroot/e2e"):
    os.makedirs(os.path.join(work, folder))
for name in os.listdir(os.path.join(build, "bin")):
    if name not in ("yubBrowser", "yubHttpServer"):
        os.symlink(os.path.join(build, "bin", name), os.path.join(work, "bin", name))
shutil.copy(browser_program, os.path.join(work, "bin", "yubBrowser"))
shutil.copy(server_program, os.path.join(work, "bin", "yubHttpServer"))
for name in os.listdir(os.path.join(build, "wwwroot")):
    # The home page copied: the server serves no file whose real place is outside its root.
    if name == "index.sca":
        shutil.copy(os.path.join(build, "wwwroot", name), os.path.join(work, "wwwroot", name))
    else:
        os.symlink(os.path.join(build, "wwwroot", name), os.path.join(work, "wwwroot", name))
for name in ("yubBrowserData", "icon"):
    if os.path.exists(os.path.join(build, name)):
        os.symlink(os.path.join(build, name), os.path.join(work, name))

outside = os.path.join(work, "outside")
log = os.path.join(work, "probe.log")
LOG = "Z:" + log


def write_page(path, *script):
    """A page file: its script lines, then an empty design section (ASCII, CR LF)."""
    lines = list(script) + ["#begin design scada", "<LDL>", "%\t$$I", "[type]\tbrick_combination",
                            "</LDL>", "#end design scada"]
    with open(path, "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode())
    return path


def logs(text):
    return "appendTextFile('%s', '%s\\n');" % (LOG, text)


write_page(os.path.join(outside, "x.sca"), logs("x.sca"))
with open(os.path.join(outside, "a.txt"), "wb") as out:
    out.write(b"first line\r\n")
with open(os.path.join(outside, "x.htm"), "wb") as out:
    out.write(b"<html><head><title>htm page</title></head><body><h1>htm page</h1></body></html>")
with open(os.path.join(outside, "x.yubx"), "wb") as out:
    out.write(b"<% print('served'); %>")
web_root = os.path.join(work, "wwwroot")
for name, nxt in (("h1", "h2"), ("h2", "h3"), ("h3", None)):
    script = [logs(name)]
    if nxt:
        # The first load moves the page on to the next file, in the same page.
        script += ["$n = $$main->get('%sRuns'); if (!isInt($n)) { $n = 0; }" % name,
                   "$$main->set('%sRuns', $n + 1);" % name,
                   "if ($n == 0) { $$main->asynReloadPage($$scadaWnd, '/e2e/%s.sca'); }" % nxt]
    write_page(os.path.join(web_root, "e2e", name + ".sca"), *script)
status_text = "".join("status %d; " % (i % 10) for i in range(36))
assert len(status_text) == 360
write_page(os.path.join(outside, "status.sca"), logs("status"),
           "$$main->setStatusbarText('%s');" % status_text)

env = dict(os.environ, QT_QPA_PLATFORM="xcb", HOME=os.path.join(work, "run"),
           XDG_CONFIG_HOME=os.path.join(work, "run", "config"),
           YUB_DEBUG_LOG=os.path.join(work, "debug.log"))
# Root inside the namespace: the web engine runs without its sandbox.
env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
env.pop("YUB_SCREENSHOT", None)
x = xdrive.Display()
processes = []


def start(argv, **kwargs):
    process = subprocess.Popen(argv, cwd=os.path.join(work, "run"), env=env, **kwargs)
    processes.append(process)
    return process


def logged(text):
    def seen():
        try:
            with open(log, "rb") as f:
                return text.encode() in f.read().replace(b"\r", b"").split(b"\n")
        except OSError:
            return False
    xdrive.wait_for(seen, what="the probe log line " + repr(text))


def listeners(port):
    """The processes listening on the loopback port in this network namespace."""
    inodes = set()
    with open("/proc/net/tcp") as table:
        for line in table.readlines()[1:]:
            fields = line.split()
            if fields[1].endswith(":%04X" % port) and fields[3] == "0A":
                inodes.add("socket:[%s]" % fields[9])
    pids = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            fds = os.listdir("/proc/%s/fd" % pid)
            if any(os.readlink("/proc/%s/fd/%s" % (pid, fd)) in inodes for fd in fds):
                pids.append(int(pid))
        except OSError:
            pass
    return pids


def frame_window():
    return browser_screen.frame_window(x)


def window_name(window):
    return browser_screen.window_name(frame_window() or window)


def titled(window, title, picture):
    try:
        xdrive.wait_for(lambda: window_name(window) == title, what="the title " + repr(title))
    except AssertionError:
        x.shot().save(os.path.join(pictures, picture + "-failed.png"))
        fail("the title is %r, not %r (%s-failed.png)" % (window_name(window), title, picture))
    shot = x.settled()
    shot.save(os.path.join(pictures, picture + ".png"))
    return shot


try:
    # 1. An unrelated yubHttpServer: another port, another web root.
    write_page(os.path.join(work, "other-root", "index.sca"), "// another root")
    unrelated = start([os.path.join(build, "bin", "yubHttpServer"), "--port", "0", "--root",
                       os.path.join(work, "other-root")], stdout=subprocess.PIPE)
    first = unrelated.stdout.readline().decode()
    if "http://127.0.0.1:" not in first:
        fail("the unrelated server said " + repr(first))
    other_port = int(first.rsplit(":", 1)[1].strip("/\n"))
    browser = start([os.path.join(work, "bin", "yubBrowser")],
                    stdout=open(os.path.join(work, "stdout"), "wb"),
                    stderr=open(os.path.join(work, "stderr"), "wb"))
    frame = xdrive.wait_for(
        lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "yubBrowser"],
                               capture_output=True).stdout.decode().split(),
        what="the browser's window")[0]
    with open(os.path.join(web_root, "index.sca"), "rb") as f:
        home = f.read()
    xdrive.wait_for(lambda: ask(PORT) == (200, home),
                    what="the browser's own server answering on port 90 with its home page")
    if ask(other_port)[1] == home:
        fail("the unrelated server serves the browser's web root")
    box = xdrive.wait_for(lambda: browser_screen.address_box(x.shot()), what="the address box")
    x.shot().save(os.path.join(pictures, "started.png"))

    def type_address(text):
        # The click and the keys reach the browser in order: the box has the focus first.
        x.click(*box)
        x.key("ctrl+a")
        x.type(text)
        x.typed(text, what="the address " + repr(text))
        x.key("Return")

    # 2. The table: typed, then sent by a page's "onCmd". The window's title names a file of
    #    this host as a Linux user writes it.
    ours = outside
    served_from_root = "\u672c\u673a\u670d\u52a1\u7684\u9875\u9762\u53ea\u4ece\u7f51\u7ad9\u6839\u76ee\u5f55\u63d0\u4f9b"
    table = [
        (outside + "/x.sca", ours + "/x.sca", "x.sca"),
        ("file://" + outside + "/x.sca", ours + "/x.sca", "x.sca"),
        ("edit://" + outside + "/a.txt", ours + "/a.txt", None),
        (outside + "/a.txt", ours + "/a.txt", None),
        (outside + "/x.htm", "htm page", None),
        (outside + "/x.yubx", served_from_root, None),
    ]
    for way in ("typed", "onCmd"):
        for i, (address, title, line) in enumerate(table):
            if os.path.exists(log):
                os.remove(log)
            picture = "%s-%d" % (way, i)
            if way == "typed":
                type_address(address)
            else:
                sender = write_page(os.path.join(outside, "send%d.sca" % i),
                                    "$$main->onCmd('%s');" % address)
                type_address(sender)
            titled(frame, title, picture)
            if line:
                logged(line)
            # Every page opened in the same desktop: closing it leaves the one before.
            x.key("ctrl+F4")
            if way == "onCmd":
                x.key("ctrl+F4")  # the sending page too
            x.settled()

    # The text file from the Open dialog: a text page that takes typing and is saved.
    def visible_windows():
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "yubBrowser"],
                              capture_output=True).stdout.decode().split()
    before = len(visible_windows())
    x.key("ctrl+o")
    xdrive.wait_for(lambda: len(visible_windows()) > before, what="the open dialog")
    x.type(outside + "/a.txt")
    x.typed(outside + "/a.txt", what="the file's name in the open dialog")
    x.key("Return")
    titled(frame, ours + "/a.txt", "opened-text")
    # The caret stands at the page's start.
    x.type("typed ")
    x.typed(lambda text: text.startswith("typed first line"),
            what="\"typed \" before the page's first line")
    x.key("ctrl+s")

    def saved():
        with open(os.path.join(outside, "a.txt"), "rb") as f:
            return b"typed " in f.read()
    xdrive.wait_for(saved, what="Ctrl+S writing what was typed into the text page")
    x.shot().save(os.path.join(pictures, "text-saved.png"))
    x.key("ctrl+F4")

    # A text page naming a FIFO nobody writes to: the page in its place says at once that it
    # is not a file (as for a FIFO's path typed alone), and the browser still answers: the
    # next address opens.
    not_a_file = "\u4e0d\u80fd\u6253\u5f00\uff1a\u8fd9\u4e0d\u662f\u666e\u901a\u6587\u4ef6"  # 不能打开：这不是普通文件
    fifo = os.path.join(outside, "pipe.txt")
    os.mkfifo(fifo)
    type_address("edit://" + fifo)
    titled(frame, not_a_file, "fifo-text")
    if os.path.exists(log):
        os.remove(log)
    type_address(outside + "/x.sca")
    titled(frame, ours + "/x.sca", "after-fifo")
    logged("x.sca")
    x.key("ctrl+F4")
    titled(frame, not_a_file, "fifo-text-again")
    x.key("ctrl+F4")
    if not stat.S_ISFIFO(os.lstat(fifo).st_mode):
        fail("the FIFO was replaced")

    # Two text files of one name in different folders: each tab shows its file's folder, so
    # the two tabs differ (the page strip's band is where the two screens, one with each page
    # current, differ lowest; each half of it is one of the two tabs, compared selected with
    # selected and unselected with unselected, their borders left out).
    same = []
    for folder in ("one", "two"):
        os.makedirs(os.path.join(outside, folder))
        same.append(os.path.join(outside, folder, "a.txt"))
        with open(same[-1], "wb") as f:
            f.write(b"the same text\r\n")
    type_address(same[0])
    titled(frame, same[0], "same-name-one-opened")
    type_address(same[1])
    second = titled(frame, same[1], "same-name-two")
    x.key("shift+F6")
    titled(frame, same[0], "same-name-one")

    def differing(shot, y, left=0, right=None):
        a, b = shot.rows[y], second.rows[y]
        right = x.width if right is None else right
        return [i for i in range(left, right) if a[3 * i:3 * i + 3] != b[3 * i:3 * i + 3]]

    # The title changes before the strip repaints: wait for a settled screen that differs.
    def repainted():
        shot = x.settled()
        rows = [y for y in range(x.height) if len(differing(shot, y)) >= 40]
        return (shot, rows) if rows else None
    try:
        first, rows = xdrive.wait_for(repainted, what="the first page's screen")
    except AssertionError:
        fail("the screens with one or the other page current do not differ")
    first.save(os.path.join(pictures, "same-name-one.png"))
    bottom = rows[-1] + 1
    top = bottom - 1
    while top - 1 in rows:
        top -= 1
    columns = sorted({i for y in range(top, bottom) for i in differing(first, y)})
    left, right = columns[0], columns[-1] + 1
    middle, edge = (left + right) // 2, max(2, (right - left) // 32)
    tab_one = (left + edge, top + 2, middle - edge, bottom - 2)
    tab_two = (middle + edge, top + 2, right - edge, bottom - 2)
    if tab_one[2] - tab_one[0] < 20 or bottom - top < 8:
        fail("no page strip band found (rows %d-%d, columns %d-%d)" % (top, bottom, left, right))
    if first.crop(tab_one) == second.crop(tab_two):
        fail("the selected tabs of the two files look alike (same-name-one.png, same-name-two.png)")
    if first.crop(tab_two) == second.crop(tab_one):
        fail("the other tabs of the two files look alike (same-name-one.png, same-name-two.png)")
    first.crop((left, top, right, bottom)).save(os.path.join(pictures, "same-name-tabs-one.png"))
    second.crop((left, top, right, bottom)).save(os.path.join(pictures, "same-name-tabs-two.png"))
    x.key("ctrl+F4")
    titled(frame, same[1], "same-name-two-left")
    x.key("ctrl+F4")

    # 3. Back and forward through one page's history.
    type_address("SCADA:///e2e/h1.sca")
    logged("h3")
    titled(frame, "/e2e/h3.sca", "history-h3")
    x.key("alt+Left")
    titled(frame, "/e2e/h2.sca", "history-back")
    x.key("alt+Right")
    titled(frame, "/e2e/h3.sca", "history-forward")

    # 4. A long status text.
    type_address(outside + "/status.sca")
    logged("status")
    x.settled()
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", frame_window()],
                              capture_output=True).stdout.decode()
    width = int([w for w in geometry.split() if w.startswith("WIDTH=")][0][6:])
    x.shot().save(os.path.join(pictures, "long-status.png"))
    if width != x.width:
        fail("with a long status text the window is %d pixels wide on a %d-pixel screen"
             % (width, x.width))

    # 5. The type-to-search switch in the main bar, right of the home button: off, on, off.
    switch = (190 + 26, box[1])
    ON = (0x2F, 0x7D, 0x4F)
    if x.shot().rgb(switch[0] - 20, switch[1]) == ON:
        fail("type-to-search shows on before it was switched")
    x.click(*switch)
    xdrive.wait_for(lambda: x.shot().rgb(switch[0] - 20, switch[1]) == ON,
                    what="the switch showing type-to-search on")
    x.shot().save(os.path.join(pictures, "type-to-search-on.png"))
    # The second click lands farther from the first than a double click's two may lie apart
    # (a few pixels), so it is a click of its own however soon it follows.
    x.click(switch[0] - 12, switch[1])
    xdrive.wait_for(lambda: x.shot().rgb(switch[0] - 20, switch[1]) != ON,
                    what="the switch showing type-to-search off")

    # 6. Leaving: the browser ends, its server with it; the unrelated one runs on.
    x.key("alt+F4")
    xdrive.wait_for(lambda: browser.poll() is not None, what="the browser to end")
    with open(os.path.join(work, "stderr"), "rb") as f:
        problem, errors = xdrive.program_end(browser.returncode, f.read().decode("utf-8", "replace"))
    if problem:
        fail("the browser " + problem)
    xdrive.wait_for(lambda: ask(PORT) is None, what="the browser's server to end with it")
    if ask(other_port) is None:
        fail("the unrelated server ended too")
    if errors:
        fail("the browser wrote on standard error:\n" + errors)

    # 7. Ended by a signal, however it ends, the browser takes its server with it.
    def gone(pid):
        """The process has ended: no such process, or a zombie nobody has collected yet."""
        try:
            with open("/proc/%d/stat" % pid) as f:
                return f.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
        except OSError:
            return True

    for ending in (signal.SIGTERM, signal.SIGKILL):
        name = signal.Signals(ending).name
        browser = start([os.path.join(work, "bin", "yubBrowser")],
                        stdout=open(os.path.join(work, "stdout-" + name), "wb"),
                        stderr=open(os.path.join(work, "stderr-" + name), "wb"))
        xdrive.wait_for(lambda: ask(PORT) == (200, home),
                        what="the server of the browser to be ended by %s answering" % name)
        servers = listeners(PORT)
        if not servers:
            fail("nothing listens on port %d though it answers" % PORT)
        browser.send_signal(ending)
        xdrive.wait_for(lambda: browser.poll() is not None,
                        what="the browser to end by %s" % name)
        xdrive.wait_for(lambda: not listeners(PORT) and all(gone(pid) for pid in servers),
                        what="the server of a browser ended by %s to end" % name)
        if ask(other_port) is None:
            fail("the unrelated server ended with a browser ended by " + name)
finally:
    for process in processes:
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(30)
            except subprocess.TimeoutExpired:
                process.kill()
    x.close()
    # A browser ended by the test (after a failure) leaves its server behind: in this network
    # namespace only a process the test's browser started can hold port 90.
    for pid in listeners(PORT):
        if pid > 0:
            os.kill(pid, 15)
print("screens kept in " + pictures)

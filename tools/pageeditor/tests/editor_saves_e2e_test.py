"""What the page editor's saves keep, on a real X display (Xvfb), driven by pointer and keys:
a page holding a brick of a type the system does not know opens with a box naming it, and a
move of that brick saved keeps the author's type and text; a shipped page opened and saved
with nothing changed keeps its bytes; a single click with the rectangle tool places a brick
one can see (not one of no size); a page whose script loops as it loads is asked about once
(its copy in the other window is stopped with it); a page whose first line is a 10 MB comment
shows its window while its source still goes into the source tab, and the whole text arrives
there. Pictures are kept as PNG files for review.
    editor_saves_e2e_test.py <yubSCADA_Tool> <work folder> <picture folder> [journey numbers]
Run under testsupport/own_display.sh with a 24-bit screen."""
import os
import shutil
import signal
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "testsupport"))
import xdrive  # noqa: E402

editor, work, pictures = sys.argv[1:4]
# The journeys to run (all without a list): "2,4" runs the second and the fourth alone.
only = {int(n) for n in sys.argv[4].split(",")} if len(sys.argv) > 4 else {1, 2, 3, 4, 5}
PAGE_COLOR = (0x10, 0xE0, 0xA0)  # the test pages' background
TOOLBOX_COLOR = (0xE4, 0xE9, 0xF1)  # the tool box page's background
RED = (255, 0, 0)
SAVE_BUTTON = (258, 39)  # the toolbar's "保存"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


# A private installation: the build's program folder linked (the editor copied, as it finds
# its folder through its own file), the web root linked with a folder of the test's own.
build = os.path.dirname(os.path.dirname(editor))
shutil.rmtree(work, ignore_errors=True)
os.makedirs(os.path.join(work, "bin"))
os.makedirs(os.path.join(work, "run"))
shutil.rmtree(pictures, ignore_errors=True)
os.makedirs(pictures)
for name in os.listdir(os.path.join(build, "bin")):
    if name.startswith("yubHttpServer") or name == "yubSCADA_Tool":
        continue
    os.symlink(os.path.join(build, "bin", name), os.path.join(work, "bin", name))
shutil.copy(editor, os.path.join(work, "bin", "yubSCADA_Tool"))
os.makedirs(os.path.join(work, "wwwroot"))
for name in os.listdir(os.path.join(build, "wwwroot")):
    os.symlink(os.path.join(build, "wwwroot", name), os.path.join(work, "wwwroot", name))
os.makedirs(os.path.join(work, "wwwroot", "e2e"))
run = os.path.join(work, "run")
env = dict(os.environ, QT_QPA_PLATFORM="xcb", HOME=run, XDG_CONFIG_HOME=os.path.join(run, "config"))
x = xdrive.Display()
processes = []
HEAD = ["// e2e", "#begin design scada", "<LDL>", "%\t$$I", "[type]\tbrick_combination",
        "[bgn.type]\tcommon", "[bgn.color]\t#10e0a0"]
TAIL = ["</LDL>", "#end design scada", ""]


def write_page(name, lines):
    path = os.path.join(work, "wwwroot", "e2e", name)
    with open(path, "wb") as out:
        out.write("\r\n".join(lines).encode("gbk"))
    return path


def start(*args):
    process = subprocess.Popen([os.path.join(work, "bin", "yubSCADA_Tool"), *args], cwd=run, env=env,
                               stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(run, "yubSCADA_Tool.err"), "ab"))
    processes.append(process)
    return process


def ended(process):
    return process.poll() is not None


def boxes_shown():
    """Whether a message box of the editor shows (its title is the program's name alone; the
    frame's carries the page's name after it)."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^yubSCADA_Tool$"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return bool(found.stdout.strip())


def settled():
    last = [x.shot()]

    def same():
        shot = x.shot()
        if shot.rows == last[0].rows:
            return shot
        last[0] = shot
        return None
    return xdrive.wait_for(same, what="the screen to settle")


def saved_since(path, stamp):
    """The file's bytes once it was written after the modification time `stamp`, whole."""
    if os.stat(path).st_mtime_ns == stamp:
        return None
    with open(path, "rb") as f:
        data = f.read()
    return data if data.rstrip(b"\0").rstrip().endswith(b"#end design scada") else None


def leave_by_menu(process):
    """File, Exit: the menu bar's first title, then the item's key X once the menu shows."""
    shown = x.shot()
    x.click(46, 8)
    xdrive.wait_for(lambda: x.shot().rows != shown.rows, what="the File menu")
    x.key("x")
    xdrive.wait_for(lambda: ended(process), what="the editor to end after File, Exit")


try:
    if 1 in only:
        # 1. A brick of a type the system does not know: a box names it as the page opens; moved
        # and saved, the file keeps the author's type and text, and the move.
        unknown = write_page("unknown.sca", HEAD + [
            "%\t$$I.sons", "[]\t$b", "%\t$b", "[type]\tbrick_Buton", "(x)\t40", "(y)\t40",
            "(width)\t80", "(height)\t60", "(text)\tbutton", "[bgn.type]\tcommon", "[bgn.color]\tRed"] + TAIL)
        first = start("\\e2e\\unknown.sca")
        xdrive.wait_for(lambda: boxes_shown() or ended(first), what="a box as the page opens")
        if ended(first):
            fail("the editor ended opening the page")
        settled().save(os.path.join(pictures, "unknown_type_box.png"))
        x.key("Return")
        xdrive.wait_for(lambda: not boxes_shown(), what="the box gone")
        shot = xdrive.wait_for(lambda: (lambda s: s if s.find(RED) and s.find(TOOLBOX_COLOR) else None)(settled()),
                               what="the editor showing the brick")
        design = shot.find(PAGE_COLOR)
        red = shot.find(RED, design)
        grab = (red[0] + 20, red[1] + 20)
        x.drag(grab, (grab[0] + 20, grab[1]))
        xdrive.wait_for(lambda: (x.shot().find(RED, design) or (0,))[0] >= red[0] + 19, what="the brick moved")
        stamp = os.stat(unknown).st_mtime_ns
        x.key("ctrl+s")
        saved = xdrive.wait_for(lambda: saved_since(unknown, stamp), what="the page saved").decode("gbk")
        for line in ("[type]\tbrick_Buton\r\n", "(text)\tbutton\r\n", "(x)\t60\r\n"):
            if line not in saved:
                fail("the saved page lacks %r:\n%s" % (line, saved))
        leave_by_menu(first)

    if 2 in only:
        # 2. A shipped page opened and saved with nothing changed keeps its bytes.
        shipped = os.path.join(work, "wwwroot", "e2e", "about.sca")
        shutil.copy(os.path.join(build, "wwwroot", "moravintel", "about.sca"), shipped)
        with open(shipped, "rb") as f:
            shipped_bytes = f.read()
        second = start("\\e2e\\about.sca")
        xdrive.wait_for(lambda: x.shot().find(TOOLBOX_COLOR), what="the editor showing the shipped page")
        settled().save(os.path.join(pictures, "shipped_page.png"))
        stamp = os.stat(shipped).st_mtime_ns
        x.click(*SAVE_BUTTON)
        again = xdrive.wait_for(lambda: saved_since(shipped, stamp), what="the shipped page saved")
        if again != shipped_bytes:
            fail("saving the unchanged page changed its bytes: %d, then %d:\n%s" %
                 (len(shipped_bytes), len(again), again.decode("gbk", "replace")))
        leave_by_menu(second)

    if 3 in only:
        # 3. A single click with the rectangle tool: a brick one can see is placed and saved.
        clicked = write_page("click.sca", HEAD + TAIL)
        third = start("\\e2e\\click.sca")
        shot = xdrive.wait_for(lambda: (lambda s: s if s.find(PAGE_COLOR) and s.find(TOOLBOX_COLOR) else None)(x.shot()),
                               what="the editor showing the page and the tool box")
        design, toolbox = shot.find(PAGE_COLOR), shot.find(TOOLBOX_COLOR)
        x.click(toolbox[0] + 130, toolbox[1] + 17)  # "矩形", the tool "brick"
        x.click(design[0] + 60, design[1] + 60)
        stamp = os.stat(clicked).st_mtime_ns
        x.click(*SAVE_BUTTON)
        saved = xdrive.wait_for(lambda: saved_since(clicked, stamp), what="the page saved").decode("gbk")
        settled().save(os.path.join(pictures, "clicked_brick.png"))
        if "%\t$brick0\r\n" not in saved:
            fail("the click placed no brick:\n" + saved)
        section = saved.split("%\t$brick0\r\n", 1)[1].split("%\t", 1)[0]
        if "(width)\t0\r\n" in section or "(height)\t0\r\n" in section or "(width)\t" not in section:
            fail("the click placed a brick of no size:\n" + section)
        leave_by_menu(third)

    if 4 in only:
        # 4. A page whose script loops as it loads (after its design): one question, answered
        # with Return (Stop), ends the load in both windows; the page shows with no second one.
        write_page("loop.sca", HEAD + ["</LDL>", "#end design scada", "$i = 0;",
                                       "while (1) { $i = $i + 1; }", ""])
        env["YUB_SLOW_SCRIPT_MS"] = "1000"
        fourth = start("\\e2e\\loop.sca")
        asked = set()

        def questions():
            found = subprocess.run(["xdotool", "search", "--onlyvisible",
                                    "--name", "^脚本运行时间过长$"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            return found.stdout.split()

        def answered_and_shown():
            """Answers every question showing (Return, pressed again while one stays); the screen
            once none shows and the editor shows the page and its tool box."""
            open_now = questions()
            for window in open_now:
                asked.add(window)
                subprocess.run(["xdotool", "windowfocus", "--sync", window], stderr=subprocess.DEVNULL)
                x.key("Return")
            if open_now or ended(fourth):
                return None
            shot = x.shot()
            return shot if shot.find(PAGE_COLOR) and shot.find(TOOLBOX_COLOR) and not questions() else None

        xdrive.wait_for(answered_and_shown, what="the looping page shown, its questions answered")
        settled().save(os.path.join(pictures, "looping_page_shown.png"))
        if len(asked) != 1:
            fail("opening the looping page asked %d times" % len(asked))
        leave_by_menu(fourth)
        env.pop("YUB_SLOW_SCRIPT_MS")

    if 5 in only:
        # 5. A page whose first line is a 10 MB comment: the window and the page's design show,
        # the source tab shows the comment's start, and all of the text arrives there, the
        # comment one line.
        comment = "//" + "".join("%07d " % i for i in range(1250000))
        lines = [comment] + HEAD[1:] + TAIL
        write_page("long.sca", lines)
        fifth = start("\\e2e\\long.sca")
        shot = xdrive.wait_for(lambda: (lambda s: s if s.find(PAGE_COLOR) else None)(x.shot()),
                               what="the editor showing the page")
        design = shot.find(PAGE_COLOR)
        # The second tab of the bar below the panes (设计, 源码, 预览: two letters each).
        x.click(design[0] + 72, design[3] + 15)
        try:
            xdrive.wait_for(lambda: not x.shot().find(PAGE_COLOR, design), what="the source tab shown")
        except AssertionError:
            x.shot().save(os.path.join(pictures, "long_comment_no_source_tab.png"))
            fail("the source tab did not show")
        x.click(design[0] + 100, design[1] + 40)
        settled().save(os.path.join(pictures, "long_comment_source.png"))

        def copied(keys, text):
            """Presses the keys (the last a copy) and waits a while for the clipboard to hold
            the text; None when it does not (yet)."""
            for key in keys:
                x.key(key)
            try:
                return xdrive.wait_for(lambda: xdrive.clipboard() == text, timeout=20, what=repr(text[:40]))
            except AssertionError:
                return None

        # The first row, the comment's start, selected down to the next row: no line end
        # between them (the comment is one line shown as rows).
        first = comment[:1024]
        if not xdrive.wait_for(lambda: copied(["ctrl+Home", "shift+Down", "ctrl+c"], first),
                               what="the comment's first row copied"):
            fail("the source tab does not start with the comment's first row")
        # The page's last line once all of it is in.
        xdrive.wait_for(lambda: copied(["ctrl+End", "shift+Up", "shift+Home", "ctrl+c"],
                                       TAIL[-2] + "\n"), what="the source tab holding the page's end")
        leave_by_menu(fifth)

    print("pictures kept in " + pictures)
    print("1 passed, 0 failed")
finally:
    for process in processes:
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

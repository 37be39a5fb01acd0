"""The page editor on a real X display (Xvfb), driven by pointer and keys as a user would:
open a page, pick the rectangle tool in the tool box, drag a rectangle, save with Ctrl+S,
leave by the File menu; open the page again and compare the design pane with the one before;
place a second rectangle and leave with it unsaved (the question box is shown: Cancel keeps
the editor, Save writes the page); open the page in the browser and compare its picture with
the editor's design pane; place the run's first web page brick and click the tool box after
it; start a new page and save it (a name is asked, the default page stays as it was); save a
page holding list, combo box, multi-line edit and hidden brick and open it again (the same
items, texts and visibility, the same bytes); save an unchanged page three times (the same bytes); move a
panel on a copy of the home page while its clock runs and save (the clock's designed text
stays); Save As to a name typed without its extension where that page exists (asked about, No
leaves it, Yes replaces it); edits in the design and the source tab saved from either (both
in the file, which opens again as the editor showed it). Pictures
are kept as PNG files for review.
    editor_e2e_test.py <yubSCADA_Tool> <yubBrowser> <work folder> <picture folder>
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

editor, browser, work, pictures = sys.argv[1:5]
PAGE_COLOR = (0x10, 0xE0, 0xA0)  # the test page's background
TOOLBOX_COLOR = (0xE4, 0xE9, 0xF1)  # the tool box page's background
FRAME_BLUE = (0, 0, 255)  # the outline of a new rectangle
NEW_BUTTON, SAVE_BUTTON = (40, 39), (258, 39)  # the toolbar's "新建" and "保存"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


# A private installation: the build's program folder linked (the programs copied, as they
# find their folder through their own file; no local HTTP server), the data tree linked.
build = os.path.dirname(os.path.dirname(editor))
shutil.rmtree(work, ignore_errors=True)
os.makedirs(os.path.join(work, "bin"))
os.makedirs(os.path.join(work, "run"))
shutil.rmtree(pictures, ignore_errors=True)
os.makedirs(pictures)
for name in os.listdir(os.path.join(build, "bin")):
    if name.startswith("yubHttpServer") or name in ("yubSCADA_Tool", "yubBrowser"):
        continue
    os.symlink(os.path.join(build, "bin", name), os.path.join(work, "bin", name))
shutil.copy(editor, os.path.join(work, "bin", "yubSCADA_Tool"))
shutil.copy(browser, os.path.join(work, "bin", "yubBrowser"))
# The web root: the build's entries linked, and the test's own page in a folder of its own
# (the browser opens pages of its web root; the editor gets the page path its tab menu gives).
os.makedirs(os.path.join(work, "wwwroot", "e2e"))


def link_tree(source, target, private):
    """The entries of source linked into target, except the path `private` (relative to
    source) and the folders on its way, which are made or copied."""
    os.makedirs(target, exist_ok=True)
    first, _, rest = private.partition("/")
    for name in os.listdir(source):
        if name != first:
            os.symlink(os.path.join(source, name), os.path.join(target, name))
        elif rest:
            link_tree(os.path.join(source, name), os.path.join(target, name), rest)
        else:
            shutil.copy(os.path.join(source, name), os.path.join(target, name))


# The default page new pages start from is the run's own copy: a save that wrote it would
# change no file of the build.
link_tree(os.path.join(build, "wwwroot"), os.path.join(work, "wwwroot"), "system/scadaLib/default.SCA")
template = os.path.join(work, "wwwroot", "system", "scadaLib", "default.SCA")
if os.path.exists(os.path.join(build, "yubBrowserData")):
    os.symlink(os.path.join(build, "yubBrowserData"), os.path.join(work, "yubBrowserData"))
run = os.path.join(work, "run")
page = os.path.join(work, "wwwroot", "e2e", "page.sca")
PAGE_ARG = "\\e2e\\page.sca"
lines = ["// e2e", "#begin design scada", "<LDL>", "%\t$$I", "[type]\tbrick_combination",
         "[bgn.type]\tcommon", "[bgn.color]\t#10e0a0", "</LDL>", "#end design scada"]
with open(page, "wb") as out:
    out.write(("\r\n".join(lines) + "\r\n").encode())

env = dict(os.environ, QT_QPA_PLATFORM="xcb", HOME=run, XDG_CONFIG_HOME=os.path.join(run, "config"))
x = xdrive.Display()
processes = []


def start(program, *args):
    err = os.path.join(run, program + ".err")
    err_start = os.path.getsize(err) if os.path.exists(err) else 0
    process = subprocess.Popen([os.path.join(work, "bin", program), *args], cwd=run, env=env,
                               stdout=subprocess.DEVNULL, stderr=open(err, "ab"))
    process.err = (err, err_start)
    processes.append(process)
    return process


def end_problem(process):
    """What is wrong with how an ended program ended (xdrive.program_end), or None."""
    path, offset = process.err
    with open(path, "rb") as f:
        f.seek(offset)
        errors = f.read().decode("utf-8", "replace")
    return xdrive.program_end(process.returncode, errors)[0]


def ended(process):
    return process.poll() is not None


def file_text():
    with open(page, "rb") as f:
        return f.read().decode("gbk", "replace")


def open_editor():
    process = start("yubSCADA_Tool", PAGE_ARG)
    shot = xdrive.wait_for(lambda: (lambda s: s if s.find(PAGE_COLOR) and s.find(TOOLBOX_COLOR) else None)(x.shot()),
                           what="the editor showing the page and the tool box")
    return process, shot.find(PAGE_COLOR), shot.find(TOOLBOX_COLOR)


def place_rectangle(design, toolbox, start_at, end_at):
    # The tool box page's second button, "矩形" (the tool "brick"), at (90, 4) in its page.
    x.click(toolbox[0] + 130, toolbox[1] + 17)
    x.drag((design[0] + start_at[0], design[1] + start_at[1]),
           (design[0] + end_at[0], design[1] + end_at[1]))


def leave_by_menu():
    """File, Exit: a click on the menu bar's first title (the frame stands at the screen's
    corner, with no window manager; the maximised page's window icon comes first), then the
    item's key X once the menu shows."""
    shown = x.shot()
    x.click(46, 8)
    menu = xdrive.wait_for(lambda: (lambda s: s if s.rows != shown.rows else None)(x.shot()),
                           what="the File menu")
    x.key("x")
    return menu


def question_after(menu, before):
    """The screen once the question box shows: neither the menu nor the screen before it."""
    return xdrive.wait_for(
        lambda: (lambda s: s if s.rows not in (menu.rows, before.rows) else None)(x.shot()),
        what="the question box")


def settled():
    """A shot once the screen stays the same from one shot to the next."""
    last = [x.shot()]

    def same():
        shot = x.shot()
        if shot.rows == last[0].rows:
            return shot
        last[0] = shot
        return None
    return xdrive.wait_for(same, what="the screen to settle")


def saved_since(path, stamp):
    """The file's text once it was written after the modification time `stamp`, whole."""
    if os.stat(path).st_mtime_ns == stamp:
        return None
    with open(path, "rb") as f:
        text = f.read().decode("gbk")
    return text if text.rstrip("\0").endswith("#end design scada\r\n") else None


def boxes_shown():
    """Whether a message box of the editor shows (its title is the program's name alone; the
    frame's carries the page's name after it)."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^yubSCADA_Tool$"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return bool(found.stdout.strip())


def window_titled(pattern):
    """Whether a mapped window's title matches the pattern."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return bool(found.stdout.strip())


def titled_twice():
    """Whether two mapped windows carry the same title (a dialog and the question it asks)."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    titles = []
    for window in found.stdout.split():
        named = subprocess.run(["xdotool", "getwindowname", window], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
        titles.append(named.stdout.strip())
    return any(titles.count(title) > 1 for title in titles)


# The title of the dialog asking where a page is saved, in either language.
SAVE_AS = "^(Save As|\u53e6\u5b58\u4e3a)$"


def name_in_save_dialog(path):
    """The path put into the name box of the dialog asking where the page goes, replacing its
    proposal, and seen there. The keys go to the dialog once it has the keyboard (no window
    manager gives it)."""
    xdrive.wait_for(lambda: window_titled(SAVE_AS), what="the dialog asking for a name")
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", SAVE_AS],
                           stdout=subprocess.PIPE, text=True).stdout.split()
    subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], check=True)
    x.key("ctrl+a")
    x.type(path)
    x.typed(path, what="the name " + repr(path))


def unselected(design):
    """A shot once the rectangle placed at (40, 40) shows its outline at its corner, not a
    selection handle."""
    shot = x.shot()
    return shot if shot.rgb(design[0] + 40, design[1] + 40) == FRAME_BLUE else None


try:
    # 1. Open, place a rectangle, save, leave.
    first, design, toolbox = open_editor()
    # The first window is built without the toolkit's image-format plug-ins: the style's icons
    # and the editor's own are read as the PNGs they are (guessing their format loaded them
    # all, with libtiff, libwebp and libmng).
    with open("/proc/%d/maps" % first.pid) as f:
        plugins = sorted({line.split()[-1] for line in f if "/imageformats/" in line})
    if plugins:
        fail("the first window loaded image-format plug-ins: " + ", ".join(plugins))
    x.move(design[0] + 5, design[1] + 5)
    place_rectangle(design, toolbox, (40, 40), (160, 110))
    xdrive.wait_for(lambda: x.shot().find(FRAME_BLUE, design), what="the rectangle drawn")
    x.key("ctrl+s")
    saved = xdrive.wait_for(lambda: "$brick0" in file_text() and file_text(), what="the page saved")
    for line in ("[]\t$brick0", "%\t$brick0", "[type]\tbrick", "(x)\t40", "(y)\t40",
                 "(width)\t120", "(height)\t70"):
        if line not in saved:
            fail("the saved page lacks the line " + repr(line) + ":\n" + saved)
    # The save reloads the design window: nothing is selected any more.
    before = xdrive.wait_for(lambda: unselected(design), what="the saved page shown")
    before.save(os.path.join(pictures, "editor_saved.png"))
    pane_before = before.crop(design)
    leave_by_menu()
    xdrive.wait_for(lambda: ended(first), what="the editor to end after File, Exit")
    if end_problem(first):
        fail("the editor " + end_problem(first))

    # 2. Open it again: the same design pane.
    second, design_again, toolbox = open_editor()
    if design_again != design:
        fail("the design pane moved: %s, then %s" % (design, design_again))
    again = xdrive.wait_for(lambda: unselected(design), what="the reopened page with its rectangle")
    again.save(os.path.join(pictures, "editor_reopened.png"))
    if again.crop(design) != pane_before:
        fail("the reopened page looks different (see editor_saved.png and editor_reopened.png)")

    # 3. A second rectangle, unsaved: leaving asks; Cancel keeps the editor, Save writes.
    place_rectangle(design, toolbox, (200, 60), (260, 140))
    xdrive.wait_for(lambda: (x.shot().find(FRAME_BLUE, design) or (0, 0, 0, 0))[2] - design[0] >= 260,
                    what="the second rectangle drawn")
    with_box = x.shot()
    asked = question_after(leave_by_menu(), with_box)
    asked.save(os.path.join(pictures, "editor_unsaved_question.png"))
    x.key("Escape")
    xdrive.wait_for(lambda: x.shot().rows == with_box.rows, what="the question box gone after Cancel")
    if ended(second):
        fail("Cancel ended the editor")
    if "$brick1" in file_text():
        fail("Cancel wrote the page")
    question_after(leave_by_menu(), with_box)
    x.key("Return")  # the default button: Save
    xdrive.wait_for(lambda: ended(second), what="the editor to end after Save")
    if "$brick1" not in file_text():
        fail("Save in the question box did not write the second rectangle")

    # 4. The browser shows the page as the editor drew it (the editor's design pane has a focus
    # frame round its edge, so the comparison leaves out the outer pixels).
    third, design, toolbox = open_editor()
    editor_shot = xdrive.wait_for(
        lambda: (lambda s: s if (s.find(FRAME_BLUE, design) or (0, 0, 0, 0))[2] - design[0] >= 260 else None)(x.shot()),
        what="the editor showing both rectangles")
    leave_by_menu()
    xdrive.wait_for(lambda: ended(third), what="the editor to end")
    # The browser's own screenshot hook types the page's address into its address box as a
    # user does and grabs the screen once the page is current ("<file>-typed.png").
    shot_file = os.path.join(run, "browser.png")
    env["YUB_SCREENSHOT"] = shot_file
    env["YUB_SCREENSHOT_TYPE"] = "scada:///e2e/page.sca"
    shown = start("yubBrowser")
    xdrive.wait_for(lambda: ended(shown), timeout=300, what="the browser's screenshot")
    browser_shot = xdrive.read_png(os.path.join(run, "browser-typed.png"))
    if not (browser_shot.find(PAGE_COLOR) and browser_shot.find(FRAME_BLUE, browser_shot.find(PAGE_COLOR))):
        fail("the browser does not show the page (browser_page.png)")
    browser_shot.save(os.path.join(pictures, "browser_page.png"))
    area = browser_shot.find(PAGE_COLOR)
    width = min(area[2] - area[0], design[2] - design[0], 300) - 4
    height = min(area[3] - area[1], design[3] - design[1], 200) - 4
    in_editor = editor_shot.crop((design[0] + 2, design[1] + 2, design[0] + 2 + width, design[1] + 2 + height))
    in_browser = browser_shot.crop((area[0] + 2, area[1] + 2, area[0] + 2 + width, area[1] + 2 + height))
    in_editor.save(os.path.join(pictures, "compare_editor.png"))
    in_browser.save(os.path.join(pictures, "compare_browser.png"))
    if in_editor != in_browser:
        fail("the browser draws the page otherwise than the editor (compare_*.png)")

    # 5. The first web page brick of a run: the frame's window is made anew for the web view
    # while the press is handled, so the drag's moves and release never reach the design
    # window. The brick still takes the size dragged, and the next click, on the tool box,
    # only picks a tool (no second brick placed there, no mouse held by the design window).
    with open(page, "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode())
    env.pop("YUB_SCREENSHOT")
    env.pop("YUB_SCREENSHOT_TYPE")
    env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"  # as root the web engine makes no view otherwise
    fourth, design, toolbox = open_editor()
    x.click(toolbox[0] + 130, toolbox[1] + 227)  # "网页", the tool "HTML"
    x.drag((design[0] + 40, design[1] + 40), (design[0] + 200, design[1] + 150))
    xdrive.wait_for(lambda: (x.shot().find(FRAME_BLUE, design) or (0, 0, 0, 0))[2] - design[0] >= 200,
                    timeout=180, what="the web page brick drawn at the size dragged")
    x.click(toolbox[0] + 44, toolbox[1] + 17)  # "选择", the tool "none"
    x.key("ctrl+s")
    saved = xdrive.wait_for(lambda: "$brick0" in file_text() and file_text(), what="the page saved")
    x.shot().save(os.path.join(pictures, "editor_web_brick.png"))
    for line in ("[type]\tbrick_HTML", "(width)\t160", "(height)\t110"):
        if line not in saved:
            fail("the saved page lacks the line " + repr(line) + ":\n" + saved)
    if "$brick1" in saved:
        fail("the click on the tool box placed a second brick:\n" + saved)
    leave_by_menu()
    xdrive.wait_for(lambda: ended(fourth), what="the editor to end")

    # 6. A new page (新建) with a rectangle: its first Ctrl+S asks for a name as Save As
    # does, the page goes to the name typed (".sca" added), the default page keeps its bytes.
    with open(template, "rb") as f:
        template_bytes = f.read()
    fifth, design, toolbox = open_editor()
    x.click(*NEW_BUTTON)
    xdrive.wait_for(lambda: not x.shot().find(PAGE_COLOR), what="the new page shown")
    place_rectangle(design, toolbox, (40, 40), (100, 90))
    xdrive.wait_for(lambda: x.shot().find(FRAME_BLUE, design), what="the rectangle on the new page")
    drawn = x.shot()
    x.key("ctrl+s")
    asked = xdrive.wait_for(lambda: (lambda s: s if s.rows != drawn.rows else None)(x.shot()),
                            what="the file dialog")
    asked.save(os.path.join(pictures, "editor_new_page_asks_a_name.png"))
    named = os.path.join(work, "wwwroot", "e2e", "new")
    name_in_save_dialog(named)
    x.key("Return")
    written = xdrive.wait_for(lambda: os.path.exists(named + ".sca") and open(named + ".sca", "rb").read(),
                              what="the new page written under the name typed")
    if b"$brick0" not in written:
        fail("the new page lacks its rectangle:\n" + written.decode("gbk", "replace"))
    with open(template, "rb") as f:
        if f.read() != template_bytes:
            fail("saving a new page changed the default page")
    leave_by_menu()
    xdrive.wait_for(lambda: ended(fifth), what="the editor to end")
    with open(template, "rb") as f:
        if f.read() != template_bytes:
            fail("the default page changed")

    # 7. A page holding a list with items and commands, a combo box with items, a multi-line
    # edit with text and a hidden brick: saved with Ctrl+S and opened again, it shows the
    # same, and its file keeps them.
    holds = os.path.join(work, "wwwroot", "e2e", "holds.sca")
    with open(holds, "wb") as out:
        out.write(holds_text := "\r\n".join([
            "// e2e", "#begin design scada", "<LDL>", "%\t$$I", "[type]\tbrick_combination",
            "[bgn.type]\tcommon", "[bgn.color]\t#10e0a0", "%\t$$I.sons", "[]\t$list", "[]\t$combo",
            "[]\t$memo", "[]\t$hidden",
            "%\t$list", "[type]\tbrick_ListBox", "(x)\t20", "(y)\t20", "(width)\t140", "(height)\t90",
            "%\t$list", "[texts[0]]\tfirst", "[texts[1]]\tsecond", "[texts[2]]\t12",
            "%\t$list.cmds", "[]\tgo first", "[]\tgo second", "[]\tgo 12",
            "%\t$combo", "[type]\tbrick_ComboBox", "(x)\t200", "(y)\t20", "(width)\t120",
            "(height)\t90", "(text)\tred", "%\t$combo.texts", "[]\tred", "[]\tblue",
            "%\t$memo", "[type]\tbrick_Edit", "(x)\t20", "(y)\t140", "(width)\t140", "(height)\t60",
            "(ES_MULTILINE)\t1", "(text)\tline one", "\tline two",
            "%\t$hidden", "[type]\tbrick", "(x)\t200", "(y)\t140", "(width)\t60", "(height)\t60",
            "[bgn.color]\tRed", "(visible)\t0",
            "</LDL>", "#end design scada", ""]).encode())
    hold_arg = "\\e2e\\holds.sca"
    sixth = start("yubSCADA_Tool", hold_arg)
    shown = xdrive.wait_for(lambda: (lambda s: s if s.find(PAGE_COLOR) and s.find(TOOLBOX_COLOR) else None)(x.shot()),
                            what="the editor showing the page holding items")
    design = shown.find(PAGE_COLOR)
    before = settled()
    before.save(os.path.join(pictures, "holds_opened.png"))
    stamp = os.stat(holds).st_mtime_ns
    x.click(*SAVE_BUTTON)
    saved = xdrive.wait_for(lambda: saved_since(holds, stamp), what="the page saved")
    # Nothing changed in the design: the file keeps the author's bytes, every line as written.
    if saved != holds_text.decode("gbk"):
        fail("saving the unchanged page changed it:\n%r\nthen\n%r" % (holds_text, saved))
    leave_by_menu()
    xdrive.wait_for(lambda: ended(sixth), what="the editor to end")
    seventh = start("yubSCADA_Tool", hold_arg)
    xdrive.wait_for(lambda: x.shot().find(PAGE_COLOR), what="the saved page opened again")
    again = xdrive.wait_for(lambda: (lambda s: s if s.crop(design) == before.crop(design) else None)(x.shot()),
                            what="the reopened page showing what it showed before the save")
    again.save(os.path.join(pictures, "holds_reopened.png"))

    # 8. The saved page saved three times more, unchanged: the file keeps its bytes.
    for round in range(3):
        stamp = os.stat(holds).st_mtime_ns
        x.click(*SAVE_BUTTON)
        again_saved = xdrive.wait_for(lambda: saved_since(holds, stamp), what="save %d" % (round + 1))
        if again_saved != saved:
            fail("save %d changed the unchanged page:\n%r\nthen\n%r" % (round + 1, saved, again_saved))
    leave_by_menu()
    xdrive.wait_for(lambda: ended(seventh), what="the editor to end")

    # 9. A copy of the home page, whose clock a timer of the page sets every second while it
    # runs in the design tab: a panel moved and saved keeps the clock's designed text.
    home = os.path.join(work, "wwwroot", "e2e", "home.sca")
    shutil.copy(os.path.join(build, "wwwroot", "index.sca"), home)
    eighth = start("yubSCADA_Tool", "\\e2e\\home.sca")
    opened = xdrive.wait_for(lambda: (lambda s: s if s.find(TOOLBOX_COLOR) and s.rgb(design[0] + 300, design[1] + 40) != PAGE_COLOR else None)(x.shot()),
                             what="the editor showing the home page")
    clock = (design[0] + 500, design[1] + 20, design[0] + 660, design[1] + 70)
    xdrive.wait_for(lambda: x.shot().crop(clock) != opened.crop(clock), what="the clock to tick")
    x.drag((design[0] + 60, design[1] + 170), (design[0] + 70, design[1] + 180))
    stamp = os.stat(home).st_mtime_ns
    x.click(*SAVE_BUTTON)
    saved = xdrive.wait_for(lambda: saved_since(home, stamp), what="the home page saved")
    x.shot().save(os.path.join(pictures, "home_saved.png"))
    sections = {part.split("\r\n", 1)[0]: part for part in saved.split("%\t")}
    if "(text)\t--:--:--\r\n" not in sections.get("$$I.sons.clock", ""):
        fail("the save wrote the clock's running time as its design:\n" + sections.get("$$I.sons.clock", saved))
    if "(x)\t34\r\n" not in sections.get("$$I.sons.panel", ""):
        fail("the moved panel was not saved where it was moved:\n" + sections.get("$$I.sons.panel", saved))
    leave_by_menu()
    xdrive.wait_for(lambda: ended(eighth), what="the editor to end")

    # 10. Save As to a name typed without its extension, where that name with ".sca" exists:
    # the completed name is asked about; No leaves the file as it was, Yes replaces it.
    about = os.path.join(work, "wwwroot", "e2e", "about.sca")
    about_bytes = b"// someone else's page\r\n"
    with open(about, "wb") as out:
        out.write(about_bytes)
    ninth = start("yubSCADA_Tool", PAGE_ARG)
    xdrive.wait_for(lambda: x.shot().find(PAGE_COLOR), what="the editor showing the page")
    settled()

    def save_as_about():
        """File, Save As (its key A), the name typed without its extension, Enter: the screen
        once the question shows (or, with none, the file changed), and the one before Enter."""
        before = x.shot()
        x.click(46, 8)
        xdrive.wait_for(lambda: x.shot().rows != before.rows, what="the File menu")
        x.key("a")
        xdrive.wait_for(lambda: window_titled(SAVE_AS), what="the Save As dialog")
        dialog = xdrive.wait_for(lambda: (lambda s: s if s.rows != before.rows else None)(settled()),
                                 what="the Save As dialog drawn")
        name_in_save_dialog(os.path.join(work, "wwwroot", "e2e", "about"))
        typed = xdrive.wait_for(lambda: (lambda s: s if s.rows != dialog.rows else None)(settled()),
                                what="the name in the dialog drawn")
        x.key("Return")
        # The dialog's question carries the dialog's title, the editor's own its name alone; a
        # save without one changes the file.
        xdrive.wait_for(lambda: titled_twice() or window_titled("^yubSCADA_Tool$") or
                        open(about, "rb").read() != about_bytes, what="the dialog's answer to Enter")
        return settled(), typed

    asked, typed = save_as_about()
    asked.save(os.path.join(pictures, "save_as_asks_about_the_completed_name.png"))
    with open(about, "rb") as f:
        if f.read() != about_bytes:
            fail("Save As to 'about' replaced about.sca without a question")
    x.key("n")  # No: back in the dialog
    xdrive.wait_for(lambda: settled().rows != asked.rows, what="the question gone after No")
    x.key("Escape")
    xdrive.wait_for(lambda: not ended(ninth) and x.shot().find(PAGE_COLOR) and settled(),
                    what="the editor after the dialog was cancelled")
    with open(about, "rb") as f:
        if f.read() != about_bytes:
            fail("No in the question still replaced about.sca")
    if os.path.exists(os.path.join(work, "wwwroot", "e2e", "about")):
        fail("Save As wrote a file without the extension")
    save_as_about()
    x.key("y")  # Yes: the page goes to about.sca
    xdrive.wait_for(lambda: open(about, "rb").read() != about_bytes, what="about.sca replaced after Yes")
    if b"#10e0a0" not in open(about, "rb").read():
        fail("about.sca does not hold the page after Yes")
    leave_by_menu()
    xdrive.wait_for(lambda: ended(ninth), what="the editor to end")

    # 11. Edits in both tabs: a brick moved in 设计, a line typed in 源码, Ctrl+S there; then a
    # line typed in 源码, the brick moved in 设计, Ctrl+S there. Each save holds both edits, and
    # the page opens again as the editor showed it after the save.
    tabs_page = os.path.join(work, "wwwroot", "e2e", "tabs.sca")
    with open(tabs_page, "wb") as out:
        out.write("\r\n".join(lines[:7] + [
            "%\t$$I.sons", "[]\t$red", "%\t$red", "[type]\tbrick", "(x)\t40", "(y)\t40",
            "(width)\t80", "(height)\t60", "[bgn.type]\tcommon", "[bgn.color]\tRed",
            "</LDL>", "#end design scada", ""]).encode())
    RED = (255, 0, 0)
    tenth = start("yubSCADA_Tool", "\\e2e\\tabs.sca")
    xdrive.wait_for(lambda: x.shot().find(RED), what="the editor showing the red brick")
    design = settled().find(PAGE_COLOR)
    tab_y = design[3] + 15  # the tab bar's middle, below the panes
    design_tab = (design[0] + 12, tab_y)

    def find_source_tab():
        """The point of the 源码 tab: clicks along the tab bar from the left, past the 设计 tab,
        until the design pane is gone (the next tab is the source's)."""
        for x_at in range(design[0] + 12, design[0] + 400, 8):
            x.click(x_at, tab_y)
            if not settled().find(PAGE_COLOR, design):
                return (x_at, tab_y)
        fail("no tab showed the source")

    def red_left():
        box = x.shot().find(RED, design)
        return box[0] - design[0] if box else None

    def drag_red(by):
        start_at = red_left()
        grab = (design[0] + start_at + 20, design[1] + 60)
        x.drag(grab, (grab[0] + by, grab[1]))
        xdrive.wait_for(lambda: (red_left() or 0) >= start_at + by - 1, what="the brick moved")

    def typed_line(text):
        """A line typed at the top of the source edit, seen there."""
        x.click(design[0] + 100, design[1] + 40)
        x.key("ctrl+Home")
        x.type(text + "\n")
        x.typed(lambda source: source.startswith(text + "\n"), what="the line %r at the top" % text)
        x.key("ctrl+Home")

    def saved_once_more(stamp):
        return xdrive.wait_for(lambda: saved_since(tabs_page, stamp), what="the page saved")

    drag_red(20)
    source_tab = find_source_tab()
    typed_line("// typed in the source")
    stamp = os.stat(tabs_page).st_mtime_ns
    x.key("ctrl+s")
    saved = saved_once_more(stamp)
    if "// typed in the source\r\n" not in saved or "(x)\t60\r\n" not in saved:
        fail("the source tab's save lacks an edit (the typed line, the brick at 60):\n" + saved)

    typed_line("// typed again")
    x.click(*design_tab)
    xdrive.wait_for(lambda: settled().find(PAGE_COLOR, design), what="the design tab")
    drag_red(20)
    stamp = os.stat(tabs_page).st_mtime_ns
    x.key("ctrl+s")
    saved = saved_once_more(stamp)
    for line in ("// typed again\r\n", "// typed in the source\r\n", "(x)\t80\r\n"):
        if line not in saved:
            fail("the design tab's save lacks %r:\n%s" % (line, saved))
    shown_after = xdrive.wait_for(lambda: (lambda s: s if s.rgb(design[0] + 80, design[1] + 40) == RED else None)(settled()),
                                  what="the saved page shown")
    shown_after.save(os.path.join(pictures, "tabs_saved.png"))
    leave_by_menu()
    xdrive.wait_for(lambda: ended(tenth), what="the editor to end")
    if end_problem(tenth):
        fail("the editor " + end_problem(tenth))
    eleventh = start("yubSCADA_Tool", "\\e2e\\tabs.sca")
    xdrive.wait_for(lambda: x.shot().find(RED), what="the saved page opened again")
    again = xdrive.wait_for(lambda: (lambda s: s if s.crop(design) == shown_after.crop(design) else None)(settled()),
                            what="the reopened page showing what the editor showed after the save")
    again.save(os.path.join(pictures, "tabs_reopened.png"))
    leave_by_menu()
    xdrive.wait_for(lambda: ended(eleventh), what="the editor to end")

    # 12. A page whose script does not compile: the editor says so in a box as it opens, and
    # stays open once the box is answered.
    broken = os.path.join(work, "wwwroot", "e2e", "broken.sca")
    with open(broken, "wb") as out:
        out.write(("$a = ;\r\n" + "\r\n".join(lines[1:]) + "\r\n").encode())
    twelfth = start("yubSCADA_Tool", "\\e2e\\broken.sca")
    xdrive.wait_for(lambda: boxes_shown() or ended(twelfth), what="a box as the broken page opens")
    if ended(twelfth):
        fail("the editor ended opening a page whose script does not compile")
    box = settled()
    box.save(os.path.join(pictures, "broken_page_box.png"))
    x.key("Return")
    xdrive.wait_for(lambda: not boxes_shown(), what="the box gone")
    if ended(twelfth):
        fail("the editor ended after the box")
    leave_by_menu()
    xdrive.wait_for(lambda: ended(twelfth), what="the editor to end")

    print("pictures kept in " + pictures)
    print("1 passed, 0 failed")
except AssertionError:
    x.shot().save(os.path.join(pictures, "failed_here.png"))
    raise
finally:
    x.close()
    for process in processes:
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

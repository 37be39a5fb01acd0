"""A long native call never holds the browser, on a real X display (Xvfb), driven by keys as a
user would. The call is one line of the pages below, chosen by the test's last argument
(CALLS: a workbook that lists one large sheet part many times, read with
"Util::readExcelFile"; or "measureString" of a 64 MiB text), its input made in the test's
folder: unstopped, it would outlast every wait of the test many times over.

  From a page timeout: the page's timer chain ticks (T; B at the first tick, A at the sixth)
  and at its third tick runs the call in a timeout of its own (S). The slow-script question
  (脚本运行时间过长) comes up while the call runs, Return stops it, the chain ticks on to its
  sixth tick; the debug log tells one stop naming the page. Alt+F4 then ends the browser.

  In a worker thread: the page's chain ticks (T) and at its first tick starts a worker that
  runs the call (W before it, E after it). The page ticks on while the worker works; then
  Alt+F4, and the browser must end (the close stops the worker) within a generous deadline,
  the call never having come to its end, having written nothing on standard error.

The screens are kept as PNG files for review.
    long_call_test.py <yubBrowser> <work folder> <picture folder> <workbook | measure>
Run under `unshare -rn testsupport/own_display.sh -screen 0 1280x800x24 --`."""
import os
import subprocess
import sys
import time
import zipfile

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_screen  # noqa: E402
from browser_screen import fail, xdrive  # noqa: E402

browser_program, work, pictures, kind = sys.argv[1:5]
# How long a step may take on a loaded machine before it counts as never happening.
STEP = 120
QUESTION = "^脚本运行时间过长$"


def make_workbook(folder):
    """A workbook whose workbook part lists one sheet part 64 times; the part inflates to
    7 MiB of empty rows (a few kilobytes packed), so one read has 448 MiB to go through."""
    book = os.path.join(folder, "book.xlsx")
    sheets = "".join('<sheet name="S%d" sheetId="%d" r:id="rId1"/>' % (i, i + 1)
                     for i in range(64))
    rows = "<row/>" * ((7 << 20) // len("<row/>"))
    with zipfile.ZipFile(book, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("xl/workbook.xml",
                   '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
                   ' xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
                   "<sheets>" + sheets + "</sheets></workbook>")
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
                   'relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.'
                   'org/officeDocument/2006/relationships/worksheet" Target="worksheets/'
                   'sheet1.xml"/></Relationships>')
        z.writestr("xl/worksheets/sheet1.xml",
                   "<worksheet><sheetData>" + rows + "</sheetData></worksheet>")
    return book


# Each call as a page script line (single quotes only); {input} is its input's path.
CALLS = {
    "workbook": (make_workbook, "$r = Util::readExcelFile('Z:{input}', $cells);"),
    # 8 bytes doubled 23 times: a text of 64 MiB, the most a text may hold.
    "measure": (lambda folder: "", "$t = 'abcdefgh'; $k = 0; while ($k < 23) { $t = $t + $t;"
                " $k++; } $g = GDI::newMemGraphics(20, 20); $f = GDI::newFont('Arial', 12);"
                " $r = $g->measureString($t, $f, $box);"),
}


browser_screen.private_install(browser_program, work, pictures, ("wwwroot", "icon", "yubBrowserData"))
make_input, LONG_CALL = CALLS[kind]
call = LONG_CALL.replace("{input}", make_input(os.path.join(work, "run")))
log = os.path.join(work, "marks.log")
DESIGN = ["#begin design scada", "<LDL>", "%\t$$I", "[type]\tbrick_combination", "</LDL>",
          "#end design scada"]


def write_page(name, lines):
    path = os.path.join(work, "run", name)
    with open(path, "wb") as out:
        out.write(("\r\n".join(lines + DESIGN) + "\r\n").encode())
    return name


def mark(letter):
    return "appendTextFile('Z:%s', '%s');" % (log, letter)


timeout_page = write_page("timeout-call.sca", [
    "$n = 0;",
    '$spin = "%s %s";' % (mark("S"), call),
    '$tick = "$n = $n + 1; %s if ($n == 1) { %s } if ($n == 6) { %s }'
    ' if ($n == 3) { $$scadaWnd->setTimeout(0, $spin); } $$scadaWnd->setTimeout(50, $tick);";'
    % (mark("T"), mark("B"), mark("A")),
    "$$scadaWnd->setTimeout(50, $tick);",
])
worker_page = write_page("worker-call.sca", [
    "$n = 0;",
    '$job = "%s %s %s";' % (mark("W"), call, mark("E")),
    '$tick = "$n = $n + 1; %s if ($n == 1) { $$scadaWnd->asynRunScript($job); }'
    ' $$scadaWnd->setTimeout(50, $tick);";' % mark("T"),
    "$$scadaWnd->setTimeout(50, $tick);",
])

base_env = browser_screen.browser_env(work, YUB_SLOW_SCRIPT_MS="1000")
x = xdrive.Display()


def marks():
    return browser_screen.read_marks(log)


def questions():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", QUESTION],
                           capture_output=True).stdout.decode().split()
    return found


def wait(condition, what, picture):
    return browser_screen.wait_or_fail(x, condition, what, os.path.join(pictures, picture), STEP,
                                       lambda: "marks %r" % marks())


def start(page):
    if os.path.exists(log):
        os.remove(log)
    env = dict(base_env, YUB_DEBUG_LOG=os.path.join(work, "debug-" + page + ".log"))
    return subprocess.Popen([os.path.join(work, "bin", "yubBrowser"), page],
                            cwd=os.path.join(work, "run"), env=env,
                            stdout=open(os.path.join(work, "stdout-" + page), "wb"),
                            stderr=open(os.path.join(work, "stderr-" + page), "wb"))


def close_by_alt_f4(browser, page):
    """Alt+F4 on the browser's window; the browser must end, cleanly."""
    frame = wait(lambda: browser_screen.frame_window(x), page + ": the browser's window", page)
    subprocess.run(["xdotool", "windowfocus", "--sync", frame], capture_output=True)
    closed = time.monotonic()
    x.key("alt+F4")
    wait(lambda: browser.poll() is not None, page + ": the browser's end after Alt+F4", page)
    print("%s: the browser ended %.1f s after Alt+F4" % (page, time.monotonic() - closed))
    with open(os.path.join(work, "stderr-" + page), "rb") as f:
        problem, errors = xdrive.program_end(browser.returncode, f.read().decode("utf-8", "replace"))
    if problem:
        fail("%s: the browser %s" % (page, problem))
    if errors:
        fail("%s: the browser wrote on standard error:\n%s" % (page, errors))


running = []
try:
    # From a page timeout: asked about, stopped by Return, ticking on.
    browser = start(timeout_page)
    running.append(browser)
    wait(lambda: "S" in marks(), "the page's call", "timeout-call")
    wait(questions, "the slow-script question about the call", "timeout-call")
    x.shot().save(os.path.join(pictures, "timeout-call-asked.png"))
    presses = [0]

    def answered():
        """Return on the newest question, again every two seconds while one stays (a box just
        mapped may not take keys yet); true once none is open."""
        shown = questions()
        if not shown:
            return True
        if presses[0] % 20 == 0:
            subprocess.run(["xdotool", "windowfocus", "--sync", shown[-1]], capture_output=True)
            x.key("Return")
        presses[0] += 1
        return False
    wait(answered, "the question's end on Return", "timeout-call")
    wait(lambda: "A" in marks(), "the page ticking on after the stop", "timeout-call")
    x.shot().save(os.path.join(pictures, "timeout-call-ticking.png"))
    close_by_alt_f4(browser, timeout_page)
    with open(os.path.join(work, "debug-" + timeout_page + ".log"), "rb") as f:
        stops = [line for line in f.read().decode("gbk", "replace").splitlines()
                 if line.startswith("YUB Script Err-- stopped by the user:")]
    if len(stops) != 1 or timeout_page not in stops[0]:
        fail("%s: not one stop line naming the page: %r" % (timeout_page, stops))
    print("%s: asked about, stopped by Return, ticked on, ended by Alt+F4" % timeout_page)

    # In a worker thread: the page ticks on, Alt+F4 ends the browser.
    browser = start(worker_page)
    running.append(browser)
    wait(lambda: "W" in marks(), "the worker's call", "worker-call")
    wait(lambda: marks().split("W", 1)[-1].count("T") >= 5,
         "five ticks of the page while its worker's call ran", "worker-call")
    x.shot().save(os.path.join(pictures, "worker-call-ticking.png"))
    close_by_alt_f4(browser, worker_page)
    if "E" in marks():
        fail("%s: the worker's call came to its end: it was never long" % worker_page)
    print("%s: ticked on while its worker's call ran, ended by Alt+F4" % worker_page)
finally:
    for browser in running:
        if browser.poll() is None:
            browser.kill()
            browser.wait()
    x.close()
    try:
        os.remove(os.path.join(work, "run", "book.xlsx"))
    except OSError:
        pass
print("screens kept in " + pictures)

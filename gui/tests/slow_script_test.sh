#!/bin/sh
# A script that never ends, on a real X display (Xvfb, no window manager), in each program
# whose windows scripts drive, driven by keys as a user drives them:
#  - the browser and the page editor open a page whose timer chain logs a mark to a probe
#    file at every tick and, at its third tick, starts an endless loop in a timeout of its
#    own: the question "脚本运行时间过长" must come up in the interface's language (its
#    texts as YUB_QUESTION_LOG records them), once for the page (the editor runs the page
#    twice, in its design and preview tabs: one question stands for both copies), Return
#    (its default button, "停止脚本") must stop the loop, and the chain must then tick on
#    (the probe file grows again: the page stays); one debug line for each stopped copy
#    names the page and the line where the loop stopped; Alt+F4 (the browser) or File,
#    Exit (the editor) then ends the program;
#  - the browser, started as from a shell whose standard input is an open pipe, opens a page
#    whose timer chain, at its third tick, reads a console line in a timeout of its own: the
#    browser has no console, so the read answers (were a question to come up, Return would
#    stop it) and the chain ticks on; Alt+F4 then ends the browser;
#  - the script tool runs a typed endless script with "Test YUB Script": the question comes
#    up, Return stops it and the pane shows what it printed and the stop report; Test again runs the same typed
#    text (it was kept) and is stopped the same way; a typed script sleeping ten minutes in
#    "Util::sleep" is asked about while it sleeps and stopped the same way; Escape then asks
#    about the typed text and No ends the program with 0;
#  - endless database statements the same way (slow_query_journeys.sh);
#  - calls whose work grows with their input (a checksum and an archive of a 64 GiB sparse
#    file, a compile of a long text) the same way (slow_work_journeys.sh).
# The limit is shortened to a second through YUB_SLOW_SCRIPT_MS; every wait is for a
# condition (waitFor).
#   slow_script_test.sh <yubBrowser> <yubSCADA_Tool> <yubScriptTool> <work folder>
set -u
browser=$1 editor=$2 tool=$3 work=$4
support=$(cd "$(dirname "$0")/../../testsupport" && pwd)
helpers=$support/display_helpers.sh
. "$helpers"

if [ "${5:-}" = "--journeys" ]; then
  # ---- inside the X session ----------------------------------------------------------------
  export YUB_SLOW_SCRIPT_MS=1000
  log=$work/probe.log
  # The questions shown, the newest last: a script that a question's own event loop runs
  # (another page's timer) may be asked about in a question over it.
  questions() { xdotool search --onlyvisible --name '^脚本运行时间过长$' 2>/dev/null; }
  # Each question's title, text and buttons, as the program showed them: the interface's.
  export YUB_QUESTION_LOG=$work/questions.log
  askedInChinese() {
    for line in '脚本运行时间过长' '一个脚本使这个程序停止了响应：' '停止这个脚本，还是等它运行完？' \
      '停止脚本' '等待'; do
      grep -qxF "$line" "$YUB_QUESTION_LOG" 2>/dev/null ||
        fail "$1: the question did not show '$line': $(cat "$YUB_QUESTION_LOG" 2>/dev/null)"
    done
    rm -f "$YUB_QUESTION_LOG"
  }
  asked() { [ -n "$(questions)" ]; }
  # Answers the newest question with Return.
  pressNewest() {
    box=$(questions | tail -n 1)
    [ -n "$box" ] || return 0
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key Return
  }
  # Waits for a question and answers it with Return (pressed again while it stays: a box
  # just mapped may not take keys yet); fails with the reason given.
  stopByReturn() {
    waitFor asked || fail "no question came up ($1)"
    shown=$(questions | wc -l)
    pressNewest
    presses=0
    fewer() {
      [ "$(questions | wc -l)" -lt "$shown" ] && return 0
      presses=$((presses + 1))
      [ $((presses % 20)) -eq 0 ] && pressNewest
      return 1
    }
    waitFor fewer || fail "Return did not close the question ($1)"
  }
  # The page marks its ticks in the probe file: T at each, B at the first tick of each copy
  # of the page, S when the copy starts its loop (at its third tick), A at its sixth tick
  # (three ticks after the loop: the copy ticked on once the loop was stopped).
  marks() { tr -cd "$1" 2>/dev/null <"$log" | wc -c; }
  spun() { [ "$(marks S)" -ge 1 ]; }
  # tickedOnAfterStops MARKS: for waitFor, with polls=0 before the wait. Every copy of a page
  # (the editor shows it twice: its design and preview tabs) is stopped and ticks on; a
  # question is answered by Return, pressed again each second while it stays (a box just
  # mapped may not take keys yet), the newest first (a copy that runs while another copy's
  # question is open is asked about over it). Succeeds once no question is open and every
  # copy that began (B, counted by the function MARKS) ticked on (A).
  tickedOnAfterStops() {
    if asked; then
      [ $((polls % 10)) -eq 0 ] && pressNewest
      polls=$((polls + 1))
      return 1
    fi
    polls=0
    [ "$($1 B)" -ge 1 ] && [ "$($1 A)" -ge "$($1 B)" ]
  }
  # programWindow NAME: for waitFor; sets window to the program's shown window.
  programWindow() {
    window=$(xdotool search --onlyvisible --class "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$window" ]
  }

  # A page program: the page ticks, loops, is stopped and ticks on; then $leave ends it.
  pageJourney() {
    name=$1 program=$2 page=$3 leave=$4
    rm -f "$log" "$work/debug-$name.log" "$YUB_QUESTION_LOG"
    (cd "$work/run" && YUB_DEBUG_LOG=$work/debug-$name.log "$program" "$page" \
      >"$work/out-$name" 2>"$work/stderr-$name") &
    pid=$!
    waitFor spun || { kill "$pid"; fail "$name: the page never started its loop"; }
    polls=0
    waitFor tickedOnAfterStops marks || {
      kill "$pid"
      fail "$name: not every copy of the page ticked on after its loop was stopped" \
        "($(questions | wc -l) questions open; marks: $(tr -cd BSA <"$log"))"
    }
    # The program's one window now (the questions are gone).
    waitFor programWindow "$name" || { kill "$pid"; fail "$name: its window is not shown"; }
    xdotool windowfocus --sync "$window"
    $leave
    waitFor ended "$pid" || { kill "$pid"; fail "$name: $leave did not end the program"; }
    # The debug log is written out at the latest when the program ends.
    grep -q "^YUB Script Err-- stopped by the user: .*loop.sca, line 1" "$work/debug-$name.log" ||
      fail "$name: no debug line naming the page and the line: $(cat "$work/debug-$name.log")"
    loops=$(tr -cd S <"$log" | wc -c)
    [ "$(grep -c "stopped by the user" "$work/debug-$name.log")" -eq "$loops" ] ||
      fail "$name: not one stop line for each of the $loops loops: $(cat "$work/debug-$name.log")"
    # One question for the page's runaway, however many copies of the page ran it.
    asks=$(grep -cxF '脚本运行时间过长' "$YUB_QUESTION_LOG" 2>/dev/null)
    [ "${asks:-0}" -eq 1 ] ||
      fail "$name: $asks questions for the one runaway of its page ($loops copies looped)"
    echo "$name: $loops loops stopped by one question, ticked on, ended"
  }
  # The browser leaves by Alt+F4; the editor by File, Exit: a click on the menu bar's first
  # title (the frame stands at the screen's corner, with no window manager; the maximised
  # page's window icon comes first), then the item's key X once the menu (a window of its
  # own) shows beside the frame.
  altF4() { xdotool key alt+F4; }
  shownWindows() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
  menuShown() { [ "$(shownWindows)" -gt "$before" ]; }
  fileExit() {
    before=$(shownWindows)
    xdotool mousemove 46 8 click 1
    waitFor menuShown || fail "the editor's File menu never showed; windows shown:" \
      "$(for w in $(xdotool search --onlyvisible --name ''); do xdotool getwindowname "$w"; done)"
    xdotool key x
  }
  pageJourney yubBrowser "$browser" loop.sca altF4
  askedInChinese yubBrowser
  pageJourney yubSCADA_Tool "$editor" "$work/run/loop.sca" fileExit
  askedInChinese yubSCADA_Tool

  # ---- A console read in a page of a browser whose standard input is an open pipe ----------
  # A user starting the browser from a shell leaves it that shell's input; a page's console
  # read must not wait on it. The page marks R before its read and G after it, and A at its
  # sixth tick (three ticks after the read: the chain ticked on).
  consoleReadJourney() {
    clog=$work/console-probe.log
    page=$work/run/console_read.sca
    rm -f "$clog"
    printf '%s\r\n' \
      '$n = 0;' \
      "\$read = \"appendTextFile('Z:$clog', 'R'); \$line = Util::gets(); appendTextFile('Z:$clog', 'G');\";" \
      "\$tick = \"\$n = \$n + 1; if (\$n == 6) { appendTextFile('Z:$clog', 'A'); } if (\$n == 3) { \$\$scadaWnd->setTimeout(0, \$read); } \$\$scadaWnd->setTimeout(50, \$tick);\";" \
      '$$scadaWnd->setTimeout(50, $tick);' \
      '#begin design scada' '<LDL>' '%	$$I' '[type]	brick_combination' '</LDL>' \
      '#end design scada' >"$page"
    # The pipe stays open, and nothing is written to it, while the browser runs.
    rm -f "$work/stdin.fifo"
    mkfifo "$work/stdin.fifo"
    exec 7<>"$work/stdin.fifo"
    (cd "$work/run" && "$browser" console_read.sca <&7 >"$work/out-console" 2>"$work/stderr-console") &
    pid=$!
    cmarks() { tr -cd "$1" 2>/dev/null <"$clog" | wc -c; }
    readAndTickedOn() {
      asked && pressNewest
      [ "$(cmarks G)" -ge 1 ] && [ "$(cmarks A)" -ge 1 ]
    }
    waitFor readAndTickedOn || {
      kill "$pid"
      exec 7>&-
      fail "the browser's page did not tick on after its console read (marks: $(tr -cd RGA <"$clog" 2>/dev/null))"
    }
    waitFor programWindow yubBrowser || { kill "$pid"; exec 7>&-; fail "the browser's window is not shown"; }
    xdotool windowfocus --sync "$window"
    xdotool key alt+F4
    waitFor ended "$pid" || { kill "$pid"; exec 7>&-; fail "Alt+F4 did not end the browser after its console read"; }
    exec 7>&-
    echo "yubBrowser: a console read with an open pipe as input answered, the page ticked on"
  }
  consoleReadJourney

  # A page that prints while the browser's standard output is a pipe whose reader has gone:
  # the writes fail and the browser goes on, rather than being ended by the broken pipe with
  # its user's work.
  brokenPipeJourney() {
    plog=$work/pipe-probe.log
    page=$work/run/pipe_print.sca
    rm -f "$plog" "$work/stdout.fifo"
    sed "s|LOG|Z:$plog|" <<'PAGE' | sed 's/$/\r/' >"$page"
$s = 'xxxxxxxxxx'; $i = 0; while ($i < 10) { $s = $s + $s; $i = $i + 1; }
$tick = "print $s; appendTextFile('LOG', 'T'); $$scadaWnd->setTimeout(20, $tick);";
$$scadaWnd->setTimeout(20, $tick);
#begin design scada
<LDL>
%	$$I
[type]	brick_combination
</LDL>
#end design scada
PAGE
    mkfifo "$work/stdout.fifo"
    # The test holds the pipe's only reader until the first print, then lets it go.
    exec 8<>"$work/stdout.fifo"
    # The browser's side holds no reader of its own.
    (exec 8<&- && cd "$work/run" && "$browser" pipe_print.sca >"$work/stdout.fifo" \
      2>"$work/stderr-pipe") &
    pid=$!
    pmarks() { tr -cd T 2>/dev/null <"$plog" | wc -c; }
    printed() { [ "$(pmarks)" -ge 1 ]; }
    waitFor printed || { kill "$pid"; exec 8>&-; fail "the printing page never ticked"; }
    exec 8>&-
    at=$(pmarks)
    tickedOn() { ended "$pid" || [ "$(pmarks)" -ge $((at + 20)) ]; }
    waitFor tickedOn
    ended "$pid" && fail "the browser ended once its standard output's reader had gone"
    waitFor programWindow yubBrowser || { kill "$pid"; fail "the browser's window is not shown"; }
    xdotool windowfocus --sync "$window"
    xdotool key alt+F4
    waitFor ended "$pid" || { kill "$pid"; fail "Alt+F4 did not end the printing browser"; }
    echo "yubBrowser: printing into a pipe with no reader, the page ticked on"
  }
  brokenPipeJourney

  # The script tool: a typed endless script, run twice by "Test YUB Script".
  shot=$work/tool-shot.png
  rm -f "$shot" "$shot.txt"
  (cd "$work/run" && YUB_SCREENSHOT="$shot" "$tool" 2>"$work/stderr-tool") &
  pid=$!
  window=$(timeout 180 xdotool search --sync --onlyvisible --name "^yubScriptTool\$" | head -n 1)
  [ -n "$window" ] || { kill "$pid"; fail "the script tool's window was never mapped"; }
  xdotool windowfocus --sync "$window"
  xdotool mousemove --window "$window" 570 100 click 1
  xdotool key ctrl+a
  typeText '<% print "before"; $i = 0; while (1) { $i = $i + 1; } %>'
  typedText '<% print "before"; $i = 0; while (1) { $i = $i + 1; } %>' "the endless script"
  # The report follows what the script printed (on its line: the print left it open).
  stoppedShown() { grep -q "YUB Script Err-- stopped by the user: .*line 1" "$shot.txt" 2>/dev/null; }
  for run in 1 2; do
    rm -f "$shot.txt"
    xdotool mousemove --window "$window" 323 33 click 1
    stopByReturn "script tool, run $run"
    waitFor stoppedShown ||
      { kill "$pid"; fail "script tool, run $run: the pane does not tell the stop: $(cat "$shot.txt" 2>/dev/null)"; }
    grep -q "^before" "$shot.txt" || { kill "$pid"; fail "the pane lost what the script printed"; }
  done
  # A script that sleeps for ten minutes is asked about while it sleeps, and Return stops it.
  rm -f "$shot.txt"
  xdotool mousemove --window "$window" 570 100 click 1
  xdotool key ctrl+a
  typeText '<% print "before"; Util::sleep(600000); %>'
  typedText '<% print "before"; Util::sleep(600000); %>' "the sleeping script"
  xdotool mousemove --window "$window" 323 33 click 1
  # Without the question the tool would sleep on: it is ended here, not left behind.
  waitFor asked || { kill "$pid"; fail "no question came up (script tool, sleeping)"; }
  stopByReturn "script tool, sleeping"
  waitFor stoppedShown ||
    { kill "$pid"; fail "script tool, sleeping: the pane does not tell the stop: $(cat "$shot.txt" 2>/dev/null)"; }
  # Escape with the typed script in the editor asks about it first; No lets it go.
  xdotool key Escape
  toolAsked() { ended "$pid" || [ "$(xdotool search --onlyvisible --name "^yubScriptTool\$" | wc -l)" -ge 2 ]; }
  waitFor toolAsked
  if ! ended "$pid"; then
    focusDialog "$window" --name "^yubScriptTool\$"
    xdotool key n
  fi
  waitFor ended "$pid" || { kill "$pid"; fail "Escape did not end the script tool"; }
  wait "$pid"
  status=$?
  endedSoundly "$status" "$work/stderr-tool" || fail "the script tool ended with $status"
  askedInChinese yubScriptTool
  echo "yubScriptTool: stopped twice looping and once sleeping, ended"

  # Endless database statements: in pages, a page's worker and the script tool.
  . "$(cd "$(dirname "$0")" && pwd)/slow_query_journeys.sh"
  queryJourneys "$browser" "$editor" "$tool"

  # Long native work: a checksum, an archive and a compile of big inputs in pages.
  . "$(cd "$(dirname "$0")" && pwd)/slow_work_journeys.sh"
  workJourneys "$browser"
  exit 0
fi

command -v Xvfb >/dev/null || fail "Xvfb is not installed (./yub installs xvfb)"
command -v xdotool >/dev/null || fail "xdotool is not installed (./yub installs it)"
command -v xclip >/dev/null || fail "xclip is not installed (./yub installs it)"
# One private installation (installPrivately) holds the three programs and the data trees.
installPrivately "$browser" "$work"
for program in "$editor" "$tool"; do
  rm -f "$work/bin/$(basename "$program")"
  cp "$program" "$work/bin/"
done
for tree in wwwroot yubBrowserData doc icon; do
  [ -e "$build/$tree" ] && ln -s "$build/$tree" "$work/"
done
mkdir -p "$work/run"
log="Z:$work/probe.log"
# The page: a timer chain that logs "tick" and, at its third tick, starts the endless loop
# in a timeout of its own; then an empty design section (ASCII, CR LF).
printf '%s\r\n' \
  '$n = 0;' \
  "\$spin = \"appendTextFile('$log', 'S'); \$i = 0; while (1) { \$i = \$i + 1; }\";" \
  "\$tick = \"\$n = \$n + 1; appendTextFile('$log', 'T'); if (\$n == 1) { appendTextFile('$log', 'B'); } if (\$n == 6) { appendTextFile('$log', 'A'); } if (\$n == 3) { \$\$scadaWnd->setTimeout(0, \$spin); } \$\$scadaWnd->setTimeout(50, \$tick);\";" \
  '$$scadaWnd->setTimeout(50, $tick);' \
  '#begin design scada' '<LDL>' '%	$$I' '[type]	brick_combination' '</LDL>' \
  '#end design scada' >"$work/run/loop.sca"

QT_QPA_PLATFORM=xcb timeout 900 "$support/own_display.sh" -screen 0 1280x800x24 -- \
  env -u XDG_RUNTIME_DIR TMPDIR="$work/run" \
  sh "$0" "$work/bin/$(basename "$browser")" "$work/bin/$(basename "$editor")" \
  "$work/bin/$(basename "$tool")" "$work" --journeys ||
  fail "the journeys failed; standard error: $(tail -n 5 "$work"/stderr-* 2>/dev/null)"

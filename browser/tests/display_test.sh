#!/bin/sh
# The browser on a real X display (Xvfb).
#  1. Started with the installed data tree and a page file, it must show a frameless
#     maximised window with its three bars and four status panes, the title in the main bar,
#     the file's page current; typing "index" into the address box must make the home page
#     current; nothing may appear on standard error. Without any display the program must say so in one line and end with 1.
#  2. Journeys, the program kept running and driven by keys and clicks (xdotool) while probe
#     pages log through "Util::appendTextFile", the screen kept by browser/tests/grab.py:
#     a page outside the web root given by a relative path; a page that refreshes and then
#     reloads itself through `$$scadaWnd`; F5 and Alt+Home; a new desktop from the File menu
#     (title emptied); Ctrl+O on an absolute path; pages that fail (missing, syntax error,
#     unreadable text, a web view that cannot be made as root) each showing why; closing
#     every page (title emptied); Alt+F4. A stored defaultBrowserType=1 without its module
#     falls back to engine 0 with one debug line. The screens are kept as PNG files.
#   display_test.sh <yubBrowser> <screenshot.png> <work folder>
set -u
browser=$1 shot=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
support=$here/../../testsupport
. "$support/display_helpers.sh"

if [ "${4:-}" = "--journeys" ]; then
  # ---- part 2, inside the X session --------------------------------------------------------
  log=$work/probe.log shots=$5
  # Every wait below is for a condition (waitFor).
  # Waits until the probe log holds the line.
  hasLine() { [ -f "$log" ] && tr -d '\r' <"$log" | grep -qx "$1"; }
  logged() {
    waitFor hasLine "$1" ||
      fail "the probe never logged '$1'; log: $(tr '\n' '|' <"$log" 2>/dev/null)"
  }
  # Waits until the main window has the title, then keeps the screen as "<shots>-<name>.png".
  titleIs() { [ "$(xdotool getwindowname "$frame")" = "$1" ]; }
  titled() {
    waitFor titleIs "$1" ||
      fail "the title stayed '$(xdotool getwindowname "$frame")', not '$1' ($2)"
    grab "$2"
  }
  # Keeps the screen once it has stopped changing (grab.py --settled).
  grab() { python3 "$here/grab.py" --settled "$shots-$1.png" || fail "no grab $1"; }
  # Waits until the program shows at least n windows (the main window, its menus and
  # dialogs: popups and dialogs are windows of their own).
  windowsShown() {
    [ "$(xdotool search --onlyvisible --class yubBrowser 2>/dev/null | wc -l)" -ge "$1" ]
  }
  shown() { waitFor windowsShown "$1" || fail "fewer than $1 windows shown ($2)"; }
  # An empty title: Qt names an untitled window by the program.
  untitled=yubBrowser

  cd "$work/run" || exit 1
  YUB_DEBUG_LOG=$work/debug.log "$browser" outside/start.sca >"$work/out" 2>"$work/stderr" &
  pid=$!
  # The page outside the web root, by a relative path: it loads, refreshes itself, then
  # reloads itself with another page, both through `$$scadaWnd`.
  logged "start 1"
  logged "start 2"
  logged "probe2 1"
  # The main window: the program's one visible window now.
  frame=$(timeout 180 xdotool search --sync --onlyvisible --class yubBrowser | head -n 1)
  [ -n "$frame" ] || fail "no main window"
  titled /probe2.sca reloaded
  xdotool key F5
  logged "probe2 2"
  # Alt+Home; then File → New → New desktop, by the menu bar's first button and its keys.
  xdotool key alt+Home
  titled /index.sca home
  xdotool mousemove 30 12 click 1
  shown 2 "the menu"
  grab filemenu
  xdotool key Down Right
  shown 3 "the submenu"
  xdotool key Down Return
  titled $untitled newdesktop
  # Ctrl+O on an absolute path outside the web root (the dialog grabbed as it shows).
  xdotool key ctrl+o
  shown 2 "the open dialog"
  grab opendialog
  focusDialog "$frame" --class yubBrowser
  typeText "$work/run/outside/opened.sca"
  typedText "$work/run/outside/opened.sca" "the page's name in the open dialog"
  xdotool key Return
  logged "opened"
  titled "$work/run/outside/opened.sca" opened
  # Pages that fail, opened by a probe: each tells why in its place, its tab kept; closing
  # every page leaves no title.
  xdotool key ctrl+o
  shown 2 "the second open dialog"
  focusDialog "$frame" --class yubBrowser
  typeText "$work/run/outside/failures.sca"
  typedText "$work/run/outside/failures.sca" "the page's name in the open dialog"
  xdotool key Return
  logged "failures"
  titled http://127.0.0.1:9/ web
  xdotool key ctrl+F4
  titled /missing.txt text
  xdotool key ctrl+F4
  titled /broken.sca syntax
  xdotool key ctrl+F4
  titled /nope.sca missing
  xdotool key ctrl+F4 ctrl+F4 ctrl+F4
  titled $untitled closed
  xdotool key alt+F4
  waitFor ended "$pid" || { kill "$pid"; fail "Alt+F4 did not end the program"; }
  wait "$pid"
  status=$?
  endedSoundly "$status" "$work/stderr" || { cat "$work/stderr" >&2; fail "exit status $status"; }
  grep -q "defaultBrowserType=1 needs the embedded-browser module" "$work/debug.log" ||
    fail "no debug line for the stored engine 1"
  exit 0
fi

message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$browser" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 1 ] || fail "without a display the exit status is $status, not 1"
[ "$(printf '%s\n' "$message" | grep -c .)" -eq 1 ] || fail "not one line: $message"
printf '%s\n' "$message" | grep -q "no display" || fail "unclear message: $message"

command -v Xvfb >/dev/null || fail "Xvfb is not installed (./yub installs xvfb)"
# A private installation beside the build's (installPrivately), the data tree linked file by
# file, so that the test's own pages and settings lie in it without touching the build's.
installPrivately "$browser" "$work"
mkdir -p "$work/run/outside"
cp -rs "$build/wwwroot" "$work/wwwroot"
ln -s "$build/yubBrowserData" "$work/"
browser=$work/bin/yubBrowser
pages=$work/run
page="$pages/other page.sca"
# A page file: its script lines, then an empty design section (GBK-free ASCII, CR LF).
writePage() {
  target=$1
  shift
  printf '%s\r\n' "$@" '#begin design scada' '<LDL>' '%	$$I' '[type]	brick_combination' \
    '</LDL>' '#end design scada' >"$target"
}
writePage "$page" '$title = "other";'

mkdir -p "$(dirname "$shot")"
rm -f "$shot"
report=$(cd "$pages" && YUB_SCREENSHOT="$shot" YUB_SCREENSHOT_TYPE=index QT_QPA_PLATFORM=xcb \
  timeout 300 "$support/own_display.sh" -screen 0 1280x800x24 -- \
  env -u XDG_RUNTIME_DIR TMPDIR="$pages" "$browser" "other page.sca" 2>"$pages/stderr")
status=$?
printf '%s\n' "$report"
endedSoundly "$status" "$pages/stderr" || { cat "$pages/stderr" >&2; fail "exit status $status"; }
# Qt's and the web engine's own messages stay off standard error.
[ -s "$pages/stderr" ] && { cat "$pages/stderr" >&2; fail "the browser wrote on standard error"; }
expect() { printf '%s\n' "$report" | grep -qx "$1" || fail "no line '$1'"; }
expect "window: frameless 1 maximised 1 1280x800 screen 1280x800"
expect "bars: 3"
expect "panes: 4"
expect "title: ..*"
expect "current: SCADA://.*/other page.sca"
expect "shot: $shot 1"
expect "typed: SCADA:///index.sca"
[ -s "$shot" ] || fail "no screenshot"
echo "screenshot kept: $shot"

# ---- part 2: the journeys ---------------------------------------------------------------
command -v python3 >/dev/null || fail "python3 is missing"
command -v xdotool >/dev/null || fail "xdotool is not installed (./yub installs it)"
command -v xclip >/dev/null || fail "xclip is not installed (./yub installs it)"
log="Z:$work/probe.log"
# Counts its loads on `$$main` and logs each; the first load refreshes the page, the second
# reloads it with /probe2.sca, both through the page's own `$$scadaWnd`.
writePage "$pages/outside/start.sca" \
  '$n = $$main->get("startRuns");' 'if (!isInt($n)) { $n = 0; }' '$n = $n + 1;' \
  '$$main->set("startRuns", $n);' "appendTextFile('$log', 'start ' + toString(\$n) + '\\n');" \
  'if ($n == 1) { $$main->asynRefreshPage($$scadaWnd); }' \
  'if ($n == 2) { $$main->asynReloadPage($$scadaWnd, "/probe2.sca"); }'
writePage "$work/wwwroot/probe2.sca" \
  '$n = $$main->get("probe2Runs");' 'if (!isInt($n)) { $n = 0; }' '$n = $n + 1;' \
  '$$main->set("probe2Runs", $n);' "appendTextFile('$log', 'probe2 ' + toString(\$n) + '\\n');"
writePage "$pages/outside/opened.sca" "appendTextFile('$log', 'opened\\n');"
writePage "$pages/outside/failures.sca" "appendTextFile('$log', 'failures\\n');" \
  '$$main->onCmd("SCADA:///nope.sca");' '$$main->onCmd("SCADA:///broken.sca");' \
  '$$main->onCmd("edit:///missing.txt");' '$$main->onCmd("http://127.0.0.1:9/");'
printf '%s\r\n' '$a = ;' >"$work/wwwroot/broken.sca"
rm -f "$work/wwwroot/yubBrowserData/yubBrowser.ini"
printf '%s\r\n' '[Args]' 'defaultBrowserType=1' >"$work/wwwroot/yubBrowserData/yubBrowser.ini"
shots=${shot%.png}
# As root the web engine's sandbox stays on: the web page must tell why it cannot show.
env -u QTWEBENGINE_DISABLE_SANDBOX -u QTWEBENGINE_CHROMIUM_FLAGS QT_QPA_PLATFORM=xcb \
  timeout 900 "$support/own_display.sh" -screen 0 1280x800x24 -- \
  sh "$0" "$browser" "$shot" "$work" --journeys "$shots" ||
  fail "journeys failed; debug output: $(tail -n 20 "$work/debug.log" 2>/dev/null)"
echo "journey screens kept: $shots-*.png"

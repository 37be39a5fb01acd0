#!/bin/sh
# The browser on a real X display (Xvfb): started with the installed data tree and a page
# file, it must show a frameless maximised window with its three bars and four status panes,
# the title in the main bar, the file's page current; typing "index" into the address box
# must make the home page current; nothing may appear on standard error. The screen is kept
# as a PNG for review. Without any display the program must say so in one line and end with 1.
#   display_test.sh <yubBrowser> <screenshot.png> <work folder>
set -u
browser=$1 shot=$2 work=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$browser" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 1 ] || fail "without a display the exit status is $status, not 1"
[ "$(printf '%s\n' "$message" | grep -c .)" -eq 1 ] || fail "not one line: $message"
printf '%s\n' "$message" | grep -q "no display" || fail "unclear message: $message"

command -v xvfb-run >/dev/null || fail "xvfb-run is not installed (./yub installs xvfb)"
# A private installation beside the build's: its program folder holds everything but the
# local HTTP server (the test starts no server that would outlive it), the program itself
# copied (it finds its folder through its own file), the data tree linked.
build=$(dirname "$(dirname "$browser")")
rm -rf "$work"
mkdir -p "$work/bin" "$work/run"
for file in "$build"/bin/*; do
  case "$(basename "$file")" in
    yubHttpServer*|yubBrowser) ;;
    *) ln -s "$file" "$work/bin/" ;;
  esac
done
cp "$browser" "$work/bin/yubBrowser"
ln -s "$build/wwwroot" "$build/yubBrowserData" "$work/"
browser=$work/bin/yubBrowser
work=$work/run
page="$work/other page.sca"
printf '%s\r\n' '$title = "other";' '#begin design scada' '<LDL>' '%	$$I' \
  '[type]	brick_combination' '</LDL>' '#end design scada' > "$page"
rm -f "$shot"
report=$(cd "$work" && YUB_SCREENSHOT="$shot" YUB_SCREENSHOT_TYPE=index QT_QPA_PLATFORM=xcb \
  timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" \
  env -u XDG_RUNTIME_DIR TMPDIR="$work" "$browser" "other page.sca" 2>"$work/stderr")
status=$?
printf '%s\n' "$report"
[ "$status" -eq 0 ] || { cat "$work/stderr" >&2; fail "exit status $status"; }
# Qt's and the web engine's own messages stay off standard error.
[ -s "$work/stderr" ] && { cat "$work/stderr" >&2; fail "the browser wrote on standard error"; }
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

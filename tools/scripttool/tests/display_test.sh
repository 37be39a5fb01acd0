#!/bin/sh
# The script tool on a real X display (Xvfb, no window manager), driven by keys as a user
# drives it: its window must be mapped; choosing "Math Apis", the first API of the list
# (abs) and "Test YUB Script" must show in the output pane what the console host prints for
# the same script. The pane's text and a grab of the dialog come from the program's
# inspection hook (YUB_SCREENSHOT); the grab is kept for review. A script that does not
# compile, typed into the editor (pasted, and seen there) and run by a click on "Test YUB Script", must show the
# engine's report (the error and its line) in the pane. Escape then asks about the typed script
# (the tool stays while it asks); No lets it go and the program ends with 0.
#   display_test.sh <yubScriptTool> <yubConsole> <screenshot.png> <work folder>
set -u
tool=$1 console=$2 shot=$3 work=$4
support=$(cd "$(dirname "$0")/../../../testsupport" && pwd)
helpers=$support/display_helpers.sh
. "$helpers"

command -v Xvfb >/dev/null || fail "Xvfb is not installed (./yub installs xvfb)"
command -v xdotool >/dev/null || fail "xdotool is not installed (./yub installs it)"
command -v xclip >/dev/null || fail "xclip is not installed (./yub installs it)"
xdo=xdotool

# A private installation beside the build's (installPrivately); the documentation and the
# icon are linked beside it.
installPrivately "$tool" "$work"
mkdir -p "$work/run"
ln -s "$build/doc" "$build/icon" "$work/"

# What the console host prints for the example (as a page template, as the tool runs it).
cp "$build/doc/yubScript/APIs/abs.yub" "$work/run/abs.yubx"
expected=$(cd "$work/run" && "$console" abs.yubx | tr -d '\r') || fail "the console host failed"
[ -n "$expected" ] || fail "the console host printed nothing"

mkdir -p "$(dirname "$shot")"
rm -f "$shot" "$shot.txt"
export XDO="$xdo" SHOT="$shot" TOOL="$work/bin/yubScriptTool" LOG="$work/run/stderr"
export HELPERS="$helpers"
export BAD='<% print "before"; $a = ; %>'
rm -f "$shot.first.txt"
# Each wait is for a condition, given minutes: a loaded machine may take long.
report=$(cd "$work/run" && QT_QPA_PLATFORM=xcb timeout 600 \
  "$support/own_display.sh" -screen 0 1280x800x24 -- sh -c '
    . "$HELPERS"
    started=$(date +%s%N)
    YUB_SCREENSHOT="$SHOT" "$TOOL" 2>"$LOG" &
    pid=$!
    window=$(timeout 180 $XDO search --sync --onlyvisible --name "^yubScriptTool\$" | head -n 1)
    [ -n "$window" ] || { echo "mapped: none"; kill "$pid"; wait "$pid"; exit 1; }
    echo "mapped: $(( ($(date +%s%N) - started) / 1000000 )) ms"
    $XDO windowfocus --sync "$window"
    # The subset combo has the focus: "m" picks "Math Apis"; Tab passes the disabled
    # "Add API..." and reaches "Test YUB Script", Tab again skips the disabled "Save YUB
    # Script" and reaches the list, where Home selects its first API (abs) and loads it
    # into the editor; shift+Tab goes back to "Test YUB Script" and space presses it.
    $XDO key m Tab Tab Home shift+Tab space
    waitFor test -s "$SHOT.txt"
    echo "pane:"; cat "$SHOT.txt" 2>/dev/null
    cp "$SHOT.txt" "$SHOT.first.txt" 2>/dev/null
    # The editor (right of the list) takes a script that does not compile; the button
    # "Test YUB Script" (in the strip above the list, below the menu bar) runs it.
    $XDO mousemove --window "$window" 570 100 click 1
    $XDO key ctrl+a
    typeText "$BAD"
    typedText "$BAD" "the script typed into the editor"
    $XDO mousemove --window "$window" 323 33 click 1
    erred() { grep -q "^ERROR" "$SHOT.txt" 2>/dev/null; }
    waitFor erred
    echo "error pane:"; cat "$SHOT.txt" 2>/dev/null
    # Escape with the typed script in the editor: a question, the tool still there; its
    # No lets the script go and the tool ends.
    $XDO key Escape
    asked() { ended "$pid" || [ "$($XDO search --onlyvisible --name "^yubScriptTool\$" | wc -l)" -ge 2 ]; }
    if waitFor asked && ! ended "$pid"; then
      echo "asked: yes"
      focusDialog "$window" --name "^yubScriptTool\$"
    else
      echo "asked: no"
    fi
    $XDO key n
    wait "$pid"
    echo "status: $?"
  ' 2>&1)
printf '%s\n' "$report"
printf '%s\n' "$report" | grep -q "^mapped: [0-9]* ms$" ||
  { cat "$work/run/stderr" >&2; fail "the window was never mapped"; }
[ -s "$shot.first.txt" ] || { cat "$work/run/stderr" >&2; fail "the output pane never showed text"; }
shown=$(cat "$shot.first.txt")
[ "$shown" = "$expected" ] || fail "the pane shows '$shown', the console printed '$expected'"
[ "$(tr -d "\r" <"$shot.txt")" = "$(printf 'ERROR: syntax error at line 1\nERROR Context:')" ] ||
  fail "the pane does not tell the syntax error and its line: '$(cat "$shot.txt")'"
printf '%s\n' "$report" | grep -qx "asked: yes" ||
  fail "Escape with a typed script in the editor did not ask, the tool staying, before it ended"
printf '%s\n' "$report" | grep -qx "status: 0" || fail "No after Escape did not end the program with 0"
[ -s "$shot" ] || fail "no grab of the dialog"
echo "screenshot kept: $shot"

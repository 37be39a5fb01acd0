#!/bin/sh
# Text pages never lose what the user typed, on a real X display (Xvfb), driven by keys as a
# user drives them (xdotool; text pasted and seen in the page before the test goes on), the
# screens kept by browser/tests/grab.py:
#  1. a note on a full disk (a 64 KiB tmpfs, mounted as root; without root this step alone
#     is left out, and the note lies in a plain folder): typing marks the tab, Ctrl+S says
#     why it did not save (没有保存 … 磁盘已满) and the file on disk stays whole;
#  2. Ctrl+F4 on the modified page asks (保存更改): Escape keeps the page; with room again,
#     Return saves and closes it, the file then holding exactly the page's text;
#  3. a file another program changed after it was opened: Ctrl+S asks (文件已被改过);
#     Escape keeps the other program's content, Return overwrites it;
#  4. Debug › 切换用户 with a modified page: after a user is chosen it asks (保存更改);
#     Escape (取消) keeps the page and its edit, which Ctrl+S then saves;
#  5. Alt+F4 with a modified page asks: Escape keeps the window, Return saves and ends the
#     program with 0.
#   text_page_test.sh <yubBrowser> <screens prefix> <work folder>
set -u
browser=$1 shots=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
support=$here/../../testsupport
. "$support/display_helpers.sh"

if [ "${4:-}" = "--journeys" ]; then
  # ---- inside the X session ----------------------------------------------------------------
  log=$work/probe.log disk=$work/disk
  # Every wait below is for a condition (waitFor).
  titleIs() { [ "$(xdotool getwindowname "$frame")" = "$1" ]; }
  titled() {
    waitFor titleIs "$1" || fail "the title stayed '$(xdotool getwindowname "$frame")', not '$1'"
  }
  grab() { python3 "$here/grab.py" --settled "$shots-$1.png" || fail "no grab $1"; }
  # The open dialog: a second window of the program, once it shows. Keys go to it only once
  # it has settled on the screen (grab waits for that).
  dialogShown() { [ "$(xdotool search --onlyvisible --class yubBrowser 2>/dev/null | wc -l)" -ge 2 ]; }
  # The window of a message box with the caption (UTF-8), once it shows; its id in $box.
  boxShown() { box=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1); [ -n "$box" ]; }
  boxGone() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
  answer() {  # answer CAPTION KEY SHOT: waits for the box, keeps its screen, presses the key
    waitFor boxShown "$1" || fail "no box '$1'"
    [ -n "${3:-}" ] && grab "$3"
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key "$2"
    waitFor boxGone "$1" || fail "the box '$1' stayed"
  }
  same() { cmp -s "$1" "$2"; }
  # The program's windows shown: the main window, its menus and dialogs.
  windowsShown() {
    [ "$(xdotool search --onlyvisible --class yubBrowser 2>/dev/null | wc -l)" -ge "$1" ]
  }
  # The menu bar's Debug button, the last of its six.
  debugButtonX=354  # its label at 337…371
  # typeInPage TEXT WHOLE: TEXT at the end of the page's edit (a click into it, below the bars
  # and the strips, once the main window has the keyboard), the page then seen to hold WHOLE
  # (its lines joined by line feeds) before anything else is pressed.
  typeInPage() {
    xdotool windowfocus --sync "$frame" 2>/dev/null
    xdotool mousemove 640 600 click 1
    xdotool key ctrl+End
    typeText "$1"
    typedText "$2" "the page's text with '$1' at its end"
    xdotool key ctrl+End
  }
  # openByDialog PAGE SHOT: Ctrl+O, the dialog's screen kept as SHOT, the page's name given to
  # the dialog once it has the keyboard and seen in its name box, Return.
  openByDialog() {
    xdotool key ctrl+o
    waitFor dialogShown || fail "no open dialog"
    grab "$2"
    focusDialog "$frame" --class yubBrowser
    typeText "$1"
    typedText "$1" "the page's name in the open dialog"
    xdotool key Return
  }

  cd "$work/run" || exit 1
  YUB_DEBUG_LOG=$work/debug.log "$browser" start.sca >"$work/out" 2>"$work/stderr" &
  pid=$!
  waitFor grep -qs started "$log" || fail "the start page never logged"
  frame=$(timeout 180 xdotool search --sync --onlyvisible --class yubBrowser | head -n 1)
  [ -n "$frame" ] || fail "no main window"
  titled "$work/run/start.sca"

  # 1. The note on the full disk (a plain folder without root: no save is tried there).
  note="$disk/note.txt"
  openByDialog "$work/run/open-note.sca" open-dialog
  titled "$note"
  typeInPage "typed on a full disk" "$(printf 'line 1\nline 2\ntyped on a full disk')"
  grab modified
  if [ -e "$disk/filler" ]; then
    xdotool key ctrl+s
    answer "没有保存" Return full-disk
    same "$disk/note.txt" "$work/note.orig" || fail "the failed save changed the note"
    [ "$(ls -A "$disk" | sort | tr '\n' ' ')" = "filler note.txt " ] ||
      fail "files left on the disk: $(ls -A "$disk")"
  fi

  # 2. Ctrl+F4 asks: kept, then saved once there is room.
  xdotool key ctrl+F4
  answer "保存更改" Escape close-question
  titled "$note"
  rm -f "$disk/filler"
  xdotool key ctrl+F4
  answer "保存更改" Return
  titled "$work/run/open-note.sca"
  printf 'line 1\r\nline 2\r\ntyped on a full disk' | cmp -s - "$disk/note.txt" ||
    fail "the note holds '$(cat -A "$disk/note.txt")'"

  # 3. Changed by another program after it was opened.
  openByDialog "$work/run/open-other.sca" open-dialog-2
  titled "$work/other.txt"
  printf 'changed elsewhere\r\n' >"$work/other.txt"
  typeInPage "mine" "$(printf 'first\nmine')"
  xdotool key ctrl+s
  answer "文件已被改过" Escape changed-elsewhere
  printf 'changed elsewhere\r\n' | cmp -s - "$work/other.txt" || fail "overwritten without asking"
  xdotool key ctrl+s
  answer "文件已被改过" Return
  # The box may leave the screen before the page has written the file.
  overwritten() { printf 'first\r\nmine' | cmp -s - "$work/other.txt"; }
  waitFor overwritten || fail "not overwritten: '$(cat -A "$work/other.txt")'"

  # 4. Debug › 切换用户 with unsaved edits: choosing another user asks as closing does (是/否/
  #    取消); 取消 keeps the user, the page and its edit, which Ctrl+S then writes.
  typeInPage " kept" "$(printf 'first\nmine kept')"
  xdotool mousemove "$debugButtonX" 12 click 1
  waitFor windowsShown 2 || fail "no Debug menu"
  grab debug-menu
  xdotool key Up Up Return  # 重新载入配置, then 切换用户... above it
  waitFor boxShown "请选择要切换的用户:" || fail "no user dialog"
  grab user-dialog
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key g Return  # guest, not the first user
  answer "保存更改" Escape switch-question
  titled "$work/other.txt"
  xdotool key ctrl+s
  keptSaved() { printf 'first\r\nmine kept' | cmp -s - "$work/other.txt"; }
  waitFor keptSaved || fail "the kept edit was not saved: '$(cat -A "$work/other.txt")'"

  # 5. Alt+F4 with unsaved edits.
  typeInPage " again" "$(printf 'first\nmine kept again')"
  xdotool key alt+F4
  answer "保存更改" Escape
  kill -0 "$pid" 2>/dev/null || fail "the window closed although the user kept the page"
  titled "$work/other.txt"
  xdotool key alt+F4
  answer "保存更改" Return
  waitFor ended "$pid" || { kill "$pid"; fail "Alt+F4 did not end the program"; }
  wait "$pid"
  status=$?
  endedSoundly "$status" "$work/stderr" || { cat "$work/stderr" >&2; fail "exit status $status"; }
  printf 'first\r\nmine kept again' | cmp -s - "$work/other.txt" ||
    fail "Alt+F4's save wrote '$(cat -A "$work/other.txt")'"
  exit 0
fi

command -v Xvfb >/dev/null || fail "Xvfb is not installed (./yub installs xvfb)"
command -v xdotool >/dev/null || fail "xdotool is not installed (./yub installs it)"
command -v python3 >/dev/null || fail "python3 is missing"
command -v xclip >/dev/null || fail "xclip is not installed (./yub installs it)"
# A private installation beside the build's (installPrivately), its data tree as
# display_test.sh links it.
if [ -d "$work/disk" ]; then umount "$work/disk" 2>/dev/null; fi
installPrivately "$browser" "$work"
mkdir -p "$work/run" "$work/disk"
cp -rs "$build/wwwroot" "$work/wwwroot"
ln -s "$build/yubBrowserData" "$work/"
browser=$work/bin/yubBrowser

# The small disk, full but for the note on it. Without the right to mount (not root) the
# note lies in a plain folder and the full-disk step alone is left out (the journeys see the
# filler missing), said in one line.
if mount -t tmpfs -o size=64k tmpfs "$work/disk" 2>/dev/null; then
  trap 'umount "$work/disk" 2>/dev/null' EXIT
  full=yes
else
  echo "note: mounting a small disk needs root: the full-disk step is left out"
  full=no
fi
printf 'line 1\r\nline 2\r\n' >"$work/disk/note.txt"
cp "$work/disk/note.txt" "$work/note.orig"
if [ "$full" = yes ]; then
  dd if=/dev/zero of="$work/disk/filler" bs=4k 2>/dev/null
  dd if=/dev/zero of="$work/disk/filler" bs=1 oflag=append conv=notrunc 2>/dev/null
fi
printf 'first\r\n' >"$work/other.txt"

log="Z:$work/probe.log"
# Page files: their script lines, then an empty design section (CR LF).
writePage() {
  target=$1
  shift
  printf '%s\r\n' "$@" '#begin design scada' '<LDL>' '%	$$I' '[type]	brick_combination' \
    '</LDL>' '#end design scada' >"$target"
}
writePage "$work/run/start.sca" "appendTextFile('$log', 'started\\n');"
writePage "$work/run/open-note.sca" "\$\$main->onCmd('edit://Z:$work/disk/note.txt');"
writePage "$work/run/open-other.sca" "\$\$main->onCmd('edit://Z:$work/other.txt');"

QT_QPA_PLATFORM=xcb timeout 1100 "$support/own_display.sh" -screen 0 1280x800x24 -- \
  sh "$0" "$browser" "$shots" "$work" --journeys ||
  fail "journeys failed; debug output: $(tail -n 20 "$work/debug.log" 2>/dev/null)"
echo "journey screens kept: $shots-*.png"

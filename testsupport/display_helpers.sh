# What the programs' display tests share (sourced by them, POSIX sh, with support set to this
# folder): failing with a reason, waiting for a condition, how a program ended, text put into
# a field and seen there, and a private installation of a program beside the build's.

fail() { echo "FAIL: $*" >&2; exit 1; }

# endedSoundly STATUS ERRFILE: whether a GUI program whose standard error went to ERRFILE
# ended soundly: status 0, or the leak checker's status with only the toolkit's own leaks at
# its exit reported (xdrive.py's program_end, which also takes such reports out of ERRFILE).
endedSoundly() { python3 "$support/xdrive.py" end "$1" "$2"; }

# waitFor COMMAND [ARG...]: runs the command every tenth of a second until it succeeds, for
# up to three minutes (a loaded machine may take long; a passing run waits no longer than its
# condition needs). Status 1 when it never did, so that the caller's reason, written after
# "||", tells the state at the end of the wait.
waitFor() {
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ $tries -lt 1800 ] || return 1
    sleep 0.1
  done
}

# ended PID: whether the process has ended.
ended() { ! kill -0 "$1" 2>/dev/null; }

# focusDialog MAIN SEARCH...: waits for a shown window other than the program's main window
# MAIN that `xdotool search --onlyvisible SEARCH...` finds (the dialog or question it opened;
# the newest when there are several), gives it the keyboard and waits until it has it (no
# window manager does), so that no key meant for it reaches the main window. Its id in dialog.
otherWindowShown() {
  main=$1
  shift
  dialog=$(xdotool search --onlyvisible "$@" 2>/dev/null | grep -vx "$main" | tail -n 1)
  [ -n "$dialog" ]
}
focusDialog() {
  waitFor otherWindowShown "$@" || fail "no dialog shown over the main window ($*)"
  xdotool windowfocus --sync "$dialog" 2>/dev/null
}

# Text goes into a program as pasted, never typed with `xdotool type`: a letter the keymap
# lacks (any non-ASCII one) is typed by binding it to a spare key code for the moment of the
# key press, and a program that reads the keymap only after xdotool has put the key code back
# (a loaded machine is enough) gets no letter at all. A paste is one key event (Ctrl+V, in
# every keymap): the program takes the whole text or none of it. Then typedText sees what the
# field holds before the test acts on it. xclip (which ./yub installs) holds the clipboard.

# clipboardHolds TEXT: whether the clipboard's text is exactly TEXT.
clipboardHolds() { [ "$(xclip -selection clipboard -o 2>/dev/null; echo .)" = "$1." ]; }

# typeText TEXT: pastes TEXT into the focused field. An xclip of the test's own (its pid in
# clipServer) holds the clipboard until a program takes it; Ctrl+V goes once it serves TEXT.
typeText() {
  endClipServer
  printf '%s' "$1" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
  clipServer=$!
  waitFor clipboardHolds "$1" || fail "the clipboard never held '$1' to paste"
  xdotool key ctrl+v
}

# typedText TEXT [WHAT]: waits until the focused field is seen to hold exactly TEXT (all of
# its text, not only the pasted part): Ctrl+A and Ctrl+C, answered once the program has taken
# the clipboard from typeText's xclip (which then ends) with the field's text. Fails with
# what the field holds otherwise. The field's text is left selected (a click, a key moving
# the caret or the next paste ends that).
typedText() {
  xdotool key ctrl+a ctrl+c
  if [ -n "${clipServer:-}" ]; then
    waitFor ended "$clipServer" || fail "the program never copied its field (${2:-$1})"
    wait "$clipServer" 2>/dev/null
    clipServer=
  fi
  clipboardHolds "$1" ||
    fail "the field holds '$(xclip -selection clipboard -o 2>/dev/null)', not ${2:-"'$1'"}"
}

# endClipServer: ends typeText's xclip when no program took the clipboard from it.
endClipServer() {
  if [ -n "${clipServer:-}" ]; then
    kill "$clipServer" 2>/dev/null
    wait "$clipServer" 2>/dev/null
    clipServer=
  fi
}

# installPrivately PROGRAM FOLDER: a private installation in FOLDER (made afresh) beside the
# build's: FOLDER/bin links every file of the build's program folder but the local HTTP
# server (a test starts no server that would outlive it) and the program itself, which is
# copied (it finds its folder through its own file). Sets build to the build folder, whose
# data trees the caller links beside bin/ as the test needs them.
installPrivately() {
  build=$(dirname "$(dirname "$1")")
  rm -rf "$2"
  mkdir -p "$2/bin"
  for file in "$build"/bin/*; do
    case "$(basename "$file")" in
      yubHttpServer* | "$(basename "$1")") ;;
      *) ln -s "$file" "$2/bin/" ;;
    esac
  done
  cp "$1" "$2/bin/$(basename "$1")"
}

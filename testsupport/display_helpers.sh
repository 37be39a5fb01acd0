# What the programs' display tests share (sourced by them, POSIX sh): failing with a reason,
# waiting for a condition, and a private installation of a program beside the build's.

fail() { echo "FAIL: $*" >&2; exit 1; }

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

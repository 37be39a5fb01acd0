#!/bin/bash
# own_display.sh [XVFB_OPTION...] -- COMMAND [ARG...]
#
# Runs the command on an X server of its own (Xvfb, with the options given, e.g.
# -screen 0 1280x800x24) and ends that server after it; the command's status is the
# script's. Display tests started together each get a display nobody else has: the number is
# taken by the server's own lock file (/tmp/.X<n>-lock, made atomically), and a server that
# finds its number taken ends at once, before it touches any socket, so the next number is
# tried; `xvfb-run -a` instead looks for a free number and starts the server after, and two
# runs can look at the same moment. The server says on the descriptor of -displayfd when it
# takes clients, so the command starts on a ready display without a wait. Its messages go
# to a log that is shown only when no server could start. The command runs with the script
# lock's check on (YUB_SCRIPT_LOCK_CHECK=abort unless set otherwise).
set -u

options=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  options+=("$1")
  shift
done
[ $# -gt 1 ] || { echo "usage: own_display.sh [XVFB_OPTION...] -- COMMAND [ARG...]" >&2; exit 2; }
shift
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (./yub installs xvfb)" >&2; exit 2; }

place=$(mktemp -d "${TMPDIR:-/tmp}/own-display.XXXXXX") || exit 2
server=
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$place"
}
trap 'finish' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# Numbers from one of 400 starting points, spread by this script's process id, so that runs
# started together seldom try the same number first.
number=$((100 + $$ % 400))
tries=0
while :; do
  mkfifo "$place/ready" || exit 2
  Xvfb ":$number" -displayfd 3 -nolisten tcp "${options[@]}" 3>"$place/ready" \
    >>"$place/server.log" 2>&1 &
  server=$!
  said=
  read -r said <"$place/ready"
  rm -f "$place/ready"
  [ "$said" = "$number" ] && break
  wait "$server" 2>/dev/null
  server=
  tries=$((tries + 1))
  if [ $tries -ge 50 ]; then
    echo "no X server could start; its last messages:" >&2
    tail -n 20 "$place/server.log" >&2
    exit 2
  fi
  number=$((number + 1))
done

DISPLAY=:$number
export DISPLAY
# The programs a display test drives keep the GUI thread's rule for the script lock: in a
# debug build, a take of it without a bound while another thread holds it ends the program
# with a message naming the rule (platform/script_lock.h), so a journey that meets one fails.
export YUB_SCRIPT_LOCK_CHECK=${YUB_SCRIPT_LOCK_CHECK:-abort}
"$@"
exit $?

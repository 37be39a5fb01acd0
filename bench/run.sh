#!/usr/bin/env bash
# Runs each benchmark program with the script engine (release build), Lua 5.4 and Python 3,
# checks that all three print the same result, and prints the wall-clock times (start-up
# included) and the engine's ratios to the other two; then start-up alone: an empty script
# against `python3 -c pass` and `lua5.4 -e ''`, the best of ten runs each.
#
#   bench/run.sh                 configure and build build/bench-release, then run
#   YUB_BENCH_BUILD=dir bench/run.sh   use an existing release build that has the
#                                      yub_bench_run target built
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${YUB_BENCH_BUILD:-$root/build/bench-release}

if [[ -z ${YUB_BENCH_BUILD:-} ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DYUB_TESTS=OFF >/dev/null
  cmake --build "$build" --target yub_bench_run >/dev/null
fi
engine=$build/bench/yub_bench_run
# Debian's interpreters, not whatever else the search path may hold.
lua=/usr/bin/lua5.4
python=/usr/bin/python3
for tool in "$engine" "$lua" "$python"; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

# Seconds a command takes; its standard output goes to the file named second.
timed() {
  local out=$1; shift
  local start=$EPOCHREALTIME
  "$@" >"$out" 2>/dev/null || true
  local end=$EPOCHREALTIME
  echo "$start $end" | awk '{ printf "%.3f", $2 - $1 }'
}

printf '%-11s %9s %9s %9s %10s %10s  %s\n' program engine lua python 'eng/lua' 'eng/py' result
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for yub in "$here"/programs/*.yub; do
  name=$(basename "$yub" .yub)
  t_yub=$(timed "$tmp/yub" "$engine" "$yub")
  t_lua=$(timed "$tmp/lua" "$lua" "$here/programs/$name.lua")
  t_py=$(timed "$tmp/py" "$python" "$here/programs/$name.py")
  # Lua separates print arguments with a tab, the engine and Python with a space.
  r_yub=$(tr -s ' \t' ' ' <"$tmp/yub" | sed 's/ $//')
  r_lua=$(tr -s ' \t' ' ' <"$tmp/lua" | sed 's/ $//')
  r_py=$(tr -s ' \t' ' ' <"$tmp/py" | sed 's/ $//')
  verdict=$r_yub
  [[ $r_yub == "$r_lua" && $r_yub == "$r_py" ]] ||
    verdict="DIFFERS: engine '$r_yub' lua '$r_lua' python '$r_py'"
  awk -v n="$name" -v y="$t_yub" -v l="$t_lua" -v p="$t_py" -v v="$verdict" \
    'BEGIN { printf "%-11s %9.3f %9.3f %9.3f %10.2f %10.2f  %s\n", n, y, l, p, y / l, y / p, v }'
done

# Start-up alone: the best of ten runs, in milliseconds.
best_ms() {
  local best=999999 t
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || true
    t=$(echo "$start $EPOCHREALTIME" | awk '{ printf "%.6f", $2 - $1 }')
    best=$(awk -v a="$best" -v b="$t" 'BEGIN { print (b < a ? b : a) }')
  done
  awk -v s="$best" 'BEGIN { printf "%.1f", s * 1000 }'
}
: >"$tmp/empty.yub"
s_yub=$(best_ms "$engine" "$tmp/empty.yub")
s_lua=$(best_ms "$lua" -e '')
s_py=$(best_ms "$python" -c pass)
printf '%-11s %8sms %8sms %8sms\n' start-up "$s_yub" "$s_lua" "$s_py"

#!/usr/bin/env bash
# Builds the puzzle module's whole move net through the console host (release build) four
# ways and prints, for each, the median wall-clock and user CPU time and peak memory over the
# rounds (CPU: user and system): into a value holding nothing (net.yub), into an empty object (net_object.yub, the
# form a script author writes first), and each of those followed by a script reading every
# node (net_read.yub, net_object_read.yub). The debugger output (the net's one summary line)
# goes to a temporary file; the first run's is shown. Runs are pinned to two cores and
# alternate script by script, round by round (and build by build with YUB_BENCH_BEFORE), so a
# change in the machine's load falls on all of them alike; the load before and after is
# printed.
#
#   bench/puzzle/run.sh                 configure and build build/release, then run
#   YUB_BENCH_BUILD=dir bench/puzzle/run.sh   use a release build that has the console
#                                             host, the runtime and the modules built
#   YUB_BENCH_BEFORE=dir                another such build (the tree before a change) whose
#                                       runs alternate with this one's
#   YUB_BENCH_ROUNDS=n                  rounds (default 5)
#   YUB_BENCH_CORES=list                cores to pin to (default 0,1)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${YUB_BENCH_BUILD:-$root/build/release}
rounds=${YUB_BENCH_ROUNDS:-5}
cores=${YUB_BENCH_CORES:-0,1}

if [[ -z ${YUB_BENCH_BUILD:-} ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DYUB_TESTS=OFF >/dev/null
  cmake --build "$build" --target yubConsole yubRuntime yubScriptEngine yubDataStore \
    yubHuaRongDao >/dev/null
fi
builds=("$build")
[[ -n ${YUB_BENCH_BEFORE:-} ]] && builds=("$YUB_BENCH_BEFORE" "$build")
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$cores")
scripts=(net net_object net_read net_object_read)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

load_before=$(cut -d ' ' -f 1-3 /proc/loadavg)
for ((r = 0; r < rounds; ++r)); do
  for ((k = 0; k < ${#builds[@]}; ++k)); do
    b=${builds[(r + k) % ${#builds[@]}]}
    for s in "${scripts[@]}"; do
      YUB_DEBUG_LOG=$tmp/log /usr/bin/time -f "%e %U %S %M" -o "$tmp/time" "${pin[@]}" \
        "$b/bin/yubConsole" "$here/$s.yub" >"$tmp/out"
      echo "$(cat "$tmp/time") $(tr '\n' ' ' <"$tmp/out")" >>"$tmp/$(basename "$b").$s"
      [[ -s $tmp/firstlog ]] || cp "$tmp/log" "$tmp/firstlog"
    done
  done
done
load_after=$(cut -d ' ' -f 1-3 /proc/loadavg)

echo "cores ${cores}; load before: $load_before; after: $load_after; $rounds rounds, medians"
printf '%-40s %-16s %8s %8s %9s  %s\n' build script 'wall s' 'CPU s' 'peak MiB' printed
for b in "${builds[@]}"; do
  for s in "${scripts[@]}"; do
    f=$tmp/$(basename "$b").$s
    printf '%-40s %-16s %8.2f %8.2f %9.1f  %s\n' "$b" "$s" \
      "$(awk '{ print $1 }' "$f" | median)" "$(awk '{ print $2 + $3 }' "$f" | median)" \
      "$(awk '{ print $4 / 1024 }' "$f" | median)" "$(head -n 1 "$f" | cut -d ' ' -f 5-)"
  done
done
echo "debugger output: $(cat "$tmp/firstlog")"

#!/usr/bin/env bash
# Builds the puzzle module's whole move net once through the console host (release build)
# and prints the net's size, the wall-clock and user CPU time and the peak memory. The
# debugger output (the net's one summary line) goes to a temporary file and is shown.
#
#   bench/puzzle/run.sh                 configure and build build/release, then run
#   YUB_BENCH_BUILD=dir bench/puzzle/run.sh   use a release build that has the console
#                                             host, the runtime and the modules built
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${YUB_BENCH_BUILD:-$root/build/release}

if [[ -z ${YUB_BENCH_BUILD:-} ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DYUB_TESTS=OFF >/dev/null
  cmake --build "$build" --target yubConsole yubRuntime yubScriptEngine yubDataStore \
    yubHuaRongDao >/dev/null
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
YUB_DEBUG_LOG=$log /usr/bin/time -f "%e s, %U s user, peak %M KiB" \
  "$build/bin/yubConsole" "$here/net.yub"
echo "debugger output: $(cat "$log")"

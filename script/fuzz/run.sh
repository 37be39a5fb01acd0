#!/usr/bin/env bash
# Builds a script fuzz target with clang (libFuzzer, ASan, UBSan) and runs it.
#   script/fuzz/run.sh [seconds] [compile|run]     (default 300 compile)
#   compile: script_fuzz, the compiler alone;  run: script_run_fuzz, compile and run.
# Further arguments go to libFuzzer (-fork=2 -ignore_crashes=1 for a long run on two cores).
# Not part of CI. Findings are written to the current folder as crash-*/leak-*/timeout-* files.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${YUB_FUZZ_BUILD:-$root/build/h-script-fuzz}
seconds=${1:-300}
kind=${2:-compile}
case $kind in
  compile) target=script_fuzz; corpus=${YUB_FUZZ_CORPUS:-/tmp/yub-script-corpus} ;;
  run) target=script_run_fuzz; corpus=${YUB_FUZZ_CORPUS:-/tmp/yub-script-run-corpus} ;;
  *) echo "usage: $0 [seconds] [compile|run]" >&2; exit 2 ;;
esac

# The platform library is shared and linked with --no-undefined; under clang that needs the
# shared sanitizer runtime, which must then be loaded first.
asan_rt=$(clang -print-file-name=libclang_rt.asan-x86_64.so)
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DYUB_SANITIZE=ON -DYUB_TESTS=OFF -DYUB_FUZZ=ON \
  -DCMAKE_SHARED_LINKER_FLAGS=-shared-libasan -DCMAKE_EXE_LINKER_FLAGS=-shared-libasan >/dev/null
cmake --build "$build" --target "$target"

mkdir -p "$corpus"
seeds=("$root/script/fuzz/seeds")
# The run target starts from every golden script too (libFuzzer reads folders recursively;
# the ones that name other namespaces or include files are left out by the target itself).
if [ "$kind" = run ]; then
  while IFS= read -r folder; do seeds+=("$folder"); done \
    < <(find "$root" -path "$root/build" -prune -o -type d -name golden -path '*/tests/*' -print)
fi
LD_PRELOAD=$asan_rt ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/tests/$target" "$corpus" "${seeds[@]}" \
  -dict="$root/script/fuzz/script.dict" -max_total_time="$seconds" -print_final_stats=1 \
  -timeout=20 -rss_limit_mb=3072 -close_fd_mask=2 "${@:3}"

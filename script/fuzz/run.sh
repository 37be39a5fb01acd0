#!/usr/bin/env bash
# Builds the script front end's fuzz target with clang (libFuzzer, ASan, UBSan) and runs it.
#   script/fuzz/run.sh [seconds]      (default 300)
# Not part of CI. Findings are written to the current folder as crash-*/leak-* files.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${YUB_FUZZ_BUILD:-$root/build/h-script-fuzz}
corpus=${YUB_FUZZ_CORPUS:-/tmp/yub-script-corpus}
seconds=${1:-300}

# The platform library is shared and linked with --no-undefined; under clang that needs the
# shared sanitizer runtime, which must then be loaded first.
asan_rt=$(clang -print-file-name=libclang_rt.asan-x86_64.so)
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DYUB_SANITIZE=ON -DYUB_TESTS=OFF -DYUB_FUZZ=ON \
  -DCMAKE_SHARED_LINKER_FLAGS=-shared-libasan -DCMAKE_EXE_LINKER_FLAGS=-shared-libasan >/dev/null
cmake --build "$build" --target script_fuzz

mkdir -p "$corpus"
LD_PRELOAD=$asan_rt UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/tests/script_fuzz" "$corpus" "$root/script/fuzz/seeds" \
  -dict="$root/script/fuzz/script.dict" -max_total_time="$seconds" -print_final_stats=1

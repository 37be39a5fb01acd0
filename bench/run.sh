#!/usr/bin/env bash
# Runs each benchmark program with the script engine twice — through the benchmark harness
# (yub_bench_run: the runtime and the script engine alone) and through `yubConsole` as it
# ships (every module library beside it) — and with Lua 5.4 and Python 3; checks that all
# print the same result and prints the median wall-clock times (start-up included), the
# engine's ratios to Lua and Python side by side (each the median of the ratios taken round
# by round, so that a change in load between rounds falls on both sides of every ratio), and
# the peak memory of the console run and of Python. Every run is pinned to the same cores
# (YUB_BENCH_CORES, default 0,1, through taskset when it is there); the cores and the load
# before and after the programs are printed with the figures.
# Then start-up alone (an empty script against `python3 -c pass` and `lua5.4 -e ''`, the best
# of ten) with its peak memory. All runs alternate: harness, console, Lua, Python, program by
# program, round by round, each round starting one way further on, so a change in the
# machine's load falls on all of them alike.
#
#   bench/run.sh                 configure and build build/bench-release, then run
#   YUB_BENCH_BUILD=dir bench/run.sh   use an existing release build that has the targets
#                                      below built
#   YUB_BENCH_ROUNDS=n           rounds per program (default 5; the median is reported)
#   YUB_BENCH_BEFORE=dir         another release build (say, of the tree before a change)
#                                whose browser and editor alternate with this one's
#
# Then the GUI programs' start-up: the browser's home page and the editor's first window, run
# on Xvfb pinned to two cores (taskset -c 0,1), the time until the screen first shows what it
# settles to and the peak memory (bench/first_paint.py), rounds alternating, medians. Then one
# grayscale pass ("grayScale" on a 2048 x 2048 image, scada/graphics/bench) beside Pillow's
# convert("L") on the same PNG, when Python's PIL is installed (python3-pil).
#
# Last, the controls page: pages of 100, 1,000 and 10,000 controls loaded into a page window
# offscreen (scada/window/bench/page_paint_bench), the time each page takes to load and build
# its controls, rounds alternating (with YUB_BENCH_BEFORE, build by build), medians; then pages
# of 100 and 1,000 HTML bricks the same way.
#
# Lua is optional: without /usr/bin/lua5.4 its columns show "-".
#
# A program without a Lua twin (sqlite: Lua has no SQLite) shows "-" in the Lua columns. A
# program that needs a module library the harness does not mount (sqlite: the data-store
# module's SQLite object) runs through the console only; its harness columns show "-".
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${YUB_BENCH_BUILD:-$root/build/bench-release}
rounds=${YUB_BENCH_ROUNDS:-5}
targets=(yub_bench_run yubConsole yubRuntime yubRuntimeServices yubScriptEngine yubDataStore
         yubMedia yubMediaEngine yubSCADA yubKTQ yubHuaRongDao yubFive yubGuiWeb yubBrowser
         yubSCADA_Tool pixel_image_bench page_paint_bench)

if [[ -z ${YUB_BENCH_BUILD:-} ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DYUB_TESTS=OFF >/dev/null
  cmake --build "$build" --target "${targets[@]}" >/dev/null
fi
harness=$build/bench/yub_bench_run
console=$build/bin/yubConsole
# Debian's interpreters, not whatever else the search path may hold.
lua=/usr/bin/lua5.4
python=/usr/bin/python3
for tool in "$harness" "$console" "$python" /usr/bin/time; do
  [[ -x $tool ]] || { echo "missing: $tool" >&2; exit 1; }
done
have_lua=0
[[ -x $lua ]] && have_lua=1

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cores=${YUB_BENCH_CORES:-0,1}
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$cores")
loadavg() { cut -d ' ' -f 1-3 /proc/loadavg; }

# One run: "<seconds> <peak KiB>"; its standard output goes to the file named first.
run() {
  local out=$1; shift
  local start=$EPOCHREALTIME
  /usr/bin/time -f %M -o "$tmp/rss" "${pin[@]}" "$@" >"$out" 2>/dev/null || true
  local end=$EPOCHREALTIME
  echo "$start $end $(tail -n 1 "$tmp/rss")" | awk '{ printf "%.4f %d\n", $2 - $1, $3 }'
}

# The median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The printed result with Lua's tab separators made spaces.
result() { tr -s ' \t' ' ' <"$1" | sed 's/ $//'; }

programs=()
for yub in "$here"/programs/*.yub; do programs+=("$(basename "$yub" .yub)"); done
# The programs that need more module libraries than the harness mounts.
console_only=" sqlite "
: >"$tmp/empty.yub"

load_before=$(loadavg)
# One program once by one of the four ways.
run_way() {  # run_way <way> <name>
  local p=$here/programs/$2
  case $1 in
    harness) [[ $console_only == *" $2 "* ]] || run "$tmp/$2.harness.out" "$harness" "$p.yub" >>"$tmp/$2.harness" ;;
    console) run "$tmp/$2.console.out" "$console" "$p.yub" >>"$tmp/$2.console" ;;
    lua) ((have_lua)) && [[ -f $p.lua ]] && run "$tmp/$2.lua.out" "$lua" "$p.lua" >>"$tmp/$2.lua" ;;
    python) run "$tmp/$2.python.out" "$python" "$p.py" >>"$tmp/$2.python" ;;
  esac
  return 0
}
# Each round starts the four ways one place further on (harness first, then console first,
# ...): a run right after another program's run can be slower than the rest (the system
# catching up after the last process's exit), and this way that falls on all four alike.
ways=(harness console lua python)
for ((r = 1; r <= rounds; ++r)); do
  for name in "${programs[@]}"; do
    for ((w = 0; w < 4; ++w)); do run_way "${ways[(r - 1 + w) % 4]}" "$name"; done
  done
done

load_after=$(loadavg)

col() {
  [[ -s $tmp/$1 ]] || { echo nan; return; }
  awk -v c="$2" '{ print $c }' "$tmp/$1" | median
}
# The median over the rounds of (time in file 1) / (time in file 2), each of the same round.
ratio() {
  [[ -s $tmp/$1 && -s $tmp/$2 ]] || { echo nan; return; }
  paste -d ' ' "$tmp/$1" "$tmp/$2" | awk '$3 > 0 { print $1 / $3 }' | median
}

echo "cores: ${pin[*]:-(not pinned)}; load before: $load_before; after: $load_after;" \
  "$rounds rounds; ratios: medians of per-round ratios"
printf '%-11s %8s %8s %8s %8s | %7s %7s %7s %7s | %8s %8s %7s  %s\n' \
  program harness console lua python 'har/lua' 'har/py' 'con/lua' 'con/py' \
  'con MiB' 'py MiB' 'mem/py' result
for name in "${programs[@]}"; do
  t_h=$(col "$name.harness" 1) t_c=$(col "$name.console" 1) t_p=$(col "$name.python" 1)
  m_c=$(col "$name.console" 2) m_p=$(col "$name.python" 2)
  q_hp=$(ratio "$name.harness" "$name.python") q_cp=$(ratio "$name.console" "$name.python")
  q_hl=$(ratio "$name.harness" "$name.lua") q_cl=$(ratio "$name.console" "$name.lua")
  t_l=nan
  [[ -s $tmp/$name.lua ]] && t_l=$(col "$name.lua" 1)
  r_c=$(result "$tmp/$name.console.out") r_p=$(result "$tmp/$name.python.out") r_h=$r_c r_l=$r_p
  [[ -s $tmp/$name.harness ]] && r_h=$(result "$tmp/$name.harness.out")
  [[ -s $tmp/$name.lua ]] && r_l=$(result "$tmp/$name.lua.out")
  verdict=$r_h
  [[ $r_h == "$r_c" && $r_h == "$r_p" && $r_h == "$r_l" ]] ||
    verdict="DIFFERS: harness '$r_h' console '$r_c' lua '$r_l' python '$r_p'"
  awk -v n="$name" -v h="$t_h" -v c="$t_c" -v l="$t_l" -v p="$t_p" -v mc="$m_c" -v mp="$m_p" \
      -v hl="$q_hl" -v hp="$q_hp" -v cl="$q_cl" -v cp="$q_cp" \
      -v v="$verdict" 'function f(x) { return x == "nan" ? "-" : sprintf("%.3f", x) }
    function q(x) { return x == "nan" ? "-" : sprintf("%.2f", x) }
    BEGIN { printf "%-11s %8s %8s %8s %8s | %7s %7s %7s %7s | %8.1f %8.1f %7.2f  %s\n",
            n, f(h), f(c), f(l), f(p), q(hl), q(hp), q(cl), q(cp),
            mc / 1024, mp / 1024, mc / mp, v }'
done

# Start-up alone: the best of ten alternating runs, in milliseconds, and the peak memory.
for ((i = 0; i < 10; ++i)); do
  run /dev/null "$harness" "$tmp/empty.yub" >>"$tmp/s.harness"
  run /dev/null "$console" "$tmp/empty.yub" >>"$tmp/s.console"
  ((have_lua)) && run /dev/null "$lua" -e '' >>"$tmp/s.lua"
  run /dev/null "$python" -c pass >>"$tmp/s.python"
done
best() { awk -v c="$2" '{ print $c }' "$tmp/$1" | sort -g | head -n 1; }
s_h=$(best s.harness 1) s_c=$(best s.console 1) s_p=$(best s.python 1)
m_h=$(col s.harness 2) m_c=$(col s.console 2) m_p=$(col s.python 2)
s_l=nan m_l=nan
((have_lua)) && { s_l=$(best s.lua 1); m_l=$(col s.lua 2); }
echo
awk -v h="$s_h" -v c="$s_c" -v l="$s_l" -v p="$s_p" -v mh="$m_h" -v mc="$m_c" -v ml="$m_l" \
    -v mp="$m_p" 'function ms(x) { return x == "nan" ? "-" : sprintf("%.1f ms", x * 1000) }
  function mib(x) { return x == "nan" ? "-" : sprintf("%.1f MiB", x / 1024) }
  function q(a, b) { return b == "nan" ? "-" : sprintf("%.2f", a / b) }
  BEGIN {
    printf "start-up (empty script)  harness %s %s   console %s %s   lua %s %s   python %s %s\n",
           ms(h), mib(mh), ms(c), mib(mc), ms(l), mib(ml), ms(p), mib(mp)
    printf "  console/python: time %s memory %s   console/lua: time %s memory %s\n",
           q(c, p), q(mc, mp), q(c, l), q(mc, ml)
  }'

# A large array's memory: the sieve over 10 million elements instead of 2 million, once each,
# peak memory of the console run beside Python's (an element costs the engine 32 bytes, a
# Python list slot 8 with the small integers shared).
sed 's/2000000/10000000/' "$here/programs/sieve.yub" >"$tmp/sieve10m.yub"
sed 's/2000000/10000000/' "$here/programs/sieve.py" >"$tmp/sieve10m.py"
big_c=$(run "$tmp/sieve10m.console.out" "$console" "$tmp/sieve10m.yub")
big_p=$(run "$tmp/sieve10m.python.out" "$python" "$tmp/sieve10m.py")
r_c=$(result "$tmp/sieve10m.console.out") r_p=$(result "$tmp/sieve10m.python.out")
[[ $r_c == "$r_p" ]] || echo "sieve of 10^7: DIFFERS: console '$r_c' python '$r_p'"
awk -v c="$big_c" -v p="$big_p" 'BEGIN { split(c, a, " "); split(p, b, " ")
  printf "sieve of 10^7  console %.2f s %.1f MiB   python %.2f s %.1f MiB   memory/py %.2f\n",
         a[1], a[2] / 1024, b[1], b[2] / 1024, a[2] / b[2] }'

# ---- the GUI programs' start-up ------------------------------------------------------------
gui_rounds=${YUB_BENCH_GUI_ROUNDS:-$rounds}
builds=("$build")
[[ -n ${YUB_BENCH_BEFORE:-} ]] && builds=("$YUB_BENCH_BEFORE" "$build")
if command -v xvfb-run >/dev/null && [[ -x $build/bin/yubBrowser && -x $build/bin/yubSCADA_Tool ]]; then
  # As root the web engine refuses its sandbox (the home page shows none, but the browser may
  # make one): switched off as `./yub run` does.
  [[ $(id -u) -eq 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=${QTWEBENGINE_DISABLE_SANDBOX:-1}
  # One X display for every run; each run starts its program afresh in a private runtime
  # folder of the user's.
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    out=$1 rounds=$2 here=$3; shift 3
    for ((r = 1; r <= rounds; ++r)); do
      k=0
      for b in "$@"; do
        for program in yubBrowser yubSCADA_Tool; do
          (cd "$b/bin" && python3 "$here/first_paint.py" -- "./$program") >>"$out/gui.$k.$program"
        done
        k=$((k + 1))
      done
    done' _ "$tmp" "$gui_rounds" "$here" "${builds[@]}"
  echo
  printf '%-14s %-40s %10s %10s\n' program build 'paint s' 'peak MiB'
  k=0
  for b in "${builds[@]}"; do
    for program in yubBrowser yubSCADA_Tool; do
      f=$tmp/gui.$k.$program
      [[ -s $f ]] || continue
      awk -v p="$program" -v b="$b" -v t="$(awk '{ print $1 }' "$f" | median)" \
          -v m="$(awk '{ print $2 }' "$f" | median)" \
        'BEGIN { printf "%-14s %-40s %10.3f %10.1f\n", p, b, t, m / 1024 }'
    done
    k=$((k + 1))
  done
else
  echo; echo "GUI start-up: skipped (needs xvfb-run and the built yubBrowser and yubSCADA_Tool)"
fi

# ---- one grayscale pass beside Pillow's ------------------------------------------------------
pixel=$build/bench/pixel_image_bench
png=$tmp/pixel.png
echo
if [[ -x $pixel ]] && "$python" -c 'import PIL' 2>/dev/null; then
  "$pixel" "$png" >"$tmp/pixel.yub"
  "$python" "$root/scada/graphics/bench/pillow_bench.py" "$png" >"$tmp/pixel.pil"
  yub_ms=$(awk 'substr($0, 1, 18) ~ /^grayScale/ { print substr($0, 19) + 0 }' "$tmp/pixel.yub")
  pil_ms=$(awk 'substr($0, 1, 18) ~ /^grayScale/ { print substr($0, 19) + 0 }' "$tmp/pixel.pil")
  awk -v y="$yub_ms" -v p="$pil_ms" 'BEGIN {
    printf "grayScale 2048x2048: yub %.2f ms   Pillow convert(\"L\") %.2f ms   yub/Pillow %.2f\n",
           y, p, y / p }'
else
  echo "grayScale: skipped (needs pixel_image_bench and python3-pil)"
fi

# ---- the controls page -----------------------------------------------------------------------
# Each run loads the three pages once (paints 5 times each) in one process; the load times of
# the rounds are medians. A build before these pages existed in the bench program is skipped.
control_pages=(controls100 controls1000 controls10000)
echo
if [[ -x $build/bench/page_paint_bench ]]; then
  for ((r = 0; r < rounds; ++r)); do
    for ((k = 0; k < ${#builds[@]}; ++k)); do
      i=$(((r + k) % ${#builds[@]}))
      b=${builds[i]}
      [[ -x $b/bench/page_paint_bench ]] || continue
      QT_QPA_PLATFORM=offscreen "${pin[@]}" "$b/bench/page_paint_bench" 5 "${control_pages[@]}" \
        2>/dev/null | awk -v k="$i" '/ controls +load/ { print k, $1, $4 }' >>"$tmp/controls" || true
    done
  done
  printf '%-40s %10s %10s %10s\n' build '100 ms' '1,000 ms' '10,000 ms'
  for ((k = 0; k < ${#builds[@]}; ++k)); do
    row=()
    for n in 100 1000 10000; do
      row+=("$(awk -v k="$k" -v n="$n" '$1 == k && $2 == n { print $3 }' "$tmp/controls" | median)")
    done
    printf '%-40s %10s %10s %10s\n' "${builds[k]}" "${row[@]}"
  done
else
  echo "controls page: skipped (needs page_paint_bench)"
fi

# ---- the HTML-brick page ---------------------------------------------------------------------
# Pages of 100 and 1,000 HTML bricks over blank views (no web engine), as above. A build whose
# bench program has no such pages prints none and shows "nan".
html_pages=(html100 html1000)
echo
if [[ -x $build/bench/page_paint_bench ]]; then
  for ((r = 0; r < rounds; ++r)); do
    for ((k = 0; k < ${#builds[@]}; ++k)); do
      i=$(((r + k) % ${#builds[@]}))
      b=${builds[i]}
      [[ -x $b/bench/page_paint_bench ]] || continue
      QT_QPA_PLATFORM=offscreen "${pin[@]}" "$b/bench/page_paint_bench" 5 "${html_pages[@]}" \
        2>/dev/null | awk -v k="$i" '/ HTML bricks +load/ { print k, $1, $5 }' >>"$tmp/html" || true
    done
  done
  printf '%-40s %10s %10s\n' build '100 HTML ms' '1,000 ms'
  for ((k = 0; k < ${#builds[@]}; ++k)); do
    row=()
    for n in 100 1000; do
      row+=("$(awk -v k="$k" -v n="$n" '$1 == k && $2 == n { print $3 }' "$tmp/html" 2>/dev/null | median)")
    done
    printf '%-40s %10s %10s\n' "${builds[k]}" "${row[@]}"
  done
else
  echo "HTML-brick page: skipped (needs page_paint_bench)"
fi

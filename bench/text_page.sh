#!/bin/bash
# The text page on a large file: the browser started on a 10 MB text file (edit:///...), as
# the same address typed opens it, beside the browser started on its home page; for each,
# the time until the screen first shows what it settles to and the peak resident memory
# (bench/first_paint.py), on Xvfb pinned to two cores, rounds alternating, medians.
#   bench/text_page.sh [ROUNDS] PROGRAM...   (PROGRAM: a yubBrowser in a build's bin folder,
#                                              or a copy of one beside it)
# Runs its own Xvfb (xvfb-run); the text file is made in a temporary folder: 150,000 lines of
# ASCII words, LF ends, 10,000,000 bytes in all.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rounds=5
if [[ ${1:-} =~ ^[0-9]+$ ]]; then rounds=$1; shift; fi
(($# > 0)) || { echo "usage: bench/text_page.sh [ROUNDS] PROGRAM..." >&2; exit 2; }
builds=()
for b in "$@"; do builds+=("$(cd "$(dirname "$b")" && pwd)/$(basename "$b")"); done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 - "$tmp/big.txt" <<'PY'
import sys
words = "the quick brown fox jumps over a lazy dog while seven tall ships sail home".split()
out, size, n = [], 0, 0
while size < 10_000_000:
    line = "%06d " % n + " ".join(words[(n + k) % len(words)] for k in range(9))
    out.append(line)
    size += len(line) + 1
    n += 1
text = ("\n".join(out) + "\n")[:10_000_000]
text = text[: text.rfind("\n") + 1]
text += "x" * (10_000_000 - len(text) - 1) + "\n"
open(sys.argv[1], "w").write(text)
PY
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -euo pipefail
  tmp=$1 rounds=$2 here=$3; shift 3
  for ((r = 0; r < rounds; r++)); do
    k=0
    for b in "$@"; do
      (cd "$(dirname "$b")" && python3 "$here/first_paint.py" -- "./$(basename "$b")") \
        >>"$tmp/home.$k"
      (cd "$(dirname "$b")" && python3 "$here/first_paint.py" -- "./$(basename "$b")" \
        "edit://$tmp/big.txt") >>"$tmp/text.$k"
      k=$((k + 1))
    done
  done' _ "$tmp" "$rounds" "$here" "${builds[@]}"
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-60s %-6s %10s %10s\n' program page 'paint s' 'peak MiB'
k=0
for b in "${builds[@]}"; do
  for page in home text; do
    f=$tmp/$page.$k
    printf '%-60s %-6s %10s %10.1f\n' "$b" "$page" "$(awk '{ print $1 }' "$f" | median)" \
      "$(awk '{ print $2 / 1024 }' "$f" | median)"
  done
  k=$((k + 1))
done

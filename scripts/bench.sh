#!/usr/bin/env bash
# Installs what is missing, makes an optimised build and runs every benchmark program, printing
# its measurements and the machine's load before each. Arguments go to each program (e.g.
# --benchmark_filter=...).
#
# With KEYD_SRC naming a source tree of keyd (an open key remapper for Linux, not part of this
# project), the executive's report road is also set against keyd's own main loop: keyd's test-io
# is built with -O2 in a temporary folder outside the tree and run over its test files, in turns
# with the road's benchmark, and the ratio of the medians is printed (on a shared machine the ratio
# measured in one run is the figure that holds).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

load() { echo "load: $(cat /proc/loadavg)"; }

while IFS= read -r bench; do
  [ -n "$bench" ] || continue
  echo "== $(basename "$bench")"
  load
  "$bench" "$@"
done < "$root/build/benchmarks.txt"

[ -n "${KEYD_SRC:-}" ] || exit 0

# --- The report road against keyd -----------------------------------------------------------------
rounds=${KEYD_ROUNDS:-9}
road="$root/build/executive/device/executive_report_road_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$KEYD_SRC"/. "$work/keyd"
# Its Makefile takes the compiler flags through CC only, asks git for a version (the copy is no
# repository) and runs the program once after building.
if ! make -s -C "$work/keyd" CC="cc -O2" test-io > "$work/make.log" 2>&1; then
  cat "$work/make.log" >&2
  exit 1
fi

# keyd's input events: the first block of each test file, less comments and pauses ("150ms"), as
# its test-io reads them.
events=$(awk 'FNR == 1 { input = 1 }
              input { line = $0
                      if (substr(line, 1, 1) == "#") next
                      sub(/^ +/, "", line)
                      if (line == "") { input = 0; next }
                      if (line !~ /ms$/) n++ }
              END { print n }' "$work"/keyd/t/*.t)

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "== the report road against keyd ($rounds rounds in turns, $events keyd input events per round)"
load
keyd_ns=()
road_ns=()
for _ in $(seq "$rounds"); do
  total_us=$(cd "$work/keyd" && ./bin/test-io t/test.conf t/*.t | awk '/Total time spent in the main loop/ { print $(NF - 1) }')
  keyd_ns+=("$(awk -v us="$total_us" -v n="$events" 'BEGIN { printf "%.1f", us * 1000 / n }')")
  # CPU time per record of the road (its column in the CSV lines of the benchmark).
  road_ns+=("$("$road" --benchmark_filter='^RecordToInjectedInput$' --benchmark_min_time=0.2 \
                 --benchmark_format=csv 2> /dev/null | awk -F, '/^"RecordToInjectedInput"/ { print $4 }')")
done
keyd_median=$(printf '%s\n' "${keyd_ns[@]}" | median)
road_median=$(printf '%s\n' "${road_ns[@]}" | median)
echo "keyd, ns per input event (main loop, -O2):  ${keyd_ns[*]}"
echo "road, ns CPU per record (read to injection): ${road_ns[*]}"
awk -v r="$road_median" -v k="$keyd_median" \
  'BEGIN { printf "medians: road %.1f ns, keyd %.1f ns per event; road / keyd = %.2f\n", r, k, r / k }'
load

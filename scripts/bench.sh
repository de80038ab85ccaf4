#!/usr/bin/env bash
# Installs what is missing, makes an optimised build and runs every benchmark program, printing
# its measurements. Arguments go to each program (e.g. --benchmark_filter=...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

while IFS= read -r bench; do
  [ -n "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" "$@"
done < "$root/build/benchmarks.txt"

#!/usr/bin/env bash
# Installs what is missing, makes an optimised build and runs it.
# The background executive and the configuration program are not part of the build yet;
# until they are, this runs the programs that exist: the benchmark programs, which exercise
# the common core and the driver core on generated data and print their measurements.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

ran=0
while IFS= read -r bench; do
  [ -n "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" "$@"
  ran=1
done < "$root/build/benchmarks.txt"

if [ "$ran" -eq 0 ]; then
  echo "Nothing to run yet: the build has no program besides its tests."
fi

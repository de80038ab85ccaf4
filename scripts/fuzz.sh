#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer)
# in build-fuzz/, only them and what they need, and runs them.
#   scripts/fuzz.sh                  every target, each run once over its seed inputs (what CI does)
#   scripts/fuzz.sh TARGET [ARGS...] fuzzes TARGET, keeping what it finds in build-fuzz/corpus/TARGET;
#                                    ARGS go to libFuzzer (e.g. -max_total_time=600 -jobs=4)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
dir="$root/build-fuzz"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS=-O1 -DCMAKE_CXX_FLAGS=-O1 \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVELMORA_FUZZ=ON -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=OFF >/dev/null

# "<program> <seed folder>" per line.
mapfile -t fuzzers < "$dir/fuzzers.txt"
targets=()
for line in "${fuzzers[@]}"; do
  program=${line%% *}
  name=$(basename "$program")
  if [ $# -eq 0 ] || [ "$1" = "$name" ]; then
    targets+=("$name")
  fi
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "error: no fuzz target named '$1'" >&2
  exit 1
fi
cmake --build "$dir" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for line in "${fuzzers[@]}"; do
  program=${line%% *}
  seeds=${line#* }
  name=$(basename "$program")
  if [ $# -eq 0 ]; then
    echo "== $name over $(find "$seeds" -type f | wc -l) seed inputs"
    find "$seeds" -type f -print0 | xargs -0 "$program" >"$dir/$name.log" 2>&1 || {
      cat "$dir/$name.log" >&2
      exit 1
    }
  elif [ "$1" = "$name" ]; then
    shift
    mkdir -p "$dir/corpus/$name"
    exec "$program" "$dir/corpus/$name" "$seeds" "$@"
  fi
done

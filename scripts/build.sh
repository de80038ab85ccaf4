#!/usr/bin/env bash
# Configures and builds the project.
#   scripts/build.sh            optimised build in build/
#   scripts/build.sh --sanitize build with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# ccache is shared between checkouts: paths below the checkout are hashed relative to it.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true

dir="$root/build"
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  dir="$root/build-asan"
  args=(-DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON)
fi

cmake -S "$root" -B "$dir" -G Ninja "${args[@]}"
cmake --build "$dir"

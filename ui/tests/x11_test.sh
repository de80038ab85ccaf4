#!/usr/bin/env bash
# Runs a test program on a virtual X display of its own, with Qt's X platform, for what only a
# real window system shows:
#   x11_test.sh <program> [arguments...]
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/x11-test.XXXXXX")
source "$(dirname "$0")/virtual_display.sh"
cleanup() {
    stop_virtual_display
    rm -rf "$work"
}
trap cleanup EXIT

start_virtual_display "$work"
# As for the screenshot checks: no leak or strict string checks in the X libraries.
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=0:strict_string_checks=0
"$@"

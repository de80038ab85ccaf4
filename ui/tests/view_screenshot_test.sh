#!/usr/bin/env bash
# Shows views of the configuration program over the test controllers on a virtual 1920 × 1080 X
# display and grabs the screen once per scene (tests/scenes/ViewScene.qml):
#   account_signed_out.png, account_signed_in.png  the account window;
#   settings.png                                   the settings window;
#   about_sync_question.png                        the About page with the sync's question open.
# The grab tool waits for the 1200 × 700 window to be drawn and checks the picture. The pictures
# stay in <output folder>; their paths are printed.
#
#   view_screenshot_test.sh <scene program> <scene file> <grab tool> <output folder>
set -euo pipefail

program=$1 scene_file=$2 grab=$3 out=$4
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/view-screenshots.XXXXXX")
scene_pid=""
source "$(dirname "$0")/virtual_display.sh"

stop_scene() {
    [ -n "$scene_pid" ] && kill "$scene_pid" 2>/dev/null && wait "$scene_pid" 2>/dev/null || true
    scene_pid=""
}
cleanup() {
    stop_scene
    stop_virtual_display
    rm -rf "$work"
}
trap cleanup EXIT

start_virtual_display "$work"
# As for the program's own screenshots: no leak or strict string checks in the X libraries.
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=0:strict_string_checks=0
# No splash screen to wait for: a short pause for the views' first animations.
export VELMORA_GRAB_SETTLE_MS=500

status=0
for scene in account_signed_out account_signed_in settings about_sync_question; do
    "$program" "$scene_file" "$scene" >"$work/$scene.log" 2>&1 &
    scene_pid=$!
    if ! wait_for_program_window "$scene_pid"; then
        echo "FAIL: $scene: the window did not appear" >&2
        cat "$work/$scene.log" >&2
        status=1
        stop_scene
        continue
    fi
    "$grab" "$out/$scene.png" 1200 700 || status=1
    stop_scene
    # A QML warning is a fault of the scene's views.
    if grep -E "qrc:|file:" "$work/$scene.log" >&2; then
        echo "FAIL: $scene: QML warnings, printed above" >&2
        status=1
    fi
done
exit $status

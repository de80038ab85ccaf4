#!/usr/bin/env bash
# Runs the configuration program on a virtual 1920 × 1080 X display and grabs the screen twice:
#   connect_screen.png  no device connected: the connect screen;
#   vesker_buttons.png  the stand-in executive reports one Drevano VESKER mouse, chosen on the
#                       command line (-devModel 3), on the Buttons & Wheel tab the program opens on;
#   keyboard_keys.png   the same with a full-size keyboard (-devModel 17): its keys and key list.
# Each run waits for the window; the grab tool waits for it to be drawn and for its splash screen
# to go (the account window the program opens for a user not signed in is closed with Escape), and checks the picture (not one colour, a 1200 × 700 window, the product bar of the default theme at its
# left for the device run). The pictures stay in <output folder>; their paths are printed.
#
#   screenshot_test.sh <velmoraUi> <stand-in executive> <grab tool> <output folder>
set -euo pipefail

program=$1 executive=$2 grab=$3 out=$4
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/screenshots.XXXXXX")
ui_pid=""
source "$(dirname "$0")/virtual_display.sh"

stop_started() {
    [ -n "$ui_pid" ] && kill "$ui_pid" 2>/dev/null && wait "$ui_pid" 2>/dev/null || true
    ui_pid=""
    # The stand-in executives this script's programs started.
    if [ -f "$work/record" ]; then
        for pid in $(awk '$2 == "locked" { print $1 }' "$work/record"); do
            kill "$pid" 2>/dev/null || true
        done
        rm -f "$work/record"
    fi
}
cleanup() {
    stop_started
    stop_virtual_display
    rm -rf "$work"
}
trap cleanup EXIT

start_virtual_display "$work"
# Qt's own libraries keep some memory at exit, and the X keyboard library hands strndup a string
# without its terminating zero: no leak or strict string checks here (the other tests have them).
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=0:strict_string_checks=0

# run <name> <devices for the stand-in> <bar colour or ""> <program arguments...>
run() {
    local name=$1 devices=$2 colour=$3
    shift 3
    local root="$work/$name"
    mkdir -p "$root/program" "$root/home" "$root/data" "$root/shared" "$root/tmp" "$root/runtime"
    chmod 700 "$root/runtime"
    ln -f "$program" "$root/program/velmoraUi" 2>/dev/null || cp "$program" "$root/program/velmoraUi"
    ln -f "$executive" "$root/program/VelmoraLabsExecutive2" 2>/dev/null || cp "$executive" "$root/program/VelmoraLabsExecutive2"

    HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_DATA_DIRS="$root/shared" XDG_RUNTIME_DIR="$root/runtime" \
        TMPDIR="$root/tmp" VELMORA_STANDIN_RECORD="$work/record" VELMORA_STANDIN_DEVICES="$devices" \
        "$root/program/velmoraUi" "$@" >"$root/program.log" 2>&1 &
    ui_pid=$!

    if ! wait_for_program_window "$ui_pid"; then
        echo "FAIL: $name: the program's window did not appear" >&2
        cat "$root/program.log" >&2
        return 1
    fi
    # A program without a signed-in user opens its account window 3 s after it starts: Escape,
    # pressed while the grab tool waits for the window, closes it as a user would.
    ( while kill -0 "$ui_pid" 2>/dev/null; do xdotool key Escape 2>/dev/null || true; sleep 0.5; done ) &
    local escape_pid=$!
    local status=0
    "$grab" "$out/$name.png" 1200 700 $colour || status=$?
    kill "$escape_pid" 2>/dev/null && wait "$escape_pid" 2>/dev/null || true
    stop_started
    return $status
}

status=0
run connect_screen "" "" || status=1
run vesker_buttons "2:3" "#131C25" -devModel 3 || status=1
run keyboard_keys "5:17" "#131C25" -devModel 17 || status=1
exit $status

#!/usr/bin/env bash
# Shows views of the configuration program on a virtual 1920 × 1080 X display and grabs the screen
# once per scene:
#   over the test controllers (tests/scenes/ViewScene.qml):
#     account_signed_out.png, account_signed_in.png  the account window;
#     settings.png                                   the settings window (Miracle Mist);
#     about_sync_question.png                        the About page with the sync's question open;
#   the real main window over the program's controllers (tests/scenes/WindowScene.qml):
#     tarnel3_buttons.png, ferrando_buttons_mist.png  two product layouts' tips, in both flavours;
#     hovered_button_mist.png                         a hovered button's overlay over the product;
#     key_list_scrolled.png                           a key's action window, its list at the key's
#                                                     row far down the list;
#     about_reset_question.png                        the factory reset's question;
#     upgrade_button.png                              the product bar's firmware upgrade button;
#     settings_intervals.png                          the settings window, an interval's list open;
#     key_list_menu.png                               the custom action panel's key list and its
#                                                     function keys;
#     product_switch_software.png                     a layout's tips after a product switch, and
#     theme_switch_software.png                       after a theme switch, both drawn by Qt
#                                                     Quick's software renderer (a machine without
#                                                     a GPU draws with it);
#     smallest_motion.png, smallest_buttons.png,      the window at the smallest size it allows
#     smallest_keys.png, smallest_application.png,    (1097 × 640) on each page.
#     smallest_setup.png, smallest_about.png
#     smallest_key_list_menu.png                      the key list's function keys in the smallest
#                                                     window, inside the button window;
#     smallest_program_message.png                    "Run program" applied without a path there:
#                                                     the message, and the buttons in view;
#     file_dialog.png                                 the "Browse" file dialog there;
#     halvern_mid_keys.png,                           the mid-size keyboard's keys on its picture,
#     halvern_mid_keys_smallest.png                   at 1200 × 700 and at the smallest size;
#     firmware_window_tabs.png                        the firmware window beside the dimmed tab bar;
#     batteries_signed_in.png                         the product bar's batteries and a signed-in
#                                                     user's greeting;
#     upgrade_button_smallest.png                     the upgrade button between the tabs' names
#                                                     (these three at the smallest size);
#     sync_question_smallest.png                      the sync's cloud-or-local question at the
#                                                     smallest size, its answers in their buttons.
# A window scene is grabbed once it says "scene ready"; one that prints "pointer <x> <y>" before
# gets the pointer moved there. The grab tool waits for the window (1200 × 700, or as given) to be
# drawn and checks the picture; a QML warning in a scene's output fails it.
# The pictures stay in <output folder>; their paths are printed.
#
#   view_screenshot_test.sh <view scene program> <view scene file> <window scene program>
#                           <window scene file> <grab tool> <output folder>
set -euo pipefail

view_program=$1 view_file=$2 window_program=$3 window_file=$4 grab=$5 out=$6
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

# The first line of the scene's output that matches <pattern>, waited for while it runs (60 s at
# most); empty when none came.
scene_says() {
    local log=$1 pattern=$2 line=""
    for _ in $(seq 600); do
        line=$(grep -o "$pattern" "$log" | head -n1 || true)
        [ -n "$line" ] && break
        kill -0 "$scene_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "$line"
}

# shoot <program> <scene file> <scene> [ready|pointer [<width> <height>]]: with "ready" the scene
# is grabbed once it says "scene ready"; with "pointer" it first says where the pointer goes, and
# it is moved there. The window is 1200 × 700 unless given.
shoot() {
    local program=$1 file=$2 scene=$3 wait_for=${4:-} width=${5:-1200} height=${6:-700}
    local log="$work/$scene.log"
    # Each scene starts with the pointer out of the window's way.
    xdotool mousemove 1900 1060 2>/dev/null || true
    "$program" "$file" "$scene" >"$log" 2>&1 &
    scene_pid=$!
    if ! wait_for_program_window "$scene_pid"; then
        echo "FAIL: $scene: the window did not appear" >&2
        cat "$log" >&2
        stop_scene
        return 1
    fi
    # The pointer the scene asks for (it prints where once the scene is set up).
    if [ "$wait_for" = pointer ]; then
        local point
        point=$(scene_says "$log" "pointer [0-9-]* [0-9-]*")
        if [ -z "$point" ]; then
            echo "FAIL: $scene: the scene gave no pointer" >&2
            cat "$log" >&2
            stop_scene
            return 1
        fi
        # shellcheck disable=SC2086 # "x y"
        xdotool mousemove ${point#pointer }
    fi
    if [ -n "$wait_for" ] && [ -z "$(scene_says "$log" "scene ready")" ]; then
        echo "FAIL: $scene: the scene did not get ready" >&2
        cat "$log" >&2
        stop_scene
        return 1
    fi
    local status=0
    "$grab" "$out/$scene.png" "$width" "$height" || status=1
    stop_scene
    # A QML warning is a fault of the scene's views.
    if grep -E "qrc:|file:" "$log" >&2; then
        echo "FAIL: $scene: QML warnings, printed above" >&2
        status=1
    fi
    return $status
}

status=0
for scene in account_signed_out account_signed_in settings about_sync_question; do
    shoot "$view_program" "$view_file" "$scene" || status=1
done
for scene in tarnel3_buttons ferrando_buttons_mist key_list_scrolled about_reset_question settings_intervals; do
    shoot "$window_program" "$window_file" "$scene" ready || status=1
done
for scene in hovered_button_mist upgrade_button key_list_menu; do
    shoot "$window_program" "$window_file" "$scene" pointer || status=1
done
for scene in product_switch_software theme_switch_software; do
    QT_QUICK_BACKEND=software shoot "$window_program" "$window_file" "$scene" ready || status=1
done
for scene in smallest_motion smallest_buttons smallest_keys smallest_application smallest_setup smallest_about; do
    shoot "$window_program" "$window_file" "$scene" ready 1097 640 || status=1
done
shoot "$window_program" "$window_file" smallest_key_list_menu pointer 1097 640 || status=1
for scene in smallest_program_message file_dialog; do
    shoot "$window_program" "$window_file" "$scene" ready 1097 640 || status=1
done
# The keyboard's keys, the firmware window over the tab bar, the product bar's batteries and
# upgrade button, the greeting.
shoot "$window_program" "$window_file" halvern_mid_keys ready || status=1
for scene in halvern_mid_keys_smallest firmware_window_tabs batteries_signed_in; do
    shoot "$window_program" "$window_file" "$scene" ready 1097 640 || status=1
done
shoot "$window_program" "$window_file" upgrade_button_smallest pointer 1097 640 || status=1
shoot "$window_program" "$window_file" sync_question_smallest ready 1097 640 || status=1
exit $status

# Sourced by the screenshot checks: a virtual 1920 × 1080 X display of their own.
#   start_virtual_display <work folder>  starts it and exports DISPLAY, XAUTHORITY and
#                                        QT_QPA_PLATFORM=xcb (fails the script when it does not start)
#   stop_virtual_display                 ends it
# The server picks a free number and writes it to fd 3; only holders of the cookie in the work
# folder's authority file may connect.
virtual_display_pid=""

start_virtual_display() {
    local work=$1
    export XAUTHORITY="$work/Xauthority"
    local cookie
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    # The server takes every cookie of the file; the client looks for its display's entry, added below.
    touch "$XAUTHORITY"
    xauth -f "$XAUTHORITY" add ":65535" . "$cookie"
    # -noreset: a program that ends must not make the server reset under the next one connecting.
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset -br -auth "$XAUTHORITY" 3>"$work/display" 2>"$work/xvfb.log" &
    virtual_display_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "FAIL: the virtual display did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
    xauth -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
    export QT_QPA_PLATFORM=xcb
}

stop_virtual_display() {
    [ -n "$virtual_display_pid" ] && kill "$virtual_display_pid" 2>/dev/null && wait "$virtual_display_pid" 2>/dev/null || true
    virtual_display_pid=""
}

# Waits for a window titled "Velmora Personalization App" while process <pid> runs: true when it
# appeared. The guard (10 minutes) is for a broken program: on a busy machine the program under the
# sanitizers may take minutes to show its window.
wait_for_program_window() {
    local pid=$1
    for _ in $(seq 6000); do
        xwininfo -root -tree 2>/dev/null | grep -q '"Velmora Personalization App"' && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

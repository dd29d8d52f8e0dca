# SPDX-License-Identifier: GPL-3.0-or-later
# A private X server for driving the real applet: Xvfb on a free display,
# no window manager, so the applet's window is where it places itself and
# clicks go to client-area pixels.
#
#   x11_check_usable || exit 77
#   x11_start                      # Xvfb, exports DISPLAY; its screen is
#                                  # $x11_screen (1280x1024 when unset)
#   app_start "$binary"            # starts the applet, waits for its window
#   app_click X Y                  # a left click at client pixel (X, Y)
#   app_region_sum X Y W H         # a checksum of that part of the window
#   app_wait_exit SECONDS          # waits for the applet; sets app_status
#   x11_stop                       # ends the applet (if still running) and Xvfb
#
# Source it from bash.

x11_pid=""
app_pid=""
app_window=""
app_status=""

x11_check_usable() {
    local tool
    for tool in Xvfb xdotool; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed" >&2
            return 1
        fi
    done
    return 0
}

x11_start() {
    local fifo dir
    dir=$(mktemp -d)
    fifo="$dir/displayfd"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${x11_screen:-1280x1024}x24" -nolisten tcp -noreset 3>"$fifo" 2>"$dir/xvfb.log" &
    x11_pid=$!
    local number=""
    read -r -t 20 number <"$fifo" || true
    rm -rf "$dir"
    if [ -z "$number" ]; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$number"
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
}

# Finds a visible window of the applet whose title matches $1 (a regular
# expression), waiting up to $2 seconds. Prints its id.
app_find_window() {
    local pattern=$1 seconds=${2:-20} i id
    for i in $(seq 1 $((seconds * 10))); do
        for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
            if xdotool getwindowname "$id" 2>/dev/null | grep -Eq -- "$pattern"; then
                echo "$id"
                return 0
            fi
        done
        if ! kill -0 "$app_pid" 2>/dev/null; then return 1; fi
        sleep 0.1
    done
    return 1
}

app_start() {
    "$1" &
    app_pid=$!
    app_window=$(app_find_window '多角形と角' 30) || {
        echo "the applet's window did not appear" >&2
        return 1
    }
}

# A left click at client-area pixel ($1, $2) of window $3 (the main window
# when not given).
app_click() {
    local window=${3:-$app_window}
    xdotool mousemove --window "$window" "$1" "$2" click 1
}

# A checksum of the pixels of the main window's client rectangle
# ($1, $2, $3 x $4), to tell whether that part changed.
app_region_sum() {
    /usr/bin/import -window "$app_window" -crop "${3}x${4}+${1}+${2}" +repage rgb:- 2>/dev/null |
        md5sum | cut -d' ' -f1
}

app_wait_exit() {
    local seconds=$1 i
    for i in $(seq 1 $((seconds * 10))); do
        if ! kill -0 "$app_pid" 2>/dev/null; then
            wait "$app_pid"
            app_status=$?
            app_pid=""
            return 0
        fi
        sleep 0.1
    done
    return 1
}

x11_stop() {
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
        app_pid=""
    fi
    if [ -n "$x11_pid" ]; then
        kill "$x11_pid" 2>/dev/null || true
        wait "$x11_pid" 2>/dev/null || true
        x11_pid=""
    fi
}

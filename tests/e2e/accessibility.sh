#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader gets through the real platform: the applet in a
# private X server, in a private D-Bus session with its own accessibility
# bus, read by an AT-SPI client (lib/atspi_reader.py) that walks every
# accessible object and all that the drawing surface answers, each call
# bounded in time, then follows the focus onto the surface, steps a tip by
# keys, drags one with the pointer and turns the modes on and off, checking
# the values and the events that reach it.
# Usage: accessibility.sh <applet binary>
source "$(dirname "$0")/lib/e2e.sh"
python=/usr/bin/python3

if [ -z "${STAR_A11Y_SESSION:-}" ]; then
    x11_check_usable || exit 77
    for tool in dbus-run-session dbus-daemon; do
        command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed" >&2; exit 77; }
    done
    [ -x /usr/libexec/at-spi-bus-launcher ] ||
        { echo "skipped: at-spi2-core is not installed" >&2; exit 77; }
    "$python" -c 'import pyatspi' 2>/dev/null ||
        { echo "skipped: python3-pyatspi is not installed" >&2; exit 77; }
    # The whole session, the buses with it, ends within four minutes.
    exec timeout -k 10 240 dbus-run-session -- env STAR_A11Y_SESSION=1 bash "$0" "$@"
fi

scratch=$(mktemp -d)
bus_pid=""
cleanup() {
    x11_stop
    if [ -n "$bus_pid" ]; then kill "$bus_pid" 2>/dev/null; wait "$bus_pid" 2>/dev/null; fi
    rm -rf "$scratch"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$scratch
chmod 700 "$scratch"

x11_start || exit 1
# The accessibility bus of this session; the applet and the reader find it
# through the session bus.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$scratch/bus.log" 2>&1 &
bus_pid=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
app_start "$binary" || exit 1

timeout -k 5 180 "$python" "$here/lib/atspi_reader.py" "$app_window"
status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "FAIL: the AT-SPI reader did not finish within 180 s" >&2
fi
if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "FAIL: the applet is no longer running" >&2
    status=1
fi
exit "$status"

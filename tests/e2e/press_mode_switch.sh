#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A press on the surface, then a change of tool mode by the keyboard (Tab
# to "直線", Space) while the button is still down, then the release: in a
# private X server, for a tip drag, a memo stroke and a straight line. Back
# in the press's mode, the bare pointer then moves over the surface: neither
# the surface nor the readouts may change, as no button is held.
# Usage: press_mode_switch.sh <applet binary>
source "$(dirname "$0")/lib/e2e.sh"

shot_start || exit $?
app_first_screen
xdotool windowfocus --sync "$app_window"

# Client rectangles: the surface, the readouts, the line colors (enabled
# only in line mode), the box of "nonClear".
surface=(8 48 846 630)
readouts=(860 150 160 390)
colors=(312 8 194 17)
nonclear=(880 552 73 25)

# Client pixel of surface point ($1, $2).
at() { echo $(($1 + 8)) $(($2 + 48)); }

# Waits up to 20 s until the sum of region $2.. differs from $1. The X
# server hands the applet its events in order, so a change seen here means
# that every earlier event was handled.
until_sum() {
    local old=$2 _
    shift 2
    for _ in $(seq 1 100); do
        [ "$(app_region_sum "$@")" != "$old" ] && return 0
        sleep 0.2
    done
    return 1
}

# Tab from the surface, which the press focused, past the buttons beyond the
# layout to "直線" ($2 Tabs: "←" is greyed until the first action, "→" until
# an undo; "？" always takes one) and Space on it; waits until line mode has
# come on ($1 = on) or gone off ($1 = off).
line_button_by_keyboard() {
    local before tabs=${2:-0}
    before=$(app_region_sum "${colors[@]}")
    while [ "$tabs" -gt 0 ]; do xdotool key Tab; tabs=$((tabs - 1)); done
    xdotool key space
    until_sum changed "$before" "${colors[@]}" || fail "$3: Space on 直線 did not turn line mode $1"
}

click() { xdotool mousemove --window "$app_window" "$1" "$2" click 1; }

# A press at surface point ($2, $3), a move to ($4, $5), Tab to 直線 and
# Space while the button is down (line mode turns $6, after $7 Tabs), the
# release; $1 names the case.
press_switch_release() {
    xdotool mousemove --window "$app_window" $(at "$2" "$3") mousedown 1 sleep 0.1 \
        mousemove --window "$app_window" $(at "$4" "$5")
    line_button_by_keyboard "$6" "$7" "$1"
    xdotool mouseup 1
}

# Moves the bare pointer over the surface, then ticks "nonClear" as a marker
# that the moves were handled; the surface and the readouts must be as
# before the moves.
bare_moves_change_nothing() {
    local name=$1 s r n
    shot_settle || fail "$name: the window never stopped changing"
    s=$(app_region_sum "${surface[@]}")
    r=$(app_region_sum "${readouts[@]}")
    n=$(app_region_sum "${nonclear[@]}")
    xdotool mousemove --window "$app_window" $(at 650 300) sleep 0.1 \
        mousemove --window "$app_window" $(at 450 420) sleep 0.1 \
        mousemove --window "$app_window" $(at 200 150)
    click 887 564
    until_sum changed "$n" "${nonclear[@]}" || fail "$name: nonClear was never ticked"
    [ "$(app_region_sum "${surface[@]}")" = "$s" ] ||
        fail "$name: the surface changed while the bare pointer moved"
    [ "$(app_region_sum "${readouts[@]}")" = "$r" ] ||
        fail "$name: the readouts changed while the bare pointer moved"
    n=$(app_region_sum "${nonclear[@]}")
    click 887 564  # nonClear unticked again
    until_sum changed "$n" "${nonclear[@]}" || fail "$name: nonClear was never unticked"
    click 976 28  # 初期画面
}

# The readouts "angle" and "ANGLE" shown.
n=$(app_region_sum "${readouts[@]}")
click 887 132
click 951 132
until_sum changed "$n" "${readouts[@]}" || fail "the readouts never showed"

# Tip C: pressed and dragged a little, Tab to 直線, Space (line mode on),
# release, Space again (line mode off).
press_switch_release "tip C" 600 200 610 215 on 2
line_button_by_keyboard off 0 "tip C"
bare_moves_change_nothing "tip C"

# The memo pen: a stroke begun, Tab to 直線 and Space (memo mode off, line
# mode on), release; a click on メモ turns memo mode on again.
click 572 24
press_switch_release "memo pen" 300 400 340 420 on 3
click 572 24
bare_moves_change_nothing "memo pen"

# A straight line: begun, Tab to 直線 and Space (line mode off), release,
# Space again (line mode on).
click 276 24
press_switch_release "line" 200 500 300 450 off 3
line_button_by_keyboard on 0 "line"
bare_moves_change_nothing "line"

if ! kill -0 "$app_pid" 2>/dev/null; then fail "the applet is no longer running"; fi
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A real drag in a private X server: the pointer presses near tip C of the
# first star, moves in several steps and releases. The screenshot then shows
# the star with C at its new place: the new tip colors at their new seeds,
# C's old mark cleared away, and the outline following C.
# Usage: drag_tip.sh <applet binary>
source "$(dirname "$0")/lib/e2e.sh"

shot_start || exit $?
# The first screen is painted (the yellow mark of A at its seed), with the
# edge C-D where C's drag will take it away from.
app_first_screen
expect_surface "the first screen's edge C-D" 350 225 000000

# Press 10 pixels left of C (600, 200), move in six steps by (40, 60) in
# all, release: C ends at (640, 260).
moves=()
for step in 1 2 3 4 5 6; do
    moves+=(mousemove --window "$app_window" $((8 + 590 + 40 * step / 6)) $((48 + 200 + 60 * step / 6)))
done
xdotool mousemove --window "$app_window" $((8 + 590)) $((48 + 200)) mousedown 1 "${moves[@]}" mouseup 1

# The moves are queued in the X server: wait for the end of the drag (the
# edge C-D at C's last place), then until two screenshots agree.
shot_until 370 255 000000 || fail "the edge C-D never reached C's last place"
shot_settle || fail "the window never stopped changing after the drag"
shot_keep e2e_drag_tip.png

# Seeds of the star with C at (640, 260), then points 12, 14, 16 and 18
# pixels from the tip along the bisector.
expect_tip A FFFF00 400,110 400,112 400,114 400,116 399,118
expect_tip B FF0000 157,493 159,492 160,491 162,489 163,488
expect_tip C FF00FF 630,262 628,263 626,263 624,263 622,264
expect_tip D 0000FF 110,253 112,253 114,254 115,254 117,255
expect_tip E 00FF00 643,543 641,542 640,540 639,539 637,537

expect_surface "C's old seed, cleared" 591 203 FFFFFF
expect_surface "the old edge C-D, gone" 350 225 FFFFFF
expect_surface "the new edge C-D" 370 255 000000
expect_surface "the new edge B-C" 395 380 000000
expect_surface "the edge A-B, unmoved" 275 300 000000

if ! kill -0 "$app_pid" 2>/dev/null; then fail "the applet is no longer running"; fi
[ "$failures" -eq 0 ]

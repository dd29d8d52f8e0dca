#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real applet in a private X server: its window appears with the right
# caption and size, and its first screen shows the panel, the white surface,
# the black outline and each tip's sector color at its seed.
# Usage: window_first_screen.sh <applet binary>
source "$(dirname "$0")/lib/e2e.sh"

shot_start || exit $?

"$binary" >"$shot_dir/app.log" 2>&1 &
app_pid=$!
app_window=$(timeout 30 xdotool search --sync --name '多角形と角' 2>/dev/null | head -n 1)
if [ -z "$app_window" ]; then
    echo "FAIL: no window named 多角形と角 appeared" >&2
    cat "$shot_dir/app.log" >&2
    exit 1
fi

caption=$(xdotool getwindowname "$app_window")
if [ "$caption" = "多角形と角 (by Velmora)" ]; then
    echo "ok: caption '$caption'"
else
    fail "caption is '$caption'"
fi

size=$(xdotool getwindowgeometry "$app_window" | sed -n 's/^ *Geometry: *//p')
if [ "$size" = "1024x687" ]; then
    echo "ok: client area $size"
else
    fail "client area is '$size', not 1024x687"
fi

# Screenshots until the first screen has been painted (the yellow mark under
# A), then until it stops changing.
shot_until 400 110 FFFF00 || fail "the first screen never showed A's mark"
shot_settle || fail "the first screen never stopped changing"
shot_keep e2e_first_screen.png

expect_client "panel" 2 2 C0FFC0
expect_client "panel below the surface" 400 682 C0FFC0
expect_surface "surface" 450 360 FFFFFF
expect_surface "surface near its right edge" 845 300 FFFFFF
expect_surface "outline A-B" 275 300 000000
expect_surface "outline E-A" 525 325 000000

# Seeds, then points 12, 14, 16 and 18 pixels from the tip along the
# bisector.
expect_tip A FFFF00 400,110 400,112 400,114 400,116 400,118
expect_tip B FF0000 157,493 158,492 160,490 161,489 163,487
expect_tip C FF00FF 591,203 589,204 587,204 585,205 583,206
expect_tip D 0000FF 110,252 112,252 114,253 116,253 118,254
expect_tip E 00FF00 643,543 642,542 640,540 639,539 637,537

if ! kill -0 "$app_pid" 2>/dev/null; then fail "the applet is no longer running"; fi
[ "$failures" -eq 0 ]

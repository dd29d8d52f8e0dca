#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A projector: a 1920 x 1080 screen at a desktop scale factor of 2, in a
# private X server. The layout at that scale needs 2048 x 1374 pixels; the
# window opens inside the screen instead, with the layout's proportions and
# the whole layout in it, and "終了", the lowest control, is on the screen
# where the layout's proportions put it: a click there ends the applet.
# Usage: fit_projector.sh <applet binary>
source "$(dirname "$0")/lib/e2e.sh"

x11_screen=1920x1080
x11_session
export QT_SCALE_FACTOR=2

app_start "$binary" || exit 1
eval "$(xdotool getwindowgeometry --shell "$app_window")"
echo "opened at ${WIDTH}x${HEIGHT} at ${X},${Y}"
if [ $((X + WIDTH)) -gt 1920 ] || [ $((Y + HEIGHT)) -gt 1080 ]; then
    echo "FAIL: the window reaches beyond the 1920x1080 screen" >&2
    failures=$((failures + 1))
fi
# The window has the layout's proportions (1024 x 687) within a pixel.
if [ $(((WIDTH * 687 - HEIGHT * 1024) / 1024)) -gt 1 ] || [ $(((HEIGHT * 1024 - WIDTH * 687) / 687)) -gt 1 ]; then
    echo "FAIL: ${WIDTH}x${HEIGHT} does not have the layout's proportions" >&2
    failures=$((failures + 1))
fi
# The middle of "終了" (912, 640, 89 x 33 in the layout), in screen pixels.
x=$((WIDTH * 956 / 1024)) y=$((HEIGHT * 656 / 687))
xdotool mousemove --window "$app_window" "$x" "$y" click 1
if app_wait_exit 20; then
    [ "$app_status" -eq 0 ] || { echo "FAIL: the applet ended with status $app_status" >&2; failures=$((failures + 1)); }
else
    echo "FAIL: a click on 終了 at ($x, $y) did not end the applet" >&2
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window on a screen smaller than its layout, in a private X server of
# 768 x 600 pixels with no window manager. The applet opens inside the
# screen. Made as large as the screen (what a window manager's "maximise"
# asks for), it shows the whole layout at three quarters of its size,
# centred on the window's background: 515.25 pixels of height, 42 pixels of
# background above. Through that picture both readout boxes are ticked and
# tip C is dragged by (40, 60) layout pixels in five steps. Shown at its own
# size again, the window is pixel for pixel the window in which the same
# clicks and the same drag were made at its own size.
# Usage: fit_window.sh <applet binary>
source "$(dirname "$0")/lib/e2e.sh"

x11_screen=768x600
shot_start || exit $?

root_shot() { /usr/bin/import -window root "png:$1" 2>/dev/null; }

# Root screenshots into $1 until two in a row agree, for at most 10 s.
root_settle() {
    local _
    root_shot "$1"
    for _ in $(seq 1 50); do
        sleep 0.2
        root_shot "$shot_dir/again.png" || continue
        if cmp -s "$1" "$shot_dir/again.png"; then return 0; fi
        mv "$shot_dir/again.png" "$1"
    done
    return 1
}

root_pixel() { /usr/bin/convert "$1" -format "%[hex:u.p{$2,$3}]" info: 2>/dev/null | cut -c1-6; }

# The window at its own size (1024 x 687), larger than the screen, pieced
# together from the four places that bring each of its corners on screen.
# The pointer rests on the surface, where it changes nothing that shows.
window_at_own_size() {
    local out=$1 place x y pieces=()
    xdotool windowsize "$app_window" 1024 687
    for place in 0,0 256,0 0,87 256,87; do
        x=${place%,*} y=${place#*,}
        xdotool windowmove "$app_window" "-$x" "-$y"
        xdotool mousemove --window "$app_window" 400 400
        sleep 0.3
        root_settle "$shot_dir/piece.png" || fail "the screen never settled with the window at -$x, -$y"
        mv "$shot_dir/piece.png" "$shot_dir/piece-$x-$y.png"
        pieces+=("$shot_dir/piece-$x-$y.png" -geometry "+$x+$y" -composite)
    done
    /usr/bin/convert -size 1024x687 xc:black "${pieces[@]}" "png:$out"
}

app_end() {
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=""
}

# Presses at ($1, $2) and moves by ($3, $4) five times, in window pixels.
drag_in_steps() {
    local x=$1 y=$2 dx=$3 dy=$4 step moves=()
    for step in 1 2 3 4 5; do
        moves+=(mousemove --window "$app_window" $((x + dx * step)) $((y + dy * step)))
    done
    xdotool mousemove --window "$app_window" "$x" "$y" mousedown 1 "${moves[@]}" mouseup 1
}

# At its own size: the window moved left so that the readout boxes are on
# screen; "angle" and "ANGLE" are clicked at their middles, and the press
# 8 pixels left of C (surface 600, 200) moves by (8, 12) five times.
app_start "$binary" || exit 1
xdotool windowsize "$app_window" 1024 687
xdotool windowmove "$app_window" -256 0
sleep 0.3
app_click 900 132
app_click 960 132
drag_in_steps 600 248 8 12
sleep 0.5
window_at_own_size "$shot_dir/own-size.png"
app_end

app_start "$binary" || exit 1
eval "$(xdotool getwindowgeometry --shell "$app_window")"
echo "opened at ${WIDTH}x${HEIGHT}"
if [ "$WIDTH" -gt 768 ] || [ "$HEIGHT" -gt 600 ]; then
    fail "the window opened at ${WIDTH}x${HEIGHT}, larger than the 768x600 screen"
fi

# As large as the screen: window point = 3/4 of the layout point, 42 lower.
xdotool windowsize "$app_window" 768 600
sleep 0.3
root_settle "$shot_dir/fitted.png" || fail "the fitted window never settled"
keep() { [ -n "${STAR_SHOT_DIR:-}" ] && mkdir -p "$STAR_SHOT_DIR" && cp "$shot_dir/$1" "$STAR_SHOT_DIR/$2"; }
keep fitted.png e2e_fit_window.png
check_root() {
    local seen
    seen=$(root_pixel "$shot_dir/fitted.png" "$2" "$3")
    if [ "$seen" = "$4" ]; then echo "ok: $1 at ($2, $3) is $4"; else fail "$1 at ($2, $3) is '$seen', not $4"; fi
}
check_root "the background above the picture" 384 20 C0FFC0
check_root "the background below the picture" 384 580 C0FFC0
check_root "the surface's top-left part" 30 100 FFFFFF
check_root "the surface's bottom-right part, above 終了's row" 600 530 FFFFFF
check_root "the title's background" 8 52 008000

app_click 675 141
app_click 720 141
# The readout boxes lie beyond the window's own 768 pixels in the layout:
# their ticks show the readouts in the picture all the same.
sleep 0.3
root_settle "$shot_dir/ticked.png" || fail "the fitted window never settled after the clicks"
readouts_before=$(/usr/bin/convert "$shot_dir/fitted.png" -crop 120x300+648+150 +repage rgb:- | md5sum)
readouts_after=$(/usr/bin/convert "$shot_dir/ticked.png" -crop 120x300+648+150 +repage rgb:- | md5sum)
if [ "$readouts_before" = "$readouts_after" ]; then
    fail "the readouts did not show in the picture after the clicks on angle and ANGLE"
else
    echo "ok: the readouts show in the picture"
fi
drag_in_steps 450 228 6 9
sleep 0.5
root_settle "$shot_dir/fitted-after.png" || fail "the fitted window never settled after the drag"
keep fitted-after.png e2e_fit_window_dragged.png
window_at_own_size "$shot_dir/fitted-own-size.png"

different=$(/usr/bin/compare -metric AE "$shot_dir/own-size.png" "$shot_dir/fitted-own-size.png" null: 2>&1)
if [ "$different" = 0 ]; then
    echo "ok: the window is the same as after the drag at its own size"
else
    fail "$different pixels differ from the window after the drag at its own size"
    keep own-size.png e2e_fit_own_size.png
    keep fitted-own-size.png e2e_fit_back_at_own_size.png
fi
if ! kill -0 "$app_pid" 2>/dev/null; then fail "the applet is no longer running"; fi
[ "$failures" -eq 0 ]

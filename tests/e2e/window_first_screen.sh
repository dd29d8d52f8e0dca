#!/usr/bin/env bash
# The real applet in a private X server: its window appears with the right
# caption and size, and its first screen shows the panel, the white surface,
# the black outline and each tip's sector colour at its seed.
# Usage: window_first_screen.sh <applet binary>
set -uo pipefail
binary=${1:?usage: window_first_screen.sh <applet binary>}

for tool in Xvfb xdotool /usr/bin/import /usr/bin/convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed" >&2
        exit 77
    fi
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to fd 3.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/displayfd" 2>"$work/xvfb.log" &
xvfb_pid=$!
display=""
read -r -t 20 display <"$work/displayfd" || true
if [ -z "$display" ]; then
    echo "FAIL: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

"$binary" >"$work/app.log" 2>&1 &
app_pid=$!

window=$(timeout 30 xdotool search --sync --name '多角形と角' 2>/dev/null | head -n 1)
if [ -z "$window" ]; then
    echo "FAIL: no window named 多角形と角 appeared" >&2
    cat "$work/app.log" >&2
    exit 1
fi

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

caption=$(xdotool getwindowname "$window")
if [ "$caption" = "多角形と角 (by Velmora)" ]; then
    echo "ok: caption '$caption'"
else
    fail "caption is '$caption'"
fi

size=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: *//p')
if [ "$size" = "1024x687" ]; then
    echo "ok: client area $size"
else
    fail "client area is '$size', not 1024x687"
fi

# Colour of client pixel (x, y) of the latest screenshot, as RRGGBB.
pixel() {
    /usr/bin/convert "$work/shot.png" -format "%[hex:u.p{$1,$2}]" info: 2>/dev/null | cut -c1-6
}

# Screenshots until the first screen has been painted (the panel colour in
# the corner and the yellow mark under A), for at most 20 seconds.
shoot() {
    /usr/bin/import -window "$window" "png:$work/shot.png" 2>/dev/null
}
for _ in $(seq 1 100); do
    if shoot && [ "$(pixel 2 2)" = C0FFC0 ] && [ "$(pixel 408 158)" = FFFF00 ]; then break; fi
    sleep 0.2
done
if ! [ -s "$work/shot.png" ]; then
    echo "FAIL: no screenshot of the window" >&2
    exit 1
fi
[ -n "${STAR_SHOT_DIR:-}" ] && mkdir -p "$STAR_SHOT_DIR" && cp "$work/shot.png" "$STAR_SHOT_DIR/e2e_first_screen.png"

# expect NAME X Y RRGGBB: client pixel (X, Y) has that colour.
expect() {
    local seen
    seen=$(pixel "$2" "$3")
    if [ "$seen" = "$4" ]; then
        echo "ok: $1 at ($2, $3) is $4"
    else
        fail "$1 at ($2, $3) is '$seen', not $4"
    fi
}

# The surface's pixel (0, 0) is client pixel (8, 48).
sx() { echo $(($1 + 8)); }
sy() { echo $(($1 + 48)); }

expect "panel" 2 2 C0FFC0
expect "panel below the surface" 400 682 C0FFC0
expect "surface" "$(sx 450)" "$(sy 360)" FFFFFF
expect "surface near its right edge" "$(sx 845)" "$(sy 300)" FFFFFF
expect "outline A-B" "$(sx 275)" "$(sy 300)" 000000
expect "outline E-A" "$(sx 525)" "$(sy 325)" 000000

# tip NAME COLOUR SEED_X,SEED_Y X,Y ...: the seed shows the tip's colour,
# or the star's 4-pixel outline lies over it (the narrow tips B and C) and
# the first pixel beyond the outline along the bisector shows the colour.
tip() {
    local name=$1 colour=$2 point seen=""
    shift 2
    for point in "$@"; do
        seen=$(pixel "$(sx "${point%,*}")" "$(sy "${point#*,}")")
        [ "$seen" != 000000 ] && break
    done
    if [ "$seen" = "$colour" ]; then
        echo "ok: tip $name shows $colour from its seed $1"
    else
        fail "tip $name shows '$seen' from its seed $1, not $colour"
    fi
}
# Seeds, then points 12, 14, 16 and 18 pixels from the tip along the
# bisector.
tip A FFFF00 400,110 400,112 400,114 400,116 400,118
tip B FF0000 157,493 158,492 160,490 161,489 163,487
tip C FF00FF 591,203 589,204 587,204 585,205 583,206
tip D 0000FF 110,252 112,252 114,253 116,253 118,254
tip E 00FF00 643,543 642,542 640,540 639,539 637,537

if ! kill -0 "$app_pid" 2>/dev/null; then fail "the applet is no longer running"; fi

[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# A real drag in a private X server: the pointer presses near tip C of the
# first star, moves in several steps and releases. The screenshot then shows
# the star with C at its new place: the new tip colours at their new seeds,
# C's old mark cleared away, and the outline following C.
# Usage: drag_tip.sh <applet binary>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/x11.sh"
binary=${1:?usage: drag_tip.sh <applet binary>}

x11_check_usable || exit 77
for tool in /usr/bin/import /usr/bin/convert; do
    [ -x "$tool" ] || { echo "skipped: $tool is not installed" >&2; exit 77; }
done
work=$(mktemp -d)
trap 'x11_stop; rm -rf "$work"' EXIT
x11_start || exit 1
app_start "$binary" || exit 1

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The surface's pixel (0, 0) is client pixel (8, 48).
sx() { echo $(($1 + 8)); }
sy() { echo $(($1 + 48)); }

shoot() { /usr/bin/import -window "$app_window" "png:$work/shot.png" 2>/dev/null; }
# Colour of surface pixel (x, y) in the latest screenshot, as RRGGBB.
pixel() {
    /usr/bin/convert "$work/shot.png" -format "%[hex:u.p{$(sx "$1"),$(sy "$2")}]" info: 2>/dev/null |
        cut -c1-6
}
# Screenshots until surface pixel ($1, $2) shows colour $3, for at most 20 s.
shoot_until() {
    local _
    for _ in $(seq 1 100); do
        shoot && [ "$(pixel "$1" "$2")" = "$3" ] && return 0
        sleep 0.2
    done
    return 1
}

# The first screen is painted (the yellow mark of A at its seed), with the
# edge C-D where C's drag will take it away from.
shoot_until 400 110 FFFF00 || fail "the first screen never showed A's mark"
[ "$(pixel 350 225)" = 000000 ] || fail "the first screen has no edge C-D at (350, 225)"

# Press 10 pixels left of C (600, 200), move in six steps by (40, 60) in
# all, release: C ends at (640, 260).
moves=()
for step in 1 2 3 4 5 6; do
    moves+=(mousemove --window "$app_window" "$(sx $((590 + 40 * step / 6)))" "$(sy $((200 + 60 * step / 6)))")
done
xdotool mousemove --window "$app_window" "$(sx 590)" "$(sy 200)" mousedown 1 "${moves[@]}" mouseup 1

# The moves are queued in the X server: wait for the end of the drag (the
# edge C-D at C's last place), then until two screenshots agree.
shoot_until 370 255 000000 || fail "the edge C-D never reached C's last place"
for _ in $(seq 1 50); do
    cp "$work/shot.png" "$work/previous.png"
    sleep 0.2
    shoot && cmp -s "$work/shot.png" "$work/previous.png" && break
done
[ -n "${STAR_SHOT_DIR:-}" ] && mkdir -p "$STAR_SHOT_DIR" && cp "$work/shot.png" "$STAR_SHOT_DIR/e2e_drag_tip.png"

# tip NAME COLOUR X,Y ...: the seed, or where the 4-pixel outline lies over
# it, the first point beyond it along the bisector (12, 14, 16, 18 pixels
# from the tip), shows the tip's colour. Seeds of the star with C at
# (640, 260).
tip() {
    local name=$1 colour=$2 point seen=""
    shift 2
    for point in "$@"; do
        seen=$(pixel "${point%,*}" "${point#*,}")
        [ "$seen" != 000000 ] && break
    done
    if [ "$seen" = "$colour" ]; then
        echo "ok: tip $name shows $colour from its seed $1"
    else
        fail "tip $name shows '$seen' from its seed $1, not $colour"
    fi
}
tip A FFFF00 400,110 400,112 400,114 400,116 399,118
tip B FF0000 157,493 159,492 160,491 162,489 163,488
tip C FF00FF 630,262 628,263 626,263 624,263 622,264
tip D 0000FF 110,253 112,253 114,254 115,254 117,255
tip E 00FF00 643,543 641,542 640,540 639,539 637,537

# expect NAME X Y RRGGBB: surface pixel (X, Y) has that colour.
expect() {
    local seen
    seen=$(pixel "$2" "$3")
    if [ "$seen" = "$4" ]; then
        echo "ok: $1 at ($2, $3) is $4"
    else
        fail "$1 at ($2, $3) is '$seen', not $4"
    fi
}
expect "C's old seed, cleared" 591 203 FFFFFF
expect "the old edge C-D, gone" 350 225 FFFFFF
expect "the new edge C-D" 370 255 000000
expect "the new edge B-C" 395 380 000000
expect "the edge A-B, unmoved" 275 300 000000

if ! kill -0 "$app_pid" 2>/dev/null; then fail "the applet is no longer running"; fi
[ "$failures" -eq 0 ]

# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the applet's window and checks on their pixels.
#
#   shot_start || exit $?           # tools, $shot_dir, Xvfb; cleaned up on exit
#   shot_take                       # $shot_dir/shot.png of $app_window
#   shot_until X Y RRGGBB           # screenshots until surface pixel (X, Y) shows it
#   client_pixel X Y / surface_pixel X Y     # RRGGBB of the latest screenshot
#   expect_client NAME X Y RRGGBB / expect_surface NAME X Y RRGGBB
#   expect_tip NAME RRGGBB X,Y ...  # the first non-black of these surface points
#   fail MESSAGE                    # counts into $failures
#
# The surface's pixel (0, 0) is client pixel (8, 48). Source it from bash
# after lib/x11.sh.

# Checks the tools (exit status 77 when one is missing), makes $shot_dir,
# starts the private X server and cleans both up on exit.
shot_start() {
    local tool
    x11_check_usable || return 77
    for tool in /usr/bin/import /usr/bin/convert; do
        [ -x "$tool" ] || { echo "skipped: $tool is not installed" >&2; return 77; }
    done
    shot_dir=$(mktemp -d)
    trap 'x11_stop; rm -rf "$shot_dir"' EXIT
    x11_start || return 1
}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

shot_take() { /usr/bin/import -window "$app_window" "png:$shot_dir/shot.png" 2>/dev/null; }

client_pixel() {
    /usr/bin/convert "$shot_dir/shot.png" -format "%[hex:u.p{$1,$2}]" info: 2>/dev/null | cut -c1-6
}
surface_pixel() { client_pixel $(($1 + 8)) $(($2 + 48)); }

# Screenshots until surface pixel ($1, $2) shows color $3, for at most 20 s.
shot_until() {
    local _
    for _ in $(seq 1 100); do
        shot_take && [ "$(surface_pixel "$1" "$2")" = "$3" ] && return 0
        sleep 0.2
    done
    return 1
}

# Screenshots until two in a row agree, for at most 10 s.
shot_settle() {
    local _
    for _ in $(seq 1 50); do
        cp "$shot_dir/shot.png" "$shot_dir/previous.png"
        sleep 0.2
        shot_take && cmp -s "$shot_dir/shot.png" "$shot_dir/previous.png" && return 0
    done
    return 1
}

shot_keep() {
    [ -n "${STAR_SHOT_DIR:-}" ] && mkdir -p "$STAR_SHOT_DIR" && cp "$shot_dir/shot.png" "$STAR_SHOT_DIR/$1"
    return 0
}

_expect() {
    local where=$1 name=$2 seen
    seen=$("${where}_pixel" "$3" "$4")
    if [ "$seen" = "$5" ]; then
        echo "ok: $name at ($3, $4) is $5"
    else
        fail "$name at ($3, $4) is '$seen', not $5"
    fi
}
expect_client() { _expect client "$@"; }
expect_surface() { _expect surface "$@"; }

# expect_tip NAME COLOR SEED POINT...: the seed shows the tip's color, or
# where the star's 4-pixel outline lies over it (the narrow tips), the first
# of the further points along the bisector that is not black shows it.
expect_tip() {
    local name=$1 color=$2 point seen=""
    shift 2
    for point in "$@"; do
        seen=$(surface_pixel "${point%,*}" "${point#*,}")
        [ "$seen" != 000000 ] && break
    done
    if [ "$seen" = "$color" ]; then
        echo "ok: tip $name shows $color from its seed $1"
    else
        fail "tip $name shows '$seen' from its seed $1, not $color"
    fi
}

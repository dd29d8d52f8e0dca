#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The help page of a build: both pages are there, every picture and page they
# name is there, and the picture of the first screen that the build took
# offscreen is the first screen of the real program, grabbed now from its
# window in a private X server, pixel for pixel. F1 in that window and
# `--help-page` alone open the help window with the page and its picture.
# Usage: help_page.sh <applet binary in its build folder>
source "$(dirname "$0")/lib/e2e.sh"
help=$(cd "$(dirname "$binary")" && pwd)/help
title='使い方 — 多角形と角'

# ---- the files ----
for page in ja.html en.html; do
    [ -f "$help/$page" ] || fail "the build has no help/$page"
done
# Every src= and href= of the pages that is not a web address names a file
# of the help folder.
for page in "$help"/ja.html "$help"/en.html; do
    [ -f "$page" ] || continue
    while read -r target; do
        case "$target" in http://* | https://* | mailto:*) continue ;; esac
        [ -f "$help/$target" ] && echo "ok: $(basename "$page") names $target" ||
            fail "$(basename "$page") names $target, which is not in the help folder"
    done < <(grep -oE '(src|href)="[^"]+"' "$page" | sed -E 's/^[a-z]+="(.*)"$/\1/')
done
grep -q 'href="en.html"' "$help/ja.html" || fail "the Japanese page does not link the English one"

# Without an X server the file checks above still count.
shot_start
started=$?
if [ "$started" -ne 0 ]; then
    [ "$failures" -eq 0 ] || exit 1
    exit "$started"
fi

# ---- the picture is the real first screen ----
"$binary" >"$shot_dir/app.log" 2>&1 &
app_pid=$!
if ! app_window=$(app_find_window '^多角形と角' 30); then
    cat "$shot_dir/app.log" >&2
    fail "the applet's window did not appear"
    exit 1
fi
shot_until 400 110 FFFF00 || fail "the first screen never showed A's mark"
shot_settle || fail "the first screen never stopped changing"
size=$(/usr/bin/identify -format '%wx%h' "$help/first-screen.png" 2>/dev/null)
[ "$size" = "1024x687" ] || fail "the help page's picture is '$size', not 1024x687"
# The number of pixels that differ.
differ=$(/usr/bin/compare -metric AE "$help/first-screen.png" "$shot_dir/shot.png" null: 2>&1)
if [ "$differ" = "0" ]; then
    echo "ok: the help page's picture is the window's first screen"
else
    shot_keep help_page_fresh_grab.png
    fail "the help page's picture differs from a fresh grab of the window in $differ pixels"
fi

# ---- F1 opens the help window, with its picture ----
# The help window shows the picture at 640 pixels wide: the panel's light
# green and the tip colors are on it.
expect_help_window() {
    local window=$1 color count
    /usr/bin/import -window "$window" "$shot_dir/help.png" 2>/dev/null
    /usr/bin/convert "$shot_dir/help.png" -format %c histogram:info:- >"$shot_dir/help.txt" 2>/dev/null
    for color in "#C0FFC0" "#FFFF00" "#FF0000" "#0000FF"; do
        count=$(awk -v c="$color" 'index($0, c) { gsub(":", "", $1); n += $1 } END { print n + 0 }' \
            "$shot_dir/help.txt")
        [ "$count" -ge 20 ] || { fail "$2: the help window shows only $count pixels of $color"; return; }
    done
    echo "ok: $2: the help window shows the page's picture"
}
xdotool windowfocus --sync "$app_window" key F1 2>/dev/null
if help_window=$(app_find_window "^$title\$" 20); then
    echo "ok: F1 opened '$title'"
    expect_help_window "$help_window" "F1"
else
    fail "F1 did not open a window '$title'"
fi
kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null

# ---- --help-page opens it alone ----
"$binary" --help-page >"$shot_dir/help-page.log" 2>&1 &
app_pid=$!
if help_window=$(app_find_window "^$title\$" 30); then
    echo "ok: --help-page opened '$title'"
    expect_help_window "$help_window" "--help-page"
    app_find_window '^多角形と角' 1 >/dev/null && fail "--help-page opened the applet's window too"
else
    cat "$shot_dir/help-page.log" >&2
    fail "--help-page did not open a window '$title'"
fi

[ "$failures" -eq 0 ]

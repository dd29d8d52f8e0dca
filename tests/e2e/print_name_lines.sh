#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A pasted name with a line break, through the real platform: the real
# applet in a private X server, its real name dialog (the name pasted from
# the X clipboard) and a real CUPS scheduler with a PDF queue. Both lines
# of the name must be read back, one under the other, from the window on
# the screen and from the delivered page.
# Usage: print_name_lines.sh <applet binary>
source "$(dirname "$0")/lib/e2e.sh"
source "$here/lib/print.sh"

print_check_usable xclip pdftoppm tesseract /usr/bin/convert /usr/bin/import

print_work name-lines
pdf=""
clip_pid=""
cleanup() {
    [ -n "$clip_pid" ] && kill "$clip_pid" 2>/dev/null
    [ -n "$pdf" ] && rm -f "$pdf"
    print_stop
}
trap cleanup EXIT

print_start_pdf

# The name on the clipboard, as a pupil would copy it from elsewhere;
# xclip serves it in the foreground until it is ended.
printf 'Hanako\nYamada' >"$work/name.txt"
xclip -quiet -selection clipboard -in "$work/name.txt" >/dev/null 2>&1 &
clip_pid=$!
sleep 0.5

name_dialog || exit 1
xdotool key ctrl+v
sleep 0.3
xdotool key Return

# Reads the text of image $1 (enlarged, for the screen's small letters).
read_text() {
    /usr/bin/convert "$1" -resize "$2" "$work/read.png"
    tesseract "$work/read.png" - --psm 6 -l eng 2>/dev/null
}
# Both lines, "Hanako" on one and "Yamada" on a later one.
both_lines() {
    awk '/Hanako/ && !h { h = NR } /Yamada/ && h && NR > h { y = 1 } END { exit !y }' <<<"$1"
}

# On the screen: the name label at the surface's top-left corner.
for i in $(seq 1 50); do
    /usr/bin/import -window "$app_window" "png:$work/screen.png" 2>/dev/null
    /usr/bin/convert "$work/screen.png" -crop 300x80+8+48 +repage "$work/corner.png"
    text=$(read_text "$work/corner.png" 400%)
    both_lines "$text" && break
    sleep 0.2
done
echo "read on the screen: $(tr -s '[:space:]' ' ' <<<"$text")"
both_lines "$text" && echo "ok: both lines of the name on the screen" ||
    fail "the screen does not show both lines of the name"

# Whether the delivered page $1 shows both lines at the surface's top-left
# corner. The page may hold the window turned; the upright turn reads it.
page_shows_both_lines() {
    local turn w h
    pdftoppm -r 300 -f 1 -l 1 -singlefile -png "$1" "$work/page" || return 1
    /usr/bin/convert "$work/page.png" -fuzz 3% -trim +repage "$work/window.png"
    for turn in 0 90 270; do
        /usr/bin/convert "$work/window.png" -rotate "$turn" +repage "$work/upright.png"
        read -r w h < <(/usr/bin/convert "$work/upright.png" -format '%w %h\n' info:)
        [ "$w" -gt "$h" ] || continue
        # Window pixels (8, 48) to (308, 128), scaled to the upright image.
        /usr/bin/convert "$work/upright.png" \
            -crop "$((w * 300 / 1024))x$((h * 80 / 687))+$((w * 8 / 1024))+$((h * 48 / 687))" \
            +repage "$work/page-corner.png"
        text=$(read_text "$work/page-corner.png" 100%)
        echo "read on the page at turn $turn: $(tr -s '[:space:]' ' ' <<<"$text")"
        both_lines "$text" && return 0
    done
    return 1
}

# On the page. cups-pdf writes into the user's folder, which other tests
# printing at the same time share: once this scheduler's queue is empty,
# the page is whichever PDF that arrived after the marker carries the name.
for i in $(seq 1 600); do
    [ -z "$(lpstat -o PDF 2>/dev/null)" ] &&
        [ -n "$(find "$out" -maxdepth 1 -name '*.pdf' -newer "$work/marker" 2>/dev/null)" ] && break
    sleep 0.1
done
while IFS= read -r candidate; do
    if page_shows_both_lines "$candidate"; then pdf=$candidate; break; fi
done < <(find "$out" -maxdepth 1 -name '*.pdf' -newer "$work/marker" -printf '%T@ %p\n' 2>/dev/null |
         sort -rn | cut -d' ' -f2-)
[ -n "$pdf" ] && echo "ok: both lines of the name on the page ($pdf)" ||
    fail "no page delivered after the print shows both lines of the name"

kill -0 "$app_pid" 2>/dev/null || fail "the applet ended after printing"
[ "$failures" -eq 0 ] && echo "ok: a name with a line break shows whole on the screen and the page"
[ "$failures" -eq 0 ]

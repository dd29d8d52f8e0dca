#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints through a real CUPS scheduler: the real applet, its real name
# dialog and its real print path to the default printer, a cups-pdf queue.
# The delivered PDF must have exactly one page, carry the window's image
# with its long side along the page's long side, and show the typed name.
# Then the print system fails for real: the queue refuses jobs (the pupil is
# told, nothing is delivered), and the scheduler is stopped (no printer: the
# page is offered and saved as a PDF). The applet runs on throughout and
# "終了" ends it with status 0.
# Usage: print_cups.sh <applet binary>
source "$(dirname "$0")/lib/e2e.sh"
source "$here/lib/print.sh"

print_check_usable pdfinfo pdftoppm tesseract /usr/bin/convert

print_work print-cups
pdf=""
cleanup() {
    # The delivered page is this test's own; leave the folder as it was.
    [ -n "$pdf" ] && rm -f "$pdf"
    print_stop
}
trap cleanup EXIT

print_start_pdf

name="Taro Yamada"
print_with_name "$name" || exit 1

# The job's PDF: the newest file that appeared after the marker.
for i in $(seq 1 600); do
    pdf=$(find "$out" -maxdepth 1 -name '*.pdf' -newer "$work/marker" -printf '%T@ %p\n' 2>/dev/null |
          sort -n | tail -n 1 | cut -d' ' -f2-)
    if [ -n "$pdf" ] && [ -z "$(lpstat -o PDF 2>/dev/null)" ]; then break; fi
    pdf=""
    sleep 0.1
done
if [ -z "$pdf" ]; then
    echo "FAIL: no PDF arrived in $out" >&2
    lpstat -W all -o >&2
    tail -n 20 "$work/cups/log/error_log" >&2
    exit 1
fi
echo "delivered: $pdf"

pages=$(pdfinfo "$pdf" | sed -n 's/^Pages:[[:space:]]*//p')
[ "$pages" = 1 ] || fail "the PDF has ${pages:-no} pages, not 1"

# The page as delivered, and the bounding box of everything not white on it.
pdftoppm -r 300 -f 1 -l 1 -singlefile -png "$pdf" "$work/page"
read -r page_w page_h < <(/usr/bin/convert "$work/page.png" -format '%w %h\n' info:)
box=$(/usr/bin/convert "$work/page.png" -fuzz 3% -format '%@' info:)
if [[ ! $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]; then
    fail "nothing printed on the page"
    exit 1
fi
box_w=${BASH_REMATCH[1]} box_h=${BASH_REMATCH[2]}
echo "page ${page_w}x${page_h}, window image $box"
# Long side along long side, and the window's proportions (1024 x 687).
if [ "$page_w" -ge "$page_h" ]; then long=$box_w short=$box_h; else long=$box_h short=$box_w; fi
[ "$long" -gt "$short" ] || fail "the window's long side lies across the page's long side"
ratio=$((long * 1000 / short))
[ "$ratio" -ge 1450 ] && [ "$ratio" -le 1530 ] ||
    fail "the window image's proportions are $ratio/1000, not those of the window (1490/1000)"
# It fills the printable area along one side.
[ $((long * 100 / (page_w > page_h ? page_w : page_h))) -ge 85 ] ||
    fail "the window image is not scaled to fit the page"

# The name, read back from the page turned upright: the name label lies in
# the top-left corner of the surface. Turned the wrong way, the corner holds
# other pixels, so one of the two turns must read the name.
/usr/bin/convert "$work/page.png" -fuzz 3% -trim +repage "$work/window.png"
read_name=""
for turn in 0 90 270; do
    /usr/bin/convert "$work/window.png" -rotate "$turn" +repage "$work/upright.png"
    read -r w h < <(/usr/bin/convert "$work/upright.png" -format '%w %h\n' info:)
    [ "$w" -gt "$h" ] || continue
    # The window's top-left 400 x 100 pixels, scaled to the upright image.
    /usr/bin/convert "$work/upright.png" -crop "$((w * 400 / 1024))x$((h * 100 / 687))+0+0" \
        +repage "$work/corner.png"
    text=$(tesseract "$work/corner.png" - --psm 6 -l eng 2>/dev/null | tr -s '[:space:]' ' ')
    echo "read at turn $turn: $text"
    if grep -q "$name" <<<"$text"; then read_name=$turn; break; fi
done
[ -n "$read_name" ] || fail "the name \"$name\" was not read back from the page"
[ "$failures" -eq 0 ] && echo "ok: one landscape page with the name, through CUPS"

kill -0 "$app_pid" 2>/dev/null || fail "the applet ended after printing"

# The queue refuses jobs: the pupil is told (and offered a PDF, declined
# here), nothing reaches cups-pdf, and the applet goes on.
cupsreject PDF
jobs_before=$(lpstat -W all -o PDF | wc -l)
print_with_name "Refused" || exit 1
if question=$(app_find_window '^印刷できません$' 30); then
    xdotool windowfocus --sync "$question"
    xdotool key Escape  # いいえ
    echo "ok: a refused job is reported"
else
    fail "no message when the queue refused the job"
fi
[ "$(lpstat -W all -o PDF | wc -l)" -eq "$jobs_before" ] || fail "the refused job was queued"
cupsaccept PDF
kill -0 "$app_pid" 2>/dev/null || fail "the applet ended after a refused job"

# No print system at all: the pupil is told and saves the page as a PDF.
cups_stop
saved="$work/saved.pdf"
print_with_name "Saved" || exit 1
if question=$(app_find_window '^印刷できません$' 30); then
    xdotool windowfocus --sync "$question"
    xdotool key Return  # はい
    if save=$(app_find_window 'PDF' 30); then
        xdotool windowfocus --sync "$save"
        xdotool key ctrl+a
        xdotool type --delay 10 "$saved"
        xdotool key Return
        # The applet writes the file while the test watches: wait until it
        # reads as a whole PDF.
        for i in $(seq 1 100); do pdfinfo "$saved" >/dev/null 2>&1 && break; sleep 0.1; done
        if [ -s "$saved" ]; then
            pages=$(pdfinfo "$saved" | sed -n 's/^Pages:[[:space:]]*//p')
            size=$(pdfinfo "$saved" | sed -n 's/^Page size:[[:space:]]*\([0-9.]*\) x \([0-9.]*\).*/\1 \2/p')
            read -r sw sh <<<"$size"
            [ "$pages" = 1 ] || fail "the saved PDF has ${pages:-no} pages"
            awk -v w="$sw" -v h="$sh" 'BEGIN { exit !(w > h) }' || fail "the saved PDF page is not landscape ($size)"
            echo "ok: without a print system the page is saved as a PDF ($size)"
        else
            fail "the offered PDF was not written"
        fi
    else
        fail "no save dialog after agreeing to save a PDF"
    fi
else
    fail "no message without a print system"
fi
kill -0 "$app_pid" 2>/dev/null || fail "the applet ended without a print system"

# 終了 still ends the applet with status 0.
expect_exit_button

[ "$failures" -eq 0 ] && echo "ok: printing through CUPS, its faults, and 終了"
[ "$failures" -eq 0 ]

# SPDX-License-Identifier: GPL-3.0-or-later
# The print tests' steps on the real applet, with the private scheduler of
# lib/cups.sh. Source it after lib/e2e.sh.
#
#   print_check_usable TOOL...     # skips (77) without the scheduler, the X
#                                  # server or any of these tools
#   print_work NAME                # $work: a new folder for the scheduler
#   print_stop                     # the applet, X server and scheduler
#                                  # stopped, $work removed (for the exit trap)
#   print_start_pdf                # scheduler with a cups-pdf default queue
#                                  # (pages in $out), X server, applet
#   name_dialog                    # 印刷 clicked, its name dialog focused
#   print_with_name NAME           # the same, NAME typed and Return

source "$here/lib/cups.sh"

print_check_usable() {
    local tool
    cups_check_usable || exit 77
    x11_check_usable || exit 77
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed" >&2
            exit 77
        fi
    done
}

# A new folder /tmp/star-$1.XXXXXX as $work. The scheduler's filters run
# as user lp and must reach its spool inside.
print_work() {
    work=$(mktemp -d "/tmp/star-$1.XXXXXX")
    chmod 755 "$work"
}

print_stop() {
    x11_stop
    cups_stop
    rm -rf "$work"
}

# The scheduler in $work with a cups-pdf queue as the default printer, its
# pages in $out (newer than $work/marker), the X server and the applet; the
# script ends with 1 when one of them does not start. cups-pdf writes into
# one folder for every scheduler: CTest runs the tests that call this one
# at a time (it looks for the name in the script).
print_start_pdf() {
    cups_start_pdf_printer "$work" || exit 1
    out=$cups_out
    x11_start || exit 1
    app_start "$binary" || exit 1
}

# Clicks 印刷 and waits (up to 20 s) for the name dialog, then focuses it;
# fails, returning 1, when it does not appear.
name_dialog() {
    local dialog
    app_click 968 608  # 印刷 at 936,592, 65 x 33
    dialog=$(app_find_window '^印刷$' 20) || { fail "the name dialog did not appear"; return 1; }
    xdotool windowfocus --sync "$dialog"
}

# Clicks 印刷 and answers the name dialog with $1, typed.
print_with_name() {
    name_dialog || return 1
    xdotool type --delay 30 "$1"
    xdotool key Return
}

# SPDX-License-Identifier: GPL-3.0-or-later
# The start of an end-to-end test of the real applet: bash's strict mode,
# $here (the folder of the test scripts), $binary (the script's one
# argument, the applet), the private X server (lib/x11.sh) and the
# screenshots, pixel checks and `fail` (lib/shot.sh). Source it first:
#
#   source "$(dirname "$0")/lib/e2e.sh"
#   x11_session                    # Xvfb for the whole script (skips with
#                                  # 77 without it), stopped on exit
#   shot_start || exit $?          # or: Xvfb and a folder for screenshots
#   app_first_screen               # the applet started, its first screen shown
#   expect_exit_button             # 終了 ends the applet with status 0

set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=${1:?usage: $(basename "$0") <applet binary>}
source "$here/lib/x11.sh"
source "$here/lib/shot.sh"

# The private X server for the whole script, on $x11_screen: the script
# ends with status 77 (skipped) when Xvfb or xdotool is missing and with 1
# when the server does not start; the server and the applet stop on exit.
x11_session() {
    x11_check_usable || exit 77
    trap x11_stop EXIT
    x11_start || exit 1
}

# Starts the applet and waits for its first screen: A's yellow mark at its
# seed. The script ends with 1 when no window appears.
app_first_screen() {
    app_start "$binary" || exit 1
    shot_until 400 110 FFFF00 || fail "the first screen never showed A's mark"
}

# A click on "終了": the applet ends within 30 s with status 0.
expect_exit_button() {
    app_click 956 656  # 終了 at 912,640, 89 x 33
    app_wait_exit 30 && [ "$app_status" -eq 0 ] || fail "終了 did not end the applet with status 0"
}

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "終了" ends the real applet at once with exit status 0, whatever tool is on.
# Usage: exit.sh <applet binary>
source "$(dirname "$0")/lib/e2e.sh"

x11_session

# Client-area centres of the buttons.
command2=(956 656)  # 終了 at 912,640, 89 x 33
command3=(572 24)   # メモ at 544,8, 57 x 33
command5=(276 24)   # 直線 at 248,8, 57 x 33

# One run per case: the buttons clicked before "終了".
for case in "none" "memo:${command3[*]}" "line:${command5[*]}"; do
    name=${case%%:*}
    app_start "$binary" || { failures=$((failures + 1)); x11_stop; x11_start || exit 1; continue; }
    if [ "$name" != none ]; then
        read -r x y <<<"${case#*:}"
        app_click "$x" "$y"
        # The tool is on: a drag across an empty part of the surface leaves
        # a memo stroke or a straight line there (a tip drag would not).
        before=$(app_region_sum 700 180 140 40)
        xdotool mousemove --window "$app_window" 710 200 mousedown 1 \
            mousemove --window "$app_window" 760 200 mousemove --window "$app_window" 830 200 mouseup 1
        for i in $(seq 1 50); do
            [ "$(app_region_sum 700 180 140 40)" != "$before" ] && break
            sleep 0.1
        done
        if [ "$(app_region_sum 700 180 140 40)" = "$before" ]; then
            echo "FAIL [$name]: the tool did not come on" >&2
            failures=$((failures + 1))
        fi
    fi
    app_click "${command2[@]}"
    if ! app_wait_exit 30; then
        echo "FAIL [$name]: the applet was still running after 終了" >&2
        failures=$((failures + 1))
        x11_stop
        x11_start || exit 1
        continue
    fi
    if [ "$app_status" -ne 0 ]; then
        echo "FAIL [$name]: exit status $app_status after 終了" >&2
        failures=$((failures + 1))
    else
        echo "ok [$name]: 終了 ended the applet with status 0"
    fi
done
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Without a graphical session the program says so in one line, in Japanese
# and English, and ends with status 1: no toolkit abort, no core dump, no
# other output. Run on the build's program by CTest, and on the installed
# one by .ci/package-check.
# Usage: no_display.sh <applet binary>
set -uo pipefail
binary=${1:?usage: no_display.sh <applet binary>}
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A core dump, if the program aborted, would land here.
cd "$work" || exit 1
ulimit -c unlimited 2>/dev/null || true

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Each case: what it is | the environment (besides no DISPLAY and no
# WAYLAND_DISPLAY) | the arguments.
while IFS='|' read -r name vars args; do
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        XDG_RUNTIME_DIR="$work" $vars timeout 20 "$binary" $args >"$work/out" 2>"$work/err" </dev/null
    status=$?
    lines=$(wc -l <"$work/err")
    if [ "$status" -ne 1 ]; then
        fail "$name: status $status, not 1 ($(head -c 300 "$work/err"))"
    elif [ -s "$work/out" ]; then
        fail "$name: wrote on standard output: $(head -c 300 "$work/out")"
    elif [ "$lines" -ne 1 ]; then
        fail "$name: $lines lines on standard error, not one: $(cat "$work/err")"
    elif ! grep -q 'デスクトップにログイン' "$work/err" || ! grep -q 'No graphical session' "$work/err"; then
        fail "$name: the line is not the Japanese and English message: $(cat "$work/err")"
    else
        echo "ok: $name: status 1, one line: $(cat "$work/err")"
    fi
    compgen -G "$work/core*" >/dev/null && fail "$name: left a core dump" && rm -f "$work"/core*
done <<CASES
no DISPLAY||
no DISPLAY, the help page alone||--help-page
X asked for, no DISPLAY|QT_QPA_PLATFORM=xcb|
a DISPLAY that no server answers|DISPLAY=:65000|
Wayland asked for, no compositor|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=star-angles-none|
CASES

# Answers that need no screen still come.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$binary" --version 2>&1)
status=$?
[ "$status" -eq 0 ] && grep -q '^star-angles ' <<<"$out" && echo "ok: --version without a display" ||
    fail "--version without a display: status $status, '$out'"

[ "$failures" -eq 0 ]

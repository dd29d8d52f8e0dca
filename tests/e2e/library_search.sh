#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program finds its shared libraries in the system's folders only: the
# loader never looks in the folder the program is started from, where a
# library of the same name would be loaded in place of the system's (and
# every start paid for the lookups).
# Usage: library_search.sh <applet binary>
set -uo pipefail
binary=${1:?usage: library_search.sh <applet binary>}
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=libs "$binary" --version >"$work/out" 2>"$work/trace"
status=$?
if [ "$status" -ne 0 ]; then
    echo "FAIL: --version ended with status $status: $(head -c 300 "$work/trace")" >&2
    exit 1
fi
tried=$(grep -c 'trying file=' "$work/trace")
if [ "$tried" -eq 0 ]; then
    echo "FAIL: the loader's trace shows no library lookups at all: $(head -c 300 "$work/trace")" >&2
    exit 1
fi
relative=$(grep 'trying file=' "$work/trace" | grep -v 'trying file=/' | sed 's/^ *[0-9]*: *//' | sort -u)
if [ -n "$relative" ]; then
    echo "FAIL: libraries looked up in the current folder:" >&2
    echo "$relative" | head -20 >&2
    exit 1
fi
echo "ok: $tried library lookups, every one in an absolute folder"

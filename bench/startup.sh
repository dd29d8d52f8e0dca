#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time and peak memory of the applet against the baseline window
# (the same size, one label in the layout's Gothic font), both started the
# same way on a private Xvfb server and timed from outside by x_start: the
# clock runs from just before the process is started to the X server's
# MapNotify of its first top-level window, an event that x_start waits for
# instead of polling the server (polling with one xdotool process after
# another cost both sides 15 to 20 ms of this machine's CPU, as much again
# on a loaded machine, and added its own period to the figure). The two
# programs take turns (ABBA order), RUNS times each after one warm-up run
# of each; the medians are compared. Once the window is up the process gets
# SETTLE seconds to finish its first paint, then VmHWM (peak resident
# memory) is read from /proc.
#
# The CPU time each program used up to its map is printed beside the
# start-up ratio, for information: on a busy machine it stays put while the
# times on the clock grow.
#
# Usage: bench/startup.sh APPLET BASELINE X_START [RUNS]
# Prints
#   start-up ratio=X target=1.3 applet=A ms baseline=B ms cpu-ratio=R applet-cpu=C ms baseline-cpu=D ms
#   memory ratio=X target=1.2 applet=A kB baseline=B kB
set -euo pipefail

applet=$1
baseline=$2
x_start=$3
runs=${4:-11}
settle=${SETTLE:-0.5}

for tool in Xvfb xdotool fc-cache "$x_start"; do
  command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing (scripts/install-deps installs it)" >&2; exit 1; }
done

# A display number nobody uses.
display=
for n in $(seq 71 99); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "startup.sh: no free X display" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 200); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.05
done
xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "startup.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Both programs load fontconfig before their window is mapped. Where its
# cache of a font folder is missing or older than the folder (fonts
# installed without fc-cache), every process scans those fonts again, about
# 250 ms here with the CJK fonts; a user cache left from other fonts or
# another fontconfig changes the figure too. So the runs use a cache of
# their own, in which fc-cache first writes whatever the system's cache
# lacks, and every run finds every folder cached.
export XDG_CACHE_HOME=$work/cache
mkdir -p "$XDG_CACHE_HOME"
fc-cache

# One start: prints "MICROSECONDS VMHWM_KB".
measure() {
  "$x_start" "$(awk -v s="$settle" 'BEGIN {print int(s * 1000)}')" "$1"
}

. "$(dirname "$0")/turns.sh"

take_turns

a_us=$(cut -d' ' -f1 "$work/applet" | median)
b_us=$(cut -d' ' -f1 "$work/baseline" | median)
a_kb=$(cut -d' ' -f2 "$work/applet" | median)
b_kb=$(cut -d' ' -f2 "$work/baseline" | median)
a_cpu=$(cut -d' ' -f3 "$work/applet" | median)
b_cpu=$(cut -d' ' -f3 "$work/baseline" | median)
awk -v a="$a_us" -v b="$b_us" -v ac="$a_cpu" -v bc="$b_cpu" 'BEGIN {
  printf "start-up ratio=%.3f target=1.3 applet=%.1f ms baseline=%.1f ms cpu-ratio=%.3f applet-cpu=%.1f ms baseline-cpu=%.1f ms\n",
    a / b, a / 1000, b / 1000, ac / bc, ac / 1000, bc / 1000 }'
awk -v a="$a_kb" -v b="$b_kb" 'BEGIN {printf "memory ratio=%.3f target=1.2 applet=%d kB baseline=%d kB\n", a / b, a, b}'

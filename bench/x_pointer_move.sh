#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU per pointer move of a tip drag through a real X server, against the
# same drag over the baseline program: each program is started on a private
# Xvfb server, its window found with xdotool, and a separate XTEST client
# (x_drag) presses the button on tip C, moves the pointer MOVES times
# INTERVAL microseconds apart and lets go, reading the CPU time of every
# thread of the program and of the X server over the drag. The two programs
# take turns (ABBA order), RUNS times each after one warm-up run of each;
# the medians per move are compared. A run whose drag left the window's
# pixels as they were fails: the press missed what it was meant to drag.
#
# Usage: bench/x_pointer_move.sh APPLET BASELINE CLIENT [RUNS [MOVES [INTERVAL_US]]]
# Prints
#   x-pointer-move ratio=X target=1.5 applet=A us baseline=B us
#     xserver-applet=C us xserver-baseline=D us switches-applet=E switches-baseline=F
# (one line): CPU per move of each program, of the X server while serving
# each, and each program's times on a CPU per move.
set -euo pipefail

applet=$1
baseline=$2
client=$3
runs=${4:-5}
moves=${5:-1500}
interval=${6:-3000}
# Tip C of the first star, in window pixels (the surface is at (8, 48)).
press_x=608
press_y=248

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "x_pointer_move.sh: $tool is missing (scripts/install-deps --tests installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/displayfd" 2>"$work/xvfb.log" &
xvfb_pid=$!
number=
read -r -t 20 number <"$work/displayfd" || true
[ -n "$number" ] || { echo "x_pointer_move.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$number
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

window_sum() { import -window "$1" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }

# One drag over one program: prints "PROGRAM_NS XSERVER_NS PROGRAM_SLICES".
measure() {
  local program=$1 window="" line before after
  "$program" >/dev/null 2>&1 &
  program_pid=$!
  for _ in $(seq 400); do
    window=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || { echo "x_pointer_move.sh: $program ended before its window showed" >&2; exit 1; }
    sleep 0.05
  done
  [ -n "$window" ] || { echo "x_pointer_move.sh: $program showed no window" >&2; exit 1; }
  sleep 0.3
  before=$(window_sum "$window")
  line=$("$client" "$window" "$press_x" "$press_y" "$moves" "$interval" "$program_pid" "$xvfb_pid")
  after=$(window_sum "$window")
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=
  [ "$before" != "$after" ] || { echo "x_pointer_move.sh: the drag did not change $program's window" >&2; exit 1; }
  echo "$line" | sed -E 's/.*cpu_ns=([0-9]+),([0-9]+) slices=([0-9]+),.*/\1 \2 \3/'
}

. "$(dirname "$0")/turns.sh"
# The median of column $1 of file $2, per move in microseconds (or per move).
per_move() { cut -d' ' -f"$1" "$2" | median | awk -v n="$moves" -v s="$3" '{printf "%.1f", $1 / n / s}'; }

take_turns

a=$(per_move 1 "$work/applet" 1000)
b=$(per_move 1 "$work/baseline" 1000)
xa=$(per_move 2 "$work/applet" 1000)
xb=$(per_move 2 "$work/baseline" 1000)
sa=$(per_move 3 "$work/applet" 1)
sb=$(per_move 3 "$work/baseline" 1)
awk -v a="$a" -v b="$b" -v xa="$xa" -v xb="$xb" -v sa="$sa" -v sb="$sb" 'BEGIN {
  printf "x-pointer-move ratio=%.3f target=1.5 applet=%.1f us baseline=%.1f us xserver-applet=%.1f us xserver-baseline=%.1f us switches-applet=%.1f switches-baseline=%.1f\n",
    a / b, a, b, xa, xb, sa, sb }'

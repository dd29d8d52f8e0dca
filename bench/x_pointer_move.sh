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
# With --window WIDTHxHEIGHT first, both windows have that size on a screen
# of that size: the applet's window is made so once it shows (as a window
# manager's full screen would), so that it shows its layout scaled to fit,
# and the baseline is started with the size, scaling its surface and square
# the same way. The drag's points are then layout pixels taken through the
# fit (x_drag --fit), one layout pixel per move as at the layout's size, and
# the line is x-pointer-move-scaled.
#
# Usage: bench/x_pointer_move.sh [--window WxH] APPLET BASELINE CLIENT [RUNS [MOVES [INTERVAL_US]]]
# Prints
#   x-pointer-move ratio=X target=1.5 applet=A us baseline=B us
#     xserver-applet=C us xserver-baseline=D us switches-applet=E switches-baseline=F
# (one line): CPU per move of each program, of the X server while serving
# each, and each program's times on a CPU per move.
set -euo pipefail

size=
if [ "${1:-}" = --window ]; then
  size=$2
  shift 2
fi
applet=$1
baseline=$2
client=$3
runs=${4:-5}
moves=${5:-1500}
interval=${6:-3000}
# Tip C of the first star, in layout pixels (the surface is at (8, 48)).
press_x=608
press_y=248
name=x-pointer-move
target=1.5
screen=1280x1024
fit=()
if [ -n "$size" ]; then
  name=x-pointer-move-scaled
  target=2
  screen=$size
  width=${size%x*}
  height=${size#*x}
  # The fit of the 1024 x 687 layout (window/view_fit.cpp, at one device
  # pixel per window pixel): the largest uniform scale, centred.
  fit=(--fit "$(awk -v w="$width" -v h="$height" 'BEGIN {
    s = w / 1024; if (h / 687 < s) s = h / 687
    printf "%.17g,%d,%d", s, int((w - 1024 * s) / 2 + 0.5), int((h - 687 * s) / 2 + 0.5) }')")
fi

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
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$work/displayfd" 2>"$work/xvfb.log" &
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
  local program=$1 window="" line before after args=()
  [ -n "$size" ] && [ "$program" = "$baseline" ] && args=("$size")
  "$program" "${args[@]}" >/dev/null 2>&1 &
  program_pid=$!
  for _ in $(seq 400); do
    window=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || { echo "x_pointer_move.sh: $program ended before its window showed" >&2; exit 1; }
    sleep 0.05
  done
  [ -n "$window" ] || { echo "x_pointer_move.sh: $program showed no window" >&2; exit 1; }
  if [ -n "$size" ]; then
    # With no window manager, the server makes the window so at once.
    xdotool windowmove "$window" 0 0 windowsize "$window" "$width" "$height"
    for _ in $(seq 100); do
      [ "$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')" = "$size" ] && break
      sleep 0.05
    done
  fi
  sleep 0.3
  before=$(window_sum "$window")
  line=$("$client" "${fit[@]}" "$window" "$press_x" "$press_y" "$moves" "$interval" "$program_pid" "$xvfb_pid")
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
awk -v n="$name" -v t="$target" -v a="$a" -v b="$b" -v xa="$xa" -v xb="$xb" -v sa="$sa" -v sb="$sb" 'BEGIN {
  printf "%s ratio=%.3f target=%s applet=%.1f us baseline=%.1f us xserver-applet=%.1f us xserver-baseline=%.1f us switches-applet=%.1f switches-baseline=%.1f\n",
    n, a / b, t, a, b, xa, xb, sa, sb }'

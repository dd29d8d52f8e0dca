#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Events per second of the random session on the headless applet against
# the random session on the Qt window (offscreen), the two taking turns in
# one run so that the machine's speed cancels out. Each side runs
# STAR_RANDOM_EVENTS events of the same seed in a process of its own,
# timed from outside, start-up included; the median of ROUNDS runs each.
# Prints
#   session-rate ratio=X target=10 headless=N/s qt=N/s
# and exits 1 when the headless session is under ten times as fast.
#
#   bench/session_rate.sh BUILD [EVENTS] [ROUNDS]
# BUILD is a build folder with both test programs (the preset default's
# "build"); EVENTS defaults to 20000, ROUNDS to 3.
set -euo pipefail
build=${1:?usage: session_rate.sh BUILD [EVENTS] [ROUNDS]}
events=${2:-20000}
rounds=${3:-3}
headless=$build/tests/headless/headless_random_session
qt=$build/tests/tst_random_session
for program in "$headless" "$qt"; do
  [ -x "$program" ] || { echo "no $program: build it first" >&2; exit 1; }
done

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT

# Seconds one run of the command takes, or a failure.
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" >"$runtime/out" 2>&1 || { cat "$runtime/out" >&2; return 1; }
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

export STAR_RANDOM_EVENTS=$events
times_headless=() times_qt=()
for ((i = 0; i < rounds; ++i)); do
  times_headless+=("$(seconds "$headless" --gtest_filter=RandomSession.Session)")
  times_qt+=("$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$runtime seconds "$qt" randomSession)")
done
ms_headless=$(median "${times_headless[@]}")
ms_qt=$(median "${times_qt[@]}")
rate_headless=$((events * 1000 / ms_headless))
rate_qt=$((events * 1000 / ms_qt))
ratio=$(awk -v h="$ms_headless" -v q="$ms_qt" 'BEGIN { printf "%.1f", q / h }')
echo "session-rate ratio=$ratio target=10 headless=${rate_headless}/s qt=${rate_qt}/s" \
  "(${events} events: ${ms_headless} ms against ${ms_qt} ms, median of ${rounds})"
awk -v r="$ratio" 'BEGIN { exit !(r >= 10) }'

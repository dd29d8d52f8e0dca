# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the benchmarks that run two programs side by side: sourced, not
# run.

# The median of the numbers on stdin, one a line.
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Runs `measure PROGRAM` for $applet and $baseline in turns: one run of each
# first to warm the caches, then $runs rounds whose order alternates, each
# run's line appended to $work/applet or $work/baseline.
take_turns() {
  measure "$applet" >/dev/null
  measure "$baseline" >/dev/null
  : >"$work/applet"
  : >"$work/baseline"
  local i which order
  for i in $(seq "$runs"); do
    if [ $((i % 2)) -eq 1 ]; then order="applet baseline"; else order="baseline applet"; fi
    for which in $order; do
      if [ "$which" = applet ]; then measure "$applet" >>"$work/applet"; else measure "$baseline" >>"$work/baseline"; fi
    done
  done
}

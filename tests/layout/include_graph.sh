#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The house's include rules, checked on the sources:
#  - only the Qt binding (qt/) includes Qt headers: the applet itself
#    (figure/, window/, tools/, output/) and the headless binding build on
#    plain C++;
#  - includes point one way, floor by floor: canvas <- figure <- window <-
#    tools, output <- bindings. The canvas includes nothing but itself,
#    figure/ only the canvas, window/ nothing of tools/ or output/, and no
#    part of the applet includes a binding.
#   include_graph.sh SOURCE_DIR
set -euo pipefail
cd "$1"
status=0

# Lines `#include <Q...>` or `#include <Qt...>` in the given folders.
qt_includes() {
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' --include='*.h' --include='*.cpp' "$@" 2>/dev/null || true
}
# Lines including a project header under one of the folders named in $1
# (a pattern such as 'tools|output'), in the folders given after it.
project_includes() {
  local targets=$1
  shift
  grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($targets)/" --include='*.h' --include='*.cpp' "$@" 2>/dev/null || true
}

report() {
  local what=$1 found=$2
  if [ -n "$found" ]; then
    echo "FAIL: $what:"
    echo "$found" | sed 's/^/  /'
    status=1
  fi
}

applet=(canvas figure window tools output)
for d in headless web; do [ -d "$d" ] && applet+=("$d"); done
report "Qt headers outside the Qt binding" "$(qt_includes "${applet[@]}")"
report "the canvas including anything but itself" \
  "$(project_includes 'figure|window|tools|output|qt|headless|web' canvas)"
report "figure/ including anything but itself and the canvas" \
  "$(project_includes 'window|tools|output|qt|headless|web' figure)"
report "window/ including the tools, the output or a binding" \
  "$(project_includes 'tools|output|qt|headless|web' window)"
report "the tools or the output including a binding" \
  "$(project_includes 'qt|headless|web' tools output)"

# Each floor's library is built from that folder's sources alone.
for floor in canvas figure window tools output; do
  listed=$(sed -n "/^add_library(star${floor} STATIC/,/)/p" CMakeLists.txt | grep -oE '[a-z_]+/[a-z_./]+\.(cpp|h)' || true)
  report "the library star${floor} holding sources of other folders" "$(echo "$listed" | grep -v "^${floor}/" || true)"
  [ -n "$listed" ] || report "no library star${floor}" "CMakeLists.txt"
done

[ "$status" -eq 0 ] && echo "include rules hold"
exit "$status"

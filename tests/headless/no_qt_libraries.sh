#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when the program given loads a Qt library (or ldd cannot read it).
#   no_qt_libraries.sh PROGRAM
set -euo pipefail
program=${1:?usage: no_qt_libraries.sh PROGRAM}
libraries=$(ldd "$program") || { echo "ldd cannot read $program" >&2; exit 1; }
if grep -i 'libQt6' <<<"$libraries"; then
  echo "$program loads the Qt libraries above" >&2
  exit 1
fi
echo "$program loads no Qt library ($(wc -l <<<"$libraries") libraries)"

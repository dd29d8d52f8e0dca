// SPDX-License-Identifier: GPL-3.0-or-later
// The whole window as text, one "name: value" line per item, for tests that
// compare two windows (or one window before and after) and must report the
// first difference by name: every control's place, size, caption and state,
// the overlays on the surface, the star, the window state, and digests of
// the surface image and its background.
#pragma once

#include <QStringList>

class FormWindow;

namespace window_dump {

enum Part : unsigned {
    Controls = 1,   // geometry, captions, visibility, enabled, ticks, bold
    Overlays = 2,   // Line1..Line4, Shape1
    Model = 4,      // tips, directions, readout texts, state structs
    Pixels = 8,     // digests of the surface image and its background
    Focus = 16,     // the control that has the keyboard focus
    Everything = 31,
};

QStringList Dump(const FormWindow& window, unsigned parts = Everything);

// Empty when equal; else the first differing lines of both, for a message.
QString FirstDifference(const QStringList& a, const QStringList& b);

}  // namespace window_dump

// SPDX-License-Identifier: GPL-3.0-or-later
// The tip angles of the star and the texts of the six readouts.
#pragma once

#include <array>
#include <string>

#include "figure/star_figure.h"

// The six readout rows: rows 0 to 4 are the tips' angles, A to E, and the
// last row is their total.
inline constexpr int kTotalRow = kTipCount;
inline constexpr int kReadoutRows = kTipCount + 1;

// Readout texts in the order ∠A, ∠B, ∠C, ∠D, ∠E, total: one space, then
// the decimal digits of the value.
using ReadoutTexts = std::array<std::string, kReadoutRows>;

// The degree scale uses 3.14 in place of pi, wherever degrees meet radians.
inline constexpr double kPi314 = 3.14;

// Direction in degrees from p towards q, in [0, 360) (tips astronomically
// far apart can round "base + 360" up to exactly 360). Returns `current`
// unchanged when p and q coincide, and also when coordinates that are not
// finite leave no direction to tell.
double EdgeDirection(const Vertex& p, const Vertex& q, double current);

// Recomputes the ten directions of `star` and writes the six readout texts
// into `texts`, tip by tip in the order A to E, the total last.
void CalcAngles(StarFigure& star, ReadoutTexts& texts);

// The readout text of a whole-number value: " " followed by its digits.
std::string ReadoutText(long long value);

// Reads a readout text back as a number (the leading space is skipped).
// Text that holds no number reads as 0.
long long ReadoutValue(const std::string& text);

// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a readout row shows whole in the window as it paints, at any
// device pixel ratio: its caption, its value and its degree sign each
// unobstructed and uncut, side by side in that order, and the value's
// digits apart from each other.
#pragma once

#include <QString>

class FormWindow;

namespace readout_check {

// Empty when row `row` (0 to 4 the tips, 5 the total) shows whole with the
// text its value label has now; else what is wrong.
QString Problem(FormWindow& window, int row);

// The rows of a test over every readout: columns "row" and "largest", the
// highest value the row can show (360 for a tip, 1620 for the total).
void AddRows();

}  // namespace readout_check

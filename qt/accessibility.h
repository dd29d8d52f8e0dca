// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader and a keyboard user get from the window on Qt: every
// control named by its caption, descriptions where a caption alone is
// ambiguous, the readout rows spoken as sentences with their values, the
// surface described by its five tip positions, and the Tab order in
// reading order.
#pragma once

#include <array>

class FormWindow;

// The accessible interfaces of the window's own kinds of widget. Called
// before any widget is made, as Qt keeps the first interface it made for an
// object.
void InstallAccessibleInterfaces();

// Called once by the window's constructor, before start-up.
void InstallAccessibility(FormWindow& window);

// Tells assistive technology the readout sentences marked in `rows` and the
// surface's new description.
void TellAccessibleValues(FormWindow& window, const std::array<bool, 6>& rows);

// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader and a keyboard user get from the window: every
// control named by its caption, descriptions where a caption alone is
// ambiguous, the readout rows spoken as sentences with their values, the
// surface described by its five tip positions, the Tab order in reading
// order, and the surface's keys.
#pragma once

#include <QString>

class Form1;

// The accessible interfaces of the window's own kinds of control. Called by
// Form1's constructor before it makes any control, as Qt keeps the first
// interface it made for an object.
void InstallAccessibleInterfaces();

// Called once by Form1's constructor, before start-up.
void InstallAccessibility(Form1& form);

// Brings the readout sentences and the surface's description up to date
// with the figure and the readout texts, which tells assistive technology
// that they changed. CalcAngles calls it after writing the texts, whether
// the readouts are shown or hidden. While the pointer drags a tip, they are
// brought up to date once, when it lets go (TellDragEnd).
void UpdateAccessibleValues(Form1& form);

// The pointer let go of the tip it dragged: brings what the drag changed up
// to date, as UpdateAccessibleValues does after a key.
void TellDragEnd(Form1& form);

// The sentence of readout row i (0..4 the tips, 5 the total) for a readout
// text such as " 61": "∠Ａ 61 度".
QString ReadoutSentence(const Form1& form, int i);

// The surface's description: the six readout sentences, the five tip
// positions in whole pixels, and the tip that the arrow keys move, if one
// is chosen.
QString SurfaceDescription(const Form1& form);

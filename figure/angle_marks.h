// SPDX-License-Identifier: GPL-3.0-or-later
// The colored sector that marks each tip of the star on the surface image.
#pragma once

#include "figure/calc_angles.h"
#include "figure/star_figure.h"

class SurfaceImage;

// Per-tip geometry of a mark, exposed for tests and for the fuzz harness.
struct AngleMark {
    int radius = 0;   // 30 if the readout is 40 or more, else 40
    double bisector = 0;  // degrees
    double seedX = 0, seedY = 0;  // rounded half to even, not yet clamped
};

// The mark geometry of tip i (0 = A ... 4 = E) from the current directions
// and the readout text of that tip.
AngleMark MarkGeometry(const StarFigure& star, int i, const std::string& readout);

// Paints the five sectors onto `image`: for each tip its two edges and circle
// in black, a flood fill in the tip's color from the seed, and the same
// outline again in white. Leaves the pen width as it found it and the fill
// mode transparent. `readouts` are the texts CalcAngles last wrote.
void DrawAngleMarks(const StarFigure& star, const ReadoutTexts& readouts, SurfaceImage& image);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "figure/star_figure.h"

// Defines the two preset stars and the numbered tip lookup through which Apply copies one in.
const StarPreset InitialStar = {{{400, 100}, {150, 500}, {600, 200}, {100, 250}, {650, 550}}};

const StarPreset RegularStar = {{{400, 100}, {262, 525}, {621, 260}, {179, 260}, {538, 525}}};

Vertex& StarFigure::Tip(int i) {
    switch (WrapTip(i)) {
    case 0: return A;
    case 1: return B;
    case 2: return C;
    case 3: return D;
    // Only 4 lands here, as WrapTip yields 0 to 4; -1 becomes 4 too.
    default: return E;
    }
}

// Shares the switch above, which only picks a reference and writes nothing.
const Vertex& StarFigure::Tip(int i) const { return const_cast<StarFigure*>(this)->Tip(i); }

void StarFigure::Apply(const StarPreset& preset) {
    for (int i = 0; i < kTipCount; ++i) Tip(i) = preset[std::size_t(i)];
}

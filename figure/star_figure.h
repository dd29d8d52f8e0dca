// SPDX-License-Identifier: GPL-3.0-or-later
// The five-pointed star that the pupil works on: five tips joined in the
// order A->B->C->D->E->A, and the ten edge directions derived from them.
#pragma once

#include <array>

// One tip, in surface pixels (origin top-left, y grows downwards).
struct Vertex {
    double x = 0;
    double y = 0;
};

// The star's five tips, A to E; control arrays and tables that follow the
// tips number them 0 to 4.
inline constexpr int kTipCount = 5;

// A zero-based tip number taken modulo five, so that the tip after E is A
// and a stray number can never reach past the five tips.
constexpr int WrapTip(int i) { return ((i % kTipCount) + kTipCount) % kTipCount; }

// The five tips of a preset, in the order A, B, C, D, E.
using StarPreset = std::array<Vertex, kTipCount>;

// The irregular star shown at start-up and by "初期画面".
extern const StarPreset InitialStar;
// The regular star of "星型正五角形": tip A on top, C and D on one line.
extern const StarPreset RegularStar;

// Everything starts at zero. Tips change only through Apply() and drags;
// the directions (degrees, counter-clockwise as seen on the screen, in
// [0, 360)) are written only by CalcAngles.
struct StarFigure {
    Vertex A, B, C, D, E;

    double dirAB = 0, dirAE = 0;
    double dirBA = 0, dirBC = 0;
    double dirCB = 0, dirCD = 0;
    double dirDC = 0, dirDE = 0;
    double dirED = 0, dirEA = 0;

    // Tip by zero-based number: 0 = A ... 4 = E (other numbers wrap modulo 5).
    Vertex& Tip(int i);
    const Vertex& Tip(int i) const;
    // Tip by drag number: 1 = A ... 5 = E.
    Vertex& DragTip(int k) { return Tip(k - 1); }
    const Vertex& DragTip(int k) const { return Tip(k - 1); }
    // Tip by letter 'A' ... 'E'.
    Vertex& Tip(char letter) { return Tip(letter - 'A'); }
    const Vertex& Tip(char letter) const { return Tip(letter - 'A'); }

    // Overwrites the five tips in the order A to E; the directions stay.
    void Apply(const StarPreset& preset);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// What a window should hold and show for a star, and how the tests read
// what it does hold: the readouts, the tips, a mark's seed pixel, the grid.
// Shared by the window tests and the headless binding's tests.
#pragma once

#include <array>
#include <cstddef>

#include "figure/angle_marks.h"
#include "figure/calc_angles.h"
#include "figure/star_figure.h"
#include "window/main_window.h"

// The star with its directions, the readout texts and the marks.
struct Expected {
    StarFigure star;
    ReadoutTexts texts;
    std::array<AngleMark, 5> marks;
};

inline Expected ExpectedFor(StarFigure star) {
    Expected e;
    ::CalcAngles(star, e.texts);
    e.star = star;
    for (int i = 0; i < 5; ++i)
        e.marks[std::size_t(i)] = MarkGeometry(star, i, e.texts[std::size_t(i)]);
    return e;
}

// The six readouts as the window shows them.
inline ReadoutTexts Shown(const Form1& form) {
    ReadoutTexts t;
    for (int i = 0; i < 6; ++i) t[std::size_t(i)] = form.Label5(i)->caption();
    return t;
}

// The pixel a mark's sector is filled from.
inline Rgb SeedPixel(const Form1& form, const AngleMark& m) {
    return form.surface.pixel(int(m.seedX), int(m.seedY));
}

inline std::array<Vertex, 5> Tips(const Form1& form) {
    std::array<Vertex, 5> t;
    for (int i = 0; i < 5; ++i) t[std::size_t(i)] = form.star.Tip(i);
    return t;
}

inline bool SameTips(const std::array<Vertex, 5>& a, const std::array<Vertex, 5>& b) {
    for (std::size_t i = 0; i < 5; ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

// 1 when all 62 grid lines are shown, 0 when all are hidden, -1 otherwise.
inline int GridLines(const Form1& form) {
    int shown = 0, total = 0;
    for (const ControlArray<OverlayLine>* lines : {&form.gamen->Line2, &form.gamen->Line3})
        for (int i = 0; i < lines->count(); ++i, ++total) shown += (*lines)(i)->isVisible() ? 1 : 0;
    if (total != 26 + 36) return -1;
    return shown == total ? 1 : shown == 0 ? 0 : -1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/touch_cells.h"

#include <algorithm>

#include "window/main_window.h"

namespace {

// The two ranges [a0, a1) and [b0, b1) share at least half of the shorter.
bool MostlyLevel(int a0, int a1, int b0, int b1) {
    const int shared = std::min(a1, b1) - std::max(a0, b0);
    return 2 * shared >= std::min(a1 - a0, b1 - b0) && shared > 0;
}

// The cell's edge on one side, from the box's edge `own` toward the
// neighbour's facing edge `near`: half-way across a free gap. Where the
// boxes overlap, the one that lies on top keeps its edge and the other's
// cell stops where it begins. `sign` is +1 toward larger coordinates, -1
// toward smaller.
int Edge(int own, int near, int sign, bool nearOnTop) {
    if ((near - own) * sign <= 0) return nearOnTop ? near : own;
    // The same rounding on both sides of a gap, so that two cells meet.
    return sign > 0 ? own + (near - own) / 2 : near + (own - near) / 2;
}

bool Answers(const Control* c) {
    return c->kind() == ControlKind::CheckBox || c->kind() == ControlKind::OptionButton;
}

}  // namespace

std::vector<TouchCell> TouchCells(const Form1& form) {
    std::vector<Rect> boxes;
    std::vector<const Control*> owners;
    for (const Control* c : form.controls()) {
        if (c->parent() != nullptr || c->geometry().isEmpty()) continue;
        boxes.push_back(c->geometry());
        owners.push_back(c);
    }
    std::vector<TouchCell> cells;
    for (std::size_t i = 0; i < owners.size(); ++i) {
        if (!Answers(owners[i])) continue;
        const Rect b = boxes[i];
        // Controls later in the order lie on top.
        const auto edge = [i](int own, int near, int sign, std::size_t j) { return Edge(own, near, sign, j > i); };
        // Along its row first: the controls mostly level with it, and
        // half-way to the client area's edge where none is.
        int x0 = b.left / 2, x1 = b.endX() + (Form1::kLayoutWidth - b.endX()) / 2;
        for (std::size_t j = 0; j < owners.size(); ++j) {
            const Rect o = boxes[j];
            if (j == i || !MostlyLevel(b.top, b.endY(), o.top, o.endY())) continue;
            if (o.left + o.endX() < b.left + b.endX()) x0 = std::max(x0, edge(b.left, o.endX(), -1, j));
            if (o.left + o.endX() > b.left + b.endX()) x1 = std::min(x1, edge(b.endX(), o.left, +1, j));
        }
        // Then up and down, to whatever lies above or below that width.
        int y0 = b.top / 2, y1 = b.endY() + (Form1::kLayoutHeight - b.endY()) / 2;
        for (std::size_t j = 0; j < owners.size(); ++j) {
            const Rect o = boxes[j];
            if (j == i || std::min(x1, o.endX()) <= std::max(x0, o.left)) continue;
            if (o.top + o.endY() < b.top + b.endY()) y0 = std::max(y0, edge(b.top, o.endY(), -1, j));
            if (o.top + o.endY() > b.top + b.endY()) y1 = std::min(y1, edge(b.endY(), o.top, +1, j));
        }
        cells.push_back({owners[i], Rect::FromEnds(x0, y0, x1, y1)});
    }
    return cells;
}

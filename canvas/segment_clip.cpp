// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/segment_clip.h"

#include <algorithm>
#include <cmath>

namespace {

using Real = long double;

// Which sides of `box` a point lies beyond.
enum Outside : unsigned { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

unsigned OutsideOf(Real x, Real y, const ClosedBox& box) {
    return (x < box.x0 ? kLeft : 0u) | (x > box.x1 ? kRight : 0u) | (y < box.y0 ? kTop : 0u) |
           (y > box.y1 ? kBottom : 0u);
}

}  // namespace

bool ClipSegment(double& x0, double& y0, double& x1, double& y1, const ClosedBox& box) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return false;
    Real ax = x0, ay = y0, bx = x1, by = y1;
    unsigned outA = OutsideOf(ax, ay, box), outB = OutsideOf(bx, by, box);
    // Each end moves at most twice, once per axis; the bound only guards
    // against rounding that would keep a corner point a hair outside.
    for (int moves = 0; (outA | outB) && moves < 8; ++moves) {
        if (outA & outB) return false;  // wholly beyond one side
        const bool moveA = outA != 0;
        const unsigned out = moveA ? outA : outB;
        Real x, y;
        // The other end is not beyond this side, so the divisor is not zero.
        if (out & (kLeft | kRight)) {
            x = out & kLeft ? box.x0 : box.x1;
            y = ay + (by - ay) * ((x - ax) / (bx - ax));
        } else {
            y = out & kTop ? box.y0 : box.y1;
            x = ax + (bx - ax) * ((y - ay) / (by - ay));
        }
        if (moveA) {
            ax = x, ay = y, outA = OutsideOf(ax, ay, box);
        } else {
            bx = x, by = y, outB = OutsideOf(bx, by, box);
        }
    }
    if (outA & outB) return false;
    auto clampX = [&box](Real v) { return double(std::clamp(v, Real(box.x0), Real(box.x1))); };
    auto clampY = [&box](Real v) { return double(std::clamp(v, Real(box.y0), Real(box.y1))); };
    x0 = clampX(ax), y0 = clampY(ay), x1 = clampX(bx), y1 = clampY(by);
    return true;
}

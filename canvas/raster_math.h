// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers shared by the drawing files of the surface image: plain C++, no
// toolkit.
//
// Drawing works in three steps: round the given coordinates to whole pixels
// (one rule everywhere, floor(v + 0.5)), clip in floating point to a box
// around the image (in long double where the ends may be astronomically far
// apart), and only then convert to integers. Every loop therefore runs over
// the visible part only, and no conversion is ever out of range.
#pragma once

#include <algorithm>
#include <cmath>

namespace raster {

// The one rounding rule for drawing coordinates: to the nearest pixel, a
// half going up. Whole numbers beyond 2^52, and infinities, stay as they are.
inline double RoundPixel(double v) { return std::floor(v + 0.5); }

inline bool Finite(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// Converts a value already clipped to [lo, hi] (give or take rounding) to
// int, clamping so that no rounding slip can leave the range.
inline int ToInt(double v, int lo, int hi) {
    if (!(v >= lo)) return lo;  // also catches NaN
    if (v > hi) return hi;
    return static_cast<int>(v);
}

// Closed interval of reals; empty when lo > hi.
struct Interval {
    double lo = 1, hi = 0;
    bool empty() const { return lo > hi; }
};

inline Interval Hull(Interval a, Interval b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

inline Interval Meet(Interval a, Interval b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

// Row y of the disc of radius r around (cx, cy).
inline Interval DiscRow(double cx, double cy, double r, double y) {
    const double dy = y - cy;
    if (dy * dy > r * r) return {};
    const double h = std::sqrt(r * r - dy * dy);
    return {cx - h, cx + h};
}

}  // namespace raster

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
#include <cstdint>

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

// floor((2 * minor * i + major) / (2 * major)) for 0 <= minor, i <= major <
// kMajorLimit: the minor-axis offset of step i of a one-pixel line whose
// major axis runs `major` steps and its minor axis `minor`. Worked as a
// multiply by r = ceil(2^48 / d), d = 2 * major, and a shift, all in 64 bits
// (no 128-bit product, which WebAssembly turns into a library call).
//
// Exact: with n = q * d + s (s < d) the numerator and e = r * d - 2^48 < d,
// n * r / 2^48 = q + s / d + n * e / (d * 2^48). As n < 2^32 and e < 2^16,
// n * e < 2^48, so the last term is below 1 / d and the fraction stays
// below 1. The product is below q * 2^48 + n + 2^48 < 2^64 as q < 2^15.
struct MinorStepReciprocal {
    static constexpr int kMajorLimit = 1 << 15;
    static constexpr int kShift = 48;
    std::uint64_t reciprocal, twiceMinor, major;
    MinorStepReciprocal(int major_, int minor_)
        : reciprocal(major_ > 0 ? ((std::uint64_t(1) << kShift) - 1) / (2 * std::uint64_t(major_)) + 1 : 0),
          twiceMinor(2 * std::uint64_t(minor_)),
          major(std::uint64_t(major_)) {}
    std::uint64_t operator()(int i) const {
        return ((twiceMinor * std::uint64_t(i) + major) * reciprocal) >> kShift;
    }
};

}  // namespace raster

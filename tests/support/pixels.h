// SPDX-License-Identifier: GPL-3.0-or-later
// The palette's colors by name, the colors of the five tips' marks, and
// pixel checks that the tests of the surface image share.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "canvas/surface_image.h"

inline constexpr Rgb kBlack = PaletteColor(0);
inline constexpr Rgb kBlue = PaletteColor(9);
inline constexpr Rgb kGrey = PaletteColor(7);
inline constexpr Rgb kRed = PaletteColor(12);
inline constexpr Rgb kWhite = PaletteColor(15);

// The sector color of each tip, A to E: yellow, red, magenta, blue, green.
inline constexpr std::array<Rgb, 5> kTipColors = {PaletteColor(14), PaletteColor(12), PaletteColor(13),
                                               PaletteColor(9), PaletteColor(10)};

inline int CountColor(const SurfaceImage& image, Rgb c) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == c;
    return n;
}

// Where two images of the same size first differ, as "(x, y)", or "" when
// every pixel is the same.
inline std::string FirstDifference(const SurfaceImage& a, const SurfaceImage& b) {
    const std::vector<Rgb> pa = a.Pixels(), pb = b.Pixels();
    for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i)
        if (pa[i] != pb[i])
            return "(" + std::to_string(i % std::size_t(a.width())) + ", " +
                   std::to_string(i / std::size_t(a.width())) + ")";
    return pa.size() == pb.size() ? "" : "(sizes differ)";
}

// Length of the vertical run of `c` through (x, y), 0 if (x, y) is not `c`.
inline int RunThrough(const SurfaceImage& image, int x, int y, Rgb c) {
    if (image.pixel(x, y) != c) return 0;
    int top = y, bottom = y;
    while (top > 0 && image.pixel(x, top - 1) == c) --top;
    while (bottom + 1 < image.height() && image.pixel(x, bottom + 1) == c) ++bottom;
    return bottom - top + 1;
}

// The same along row y.
inline int RowRunThrough(const SurfaceImage& image, int x, int y, Rgb c) {
    if (image.pixel(x, y) != c) return 0;
    int left = x, right = x;
    while (left > 0 && image.pixel(left - 1, y) == c) --left;
    while (right + 1 < image.width() && image.pixel(right + 1, y) == c) ++right;
    return right - left + 1;
}

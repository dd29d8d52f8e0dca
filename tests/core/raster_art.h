// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers for raster tests: an image region as ASCII art, and
// outlines drawn from ASCII art.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/pixels.h"
#include "canvas/surface_image.h"

using Art = std::vector<std::string>;

// One character per pixel: '.' for white, '#' for black, the letter given in
// `names` for other colors, '?' for anything else.
inline Art ToArt(const SurfaceImage& image, const std::map<Rgb, char>& names = {}) {
    Art art;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const Rgb c = image.pixel(x, y);
            const auto named = names.find(c);
            if (named != names.end()) row += named->second;
            else if (c == kWhite) row += '.';
            else if (c == kBlack) row += '#';
            else row += '?';
        }
        art.push_back(row);
    }
    return art;
}

// Sets the pixels marked '#' in `art` to black, and those marked with a
// letter of `colors` to its color, from the top-left corner.
inline void DrawArt(SurfaceImage& image, const Art& art, const std::map<char, Rgb>& colors = {}) {
    for (int y = 0; y < int(art.size()); ++y)
        for (int x = 0; x < int(art[std::size_t(y)].size()); ++x) {
            const char ch = art[std::size_t(y)][std::size_t(x)];
            const auto named = colors.find(ch);
            if (ch == '#') image.SetPixel(x, y, kBlack);
            else if (named != colors.end()) image.SetPixel(x, y, named->second);
        }
}

// A one-pixel circle of radius 5 around (7, 6), cut by the diagonal from
// (0, 12) to (14, 0), as DrawCircle and DrawLine draw them on a 15 x 13
// image.
inline const Art kCircleCutByDiagonal = {
    "..............#",
    ".....#####...#.",
    "....#.....#.#..",
    "...#......##...",
    "..#......#..#..",
    "..#.....#...#..",
    "..#....#....#..",
    "..#...#.....#..",
    "..#..#......#..",
    "...##......#...",
    "..#.#.....#....",
    ".#...#####.....",
    "#..............",
};

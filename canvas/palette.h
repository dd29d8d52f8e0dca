// SPDX-License-Identifier: GPL-3.0-or-later
// Colors of the drawing surface: plain C++, no toolkit.
//
// Colors are 32-bit 0xFFRRGGBB, so that a QImage of Format_RGB32 can wrap
// the image's pixels without a copy.
#pragma once

#include <cstdint>

using Rgb = std::uint32_t;

// How the surface image keeps a color in its pixels. Built with
// STAR_SURFACE_RGBA (the web page), the red and blue bytes change places:
// the word 0xFFBBGGRR, whose bytes in memory are R, G, B, A, the order of a
// canvas's ImageData, so that the page copies the image as it is. Otherwise
// the color itself. Both ways round, as the swap undoes itself.
constexpr Rgb StoredPixel(Rgb c) {
#ifdef STAR_SURFACE_RGBA
    return (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
#else
    return c;
#endif
}

constexpr Rgb MakeRgb(int r, int g, int b) {
    return 0xFF000000u | (std::uint32_t(r & 255) << 16) | (std::uint32_t(g & 255) << 8) |
           std::uint32_t(b & 255);
}

// The 16-color palette: bit 0 blue, bit 1 green, bit 2 red, each 128 below
// index 8 and 255 from 8; 7 is (192,192,192) and 8 is (128,128,128).
// Indexes outside 0..15 are taken modulo 16.
constexpr Rgb PaletteColor(int i) {
    i = ((i % 16) + 16) % 16;
    if (i == 7) return MakeRgb(192, 192, 192);
    if (i == 8) return MakeRgb(128, 128, 128);
    const int level = i < 8 ? 128 : 255;
    return MakeRgb(i & 4 ? level : 0, i & 2 ? level : 0, i & 1 ? level : 0);
}

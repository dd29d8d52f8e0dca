// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-image passes of the session tests: the first pixel of a color,
// the first pixel where two images differ. They run after every event of
// a long session, so they stay out of the sanitizers' instrumentation and
// are optimised even in a debug build; they only read the pixel ranges
// they are given.
#pragma once

#include "canvas/surface_image.h"

#if defined(__GNUC__) && !defined(__clang__)
#define STAR_FAST_SCAN __attribute__((optimize("O3"), no_sanitize("address", "undefined")))
#elif defined(__clang__)
#define STAR_FAST_SCAN __attribute__((no_sanitize("address", "undefined", "coverage")))
#else
#define STAR_FAST_SCAN
#endif

// Index of the first pixel equal to `value`, or -1.
STAR_FAST_SCAN inline long long FindPixel(const Rgb* pixels, long long count, Rgb value) {
    // Blocks of 64 are or-reduced first so that the common case is a
    // branch-free pass the compiler vectorises.
    long long i = 0;
    for (; i + 64 <= count; i += 64) {
        unsigned hit = 0;
        for (int k = 0; k < 64; ++k) hit |= unsigned(pixels[i + k] == value);
        if (hit)
            for (int k = 0; k < 64; ++k)
                if (pixels[i + k] == value) return i + k;
    }
    for (; i < count; ++i)
        if (pixels[i] == value) return i;
    return -1;
}

// Index of the first pixel where a and b differ, or -1.
STAR_FAST_SCAN inline long long FirstDifferentPixel(const Rgb* a, const Rgb* b, long long count) {
    long long i = 0;
    for (; i + 64 <= count; i += 64) {
        unsigned diff = 0;
        for (int k = 0; k < 64; ++k) diff |= unsigned(a[i + k] != b[i + k]);
        if (diff)
            for (int k = 0; k < 64; ++k)
                if (a[i + k] != b[i + k]) return i + k;
    }
    for (; i < count; ++i)
        if (a[i] != b[i]) return i;
    return -1;
}

// Copies `count` pixels, in a loop of its own rather than through memcpy,
// which a sanitizer's interceptor slows down many times.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("O3", "no-tree-loop-distribute-patterns"), no_sanitize("address", "undefined")))
#elif defined(__clang__)
__attribute__((no_sanitize("address", "undefined", "coverage"), no_builtin("memcpy")))
#endif
inline void CopyPixels(const Rgb* from, long long count, Rgb* to) {
    for (long long i = 0; i < count; ++i) to[i] = from[i];
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The one-pixel outline of a circle that exactly fills a square of whole
// pixels: plain C++, no toolkit. The eraser cursor is drawn from it, so that
// the circle is as many pixels across, edge to edge, as the eraser is wide,
// and looks the same mirrored either way.
#pragma once

// Calls run(row, first, last) for each run of outline pixels in a square of
// `size` x `size` pixels, rows and columns counted from 0, row by row from
// the top; a row holds one run or two. The disc is the pixels whose centres
// lie nearer than size / 2 to the square's centre; its outline is the disc's
// pixels with a horizontal or vertical neighbour outside it. So the outline
// touches all four edges of the square, is symmetric about both middle lines
// and both diagonals, and is 8-connected. Nothing for a size below 1.
template <class Run>
void ForEachCircleOutlineRun(int size, Run run) {
    if (size < 1) return;
    // Worked in half pixels from the centre, so that every value is whole:
    // pixel k lies at u = 2k - d, and the edge pixels' centres at -d and d.
    const long long d = size - 1;
    const long long limit = (d + 1) * (d + 1);  // (size / 2)^2, in half pixels
    // The largest |u| of the disc on row v (same parity as d, at least 0 or
    // 1), or -d - 2 for a row outside the square.
    auto extent = [d, limit](long long v) {
        if (v < -d || v > d) return -d - 2;
        long long u = d;
        while (u * u + v * v >= limit) u -= 2;
        return u;
    };
    for (int row = 0; row < size; ++row) {
        const long long v = 2LL * row - d;
        const long long e = extent(v);
        const long long above = extent(v - 2), below = extent(v + 2);
        const long long inner = above < below ? above : below;  // the neighbours' narrower row
        const long long lo = inner + 2 < e ? inner + 2 : e;     // u from lo to e is outline
        if (lo <= -e) {
            run(row, int((-e + d) / 2), int((e + d) / 2));
        } else {
            run(row, int((-e + d) / 2), int((-lo + d) / 2));
            run(row, int((lo + d) / 2), int((e + d) / 2));
        }
    }
}

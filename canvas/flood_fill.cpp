// SPDX-License-Identifier: GPL-3.0-or-later
// The 4-connected fill up to a border color.
#include <algorithm>
#include <cstddef>

#include "canvas/image_internals.h"
#include "canvas/surface_image.h"

// Scanline fill (Heckbert's seed fill). The stack holds segments: a run
// [left, right] of row y - dy that has been painted, whose neighbours in
// row y are still to be explored. Exploring a row paints its open runs
// that touch the segment, pushes them on for the row beyond, and pushes back
// the parts that reach past the segment's ends, which may leak round into
// the row it came from. "Open" means not of the border color and not yet
// reached in this fill (one bit per pixel, cleared again over the rows the
// fill reached), so pixels that already have the fill color are still
// found, and each pixel is painted once and looked at about twice.
bool SurfaceImage::FloodFill(int x, int y, Rgb border) {
    if (fillMode_ != FillMode::Solid || !contains(x, y)) return false;
    if (pixel(x, y) == border) return false;
    border = StoredPixel(border);
    fillStack_.clear();
    auto push = [this](int row, int left, int right, int dy) {
        if (row + dy < 0 || row + dy >= height_) return;
        fillStack_.push_back(row + dy);
        fillStack_.push_back(left);
        fillStack_.push_back(right);
        fillStack_.push_back(dy);
    };
    Rgb* const pixels = pixels_.data();
    std::uint8_t* const reached = visited_.data();
    const Rgb fill = fillColor_;
    const int w = width_;
    int top = y, bottom = y, leftmost = x, rightmost = x;  // the box of what was reached
    push(y, x, x, 1);       // explores the row below the seed's
    push(y + 1, x, x, -1);  // explores the seed's own row first
    while (!fillStack_.empty()) {
        const std::size_t last = fillStack_.size() - 4;
        const int row = fillStack_[last], x1 = fillStack_[last + 1], x2 = fillStack_[last + 2],
                  dy = fillStack_[last + 3];
        fillStack_.resize(last);
        top = std::min(top, row), bottom = std::max(bottom, row);
        Rgb* const line = pixels + std::ptrdiff_t(row) * w;
        const std::ptrdiff_t rowBit = std::ptrdiff_t(row) * w;
        auto open = [&](int px) {
            const std::ptrdiff_t bit = rowBit + px;
            return line[px] != border && !(reached[bit >> 3] & (1u << (bit & 7)));
        };
        auto paint = [&](int px) {
            const std::ptrdiff_t bit = rowBit + px;
            line[px] = fill;
            reached[bit >> 3] |= std::uint8_t(1u << (bit & 7));
        };
        int px = x1;
        for (; px >= 0 && open(px); --px) paint(px);
        leftmost = std::min(leftmost, px + 1);
        // x1 itself closed: nothing joins the segment's left end.
        bool closed = px == x1;
        int left = px + 1;
        if (!closed) {
            if (left < x1) push(row, left, x1 - 1, -dy);  // leak on the left
            px = x1 + 1;
        }
        do {
            if (!closed) {
                for (; px < w && open(px); ++px) paint(px);
                rightmost = std::max(rightmost, px - 1);
                MarkSpan(row, left, px - 1);
                push(row, left, px - 1, dy);
                if (px > x2 + 1) push(row, x2 + 1, px - 1, -dy);  // leak on the right
            }
            closed = false;
            for (++px; px <= x2 && !open(px); ++px) {
            }
            left = px;
        } while (px <= x2);
    }
    // Clear the bits again over the box of what was reached.
    for (int row = top; row <= bottom; ++row) {
        const std::size_t first = std::size_t(row) * std::size_t(w);
        std::fill(reached + (first + std::size_t(leftmost)) / 8,
                  reached + (first + std::size_t(rightmost)) / 8 + 1, std::uint8_t(0));
    }
    return true;
}

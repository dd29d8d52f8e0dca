// SPDX-License-Identifier: GPL-3.0-or-later
// What the files of the surface image share: its sizes of records, and the
// helpers that drawing calls per pixel, span or tile, inline so that drawing
// in one file and keeping records in another costs no call. Only the
// image's own files include this.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "canvas/surface_image.h"

constexpr int kLine = 0, kCircle = 1;
// How many one-pixel shapes are remembered at once: the five edges and five
// circles of the tip marks, with room to spare while a tip moves.
constexpr int kShapeSlots = 16;
// How many tiles that are not all white are kept as they were last taken:
// the five tip marks cover fewer than half of them.
constexpr int kShownCopies = 160;

// White as the image keeps it (the same word in either byte order).
constexpr Rgb kWhitePixel = StoredPixel(PaletteColor(15));

// ---- tile records ---------------------------------------------------------

inline void SurfaceImage::MarkPainted(int index) {
    if (painted_[std::size_t(index)]) return;
    painted_[std::size_t(index)] = 1;
    paintedList_.push_back(index);
    ++paintedCount_;
}

inline void SurfaceImage::MarkTile(int index) {
    MarkPainted(index);
    MarkChanged(index);
}

inline void SurfaceImage::MarkChanged(int index) {
    edited_[std::size_t(index)] = 1;
    if (changed_[std::size_t(index)]) return;
    changed_[std::size_t(index)] = 1;
    if (++changedCount_ == 1 && listener_) listener_();
}

inline void SurfaceImage::MarkSpan(int y, int x0, int x1) {
    const int row = (y / kTile) * grid_.tilesX;
    for (int tx = x0 / kTile; tx <= x1 / kTile; ++tx) MarkTile(row + tx);
}

inline bool SurfaceImage::WhiteBackgroundTile(int index) const {
    return background_.empty() || whiteTile_[std::size_t(index)];
}

// ---- pixels ---------------------------------------------------------------

inline void SurfaceImage::Plot(int x, int y, Rgb color) {
    pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = color;
    MarkTile((y / kTile) * grid_.tilesX + x / kTile);
}

inline void SurfaceImage::Span(long long y, long long x0, long long x1, Rgb color) {
    if (y < 0 || y >= height_) return;
    x0 = std::max(x0, 0LL);
    x1 = std::min(x1, static_cast<long long>(width_) - 1);
    if (x0 > x1) return;
    Rgb* row = &pixels_[std::size_t(y) * std::size_t(width_)];
    std::fill(row + x0, row + x1 + 1, color);
    MarkSpan(int(y), int(x0), int(x1));
}

inline void SurfaceImage::SpanReal(long long y, double x0, double x1, Rgb color) {
    const double lo = std::ceil(std::max(x0, -1.0));
    const double hi = std::floor(std::min(x1, double(width_)));
    if (!(lo <= hi)) return;
    Span(y, static_cast<long long>(lo), static_cast<long long>(hi), color);
}

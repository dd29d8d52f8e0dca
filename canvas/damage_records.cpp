// SPDX-License-Identifier: GPL-3.0-or-later
// The image's record of changed tiles: which of them TakeChanged reports,
// and the copies of tiles as they were last taken.
#include <algorithm>
#include <cstring>

#include "canvas/image_internals.h"
#include "canvas/surface_image.h"

bool SurfaceImage::SameAsShown(int index) const {
    const int copy = shownCopy_[std::size_t(index)];
    if (copy < 0) return false;
    const int x0 = (index % grid_.tilesX) * kTile, y0 = (index / grid_.tilesX) * kTile;
    const int w = std::min(width_, x0 + kTile) - x0, h = std::min(height_, y0 + kTile) - y0;
    const Rgb* kept = &shownCopies_[std::size_t(copy) * kTile * kTile];
    const Rgb* row = &pixels_[std::size_t(y0) * std::size_t(width_) + std::size_t(x0)];
    for (int y = 0; y < h; ++y, row += width_, kept += kTile)
        if (!std::equal(row, row + w, kept)) return false;
    return true;
}

void SurfaceImage::KeepShown(int index) {
    std::int16_t& copy = shownCopy_[std::size_t(index)];
    if (copy < 0) {
        if (freeCopies_.empty()) return;
        copy = freeCopies_.back();
        freeCopies_.pop_back();
    }
    const int x0 = (index % grid_.tilesX) * kTile, y0 = (index / grid_.tilesX) * kTile;
    const int w = std::min(width_, x0 + kTile) - x0, h = std::min(height_, y0 + kTile) - y0;
    Rgb* kept = &shownCopies_[std::size_t(copy) * kTile * kTile];
    for (int y = 0; y < h; ++y)
        std::memcpy(kept + y * kTile,
                    &pixels_[std::size_t(y0 + y) * std::size_t(width_) + std::size_t(x0)],
                    sizeof(Rgb) * std::size_t(w));
}

void SurfaceImage::DropShown(int index) {
    std::int16_t& copy = shownCopy_[std::size_t(index)];
    if (copy < 0) return;
    freeCopies_.push_back(copy);
    copy = -1;
}

// A changed tile is reported unless it is just as it was when last taken:
// all white then and now, or equal to the copy kept of it then. It is all
// white now when its background is, nothing but remembered shapes touched
// it since the last Clear, and each of those was last drawn in white: every
// pixel holds the color of the last drawing that covered it, and that is
// the last drawing of some shape.
std::vector<Rect> SurfaceImage::TakeChanged() {
    std::vector<Rect> rects;
    if (changedCount_ == 0) return rects;
    for (int slot : drawnShapes_) {
        const ThinShape& shape = shapes_[std::size_t(slot)];
        if (shape.lastColor != kWhitePixel)
            for (std::int32_t t : shape.tiles) colored_[std::size_t(t)] = 1;
    }
    TakeTileRuns(
        changed_.data(), grid_,
        [this](int index) {
            const std::size_t t = std::size_t(index);
            const bool white = WhiteBackgroundTile(index) && !painted_[t] && !colored_[t];
            bool report;
            if (white) {
                report = !shownWhite_[t];
                DropShown(index);
            } else {
                report = shownWhite_[t] || !SameAsShown(index);
                if (report) KeepShown(index);
            }
            shownWhite_[t] = white;
            return report;
        },
        [&rects](const Rect& run) { rects.push_back(run); });
    for (int slot : drawnShapes_)
        for (std::int32_t t : shapes_[std::size_t(slot)].tiles) colored_[std::size_t(t)] = 0;
    changedCount_ = 0;
    return rects;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The image itself: its pixels, its background, and clearing back to it.
// The rest of the image lives beside this file, one algorithm a file:
// lines.cpp, circles.cpp, flood_fill.cpp, remembered_shapes.cpp (the
// one-pixel shapes kept by their pixels) and damage_records.cpp (the changed
// tiles that TakeChanged reports).
#include "canvas/surface_image.h"

#include <algorithm>
#include <cstring>

#include "canvas/image_internals.h"

SurfaceImage::SurfaceImage(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      grid_(width_, height_, kTile),
      pixels_(std::size_t(width_) * std::size_t(height_), kWhitePixel),
      whiteTile_(std::size_t(grid_.tilesX) * std::size_t(grid_.tilesY), 1),
      painted_(whiteTile_.size(), 0),
      changed_(whiteTile_.size(), 0),
      edited_(whiteTile_.size(), 0),
      shownWhite_(whiteTile_.size(), 0),
      shownCopies_(std::size_t(kShownCopies) * kTile * kTile),
      shownCopy_(whiteTile_.size(), -1),
      colored_(whiteTile_.size(), 0),
      shapes_(kShapeSlots),
      visited_((pixels_.size() + 7) / 8) {
    paintedList_.reserve(painted_.size());
    drawnShapes_.reserve(kShapeSlots);
    // Room for the longest line on the image and for the largest circle that
    // fits on it, so that no drawing allocates.
    const std::size_t most =
        std::size_t(std::max({width_, height_, 4 * (std::min(width_, height_) / 2 + 1)})) + 8;
    for (ThinShape& shape : shapes_) {
        shape.pixels.reserve(most);
        shape.tiles.reserve(most);
    }
    fillStack_.reserve(4096);
    for (int i = kShownCopies - 1; i >= 0; --i) freeCopies_.push_back(std::int16_t(i));
}

void SurfaceImage::ForgetPainted() {
    for (int t : paintedList_) painted_[std::size_t(t)] = 0;
    paintedList_.clear();
    paintedCount_ = 0;
}

void SurfaceImage::ForgetShapes() {
    for (int slot : drawnShapes_) shapes_[std::size_t(slot)].drawn = false;
    drawnShapes_.clear();
}

const std::vector<Rgb>& SurfaceImage::background() const {
    if (background_.empty()) background_.assign(pixels_.size(), kWhitePixel);
    return background_;
}

std::vector<Rgb> SurfaceImage::Pixels() const { return pixels_; }

void SurfaceImage::Pixels(std::vector<Rgb>& into) const { into.assign(pixels_.begin(), pixels_.end()); }

std::vector<Rgb> SurfaceImage::BackgroundPixels() const { return background(); }

void SurfaceImage::RestoreTile(int index) {
    const int x0 = (index % grid_.tilesX) * kTile, y0 = (index / grid_.tilesX) * kTile;
    const int x1 = std::min(width_, x0 + kTile), y1 = std::min(height_, y0 + kTile);
    const std::size_t stride = std::size_t(width_), count = std::size_t(x1 - x0);
    const bool white = WhiteBackgroundTile(index);
    for (int y = y0; y < y1; ++y) {
        const std::size_t at = std::size_t(y) * stride + std::size_t(x0);
        // A full tile row is a constant-size store or copy, which the
        // compiler inlines; a white background is not even read.
        if (white && count == kTile)
            std::fill_n(&pixels_[at], kTile, kWhitePixel);
        else if (white)
            std::fill_n(&pixels_[at], count, kWhitePixel);
        else if (count == kTile)
            std::memcpy(&pixels_[at], &background_[at], sizeof(Rgb) * kTile);
        else
            std::memcpy(&pixels_[at], &background_[at], sizeof(Rgb) * count);
    }
}

void SurfaceImage::Clear() {
    Rgb* const pixels = pixels_.data();
    for (int slot : drawnShapes_) {
        ThinShape& shape = shapes_[std::size_t(slot)];
        // On a plain white background, a shape last drawn in white has left
        // its pixels as the background has them. Any of them drawn over
        // since belongs to a painted tile or to another shape, restored
        // with those.
        if (background_.empty() && shape.lastColor == kWhitePixel) continue;
        if (background_.empty())
            for (std::int32_t at : shape.pixels) pixels[at] = kWhitePixel;
        else
            for (std::int32_t at : shape.pixels) pixels[at] = background_[std::size_t(at)];
        for (std::int32_t t : shape.tiles) MarkChanged(t);
    }
    ForgetShapes();
    for (int t : paintedList_) {
        RestoreTile(t);
        MarkChanged(t);
    }
    ForgetPainted();
}

// The image now equals its background, so nothing is left for Clear to undo.
// An all-white image keeps the background plain.
void SurfaceImage::MakeBackground() {
    ForgetShapes();
    ForgetPainted();
    const bool allWhite =
        std::all_of(pixels_.begin(), pixels_.end(), [](Rgb c) { return c == kWhitePixel; });
    if (allWhite) {
        std::vector<Rgb>().swap(background_);
        std::fill(whiteTile_.begin(), whiteTile_.end(), 1);
        return;
    }
    background_ = pixels_;
    for (int t = 0; t < grid_.tilesX * grid_.tilesY; ++t) {
        const int x0 = (t % grid_.tilesX) * kTile, y0 = (t / grid_.tilesX) * kTile;
        const int x1 = std::min(width_, x0 + kTile), y1 = std::min(height_, y0 + kTile);
        bool white = true;
        for (int y = y0; y < y1 && white; ++y)
            for (int x = x0; x < x1 && white; ++x) white = pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] == kWhitePixel;
        whiteTile_[std::size_t(t)] = white;
    }
}

namespace {

// The pixels of a tile, cut to the image.
Rect TilePixels(const TileGrid& grid, int index) {
    const int x0 = (index % grid.tilesX) * grid.tile, y0 = (index / grid.tilesX) * grid.tile;
    return Rect::FromEnds(x0, y0, std::min(grid.width, x0 + grid.tile), std::min(grid.height, y0 + grid.tile));
}

}  // namespace

void SurfaceImage::ReadTile(int index, Rgb* out) const {
    const Rect r = TilePixels(grid_, index);
    const std::size_t count = std::size_t(r.width);
    for (int y = r.top; y < r.endY(); ++y)
        std::memcpy(out + std::size_t(y - r.top) * kTile, &pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(r.left)],
                    sizeof(Rgb) * count);
}

void SurfaceImage::WriteTile(int index, const Rgb* in) {
    const Rect r = TilePixels(grid_, index);
    const std::size_t count = std::size_t(r.width);
    for (int y = r.top; y < r.endY(); ++y)
        std::memcpy(&pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(r.left)], in + std::size_t(y - r.top) * kTile,
                    sizeof(Rgb) * count);
    MarkTile(index);
}

bool SurfaceImage::TileEquals(int index, const Rgb* pixels) const {
    const Rect r = TilePixels(grid_, index);
    const std::size_t count = std::size_t(r.width);
    for (int y = r.top; y < r.endY(); ++y)
        if (std::memcmp(&pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(r.left)],
                        pixels + std::size_t(y - r.top) * kTile, sizeof(Rgb) * count) != 0)
            return false;
    return true;
}

void SurfaceImage::SetPixel(int x, int y, Rgb color) {
    if (contains(x, y)) Plot(x, y, StoredPixel(color));
}

// SPDX-License-Identifier: GPL-3.0-or-later
// One-pixel lines and circles remembered by their pixels and tiles, a few
// at a time, so that drawing the same shape again only stores its pixels and
// Clear restores exactly those.
#include <algorithm>

#include "canvas/image_internals.h"
#include "canvas/surface_image.h"

SurfaceImage::ThinShape* SurfaceImage::FindShape(int kind, int a, int b, int c, int d) {
    for (ThinShape& shape : shapes_)
        if (shape.kind == kind && shape.a == a && shape.b == b && shape.c == c && shape.d == d)
            return &shape;
    return nullptr;
}

// Takes the least recently used slot. A shape drawn since the last Clear
// hands its tiles to the painted record first, so that Clear still restores
// its pixels (they are not changed again by that).
SurfaceImage::ThinShape& SurfaceImage::NewShape(int kind, int a, int b, int c, int d) {
    ThinShape* oldest = &shapes_.front();
    for (ThinShape& shape : shapes_)
        if (shape.lastUse < oldest->lastUse) oldest = &shape;
    if (oldest->drawn) {
        for (std::int32_t t : oldest->tiles) MarkPainted(t);
        oldest->drawn = false;
        const int slot = int(oldest - shapes_.data());
        drawnShapes_.erase(std::find(drawnShapes_.begin(), drawnShapes_.end(), slot));
    }
    oldest->kind = kind;
    oldest->a = a, oldest->b = b, oldest->c = c, oldest->d = d;
    oldest->pixels.clear();
    oldest->tiles.clear();
    return *oldest;
}

void SurfaceImage::DrawShape(int slot, Rgb color) {
    ThinShape& shape = shapes_[std::size_t(slot)];
    Rgb* const pixels = pixels_.data();
    for (std::int32_t at : shape.pixels) pixels[at] = color;
    for (std::int32_t t : shape.tiles) MarkChanged(t);
    if (!shape.drawn) {
        shape.drawn = true;
        drawnShapes_.push_back(slot);
    }
    shape.lastColor = color;
    shape.lastUse = ++shapeClock_;
}

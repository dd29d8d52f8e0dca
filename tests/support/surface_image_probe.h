// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests and benchmarks look at inside a SurfaceImage, kept out of
// the image's own interface.
#pragma once

#include <algorithm>
#include <cstddef>

#include "canvas/image_internals.h"
#include "canvas/surface_image.h"

struct SurfaceImageProbe {
    // The number of tiles painted since the last Clear, not counting those
    // that only remembered one-pixel shapes touched.
    static int PaintedTileCount(const SurfaceImage& image) { return image.paintedCount_; }

    // The same result as Clear, restoring every pixel and reporting every
    // tile as changed: the plain way that Clear must agree with.
    static void ClearAll(SurfaceImage& image) {
        if (image.background_.empty())
            std::fill(image.pixels_.begin(), image.pixels_.end(), kWhitePixel);
        else
            image.pixels_ = image.background_;
        image.ForgetShapes();
        image.ForgetPainted();
        for (int t = 0; t < image.grid_.tilesX * image.grid_.tilesY; ++t) {
            image.shownWhite_[std::size_t(t)] = 0;  // so that every tile is reported
            image.DropShown(t);
            image.MarkChanged(t);
        }
    }
};

// SPDX-License-Identifier: GPL-3.0-or-later
// Records of what changed on a surface, by tiles: plain C++, no toolkit.
//
// A surface is cut into square tiles of `tile` pixels, row by row from the
// top-left; the last column and row of tiles may be cut short by the
// surface's edge. A record is one flag per tile. Whoever keeps one (the
// image for what drawing touched, the view for what it must repaint) turns
// it into rectangles with TakeTileRuns: one rectangle per run of
// neighbouring tiles in a tile row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "canvas/rect.h"

struct TileGrid {
    int width, height, tile;
    int tilesX, tilesY;

    TileGrid(int w, int h, int t) : width(w), height(h), tile(t), tilesX((w + t - 1) / t), tilesY((h + t - 1) / t) {}
    int count() const { return tilesX * tilesY; }
};

// Takes every flagged tile of the record `flags` (one byte per tile of
// `grid`, 1 for flagged), row by row and left to right, clearing its flag
// and asking report(index) whether it is to be repainted. Neighbouring tiles
// of one tile row that are reported are joined, and run(Rect) is given
// each run's rectangle, cut to the surface: sorted by row, then by column,
// one height per tile row and never touching sideways. (No parameter is
// called emit: Qt code including this defines that word away.)
template <class Report, class Run>
void TakeTileRuns(std::uint8_t* flags, const TileGrid& grid, Report report, Run run) {
    const int tile = grid.tile, tilesX = grid.tilesX;
    for (int ty = 0; ty < grid.tilesY; ++ty) {
        std::uint8_t* const row = flags + std::size_t(ty) * std::size_t(tilesX);
        const int y0 = ty * tile, y1 = y0 + tile < grid.height ? y0 + tile : grid.height;
        int start = -1, end = -1;  // the run of reported tiles being collected
        auto flush = [&] {
            if (start >= 0) run(Rect::FromEnds(start * tile, y0, end * tile < grid.width ? end * tile : grid.width, y1));
            start = -1;
        };
        for (int tx = 0; tx < tilesX;) {
            // From one flagged tile to the next, then along the flagged ones
            // that follow it.
            const void* next = std::memchr(row + tx, 1, std::size_t(tilesX - tx));
            if (!next) break;
            for (tx = int(static_cast<const std::uint8_t*>(next) - row); tx < tilesX && row[tx]; ++tx) {
                row[tx] = 0;
                if (!report(ty * tilesX + tx)) continue;
                if (tx != end) flush();
                if (start < 0) start = tx;
                end = tx + 1;
            }
        }
        flush();
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The overlay lines of the drawing surface as a layer of pixels of its own,
// above the image and apart from it, for a binding that shows pixels it is
// given (the web page): each line drawn as the desktop draws it
// (overlay_raster.h), transparent where no line is. Drawn again, the layer
// changes only the pixels where a line that changed lay or lies now, and
// tells in which rectangles (strips of rows) those lie, so that only those
// are copied to the screen. Once it has drawn as many lines, as long, as it
// is given, drawing again allocates nothing: each line keeps its runs in a
// slot of its own, reused when the line changes.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "canvas/rect.h"

// One line as the surface has it: ends, pen width, color 0xRRGGBB.
struct OverlayLineShape {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = 1;
    std::uint32_t color = 0;
    bool operator==(const OverlayLineShape& o) const {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 && width == o.width && color == o.color;
    }
};

class Gamen;

// The surface's shown overlay lines in its order (Gamen::ForEachShownLine),
// as the desktop paints them.
void CollectOverlayLines(const Gamen& gamen, std::vector<OverlayLineShape>& out);

class OverlayLayer {
public:
    // Rows of a strip: the changed pixels are copied in rectangles this
    // high, each as wide as the changed pixels in it.
    static constexpr int kStrip = 64;

    // Draws `lines`, lowest first, on a layer of width x height pixels; with
    // `all` (or a new size) the whole layer. Returns the rectangles whose
    // pixels may differ from the last drawing.
    //
    // With `under` (width x height pixels of an image, row by row), the
    // layer is that image with the lines over it, each line in the image's
    // own pixel format (StoredPixel), so that one copy shows both; `changed`
    // then names the image's rectangles whose pixels changed since the last
    // drawing, which are taken in again (and reported) with the lines over
    // them. Every drawing of a layer gives `under` or none.
    const std::vector<Rect>& Draw(const std::vector<OverlayLineShape>& lines, int width, int height, bool all,
                                       const std::uint32_t* under = nullptr,
                                       const std::vector<Rect>& changed = {});

    // The whole layer, row by row: without an image under it, the bytes R,
    // G, B, A of each little-endian word (A 255 on a line, the word 0
    // elsewhere).
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

private:
    struct Line {
        OverlayLineShape shape;
        std::uint32_t rgba = 0;    // on a layer of its own
        std::uint32_t stored = 0;  // over an image
        std::vector<std::array<int, 3>> runs;  // y, x0, x1 (x1 excluded), by row
        std::vector<std::array<int, 3>> ends;  // the end discs' runs
        Rect box;
    };
    static void Rasterise(const OverlayLineShape& shape, int width, int height, Line& line);
    void AddRows(const Line& line, bool clear);
    void AddRect(const Rect& r);
    void AddRun(int y, int x0, int x1);
    void EndStripRun();

    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::vector<Line> slots_;    // line i of the last drawing in slot i
    std::size_t drawnCount_ = 0;  // how many lines it had
    static constexpr int kRowSpans = 4;
    std::vector<std::pair<int, int>> rowSpans_;  // places to draw again, kRowSpans a row
    std::vector<int> rowCounts_;                 // how many each row has
    std::vector<std::vector<std::pair<int, int>>> strips_;  // their columns, by strip
    int dirtyLeft_ = 0, dirtyTop_ = 0, dirtyRight_ = 0, dirtyBottom_ = 0;  // around them all
    int strip_ = -1, stripLo_ = 0, stripHi_ = 0;  // the columns of the strip being noted
    const std::uint32_t* under_ = nullptr;         // the image of this drawing, if any
    std::vector<Rect> changed_;
};

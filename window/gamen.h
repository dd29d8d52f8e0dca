// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface `gamen`: the persistent SurfaceImage and the overlay
// objects above it (lines and the eraser circle). Clearing, drawing and
// filling work on the image only; overlays are never touched by them.
//
// The surface keeps the record of what needs repainting: overlay changes
// and the image's own changes, as tiles of the image's grid. A binding is
// told (kSurfaceChanged) when the first of them arrives after it last took
// them, and takes them as rectangles, one per run of tiles in each tile row.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "canvas/segment_clip.h"
#include "canvas/surface_image.h"
#include "window/toolkit.h"

// The straight-line tool's slots: slot k (1 to kLineSlots) is Line4(k - 1)
// with its box Check1(k - 1).
inline constexpr int kLineSlots = 6;

class Gamen;

// An overlay line from its first end (x1, y1) to its second end (x2, y2).
class OverlayLine {
public:
    struct HiddenCopy {};
    OverlayLine(Gamen* owner, Rgb color, int width);
    OverlayLine(const OverlayLine& first, HiddenCopy);  // Load
    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    void setEnds(double x1, double y1, double x2, double y2);
    void setFirstEnd(double x, double y);
    void setSecondEnd(double x, double y);
    void setX1(double x);
    void setX2(double x);
    Rgb color() const { return color_; }
    void setColor(Rgb color);
    int width() const { return width_; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    // Rectangle in surface pixels that the line covers when visible.
    Rect bounds() const;

private:
    void Repaint() const;
    Gamen* owner_;
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    Rgb color_;
    int width_;
    bool visible_ = true;
};

// An overlay circle outline of diameter min(width, height), centred in its
// box.
class OverlayCircle {
public:
    explicit OverlayCircle(Gamen* owner);
    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setBox(double left, double top, double width, double height);
    void setLeftTop(double left, double top);
    void setWidth(double width);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    Rect bounds() const;
    // The square of whole pixels the outline spans edge to edge:
    // min(width, height) pixels on each side, rounded, centred on the box's
    // centre; empty when the box is not finite.
    Rect outlinePixels() const;

private:
    void Changed(const Rect& before);
    Gamen* owner_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
};

// Overlay coordinates are not limited (a dragged tip may leave the surface
// by any distance), so a segment is cut to this square around the surface
// before it is turned into whole pixels or drawn.
inline constexpr double kOverlayReach = 4096;

// Cuts the segment to [-kOverlayReach, kOverlayReach] on both axes; false
// when nothing of it lies there or a coordinate is not finite.
bool ClipOverlaySegment(double& x1, double& y1, double& x2, double& y2);

// What an overlay line from (x1, y1) to (x2, y2) in a pen `width` pixels
// wide covers, for every binding to fill as it fills shapes: one pixel wide
// or less, the segment cut to the surface's reach (ClipOverlaySegment), drawn
// as a line; wider, the band of the pen's width around the cut segment and
// a disc of the pen's width at each end that the cut left near the
// surface (an end it moved lies far off the surface, where no disc shows):
// the look of a round-capped pen without building the outline of its path.
// Both fills give the same pixels whatever the clip, so a partial repaint
// matches a full one.
struct OverlayLineCover {
    bool shows = false;  // false: nothing lies in reach, or a wide line has no length
    bool wide = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the cut segment
    std::array<double, 8> band{};           // wide: the band's corners x, y, in order round it
    int discs = 0;                          // wide: how many of `disc` there are
    std::array<Rect, 2> disc{};             // the end discs' whole-pixel squares, to fill as ellipses
};
OverlayLineCover CoverOf(double x1, double y1, double x2, double y2, int width);

// Calls `piece` with the boxes along a segment that cover the band of pixels
// within `reach` of it, inside `area` widened by `reach`: the box of each
// stretch of at most one tile along the longer axis, widened by `reach`,
// until `piece` returns true; returns whether one did.
template <class Piece>
bool ForEachBandPiece(double x1, double y1, double x2, double y2, double reach, const Rect& area,
                      Piece piece);

class Gamen : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Surface;
    ControlKind kind() const override { return kKind; }
    explicit Gamen(SurfaceImage* image);
    ~Gamen() override;

    SurfaceImage* image() const { return image_; }

    ControlArray<OverlayLine> Line1;  // the star's edges, black, width 4
    ControlArray<OverlayLine> Line2;  // horizontal grid lines, grey, width 1
    ControlArray<OverlayLine> Line3;  // vertical grid lines, grey, width 1
    ControlArray<OverlayLine> Line4;  // the kLineSlots straight lines, width 4
    OverlayCircle Shape1;             // the eraser cursor

    // Calls visit(line) for every overlay line that shows, in the order every
    // binding draws them, lowest first: the grid (Line2, then Line3), then
    // the straight lines (Line4), then the star's outline (Line1).
    template <class Visit>
    void ForEachShownLine(Visit visit) const {
        for (const ControlArray<OverlayLine>* lines : {&Line2, &Line3, &Line4, &Line1})
            for (const OverlayLine* line : *lines)
                if (line->isVisible()) visit(*line);
    }

    // Marks the given surface rectangle for repainting.
    void RepaintRect(const Rect& r);
    // Marks the band that the line covers when it shows.
    void RepaintLine(const OverlayLine& line);
    // Whether anything waits to be repainted.
    bool repaintPending() const { return pending_; }
    // What waits to be repainted, overlay changes and the image's changes
    // together, as one rectangle per run of tiles in each tile row, sorted
    // by row and then by column; the record is then empty.
    const std::vector<Rect>& TakeRepaintRuns();

private:
    void MarkDirtyBox(const Rect& box);
    void Pending();

    SurfaceImage* image_;
    bool pending_ = false;
    bool dirtyAny_ = false;
    std::vector<std::uint8_t> dirty_;  // tiles that overlay changes want repainted
    std::vector<Rect> runs_;
};

// ---- template definition ----

#include <algorithm>
#include <cmath>

template <class Piece>
bool ForEachBandPiece(double x1, double y1, double x2, double y2, double reach, const Rect& area,
                      Piece piece) {
    if (!ClipSegment(x1, y1, x2, y2,
                     ClosedBox{area.left - reach, area.top - reach, area.endX() + reach, area.endY() + reach}))
        return false;
    const double length = std::max(std::fabs(x2 - x1), std::fabs(y2 - y1));
    const int pieces = std::max(1, int(std::ceil(length / SurfaceImage::kTile)));
    for (int i = 0; i < pieces; ++i) {
        const double t0 = double(i) / pieces, t1 = double(i + 1) / pieces;
        const double ax = x1 + (x2 - x1) * t0, ay = y1 + (y2 - y1) * t0;
        const double bx = x1 + (x2 - x1) * t1, by = y1 + (y2 - y1) * t1;
        const int left = int(std::floor(std::min(ax, bx) - reach));
        const int top = int(std::floor(std::min(ay, by) - reach));
        const int right = int(std::ceil(std::max(ax, bx) + reach));
        const int bottom = int(std::ceil(std::max(ay, by) + reach));
        if (piece(Rect{left, top, right - left + 1, bottom - top + 1})) return true;
    }
    return false;
}

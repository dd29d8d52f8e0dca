// SPDX-License-Identifier: GPL-3.0-or-later
// One-pixel lines (Bresenham, 8-connected) and wide round-ended segments.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "canvas/image_internals.h"
#include "canvas/raster_math.h"
#include "canvas/segment_clip.h"
#include "canvas/surface_image.h"

using namespace raster;

namespace {

// {x : lo <= a * x + b <= hi}
Interval LinearRange(double a, double b, double lo, double hi) {
    if (a == 0) return lo <= b && b <= hi ? Interval{-HUGE_VAL, HUGE_VAL} : Interval{};
    const double u = (lo - b) / a, v = (hi - b) / a;
    return a > 0 ? Interval{u, v} : Interval{v, u};
}

// Row y of the capsule: the points within r of the segment (x0,y0)-(x1,y1).
// It is convex, so its row is one interval: the hull of the rows of the two
// end discs and of the band along the segment.
Interval CapsuleRow(double x0, double y0, double x1, double y1, double r, double y) {
    Interval row = Hull(DiscRow(x0, y0, r, y), DiscRow(x1, y1, r, y));
    const double dx = x1 - x0, dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    if (len2 > 0) {
        const double reach = r * std::sqrt(len2);
        // Distance from the line: |dx*(y-y0) - dy*(x-x0)| <= r * len.
        Interval band = LinearRange(-dy, dx * (y - y0) + dy * x0, -reach, reach);
        // Projection onto the segment: 0 <= dx*(x-x0) + dy*(y-y0) <= len^2.
        band = Meet(band, LinearRange(dx, dy * (y - y0) - dx * x0, 0, len2));
        row = Hull(row, band);
    }
    return row;
}

// The minor-axis offset of step i of a one-pixel line whose major axis runs
// `major` steps: floor((2 * minor * i + major) / (2 * major)).
//
// Lines of fewer than 2^15 steps take it as a multiply by the rounded-up
// reciprocal of the divisor (MinorStepReciprocal, raster_math.h), exact in
// 64 bits; longer lines divide.
constexpr int kShortLine = MinorStepReciprocal::kMajorLimit;

struct MinorByReciprocal {
    MinorStepReciprocal step;
    MinorByReciprocal(int major_, int minor_) : step(major_, minor_) {}
    std::ptrdiff_t operator()(int i) const { return std::ptrdiff_t(step(i)); }
};

struct MinorByDivision {
    std::uint64_t twiceMinor, major;
    MinorByDivision(int major_, int minor_)
        : twiceMinor(2 * std::uint64_t(minor_)), major(std::uint64_t(major_)) {}
    std::ptrdiff_t operator()(int i) const {
        return std::ptrdiff_t((twiceMinor * std::uint64_t(i) + major) / (2 * major));
    }
};

// The walk of a one-pixel line between two pixels, one step per pixel of
// the longer (major) axis: step i (0..steps) lies at major0 + majorSign * i
// on that axis and at minor0 + minorSign * minor(i) on the other.
struct LineWalk {
    bool flat;  // x is the major axis
    int steps, minorSteps, major0, minor0, majorSign, minorSign;
    LineWalk(int x0, int y0, int x1, int y1)
        : flat(std::abs(x1 - x0) >= std::abs(y1 - y0)),
          steps(flat ? std::abs(x1 - x0) : std::abs(y1 - y0)),
          minorSteps(flat ? std::abs(y1 - y0) : std::abs(x1 - x0)),
          major0(flat ? x0 : y0),
          minor0(flat ? y0 : x0),
          majorSign((flat ? x0 < x1 : y0 < y1) ? 1 : -1),
          minorSign((flat ? y0 < y1 : x0 < x1) ? 1 : -1) {}
    // Calls walk(minor) with the minor offset of each step as a function.
    template <class Walk>
    void Run(Walk walk) const {
        if (steps < kShortLine)
            walk(MinorByReciprocal(steps, minorSteps));
        else
            walk(MinorByDivision(steps, minorSteps));
    }
};

}  // namespace

void SurfaceImage::DrawLine(double x1, double y1, double x2, double y2, Rgb color) {
    if (!Finite(x1, y1, x2, y2)) return;
    color = StoredPixel(color);
    double ax = RoundPixel(x1), ay = RoundPixel(y1);
    double bx = RoundPixel(x2), by = RoundPixel(y2);
    if (penWidth_ <= 1) {
        // Cut to the box of the image's pixel centres: an end inside keeps its
        // pixel, and a cut end rounds to a pixel on the image, so the walk
        // never leaves the image.
        const ClosedBox box{0, 0, double(width_ - 1), double(height_ - 1)};
        if (!InsideBox(ax, ay, box) || !InsideBox(bx, by, box)) {
            if (!ClipSegment(ax, ay, bx, by, box)) return;
            ax = RoundPixel(ax), ay = RoundPixel(ay), bx = RoundPixel(bx), by = RoundPixel(by);
        }
        const int x0 = ToInt(ax, 0, width_ - 1), y0 = ToInt(ay, 0, height_ - 1);
        const int x1 = ToInt(bx, 0, width_ - 1), y1 = ToInt(by, 0, height_ - 1);
        if (lineClipOn_)
            ThinLineWithin(x0, y0, x1, y1, color);
        else
            ThinLine(x0, y0, x1, y1, color);
        return;
    }
    // A pen of odd width is centred on the pixel of its point; one of even
    // width on that pixel's top-left corner, half a pixel up and left, so
    // that its w / 2 reaches over exactly w pixel centres across the stroke
    // (centred on the pixel it would reach over w + 1).
    if (penWidth_ % 2 == 0) ax -= 0.5, ay -= 0.5, bx -= 0.5, by -= 0.5;
    // Cutting to the image widened by more than the pen's radius changes
    // nothing on the image: the part of the segment near any image pixel
    // lies inside that box.
    const double radius = penWidth_ / 2.0;
    const double margin = radius + 2;
    const ClosedBox box{-margin, -margin, width_ - 1 + margin, height_ - 1 + margin};
    if (!InsideBox(ax, ay, box) || !InsideBox(bx, by, box))
        if (!ClipSegment(ax, ay, bx, by, box)) return;
    ThickLine(ax, ay, bx, by, radius, color);
}

// Bresenham between two pixels of the image, 8-connected: one pixel per step
// of the longer (major) axis. On step i the shorter (minor) axis has moved
// floor((2 * minor * i + major) / (2 * major)) pixels, which is where the
// error-term walk puts it, ties included. That offset is computed from i
// alone, so the steps do not wait on one another, and the tiles are found
// once per tile the line crosses rather than per pixel. The line is
// remembered, so that drawing it again only stores its pixels.
void SurfaceImage::ThinLine(int x0, int y0, int x1, int y1, Rgb color) {
    ThinShape* shape = FindShape(kLine, x0, y0, x1, y1);
    if (!shape) {
        shape = &NewShape(kLine, x0, y0, x1, y1);
        const LineWalk line(x0, y0, x1, y1);
        const bool flat = line.flat;
        const int steps = line.steps, major0 = line.major0, minor0 = line.minor0;
        const int majorSign = line.majorSign, minorSign = line.minorSign;
        const std::int32_t stride = width_;
        const std::int32_t majorStep = flat ? majorSign : majorSign * stride;
        const std::int32_t minorStep = flat ? minorSign * stride : minorSign;
        const std::int32_t first = y0 * stride + x0;
        line.Run([&](auto minor) {
            shape->pixels.resize(std::size_t(steps) + 1);  // within the reserved room
            std::int32_t* at = shape->pixels.data();
            for (int i = 0; i <= steps; ++i)
                at[i] = first + i * majorStep + std::int32_t(minor(i)) * minorStep;
            // Runs of steps whose major coordinate stays in one tile; within a
            // run the minor coordinate takes every value between its ends.
            for (int i = 0; i <= steps;) {
                const int m = major0 + majorSign * i;
                const int toTileEdge = majorSign > 0 ? kTile - 1 - m % kTile : m % kTile;
                const int last = std::min(steps, i + toTileEdge);
                const int a = (minor0 + minorSign * int(minor(i))) / kTile;
                const int b = (minor0 + minorSign * int(minor(last))) / kTile;
                for (int t = std::min(a, b); t <= std::max(a, b); ++t)
                    shape->tiles.push_back(flat ? t * grid_.tilesX + m / kTile : (m / kTile) * grid_.tilesX + t);
                i = last + 1;
            }
        });
    }
    DrawShape(int(shape - shapes_.data()), color);
}

// The pixels of ThinLine's walk that lie in lineClip_: only the steps whose
// major coordinate lies in the box are taken, each at the place the whole
// walk gives it. Not remembered: the part differs from clip to clip.
void SurfaceImage::ThinLineWithin(int x0, int y0, int x1, int y1, Rgb color) {
    const Rect& box = lineClip_;
    const LineWalk line(x0, y0, x1, y1);
    const long long lo = line.flat ? box.left : box.top, hi = (line.flat ? box.endX() : box.endY()) - 1LL;
    const long long first = std::max(0LL, line.majorSign > 0 ? lo - line.major0 : line.major0 - hi);
    const long long last =
        std::min<long long>(line.steps, line.majorSign > 0 ? hi - line.major0 : line.major0 - lo);
    if (first > last) return;
    line.Run([&](auto minor) {
        for (int i = int(first); i <= last; ++i) {
            const int m = line.major0 + line.majorSign * i;
            const int n = line.minor0 + line.minorSign * int(minor(i));
            const int x = line.flat ? m : n, y = line.flat ? n : m;
            if (box.contains(x, y)) Plot(x, y, color);
        }
    });
}

// The pixels whose centres lie within `radius` of the segment, row by row.
void SurfaceImage::ThickLine(double x0, double y0, double x1, double y1, double radius, Rgb color) {
    if (!Finite(x0, y0, x1, y1)) return;
    const int top = ToInt(std::ceil(std::min(y0, y1) - radius), 0, height_);
    const int bottom = ToInt(std::floor(std::max(y0, y1) + radius), -1, height_ - 1);
    for (int y = top; y <= bottom; ++y) {
        const Interval row = CapsuleRow(x0, y0, x1, y1, radius, y);
        if (!row.empty()) SpanReal(y, row.lo, row.hi, color);
    }
}

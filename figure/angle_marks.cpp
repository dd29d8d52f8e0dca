// SPDX-License-Identifier: GPL-3.0-or-later
#include "figure/angle_marks.h"

#include <cmath>

#include "canvas/surface_image.h"

namespace {

constexpr int kOutline = 0;   // palette index of the temporary outline
constexpr int kErase = 15;    // palette index that paints the outline over
constexpr double kSeedDistance = 10;

// An edge drawn from tip `from` to tip `to`, in the running direction.
struct Edge {
    int from, to;
};

// Row of the tip table. The test `p < q` (A) or `p > q` (B to E) says that
// the plain mean of p and q lies inside the tip's angle.
struct MarkRow {
    Edge first, second;
    int color;  // palette index of the sector
    double StarFigure::*p;
    double StarFigure::*q;
    bool meanWhenLess;
};

constexpr MarkRow kMarkRows[kTipCount] = {
    {{0, 1}, {4, 0}, 14, &StarFigure::dirAB, &StarFigure::dirAE, true},
    {{0, 1}, {1, 2}, 12, &StarFigure::dirBA, &StarFigure::dirBC, false},
    {{1, 2}, {2, 3}, 13, &StarFigure::dirCB, &StarFigure::dirCD, false},
    {{2, 3}, {3, 4}, 9, &StarFigure::dirDC, &StarFigure::dirDE, false},
    {{3, 4}, {4, 0}, 10, &StarFigure::dirED, &StarFigure::dirEA, false},
};

const MarkRow& RowOf(int i) { return kMarkRows[WrapTip(i)]; }

// Nearest whole number, an exact half going to the even neighbour. Written
// out rather than left to the floating-point rounding mode. Values that are
// not finite pass through unchanged.
double RoundHalfEven(double v) {
    const double lower = std::floor(v);
    const double frac = v - lower;
    if (frac < 0.5) return lower;
    if (frac > 0.5) return lower + 1;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

void DrawEdge(const StarFigure& star, Edge e, Rgb color, SurfaceImage& image) {
    const Vertex& a = star.Tip(e.from);
    const Vertex& b = star.Tip(e.to);
    image.DrawLine(a.x, a.y, b.x, b.y, color);
}

// Flood fill at a seed given in doubles. A seed off the image, or not a
// number, is left alone here, before any conversion to int.
void FillAtSeed(SurfaceImage& image, double sx, double sy, Rgb border) {
    const bool onImage = sx >= 0 && sx < image.width() && sy >= 0 && sy < image.height();
    if (!onImage) return;
    image.FloodFill(static_cast<int>(sx), static_cast<int>(sy), border);
}

// The box, on the image, of the circle DrawCircle draws around the tip, with
// a pixel to spare; empty when none of it is on the image.
Rect CircleBox(const Vertex& tip, double radius, const SurfaceImage& image) {
    const double reach = radius + 2;
    const double cx = std::floor(tip.x + 0.5), cy = std::floor(tip.y + 0.5);
    auto clamp = [](double v, int hi) { return v >= 0 ? (v <= hi ? int(v) : hi) : 0; };  // NaN: 0
    return Rect::FromEnds(clamp(cx - reach, image.width()), clamp(cy - reach, image.height()),
                          clamp(cx + reach + 1, image.width()), clamp(cy + reach + 1, image.height()));
}

// Steps 1 to 9 of one tip: black outline, fill from the seed, white outline.
// The black edges are drawn only inside the circle's box: the fill starts
// inside the circle (the seed lies 10 pixels from the tip, the radius is 30
// or 40) and the black circle holds it there, so it never meets an edge
// pixel outside; and every edge pixel is drawn white again in step 9. The
// image ends as it would with the whole black edges, and a drag step draws
// a fifth of their pixels.
void MarkTip(const StarFigure& star, int i, const std::string& readout, SurfaceImage& image) {
    const MarkRow& row = RowOf(i);
    const Vertex& tip = star.Tip(i);
    const Rgb black = PaletteColor(kOutline);
    const Rgb white = PaletteColor(kErase);

    const AngleMark mark = MarkGeometry(star, i, readout);
    image.setLineClip(CircleBox(tip, mark.radius, image));
    DrawEdge(star, row.first, black, image);
    DrawEdge(star, row.second, black, image);
    image.clearLineClip();
    image.DrawCircle(tip.x, tip.y, mark.radius, black);
    image.setFillMode(FillMode::Solid);
    image.setFillColor(PaletteColor(row.color));
    FillAtSeed(image, mark.seedX, mark.seedY, black);
    image.setFillMode(FillMode::Transparent);
    image.DrawCircle(tip.x, tip.y, mark.radius, white);
    DrawEdge(star, row.first, white, image);
    DrawEdge(star, row.second, white, image);
}

}  // namespace

AngleMark MarkGeometry(const StarFigure& star, int i, const std::string& readout) {
    const MarkRow& row = RowOf(i);
    const Vertex& tip = star.Tip(i);
    const double p = star.*row.p;
    const double q = star.*row.q;
    const bool plainMean = row.meanWhenLess ? p < q : p > q;
    const double m = (p + q) / 2;

    AngleMark mark;
    mark.radius = ReadoutValue(readout) >= 40 ? 30 : 40;
    mark.bisector = plainMean ? m : m + 180;
    const double radians = mark.bisector * kPi314 / 180;
    mark.seedX = RoundHalfEven(tip.x + kSeedDistance * std::cos(radians));
    mark.seedY = RoundHalfEven(tip.y - kSeedDistance * std::sin(radians));
    return mark;
}

void DrawAngleMarks(const StarFigure& star, const ReadoutTexts& readouts, SurfaceImage& image) {
    const int savedWidth = image.penWidth();
    image.setPenWidth(1);
    for (int i = 0; i < kTipCount; ++i) MarkTip(star, i, readouts[std::size_t(i)], image);
    image.setPenWidth(savedWidth);
}

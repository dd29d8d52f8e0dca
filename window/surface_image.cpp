// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/surface_image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Drawing works in three steps: round the given coordinates to whole pixels
// (one rule everywhere, floor(v + 0.5)), clip in floating point to a box
// around the image (in long double where the ends may be astronomically far
// apart), and only then convert to integers. Every loop therefore runs over
// the visible part only, and no conversion is ever out of range.

Rgb PaletteColor(int i) {
    i = ((i % 16) + 16) % 16;
    if (i == 7) return MakeRgb(192, 192, 192);
    if (i == 8) return MakeRgb(128, 128, 128);
    const int level = i < 8 ? 128 : 255;
    return MakeRgb(i & 4 ? level : 0, i & 2 ? level : 0, i & 1 ? level : 0);
}

namespace {

using Real = long double;

// Circles beyond this radius are not drawn: no surface comes near it, and it
// keeps every squared distance of the exact circle inside 64 bits.
constexpr long long kMaxRadius = 1LL << 30;

// The one rounding rule for drawing coordinates: to the nearest pixel, a
// half going up. Whole numbers beyond 2^52, and infinities, stay as they are.
double RoundPixel(double v) { return std::floor(v + 0.5); }

bool Finite(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// A clipping box in pixel coordinates, inclusive.
struct Box {
    double x0, y0, x1, y1;
};

bool Inside(double x, double y, const Box& box) {
    return x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1;
}

// Which sides of `box` a point lies beyond.
enum Outside : unsigned { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

unsigned OutsideOf(Real x, Real y, const Box& box) {
    return (x < box.x0 ? kLeft : 0u) | (x > box.x1 ? kRight : 0u) | (y < box.y0 ? kTop : 0u) |
           (y > box.y1 ? kBottom : 0u);
}

// The one clipping helper (Cohen-Sutherland): cuts the segment
// (x0,y0)-(x1,y1) to `box`. Returns false if nothing of it lies inside. An
// end inside the box is left exactly as it was; an end outside moves onto
// the side it crosses, taking that side's coordinate exactly. The work is in
// long double, so that ends as far apart as -1e308 and 1e308 neither
// overflow nor lose the visible part.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, const Box& box) {
    Real ax = x0, ay = y0, bx = x1, by = y1;
    unsigned outA = OutsideOf(ax, ay, box), outB = OutsideOf(bx, by, box);
    // Each end moves at most twice, once per axis; the bound only guards
    // against rounding that would keep a corner point a hair outside.
    for (int moves = 0; (outA | outB) && moves < 8; ++moves) {
        if (outA & outB) return false;  // wholly beyond one side
        const bool moveA = outA != 0;
        const unsigned out = moveA ? outA : outB;
        Real x, y;
        // The other end is not beyond this side, so the divisor is not zero.
        if (out & (kLeft | kRight)) {
            x = out & kLeft ? box.x0 : box.x1;
            y = ay + (by - ay) * ((x - ax) / (bx - ax));
        } else {
            y = out & kTop ? box.y0 : box.y1;
            x = ax + (bx - ax) * ((y - ay) / (by - ay));
        }
        if (moveA) {
            ax = x, ay = y, outA = OutsideOf(ax, ay, box);
        } else {
            bx = x, by = y, outB = OutsideOf(bx, by, box);
        }
    }
    if (outA & outB) return false;
    auto clampX = [&box](Real v) { return double(std::clamp(v, Real(box.x0), Real(box.x1))); };
    auto clampY = [&box](Real v) { return double(std::clamp(v, Real(box.y0), Real(box.y1))); };
    x0 = clampX(ax), y0 = clampY(ay), x1 = clampX(bx), y1 = clampY(by);
    return true;
}

// Converts a value already clipped to [lo, hi] (give or take rounding) to
// int, clamping so that no rounding slip can leave the range.
int ToInt(double v, int lo, int hi) {
    if (!(v >= lo)) return lo;  // also catches NaN
    if (v > hi) return hi;
    return static_cast<int>(v);
}

// Floor of the square root of 0 <= n < 2^62, exact: the double estimate is
// off by at most a little and is corrected in whole steps.
long long ISqrt(long long n) {
    if (n <= 0) return 0;
    long long s = static_cast<long long>(std::sqrt(static_cast<double>(n)));
    while (s > 0 && s * s > n) --s;
    while ((s + 1) * (s + 1) <= n) ++s;
    return s;
}

// Closed interval of reals; empty when lo > hi.
struct Interval {
    double lo = 1, hi = 0;
    bool empty() const { return lo > hi; }
};

Interval Hull(Interval a, Interval b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

Interval Meet(Interval a, Interval b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

// {x : lo <= a * x + b <= hi}
Interval LinearRange(double a, double b, double lo, double hi) {
    if (a == 0) return lo <= b && b <= hi ? Interval{-HUGE_VAL, HUGE_VAL} : Interval{};
    const double u = (lo - b) / a, v = (hi - b) / a;
    return a > 0 ? Interval{u, v} : Interval{v, u};
}

// Row y of the disc of radius r around (cx, cy).
Interval DiscRow(double cx, double cy, double r, double y) {
    const double dy = y - cy;
    if (dy * dy > r * r) return {};
    const double h = std::sqrt(r * r - dy * dy);
    return {cx - h, cx + h};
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

// Largest x >= 0 with x(x - 1) < d, or -1 if there is none: the column of
// the midpoint circle on a row of its steep octants, d being r^2 - row^2.
long long SteepColumn(long long d) {
    if (d <= 0) return -1;
    long long x = static_cast<long long>(std::floor(0.5 + std::sqrt(static_cast<double>(d) + 0.25)));
    while (x > 0 && x * (x - 1) >= d) --x;
    while ((x + 1) * x < d) ++x;
    return x;
}

// The minor-axis offset of step i of a one-pixel line whose major axis runs
// `major` steps: floor((2 * minor * i + major) / (2 * major)).
//
// Lines of fewer than 2^15 steps take it as a multiply-high by the rounded-up
// reciprocal of the divisor. That is exact while numerator and divisor stay
// below 2^32: the reciprocal's excess adds less than 2^-32 to a quotient
// whose fraction is at most 1 - 1/divisor. Longer lines divide.
constexpr int kShortLine = 1 << 15;

struct MinorByReciprocal {
    __extension__ typedef unsigned __int128 Wide;
    std::uint64_t reciprocal, twiceMinor, major;
    MinorByReciprocal(int major_, int minor_)
        : reciprocal(major_ > 0 ? ~std::uint64_t(0) / (2 * std::uint64_t(major_)) + 1 : 0),
          twiceMinor(2 * std::uint64_t(minor_)),
          major(std::uint64_t(major_)) {}
    std::ptrdiff_t operator()(int i) const {
        const Wide n = Wide(twiceMinor * std::uint64_t(i) + major);
        return std::ptrdiff_t((n * reciprocal) >> 64);
    }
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

namespace {

constexpr int kLine = 0, kCircle = 1;
// How many one-pixel shapes are remembered at once: the five edges and five
// circles of the tip marks, with room to spare while a tip moves.
constexpr int kShapeSlots = 16;
// How many tiles that are not all white are kept as they were last taken:
// the five tip marks cover fewer than half of them.
constexpr int kShownCopies = 160;

const Rgb kWhitePixel = PaletteColor(15);

}  // namespace

SurfaceImage::SurfaceImage(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      tilesX_((width_ + kTile - 1) / kTile),
      tilesY_((height_ + kTile - 1) / kTile),
      pixels_(std::size_t(width_) * std::size_t(height_), kWhitePixel),
      whiteTile_(std::size_t(tilesX_) * std::size_t(tilesY_), 1),
      painted_(whiteTile_.size(), 0),
      changed_(whiteTile_.size(), 0),
      shownWhite_(whiteTile_.size(), 0),
      shownCopies_(std::size_t(kShownCopies) * kTile * kTile),
      shownCopy_(whiteTile_.size(), -1),
      coloured_(whiteTile_.size(), 0),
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

// ---- damage records -------------------------------------------------------

void SurfaceImage::MarkPainted(int index) {
    if (painted_[std::size_t(index)]) return;
    painted_[std::size_t(index)] = 1;
    paintedList_.push_back(index);
    ++paintedCount_;
}

void SurfaceImage::MarkTile(int index) {
    MarkPainted(index);
    MarkChanged(index);
}

void SurfaceImage::MarkChanged(int index) {
    if (changed_[std::size_t(index)]) return;
    changed_[std::size_t(index)] = 1;
    if (++changedCount_ == 1 && listener_) listener_();
}

void SurfaceImage::MarkSpan(int y, int x0, int x1) {
    const int row = (y / kTile) * tilesX_;
    for (int tx = x0 / kTile; tx <= x1 / kTile; ++tx) MarkTile(row + tx);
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

bool SurfaceImage::WhiteBackgroundTile(int index) const {
    return background_.empty() || whiteTile_[std::size_t(index)];
}

const std::vector<Rgb>& SurfaceImage::background() const {
    if (background_.empty()) background_.assign(pixels_.size(), kWhitePixel);
    return background_;
}

std::vector<Rgb> SurfaceImage::Pixels() const { return pixels_; }

void SurfaceImage::Pixels(std::vector<Rgb>& into) const { into.assign(pixels_.begin(), pixels_.end()); }

std::vector<Rgb> SurfaceImage::BackgroundPixels() const { return background(); }

void SurfaceImage::RestoreTile(int index) {
    const int x0 = (index % tilesX_) * kTile, y0 = (index / tilesX_) * kTile;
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

void SurfaceImage::ClearAll() {
    if (background_.empty())
        std::fill(pixels_.begin(), pixels_.end(), kWhitePixel);
    else
        pixels_ = background_;
    ForgetShapes();
    ForgetPainted();
    for (int t = 0; t < tilesX_ * tilesY_; ++t) {
        shownWhite_[std::size_t(t)] = 0;  // so that every tile is reported
        DropShown(t);
        MarkChanged(t);
    }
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
    for (int t = 0; t < tilesX_ * tilesY_; ++t) {
        const int x0 = (t % tilesX_) * kTile, y0 = (t / tilesX_) * kTile;
        const int x1 = std::min(width_, x0 + kTile), y1 = std::min(height_, y0 + kTile);
        bool white = true;
        for (int y = y0; y < y1 && white; ++y)
            for (int x = x0; x < x1 && white; ++x) white = pixel(x, y) == kWhitePixel;
        whiteTile_[std::size_t(t)] = white;
    }
}

bool SurfaceImage::SameAsShown(int index) const {
    const int copy = shownCopy_[std::size_t(index)];
    if (copy < 0) return false;
    const int x0 = (index % tilesX_) * kTile, y0 = (index / tilesX_) * kTile;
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
    const int x0 = (index % tilesX_) * kTile, y0 = (index / tilesX_) * kTile;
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
// pixel holds the colour of the last drawing that covered it, and that is
// the last drawing of some shape.
std::vector<PixelRect> SurfaceImage::TakeChanged() {
    std::vector<PixelRect> rects;
    if (changedCount_ == 0) return rects;
    for (int slot : drawnShapes_) {
        const ThinShape& shape = shapes_[std::size_t(slot)];
        if (shape.lastColor != kWhitePixel)
            for (std::int32_t t : shape.tiles) coloured_[std::size_t(t)] = 1;
    }
    for (int ty = 0; ty < tilesY_; ++ty) {
        const int y0 = ty * kTile, y1 = std::min(height_, y0 + kTile);
        std::uint8_t* const row = &changed_[std::size_t(ty * tilesX_)];
        int start = -1, end = -1;  // the run of reported tiles being collected
        auto flush = [&] {
            if (start >= 0) rects.push_back({start * kTile, y0, std::min(width_, end * kTile), y1});
            start = -1;
        };
        // From one changed tile to the next.
        for (int tx = 0; tx < tilesX_; ++tx) {
            const void* next = std::memchr(row + tx, 1, std::size_t(tilesX_ - tx));
            if (!next) break;
            tx = int(static_cast<const std::uint8_t*>(next) - row);
            const std::size_t t = std::size_t(ty * tilesX_ + tx);
            row[tx] = 0;
            const bool white = WhiteBackgroundTile(int(t)) && !painted_[t] && !coloured_[t];
            bool report;
            if (white) {
                report = !shownWhite_[t];
                DropShown(int(t));
            } else {
                report = shownWhite_[t] || !SameAsShown(int(t));
                if (report) KeepShown(int(t));
            }
            shownWhite_[t] = white;
            if (!report) continue;
            if (tx != end) flush();
            if (start < 0) start = tx;
            end = tx + 1;
        }
        flush();
    }
    for (int slot : drawnShapes_)
        for (std::int32_t t : shapes_[std::size_t(slot)].tiles) coloured_[std::size_t(t)] = 0;
    changedCount_ = 0;
    return rects;
}

// ---- remembered one-pixel shapes ------------------------------------------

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

// ---- pixels ---------------------------------------------------------------

void SurfaceImage::Plot(int x, int y, Rgb color) {
    pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = color;
    MarkTile((y / kTile) * tilesX_ + x / kTile);
}

void SurfaceImage::SetPixel(int x, int y, Rgb color) {
    if (contains(x, y)) Plot(x, y, color);
}

void SurfaceImage::Span(long long y, long long x0, long long x1, Rgb color) {
    if (y < 0 || y >= height_) return;
    x0 = std::max(x0, 0LL);
    x1 = std::min(x1, static_cast<long long>(width_) - 1);
    if (x0 > x1) return;
    Rgb* row = &pixels_[std::size_t(y) * std::size_t(width_)];
    std::fill(row + x0, row + x1 + 1, color);
    MarkSpan(int(y), int(x0), int(x1));
}

void SurfaceImage::SpanReal(long long y, double x0, double x1, Rgb color) {
    const double lo = std::ceil(std::max(x0, -1.0));
    const double hi = std::floor(std::min(x1, double(width_)));
    if (!(lo <= hi)) return;
    Span(y, static_cast<long long>(lo), static_cast<long long>(hi), color);
}

// ---- lines ----------------------------------------------------------------

void SurfaceImage::DrawLine(double x1, double y1, double x2, double y2, Rgb color) {
    if (!Finite(x1, y1, x2, y2)) return;
    double ax = RoundPixel(x1), ay = RoundPixel(y1);
    double bx = RoundPixel(x2), by = RoundPixel(y2);
    if (penWidth_ <= 1) {
        // Cut to the box of the image's pixel centres: an end inside keeps its
        // pixel, and a cut end rounds to a pixel on the image, so the walk
        // never leaves the image.
        const Box box{0, 0, double(width_ - 1), double(height_ - 1)};
        if (!Inside(ax, ay, box) || !Inside(bx, by, box)) {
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
    const Box box{-margin, -margin, width_ - 1 + margin, height_ - 1 + margin};
    if (!Inside(ax, ay, box) || !Inside(bx, by, box))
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
                    shape->tiles.push_back(flat ? t * tilesX_ + m / kTile : (m / kTile) * tilesX_ + t);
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
    const PixelRect& box = lineClip_;
    const LineWalk line(x0, y0, x1, y1);
    const long long lo = line.flat ? box.x0 : box.y0, hi = (line.flat ? box.x1 : box.y1) - 1LL;
    const long long first = std::max(0LL, line.majorSign > 0 ? lo - line.major0 : line.major0 - hi);
    const long long last =
        std::min<long long>(line.steps, line.majorSign > 0 ? hi - line.major0 : line.major0 - lo);
    if (first > last) return;
    line.Run([&](auto minor) {
        for (int i = int(first); i <= last; ++i) {
            const int m = line.major0 + line.majorSign * i;
            const int n = line.minor0 + line.minorSign * int(minor(i));
            const int x = line.flat ? m : n, y = line.flat ? n : m;
            if (x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1) Plot(x, y, color);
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

// ---- circles --------------------------------------------------------------

void SurfaceImage::DrawCircle(double cx, double cy, double radius, Rgb color) {
    if (!Finite(cx, cy, radius, 0) || radius < 0) return;
    const double r = RoundPixel(radius);
    if (r > kMaxRadius) return;
    const double x = RoundPixel(cx), y = RoundPixel(cy);
    const double reach = r + penWidth_ / 2.0 + 1;
    if (x + reach < 0 || y + reach < 0 || x - reach > width_ || y - reach > height_) return;
    // From here the centre lies within about 2^31 of the image.
    const long long ix = static_cast<long long>(x), iy = static_cast<long long>(y);
    if (penWidth_ <= 1)
        ThinCircle(ix, iy, static_cast<long long>(r), color);
    else
        Ring(ix, iy, r, penWidth_ / 2.0, color);
}

// The midpoint circle, 8-connected, computed row by row so that only rows of
// the image are visited. Its pixels are (+-X(k), +-k) and (+-k, +-X(k)) for
// k <= X(k), where X(k) is the largest x with x(x-1) < r^2 - k^2. On row j
// that gives the steep pixels +-X(j) and the flat run of all k with
// X(k) = j, k <= j.
void SurfaceImage::ThinCircle(long long cx, long long cy, long long r, Rgb color) {
    if (r == 0) {
        Span(cy, cx, cx, color);
        return;
    }
    if (cx - r >= 0 && cy - r >= 0 && cx + r < width_ && cy + r < height_) {
        WholeCircle(int(cx), int(cy), int(r), color);
        return;
    }
    const long long top = std::max(0LL, cy - r), bottom = std::min<long long>(height_ - 1, cy + r);
    for (long long y = top; y <= bottom; ++y) {
        const long long j = std::abs(y - cy);
        const long long rest = r * r - j * j;
        const long long steep = SteepColumn(rest);
        if (steep >= j) {
            Span(y, cx - steep, cx - steep, color);
            Span(y, cx + steep, cx + steep, color);
        }
        const long long upper = rest + j - 1;  // k^2 <= upper  <=>  X(k) >= j
        const long long lower = rest - j - 1;  // k^2 <= lower  <=>  X(k) >= j + 1
        if (upper < 0) continue;
        const long long lo = lower < 0 ? 0 : ISqrt(lower) + 1;
        const long long hi = std::min(ISqrt(upper), j);
        if (lo > hi) continue;
        Span(y, cx + lo, cx + hi, color);
        Span(y, cx - hi, cx - lo, color);
    }
}

// The same pixels as ThinCircle, for a circle that lies wholly on the image:
// one walk along the octant, each point mirrored eight ways. Each of the
// eight arcs remembers the tile of its last pixel, so a tile is listed only
// when an arc enters it. The circle is remembered like a line.
void SurfaceImage::WholeCircle(int cx, int cy, int r, Rgb color) {
    ThinShape* shape = FindShape(kCircle, cx, cy, r, 0);
    if (!shape) {
        shape = &NewShape(kCircle, cx, cy, r, 0);
        const long long r2 = static_cast<long long>(r) * r;
        const std::int32_t centre = cy * width_ + cx;
        int lastTile[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        auto plot = [&](int arc, int dx, int dy) {
            shape->pixels.push_back(centre + dy * width_ + dx);
            const int tile = ((cy + dy) / kTile) * tilesX_ + (cx + dx) / kTile;
            if (tile != lastTile[arc]) shape->tiles.push_back(lastTile[arc] = tile);
        };
        long long x = r;
        for (long long k = 0;; ++k) {
            while (x > 0 && x * (x - 1) >= r2 - k * k) --x;  // x = X(k)
            if (k > x) break;
            const int a = int(x), b = int(k);
            plot(0, a, b), plot(1, -a, b), plot(2, a, -b), plot(3, -a, -b);
            plot(4, b, a), plot(5, -b, a), plot(6, b, -a), plot(7, -b, -a);
        }
    }
    DrawShape(int(shape - shapes_.data()), color);
}

// A ring of the pen's width: the pixels whose centres lie between
// radius - half and radius + half from the centre, row by row.
void SurfaceImage::Ring(long long cx, long long cy, double radius, double half, Rgb color) {
    const double outer = radius + half, inner = radius - half;
    const long long reach = static_cast<long long>(std::ceil(outer));
    const long long top = std::max(0LL, cy - reach), bottom = std::min<long long>(height_ - 1, cy + reach);
    const double x = double(cx);
    for (long long y = top; y <= bottom; ++y) {
        const double dy = double(y - cy);
        const Interval out = DiscRow(x, 0, outer, dy);
        if (out.empty()) continue;
        const Interval hole = inner > 0 ? DiscRow(x, 0, inner, dy) : Interval{};
        if (hole.empty()) {
            SpanReal(y, out.lo, out.hi, color);
            continue;
        }
        // The hole's own border belongs to the ring.
        SpanReal(y, out.lo, hole.lo, color);
        SpanReal(y, hole.hi, out.hi, color);
    }
}

// ---- flood fill -------------------------------------------------------------

// Scanline fill (Heckbert's seed fill). The stack holds segments: a run
// [left, right] of row y - dy that has been painted, whose neighbours in
// row y are still to be explored. Exploring a row paints its open runs
// that touch the segment, pushes them on for the row beyond, and pushes back
// the parts that reach past the segment's ends, which may leak round into
// the row it came from. "Open" means not of the border colour and not yet
// reached in this fill (one bit per pixel, cleared again over the rows the
// fill reached), so pixels that already have the fill colour are still
// found, and each pixel is painted once and looked at about twice.
bool SurfaceImage::FloodFill(int x, int y, Rgb border) {
    if (fillMode_ != FillMode::Solid || !contains(x, y)) return false;
    if (pixel(x, y) == border) return false;
    fillStack_.clear();
    auto push = [this](int row, int left, int right, int dy) {
        if (row + dy < 0 || row + dy >= height_) return;
        fillStack_.push_back(row + dy);
        fillStack_.push_back(left);
        fillStack_.push_back(right);
        fillStack_.push_back(dy);
    };
    Rgb* const pixels = pixels_.data();
    std::uint8_t* const reached = visited_.data();
    const Rgb fill = fillColor_;
    const int w = width_;
    int top = y, bottom = y, leftmost = x, rightmost = x;  // the box of what was reached
    push(y, x, x, 1);       // explores the row below the seed's
    push(y + 1, x, x, -1);  // explores the seed's own row first
    while (!fillStack_.empty()) {
        const std::size_t last = fillStack_.size() - 4;
        const int row = fillStack_[last], x1 = fillStack_[last + 1], x2 = fillStack_[last + 2],
                  dy = fillStack_[last + 3];
        fillStack_.resize(last);
        top = std::min(top, row), bottom = std::max(bottom, row);
        Rgb* const line = pixels + std::ptrdiff_t(row) * w;
        const std::ptrdiff_t rowBit = std::ptrdiff_t(row) * w;
        auto open = [&](int px) {
            const std::ptrdiff_t bit = rowBit + px;
            return line[px] != border && !(reached[bit >> 3] & (1u << (bit & 7)));
        };
        auto paint = [&](int px) {
            const std::ptrdiff_t bit = rowBit + px;
            line[px] = fill;
            reached[bit >> 3] |= std::uint8_t(1u << (bit & 7));
        };
        int px = x1;
        for (; px >= 0 && open(px); --px) paint(px);
        leftmost = std::min(leftmost, px + 1);
        // x1 itself closed: nothing joins the segment's left end.
        bool closed = px == x1;
        int left = px + 1;
        if (!closed) {
            if (left < x1) push(row, left, x1 - 1, -dy);  // leak on the left
            px = x1 + 1;
        }
        do {
            if (!closed) {
                for (; px < w && open(px); ++px) paint(px);
                rightmost = std::max(rightmost, px - 1);
                MarkSpan(row, left, px - 1);
                push(row, left, px - 1, dy);
                if (px > x2 + 1) push(row, x2 + 1, px - 1, -dy);  // leak on the right
            }
            closed = false;
            for (++px; px <= x2 && !open(px); ++px) {
            }
            left = px;
        } while (px <= x2);
    }
    // Clear the bits again over the box of what was reached.
    for (int row = top; row <= bottom; ++row) {
        const std::size_t first = std::size_t(row) * std::size_t(w);
        std::fill(reached + (first + std::size_t(leftmost)) / 8,
                  reached + (first + std::size_t(rightmost)) / 8 + 1, std::uint8_t(0));
    }
    return true;
}

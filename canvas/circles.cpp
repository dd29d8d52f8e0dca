// SPDX-License-Identifier: GPL-3.0-or-later
// Circle outlines: the one-pixel midpoint circle and rings of wider pens.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "canvas/image_internals.h"
#include "canvas/raster_math.h"
#include "canvas/surface_image.h"

using namespace raster;

namespace {

// Circles beyond this radius are not drawn: no surface comes near it, and it
// keeps every squared distance of the exact circle inside 64 bits.
constexpr long long kMaxRadius = 1LL << 30;

// Floor of the square root of 0 <= n < 2^62, exact: the double estimate is
// off by at most a little and is corrected in whole steps.
long long ISqrt(long long n) {
    if (n <= 0) return 0;
    long long s = static_cast<long long>(std::sqrt(static_cast<double>(n)));
    while (s > 0 && s * s > n) --s;
    while ((s + 1) * (s + 1) <= n) ++s;
    return s;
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

}  // namespace

void SurfaceImage::DrawCircle(double cx, double cy, double radius, Rgb color) {
    if (!Finite(cx, cy, radius, 0) || radius < 0) return;
    color = StoredPixel(color);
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
            const int tile = ((cy + dy) / kTile) * grid_.tilesX + (cx + dx) / kTile;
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

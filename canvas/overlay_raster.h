// SPDX-License-Identifier: GPL-3.0-or-later
// The overlay shapes of the drawing surface as whole pixels, in plain C++:
// the pixels that Qt's raster engine, without antialiasing, sets for a
// one-pixel pen's line, a filled convex polygon and a filled ellipse in a
// whole-pixel rectangle. A binding without Qt (the web page) draws the
// overlays from these and shows exactly the pixels the desktop shows.
//
// Each shape is given as runs: run(y, x0, x1) for the pixels x0 <= x < x1 of
// row y, inside a device of width x height pixels (the surface), whatever
// part of it the caller then keeps.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

// Worked as Qt's raster engine works them without antialiasing, so that the
// pixels are the same: positions in 26.6 fixed point, slopes in 16.16,
// pixels chosen by their centres.
namespace overlay_raster_detail {

inline int To26Dot6(double v) { return int(v * 64.); }

// x / y in 16.16 fixed point.
inline int Divide16Dot16(int x, int y) {
    if (std::abs(x) > 0x7fff) return int((std::int64_t(x) * 65536) / y);
    return (x * 65536) / y;
}

// Qt's rounding of a coordinate to a whole pixel.
inline int RoundHalfAway(double d) { return d >= 0.0 ? int(d + 0.5) : int(d - 0.5); }

// Cuts the line to the device and one pixel around it, in floating point;
// false when nothing of it is left.
inline bool ClipToDevice(double& x1, double& y1, double& x2, double& y2, int width, int height) {
    const double xmin = -1, xmax = width + 1, ymin = -1, ymax = height + 1;
    if (x1 < xmin) {
        if (x2 <= xmin) return false;
        y1 += (y2 - y1) / (x2 - x1) * (xmin - x1);
        x1 = xmin;
    } else if (x1 > xmax) {
        if (x2 >= xmax) return false;
        y1 += (y2 - y1) / (x2 - x1) * (xmax - x1);
        x1 = xmax;
    }
    if (x2 < xmin) {
        y2 += (y2 - y1) / (x2 - x1) * (xmin - x2);
        x2 = xmin;
    } else if (x2 > xmax) {
        y2 += (y2 - y1) / (x2 - x1) * (xmax - x2);
        x2 = xmax;
    }
    if (y1 < ymin) {
        if (y2 <= ymin) return false;
        x1 += (x2 - x1) / (y2 - y1) * (ymin - y1);
        y1 = ymin;
    } else if (y1 > ymax) {
        if (y2 >= ymax) return false;
        x1 += (x2 - x1) / (y2 - y1) * (ymax - y1);
        y1 = ymax;
    }
    if (y2 < ymin) {
        x2 += (x2 - x1) / (y2 - y1) * (ymin - y2);
        y2 = ymin;
    } else if (y2 > ymax) {
        x2 += (x2 - x1) / (y2 - y1) * (ymax - y2);
        y2 = ymax;
    }
    return true;
}

// ---- polygon scan conversion ----

using Fixed = std::int64_t;  // 16.16
inline constexpr Fixed kOne = 65536;

struct Point26 {
    long x, y;
};

struct Edge {
    Fixed x, delta;
    int top, bottom;  // rows, both included
    int winding;
};

class ScanConverter {
public:
    ScanConverter(int top, int bottom, int width) : top_(top), bottom_(bottom), rightFP_(Fixed(width) * kOne) {}

    void MergeLine(Point26 a, Point26 b) {
        int winding = 1;
        if (a.y > b.y) {
            std::swap(a, b);
            winding = -1;
        }
        int iTop = std::max(top_, int((a.y + 32) >> 6));
        int iBottom = std::min(bottom_, int((b.y - 32) >> 6));
        if (iTop > iBottom) return;
        const Fixed aFP = kOne / 2 + Fixed(a.x) * 1024;
        if (b.x == a.x) {
            Add({std::clamp(aFP, leftFP_, rightFP_), 0, iTop, iBottom, winding});
            return;
        }
        const double slope = double(b.x - a.x) / double(b.y - a.y);
        const Fixed slopeFP = Fixed(slope * double(kOne));
        Fixed xFP = aFP + ((slopeFP * (Fixed(iTop) * kOne + kOne / 2 - Fixed(a.y) * 1024)) >> 16);
        if (Clip(xFP, iTop, iBottom, slopeFP, leftFP_, winding)) return;
        if (Clip(xFP, iTop, iBottom, slopeFP, rightFP_, winding)) return;
        Add({xFP, slopeFP, iTop, iBottom, winding});
    }

    // Odd-even fill of the edges merged.
    template <class Run>
    void Emit(Run& run) {
        if (count_ == 0) return;
        std::sort(edges_.begin(), edges_.begin() + count_, [](const Edge& a, const Edge& b) { return a.top < b.top; });
        std::array<Edge*, kMaxEdges> active;
        int actives = 0, next = 0;
        for (int y = edges_[0].top; y <= bottom_; ++y) {
            for (; next < count_ && edges_[std::size_t(next)].top == y; ++next) active[std::size_t(actives++)] = &edges_[std::size_t(next)];
            for (int i = 1; i < actives; ++i) {
                Edge* e = active[std::size_t(i)];
                int j = i;
                for (; j > 0 && e->x < active[std::size_t(j - 1)]->x; --j) active[std::size_t(j)] = active[std::size_t(j - 1)];
                active[std::size_t(j)] = e;
            }
            int x = 0, winding = 0;
            for (int i = 0; i < actives;) {
                Edge* e = active[std::size_t(i)];
                const int current = int(e->x >> 16);
                if ((winding & 1) && current > x) run(y, x, current);
                x = current;
                winding += e->winding;
                if (e->bottom == y) {
                    for (int k = i; k + 1 < actives; ++k) active[std::size_t(k)] = active[std::size_t(k + 1)];
                    --actives;
                } else {
                    e->x += e->delta;
                    ++i;
                }
            }
            if (actives == 0 && next == count_) break;
        }
    }

    // Each side of the polygon adds at most three edges.
    static constexpr int kMaxEdges = 3 * 9;

private:
    // The part of an edge beyond the device's left or right side runs along
    // that side instead; true when nothing of the edge is left to add.
    bool Clip(Fixed& xFP, int& iTop, int& iBottom, Fixed slopeFP, Fixed edgeFP, int winding) {
        const bool right = edgeFP == rightFP_;
        if (xFP == edgeFP) {
            if ((slopeFP > 0) ^ right) return false;
            Add({edgeFP, 0, iTop, iBottom, winding});
            return true;
        }
        const Fixed lastFP = xFP + slopeFP * (iBottom - iTop);
        if (lastFP == edgeFP) {
            if ((slopeFP < 0) ^ right) return false;
            Add({edgeFP, 0, iTop, iBottom, winding});
            return true;
        }
        if ((lastFP < edgeFP) ^ (xFP < edgeFP)) {
            const Fixed deltaY = Fixed(double(edgeFP - xFP) / (double(slopeFP) * (1. / 65536.)));
            if ((xFP < edgeFP) ^ right) {
                const int iHeight = int((deltaY + 1) >> 16);
                const int iMiddle = iTop + iHeight;
                Add({edgeFP, 0, iTop, iMiddle, winding});
                if (iMiddle == iBottom) return true;
                xFP += slopeFP * (iHeight + 1);
                iTop = iMiddle + 1;
            } else {
                const int iHeight = int(deltaY >> 16);
                const int iMiddle = iTop + iHeight;
                if (iMiddle != iBottom) {
                    Add({edgeFP, 0, iMiddle + 1, iBottom, winding});
                    iBottom = iMiddle;
                }
            }
            return false;
        }
        if ((xFP < edgeFP) ^ right) {
            Add({edgeFP, 0, iTop, iBottom, winding});
            return true;
        }
        return false;
    }

    void Add(const Edge& e) {
        if (count_ < kMaxEdges) edges_[std::size_t(count_++)] = e;
    }

    int top_, bottom_;
    Fixed leftFP_ = 0, rightFP_;
    std::array<Edge, kMaxEdges> edges_;
    int count_ = 0;
};

}  // namespace overlay_raster_detail

// A line of a one-pixel pen with round caps from (x1, y1) to (x2, y2).
template <class Run>
void RasterThinLine(double x1, double y1, double x2, double y2, int width, int height, Run run) {
    using namespace overlay_raster_detail;
    const auto plot = [&](int x, int y) {
        if (x >= 0 && x < width && y >= 0 && y < height) run(y, x, x + 1);
    };
    if (x1 == x2 && y1 == y2) {
        plot(RoundHalfAway(x1), RoundHalfAway(y1));
        return;
    }
    if (!ClipToDevice(x1, y1, x2, y2, width, height)) return;
    int ax = To26Dot6(x1), ay = To26Dot6(y1), bx = To26Dot6(x2), by = To26Dot6(y2);
    const int dx = std::abs(bx - ax), dy = std::abs(by - ay);
    // Each end reaches half a pixel further (the round cap of a one-pixel
    // pen); one pixel a row (steep) or a column (flat), at its centre.
    if (dx < dy) {
        if (ay > by) {
            std::swap(ay, by);
            std::swap(ax, bx);
        }
        const int xinc = Divide16Dot16(bx - ax, by - ay);
        int x = ax * 1024;
        ay -= 32;
        x -= xinc >> 1;
        by += 32;
        int y = (ay + 32) >> 6;
        const int ys = (by + 32) >> 6;
        const int round = xinc > 0 ? 32 : 0;
        if (y == ys) return;
        x += ((y * 64 + round - ay) * xinc) >> 6;
        do {
            plot(x >> 16, y);
            x += xinc;
        } while (++y < ys);
    } else {
        if (dx == 0) return;
        if (ax > bx) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        const int yinc = Divide16Dot16(by - ay, bx - ax);
        int y = ay * 1024;
        ax -= 32;
        y -= yinc >> 1;
        bx += 32;
        int x = (ax + 32) >> 6;
        const int xs = (bx + 32) >> 6;
        const int round = yinc > 0 ? 32 : 0;
        if (x == xs) return;
        y += ((x * 64 + round - ax) * yinc) >> 6;
        do {
            plot(x, y >> 16);
            y += yinc;
        } while (++x < xs);
    }
}

// A convex polygon of `count` corners (x, y pairs, at most 8), filled.
template <class Run>
void RasterConvexPolygon(const double* xy, int count, int width, int height, Run run) {
    using namespace overlay_raster_detail;
    if (count < 2 || count > 8 || width <= 0 || height <= 0) return;
    std::array<Point26, 9> points;
    std::size_t n = 0;
    for (int i = 0; i < count; ++i) points[n++] = {long(RoundHalfAway(xy[2 * i] * 64)), long(RoundHalfAway(xy[2 * i + 1] * 64))};
    if (points[n - 1].x != points[0].x || points[n - 1].y != points[0].y) points[n++] = points[0];
    if (n < 3) return;
    long minY = points[0].y, maxY = points[0].y;
    for (std::size_t i = 0; i < n; ++i) {
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    const int top = std::max(0, int((minY + 32) >> 6));
    const int bottom = std::min(height - 1, int((maxY - 32) >> 6));
    if (top > bottom) return;
    ScanConverter converter(top, bottom, width);
    for (std::size_t i = 0; i + 1 < n; ++i) converter.MergeLine(points[i], points[i + 1]);
    converter.Emit(run);
}

// The ellipse filling the rectangle of whole pixels, with no outline pen.
template <class Run>
void RasterEllipse(int left, int top, int w, int h, int width, int height, Run run) {
    if (w <= 0 || h <= 0) return;
    const auto span = [&](int y, int x, int length) {
        if (length <= 0 || y < 0 || y >= height) return;
        const int x0 = std::max(0, x), x1 = std::min(width, x + length);
        if (x1 > x0) run(y, x0, x1);
    };
    const int midx = left + (w + 1) / 2;
    const int midy = top + (h + 1) / 2;
    // The rows at height y above the middle and their mirror below, from
    // the outline's run of `length` pixels at x to the right of the middle:
    // the fill lies between the left run's last pixel and the right run.
    const auto rows = [&](int x, int y, int length) {
        if (length == 0) return;
        x += midx;
        y = midy - y;
        const int leftX = midx + (midx - x) - (length - 1) - (w & 1);
        const int leftLength = std::min(length, x - leftX);
        if (leftX + leftLength >= x) return;
        const int fillX = leftX + leftLength - 1;
        const int fillLength = std::max(0, x - fillX);
        const int lowY = midy + (midy - y) - (h & 1);
        span(y, fillX, fillLength);
        if (y < lowY) span(lowY, fillX, fillLength);
    };
    const double a = double(w) / 2, b = double(h) / 2;
    double d = b * b - (a * a * b) + 0.25 * a * a;
    int x = 0;
    int y = (h + 1) / 2;
    int startx = x;
    while (a * a * (2 * y - 1) > 2 * b * b * (x + 1)) {
        if (d < 0) {
            d += b * b * (2 * x + 3);
            ++x;
        } else {
            d += b * b * (2 * x + 3) + a * a * (-2 * y + 2);
            rows(startx, y, x - startx + 1);
            startx = ++x;
            --y;
        }
    }
    rows(startx, y, x - startx + 1);
    d = b * b * (x + 0.5) * (x + 0.5) + a * a * ((y - 1) * (y - 1) - b * b);
    const int miny = h & 1;
    while (y > miny) {
        if (d < 0) {
            d += b * b * (2 * x + 2) + a * a * (-2 * y + 3);
            ++x;
        } else {
            d += a * a * (-2 * y + 3);
        }
        --y;
        rows(x, y, 1);
    }
}

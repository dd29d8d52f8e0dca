// SPDX-License-Identifier: GPL-3.0-or-later
// Lines and circles on the surface image: exact pixels on tiny canvases,
// connectivity, the white redraw covering the black one, wide pens against
// an exact reference, and coordinates far off the image or not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <set>
#include <utility>

#include "tests/core/raster_art.h"
#include "canvas/circle_outline.h"
#include "canvas/raster_math.h"
#include "canvas/surface_image.h"
#include "tests/support/surface_image_probe.h"

namespace {

using Pixel = std::pair<int, int>;

std::set<Pixel> PixelsOf(const SurfaceImage& image, Rgb c) {
    std::set<Pixel> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == c) out.insert({x, y});
    return out;
}

// True if the pixels form one 8-connected piece.
bool EightConnected(const std::set<Pixel>& pixels) {
    if (pixels.empty()) return true;
    std::set<Pixel> seen{*pixels.begin()};
    std::vector<Pixel> todo{*pixels.begin()};
    while (!todo.empty()) {
        const Pixel p = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Pixel q{p.first + dx, p.second + dy};
                if (pixels.count(q) && seen.insert(q).second) todo.push_back(q);
            }
    }
    return seen.size() == pixels.size();
}

TEST(Raster, CircleAndDiagonalOnATinyCanvas) {
    SurfaceImage image(15, 13);
    image.DrawCircle(7, 6, 5, kBlack);
    image.DrawLine(0, 12, 14, 0, kBlack);
    EXPECT_EQ(ToArt(image), kCircleCutByDiagonal);
}

TEST(Raster, SmallCircles) {
    const Art radius1 = {".....", "..#..", ".#.#.", "..#..", "....."};
    const Art radius2 = {".......", "..###..", ".#...#.", ".#...#.", ".#...#.", "..###..", "......."};
    const Art radius0 = {"...", ".#.", "..."};
    struct Case {
        int size, radius;
        const Art* art;
    };
    for (const Case& c : {Case{5, 1, &radius1}, Case{7, 2, &radius2}, Case{3, 0, &radius0}}) {
        SurfaceImage image(c.size, c.size);
        image.DrawCircle(c.size / 2, c.size / 2, c.radius, kBlack);
        EXPECT_EQ(ToArt(image), *c.art) << "radius " << c.radius;
    }
}

// Drawing coordinates round to the nearest pixel, a half going up.
TEST(Raster, CoordinatesRoundHalfUp) {
    SurfaceImage image(6, 6);
    image.DrawLine(0.5, 1.49, 3.4, 1.2, kBlack);
    image.DrawCircle(2.5, 3.5, 0.5, kRed);  // centre (3, 4), radius 1
    const Art expected = {"......", ".###..", "......", "...r..", "..r.r.", "...r.."};
    EXPECT_EQ(ToArt(image, {{kRed, 'r'}}), expected);
}

// A one-pixel segment: 8-connected, one pixel per step of the longer axis,
// both ends included.
TEST(Raster, LinesAreEightConnectedWithBothEnds) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(0, 59);
    for (int run = 0; run < 500; ++run) {
        SurfaceImage image(60, 60);
        const int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
        image.DrawLine(x0, y0, x1, y1, kBlack);
        const auto pixels = PixelsOf(image, kBlack);
        EXPECT_EQ(int(pixels.size()), std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1);
        EXPECT_TRUE(pixels.count({x0, y0}) && pixels.count({x1, y1}));
        EXPECT_TRUE(EightConnected(pixels)) << x0 << "," << y0 << " " << x1 << "," << y1;
    }
}

// A one-pixel circle is 8-connected, lies within about half a pixel of the
// true circle, and holds a 4-connected fill from its centre.
TEST(Raster, CirclesHoldTheFill) {
    for (int r = 1; r <= 60; ++r) {
        for (double offset : {0.0, 0.3, 0.5}) {
            SurfaceImage image(130, 130);
            const double c = 64 + offset;
            image.DrawCircle(c, c, r, kBlack);
            const auto ring = PixelsOf(image, kBlack);
            ASSERT_TRUE(EightConnected(ring)) << "radius " << r;
            const double centre = std::floor(c + 0.5);
            for (const Pixel& p : ring) {
                const double d = std::hypot(p.first - centre, p.second - centre);
                EXPECT_LT(std::fabs(d - r), 0.75) << "radius " << r;
            }
            image.setFillMode(FillMode::Solid);
            image.setFillColor(kRed);
            ASSERT_TRUE(image.FloodFill(int(centre), int(centre), kBlack));
            EXPECT_EQ(image.pixel(0, 0), kWhite) << "radius " << r << " leaked";
        }
    }
}

// A circle cut by the image's edges has the same pixels as the same circle
// drawn wholly on a larger image.
TEST(Raster, ClippedCircleMatchesTheWholeCircle) {
    for (int r : {1, 5, 17, 40}) {
        for (const Pixel& c : {Pixel{0, 0}, Pixel{3, 20}, Pixel{29, 9}, Pixel{-r + 1, 15}}) {
            SurfaceImage part(30, 30), whole(30 + 200, 30 + 200);
            part.DrawCircle(c.first, c.second, r, kBlack);
            whole.DrawCircle(c.first + 100, c.second + 100, r, kBlack);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 30; ++x)
                    ASSERT_EQ(part.pixel(x, y), whole.pixel(x + 100, y + 100))
                        << "radius " << r << " centre " << c.first << "," << c.second << " at " << x << ","
                        << y;
        }
    }
}

// The tip marks rely on this: the same line or circle drawn again in white
// covers exactly the pixels of the black one, whatever the coordinates.
TEST(Raster, WhiteRedrawCoversTheBlackOutline) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(-300, 1100);
    std::uniform_int_distribution<int> width(1, 8);
    SurfaceImage image;
    for (int run = 0; run < 300; ++run) {
        image.setPenWidth(run % 3 == 0 ? width(rng) : 1);
        const double x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
        const double r = std::fabs(coord(rng)) / 10;
        image.DrawLine(x0, y0, x1, y1, kBlack);
        image.DrawCircle(x1, y1, r, kBlack);
        image.DrawCircle(x1, y1, r, kWhite);
        image.DrawLine(x0, y0, x1, y1, kWhite);
        ASSERT_EQ(CountColor(image, kBlack), 0) << "run " << run;
    }
}

// Exact reference for wide pens: with whole-pixel ends and a pen of width w,
// a pixel is inside when its centre is nearer than w / 2 to the pen's path
// and outside when farther; exactly w / 2 may go either way. A pen of odd
// width is centred on the pixel of its point, one of even width on that
// pixel's top-left corner (half a pixel up and left). Worked in half pixels,
// so that every value is whole.
int CapsuleSide(long long px, long long py, long long x0, long long y0, long long x1, long long y1, long long w) {
    const long long shift = w % 2 == 0 ? 1 : 0;
    px *= 2, py *= 2;
    x0 = 2 * x0 - shift, y0 = 2 * y0 - shift, x1 = 2 * x1 - shift, y1 = 2 * y1 - shift;
    const long long dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    const long long along = (px - x0) * dx + (py - y0) * dy;
    long long num, den;  // squared distance = num / den
    if (len2 == 0 || along <= 0) {
        num = (px - x0) * (px - x0) + (py - y0) * (py - y0), den = 1;
    } else if (along >= len2) {
        num = (px - x1) * (px - x1) + (py - y1) * (py - y1), den = 1;
    } else {
        const long long cross = dx * (py - y0) - dy * (px - x0);
        num = cross * cross, den = len2;
    }
    const long long lhs = num, rhs = w * w * den;  // compare d^2 with w^2, both doubled
    return lhs < rhs ? -1 : lhs > rhs ? 1 : 0;
}

TEST(Raster, WidePensCoverTheRoundEndedSegment) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> coord(-30, 90);
    for (int w : {2, 3, 6, 15, 25}) {
        for (int run = 0; run < 40; ++run) {
            SurfaceImage image(60, 50);
            image.setPenWidth(w);
            const int x0 = coord(rng), y0 = coord(rng);
            const int x1 = run % 5 == 0 ? x0 : coord(rng), y1 = run % 5 == 0 ? y0 : coord(rng);
            image.DrawLine(x0, y0, x1, y1, kRed);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const int side = CapsuleSide(x, y, x0, y0, x1, y1, w);
                    if (side == 0) continue;
                    ASSERT_EQ(image.pixel(x, y) == kRed, side < 0)
                        << "width " << w << " segment " << x0 << "," << y0 << " " << x1 << "," << y1
                        << " at " << x << "," << y;
                }
        }
    }
}

// A pen of width w is exactly w pixels across a straight stroke, along it
// and at a dot of no length, for every width, even or odd; an even pen
// reaches one pixel further up and left of its point than down and right.
TEST(Raster, WidePensAreTheirWidthAcross) {
    struct Stroke {
        const char* name;
        int x0, y0, x1, y1;
        bool across;  // count across rows (a stroke along x), else across columns
    };
    const Stroke strokes[] = {{"along x", 10, 40, 70, 40, false},
                              {"along y", 40, 10, 40, 70, true},
                              {"dot", 40, 40, 40, 40, false},
                              {"dot, across columns", 40, 40, 40, 40, true}};
    for (int w : {2, 3, 6, 15, 25}) {
        for (const Stroke& s : strokes) {
            SurfaceImage image(80, 80);
            image.setPenWidth(w);
            image.DrawLine(s.x0, s.y0, s.x1, s.y1, kRed);
            int count = 0, first = -1;
            for (int i = 0; i < 80; ++i) {
                if (image.pixel(s.across ? i : 40, s.across ? 40 : i) != kRed) continue;
                if (first < 0) first = i;
                ++count;
            }
            EXPECT_EQ(count, w) << s.name << ", width " << w;
            EXPECT_EQ(first, 40 - w / 2) << s.name << ", width " << w;
        }
    }
}

TEST(Raster, WidePensDrawRings) {
    for (int w : {2, 3, 6, 25}) {
        for (int r : {0, 3, 10, 20}) {
            SurfaceImage image(70, 70);
            image.setPenWidth(w);
            image.DrawCircle(30, 33, r, kRed);
            for (int y = 0; y < 70; ++y)
                for (int x = 0; x < 70; ++x) {
                    const long long d2 = 4LL * ((x - 30) * (x - 30) + (y - 33) * (y - 33));
                    const long long outer = (2LL * r + w) * (2LL * r + w);
                    const long long inner = 2 * r > w ? (2LL * r - w) * (2LL * r - w) : -1;
                    if (d2 == outer || d2 == inner) continue;
                    const bool inside = d2 < outer && d2 > inner;
                    ASSERT_EQ(image.pixel(x, y) == kRed, inside)
                        << "width " << w << " radius " << r << " at " << x << "," << y;
                }
        }
    }
}

// The eraser cursor's outline fills its square edge to edge, looks the same
// mirrored and turned, is 8-connected, and closes round the centre: a
// 4-connected walk from the middle never reaches the square's corner.
TEST(Raster, CircleOutlineFillsItsSquare) {
    for (int size = 1; size <= 40; ++size) {
        std::set<Pixel> outline;
        ForEachCircleOutlineRun(size, [&](int row, int first, int last) {
            ASSERT_LE(first, last);
            for (int x = first; x <= last; ++x) outline.insert({x, row});
        });
        int left = size, right = -1, top = size, bottom = -1;
        for (const Pixel& p : outline) {
            left = std::min(left, p.first), right = std::max(right, p.first);
            top = std::min(top, p.second), bottom = std::max(bottom, p.second);
        }
        EXPECT_EQ(left, 0) << "size " << size;
        EXPECT_EQ(top, 0) << "size " << size;
        EXPECT_EQ(right, size - 1) << "size " << size;
        EXPECT_EQ(bottom, size - 1) << "size " << size;
        for (const Pixel& p : outline) {
            const int x = p.first, y = p.second, m = size - 1;
            EXPECT_TRUE(outline.count({m - x, y}) && outline.count({x, m - y}) && outline.count({y, x}))
                << "size " << size << " at " << x << "," << y;
        }
        EXPECT_TRUE(EightConnected(outline)) << "size " << size;
        if (size < 5) continue;
        SurfaceImage image(size, size);
        for (const Pixel& p : outline) image.SetPixel(p.first, p.second, kBlack);
        image.setFillMode(FillMode::Solid);
        image.setFillColor(kRed);
        ASSERT_TRUE(image.FloodFill(size / 2, size / 2, kBlack)) << "size " << size;
        EXPECT_EQ(image.pixel(0, 0), kWhite) << "size " << size;
    }
}

// The minor-axis step of a one-pixel line by its reciprocal equals the
// division it stands for: every step of every short line up to 128 steps,
// the ends and middles of every length up to the limit, every step of the
// longest lines with the steepest slopes, and random steps in between.
TEST(Raster, MinorStepByReciprocalEqualsTheDivision) {
    using raster::MinorStepReciprocal;
    long mismatches = 0;
    const auto check = [&](int major, int minor, int i) {
        const std::uint64_t want =
            (2 * std::uint64_t(minor) * std::uint64_t(i) + std::uint64_t(major)) / (2 * std::uint64_t(major));
        if (MinorStepReciprocal(major, minor)(i) != want && ++mismatches <= 5)
            ADD_FAILURE() << "major " << major << " minor " << minor << " step " << i;
    };
    for (int major = 1; major <= 128; ++major)
        for (int minor = 0; minor <= major; ++minor)
            for (int i = 0; i <= major; ++i) check(major, minor, i);
    const int limit = MinorStepReciprocal::kMajorLimit;
    for (int major = 1; major < limit; ++major)
        for (int minor : {0, 1, major / 2, major - 1, major})
            for (int i : {0, 1, major / 2, major - 1, major}) check(major, minor, i);
    for (int major = limit - 4; major < limit; ++major)
        for (int minor = major - 3; minor <= major; ++minor)
            for (int i = 0; i <= major; ++i) check(major, minor, i);
    std::mt19937 random(23);
    for (int k = 0; k < 1000000; ++k) {
        const int major = int(random() % std::uint32_t(limit - 1)) + 1;
        const int minor = int(random() % std::uint32_t(major + 1)), i = int(random() % std::uint32_t(major + 1));
        check(major, minor, i);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Raster, PenWidthIsAtLeastOne) {
    SurfaceImage image(4, 4);
    image.setPenWidth(0);
    EXPECT_EQ(image.penWidth(), 1);
    image.setPenWidth(-7);
    EXPECT_EQ(image.penWidth(), 1);
}

// A line from a pixel on the image to a point very far away: the part on
// the image is drawn, straight, and nothing else happens.
TEST(Raster, FarEndsDrawTheVisiblePart) {
    struct Case {
        const char* name;
        double x0, y0, x1, y1;
        std::vector<Pixel> mustBeSet;
        int count;  // number of black pixels
    };
    const double big = 1e308;
    const std::vector<Case> cases = {
        {"HorizontalTo1e308", 10, 20, big, 20, {{10, 20}, {845, 20}}, 836},
        {"HorizontalFromMinus1e308", -big, 20, 10, 20, {{0, 20}, {10, 20}}, 11},
        {"VerticalTo1e9", 7, 3, 7, 1e9, {{7, 3}, {7, 629}}, 627},
        {"DiagonalAcross1e9", -1e9, -1e9, 1e9, 1e9, {{0, 0}, {300, 300}, {629, 629}}, 630},
        {"EndToEnd1e308", -big, 5, big, 5, {{0, 5}, {845, 5}}, 846},
    };
    for (const Case& c : cases) {
        SurfaceImage image;
        image.DrawLine(c.x0, c.y0, c.x1, c.y1, kBlack);
        for (const Pixel& p : c.mustBeSet) EXPECT_EQ(image.pixel(p.first, p.second), kBlack) << c.name;
        EXPECT_EQ(CountColor(image, kBlack), c.count) << c.name;
    }
}

// Coordinates far off the image or not finite draw nothing and mark nothing.
TEST(Raster, OffImageAndNotFiniteDrawNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {nan, inf, -inf};
    for (int width : {1, 3, 25}) {
        SurfaceImage image;
        image.setPenWidth(width);
        for (double v : values) {
            image.DrawLine(v, 10, 20, 30, kBlack);
            image.DrawLine(10, 10, 20, v, kBlack);
            image.DrawCircle(v, 100, 30, kBlack);
            image.DrawCircle(100, 100, v, kBlack);
        }
        image.DrawCircle(100, 100, -5, kBlack);
        image.DrawLine(1e9, 1e9, 2e9, -3e9, kBlack);  // passes far from the image
        image.DrawLine(-1e308, -1e308, 1e308, -1e308, kBlack);
        image.DrawCircle(1e9, -1e9, 40, kBlack);
        image.DrawCircle(1e308, 1e308, 1e308, kBlack);
        image.DrawCircle(400, 300, 1e9, kBlack);  // the image lies inside it
        EXPECT_EQ(SurfaceImageProbe::PaintedTileCount(image), 0) << "width " << width;
        EXPECT_EQ(CountColor(image, kWhite), image.width() * image.height());
    }
}

// A circle whose radius is far larger than the image still draws its arc
// across it, row by row.
TEST(Raster, HugeCircleDrawsItsArc) {
    SurfaceImage image;
    image.DrawCircle(400, -1e6 + 300, 1e6, kBlack);  // bottom of the circle at y = 300
    EXPECT_EQ(image.pixel(400, 300), kBlack);
    EXPECT_EQ(image.pixel(400, 299), kWhite);
    EXPECT_GT(CountColor(image, kBlack), 800);
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The overlay lines' own layer of pixels, drawn again only where lines
// changed: after every change it holds exactly the pixels of a whole new
// drawing of the same lines, and every pixel that changed lies inside one of
// the rectangles it reports (the only ones a page copies to the screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "canvas/palette.h"
#include "window/gamen.h"
#include "window/overlay_layer.h"

namespace {

constexpr int kW = 846, kH = 630;
// Line colours are written as 0xRRGGBB, which is not the byte order of the layer's pixels.
constexpr std::uint32_t kBlack = 0x000000, kGrey = 0xC0C0C0, kRed = 0xFF0000, kBlue = 0x0000FF;

using Lines = std::vector<OverlayLineShape>;

// The change edits the lines left by the step before, so its effects add up. Steps count from 1,
// and several cases choose what to do from the step number.
struct ChangeCase {
    const char* name;
    Lines start;
    std::function<void(Lines&, int step)> change;  // one change of the lines
    int steps;
};

std::ostream& operator<<(std::ostream& os, const ChangeCase& c) { return os << c.name; }

// Edge i joins corner i to corner i + 2, modulo 5. Corner 0 is therefore the start of edge 0 and
// the end of edge 3, the pair a tip drag has to move together.
Lines Star() {
    const double x[5] = {425, 640, 560, 290, 210}, y[5] = {95, 250, 500, 500, 250};
    Lines out;
    for (int i = 0; i < 5; ++i) out.push_back({x[i], y[i], x[(i + 2) % 5], y[(i + 2) % 5], 4, kBlack});
    return out;
}

// The 25 + 35 grid lines take indices 0 to 59 and the star's edges 60 to 64. The cases rely on
// this order when they move edges 60 and 63 or cut the list to 60 lines. The last two vertical
// lines, at x = 850 and 875, lie beyond the surface's right edge.
Lines GridAndStar() {
    Lines out;
    for (int i = 1; i <= 25; ++i) out.push_back({0, 25.0 * i, 840, 25.0 * i, 1, kGrey});
    for (int i = 1; i <= 35; ++i) out.push_back({25.0 * i, 0, 25.0 * i, 625, 1, kGrey});
    for (const OverlayLineShape& l : Star()) out.push_back(l);
    return out;
}

// The tip shared by the first and the fourth edge walks about.
void MoveTip(Lines& lines, int step, std::size_t first, std::size_t fourth) {
    // Scattered but repeatable positions: step 1 gives (322.5, 93), step 4 gives (433, 82). Odd
    // steps land on half pixels in x, so fractional ends are drawn too.
    const double x = 400 + (step * 37) % 230 - 115 + 0.5 * (step % 2), y = 100 + (step * 53) % 170 - 60;
    lines[first].x1 = x;
    lines[first].y1 = y;
    lines[fourth].x2 = x;
    lines[fourth].y2 = y;
}

const ChangeCase kCases[] = {
    {"tip_drag", Star(), [](Lines& l, int s) { MoveTip(l, s, 0, 3); }, 40},
    {"tip_drag_over_the_grid", GridAndStar(), [](Lines& l, int s) { MoveTip(l, s, 60, 63); }, 40},
    {"grid_shown_and_hidden", Star(),
     [](Lines& l, int s) {
         if (s % 2) {
             Lines grid = GridAndStar();
             grid.resize(60);
             l.insert(l.begin(), grid.begin(), grid.end());
         } else {
             l.erase(l.begin(), l.begin() + 60);
         }
     },
     6},
    {"straight_lines_added_recolored_and_taken_back", Star(),
     [](Lines& l, int s) {
         if (s % 3 == 1) l.insert(l.end() - 5, {double(20 + 31 * s), 600.0 - 13 * s, 800.0 - 7 * s, double(40 + 9 * s), 4, kRed});
         else if (s % 3 == 2) l[l.size() - 6].color = kBlue;
         else l.erase(l.end() - 6);
     },
     12},
    {"ends_far_off_and_back", Star(),
     [](Lines& l, int s) {
         l[2].x2 = s % 2 ? -3000.0 - 111 * s : 290;
         l[2].y2 = s % 2 ? 9000.0 : 500;
     },
     6},
    {"pen_widths", Star(), [](Lines& l, int s) { l[1].width = 1 + (s * 7) % 25; }, 12},
};

class OverlayLayerChanges : public ::testing::TestWithParam<ChangeCase> {};

// Each case on a layer of its own, and over an image of which a square
// changes with every step as well (the page's surface: the image with the
// lines over it).
void CheckChanges(const ChangeCase& c, bool overImage) {
    Lines lines = c.start;
    std::vector<std::uint32_t> image(std::size_t(kW) * kH);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
    const std::uint32_t* under = overImage ? image.data() : nullptr;
    OverlayLayer layer;
    layer.Draw(lines, kW, kH, true, under);
    for (int step = 1; step <= c.steps; ++step) {
        c.change(lines, step);
        std::vector<Rect> imageChanged;
        if (overImage) {
            // A square that may stick out at the left or the top.
            const Rect square{(step * 97) % (kW - 40) - 8, (step * 61) % (kH - 40) - 8, 48, 48};
            imageChanged.push_back(square);
            for (int y = std::max(0, square.top); y < square.endY(); ++y)
                for (int x = std::max(0, square.left); x < square.endX(); ++x)
                    image[std::size_t(y) * kW + std::size_t(x)] = 0xFF00FF00u + std::uint32_t(step);
        }
        const std::vector<std::uint32_t> before = layer.pixels();
        const std::vector<Rect> rects = layer.Draw(lines, kW, kH, false, under, imageChanged);
        OverlayLayer whole;
        whole.Draw(lines, kW, kH, true, under);
        ASSERT_EQ(layer.pixels(), whole.pixels()) << "step " << step;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const std::size_t i = std::size_t(y) * kW + std::size_t(x);
                if (before[i] == layer.pixels()[i]) continue;
                bool inside = false;
                for (const Rect& r : rects) inside |= r.contains(x, y);
                ASSERT_TRUE(inside) << "step " << step << ": pixel (" << x << ", " << y << ") changed outside the rectangles";
            }
        }
    }
}

TEST_P(OverlayLayerChanges, EqualsAWholeDrawingAndReportsEveryChangedPixel) { CheckChanges(GetParam(), false); }

TEST_P(OverlayLayerChanges, OverAChangingImageEqualsAWholeDrawingAndReportsEveryChangedPixel) {
    CheckChanges(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Changes, OverlayLayerChanges, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OverlayLayer, PixelsAreTheLinesColorsAsBytesAndClearElsewhere) {
    OverlayLayer layer;
    layer.Draw({{10, 20, 30, 20, 1, 0x123456}}, 40, 40, true);
    const auto& p = layer.pixels();
    EXPECT_EQ(p[20 * 40 + 15], 0xFF563412u);  // R 0x12, G 0x34, B 0x56, A 0xFF
    EXPECT_EQ(p[21 * 40 + 15], 0u);
    EXPECT_EQ(p[20 * 40 + 5], 0u);
}

// Over an image, a line takes the image's pixel format and the image shows
// where no line is.
TEST(OverlayLayer, OverAnImageTheLinesTakeItsPixelFormat) {
    OverlayLayer layer;
    const std::vector<std::uint32_t> image(40 * 40, 0xFF0A0B0Cu);
    layer.Draw({{10, 20, 30, 20, 1, 0x123456}}, 40, 40, true, image.data());
    const auto& p = layer.pixels();
    EXPECT_EQ(p[20 * 40 + 15], StoredPixel(0xFF123456u));
    EXPECT_EQ(p[21 * 40 + 15], 0xFF0A0B0Cu);
}

// The first Draw sets the state that the second is compared with; the same lines again must leave
// nothing to copy.
TEST(OverlayLayer, NothingChangedReportsNoRectangle) {
    OverlayLayer layer;
    const Lines star = Star();
    layer.Draw(star, kW, kH, true);
    EXPECT_TRUE(layer.Draw(star, kW, kH, false).empty());
}

// What a line covers, which the desktop paints and the page's layer fills
// alike: the cut segment, the band of the pen's width and the end discs'
// squares, a disc only at an end the cut left where it was.
TEST(OverlayLineCover, BandAndDiscsOfTheCutSegment) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double x1, y1, x2, y2;
        int width;
        bool shows, wide;
        std::array<double, 4> cut;
        std::array<double, 8> band;
        std::vector<Rect> discs;
    } rows[] = {
        {"thin", 10, 20, 30, 20, 1, true, false, {10, 20, 30, 20}, {}, {}},
        {"thin, cut", -1e6, 20, 30, 20, 1, true, false, {-kOverlayReach, 20, 30, 20}, {}, {}},
        {"wide, level", 100, 100, 200, 100, 4, true, true, {100, 100, 200, 100},
         {100, 102, 200, 102, 200, 98, 100, 98}, {{98, 98, 4, 4}, {198, 98, 4, 4}}},
        {"wide, upright, odd width, half-pixel ends", 10.5, 40, 10.5, 20, 5, true, true, {10.5, 40, 10.5, 20},
         {13, 40, 13, 20, 8, 20, 8, 40}, {{9, 38, 5, 5}, {9, 18, 5, 5}}},
        {"wide, second end cut", 100, 100, 1e6, 100, 4, true, true, {100, 100, kOverlayReach, 100},
         {100, 102, kOverlayReach, 102, kOverlayReach, 98, 100, 98}, {{98, 98, 4, 4}}},
        {"wide, no length", 50, 50, 50, 50, 4, false, false, {50, 50, 50, 50}, {}, {}},
        {"out of reach", 1e6, 1e6, 2e6, 1e6, 4, false, false, {}, {}, {}},
        {"not a number", nan, 10, 20, 30, 4, false, false, {}, {}, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const OverlayLineCover c = CoverOf(r.x1, r.y1, r.x2, r.y2, r.width);
        EXPECT_EQ(c.shows, r.shows);
        EXPECT_EQ(c.wide, r.wide);
        if (!r.shows && !r.wide && r.cut == std::array<double, 4>{}) continue;
        EXPECT_EQ((std::array<double, 4>{c.x1, c.y1, c.x2, c.y2}), r.cut);
        if (!r.wide) continue;
        EXPECT_EQ(c.band, r.band);
        EXPECT_EQ(std::vector<Rect>(c.disc.begin(), c.disc.begin() + c.discs), r.discs);
    }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The flood fill: 4-connected, bounded by the border color, iterative,
// correct when the fill color is already in the region, and silent where it
// cannot run.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/core/raster_art.h"
#include "tests/support/case_name.h"
#include "canvas/surface_image.h"
#include "tests/support/surface_image_probe.h"

namespace {

SurfaceImage SolidImage(int w, int h, Rgb fill) {
    SurfaceImage image(w, h);
    image.setFillMode(FillMode::Solid);
    image.setFillColor(fill);
    return image;
}

// An outline drawn from ASCII art, filled red from a seed; `outline` may
// hold red pixels ('r') already.
struct ArtFill {
    const char* name;
    Art outline;
    int seedX, seedY;
    Art filled;
};

std::ostream& operator<<(std::ostream& os, const ArtFill& c) { return os << c.name; }

class FloodFillOfArt : public ::testing::TestWithParam<ArtFill> {};

TEST_P(FloodFillOfArt, FillsExactlyTheRegionOfTheSeed) {
    const ArtFill& c = GetParam();
    SurfaceImage image = SolidImage(int(c.outline[0].size()), int(c.outline.size()), kRed);
    DrawArt(image, c.outline, {{'r', kRed}});
    EXPECT_TRUE(image.FloodFill(c.seedX, c.seedY, kBlack));
    EXPECT_EQ(ToArt(image, {{kRed, 'r'}}), c.filled);
}

const ArtFill kArtFills[] = {
    // A hand-drawn one-pixel circle cut by a diagonal: the fill spreads only
    // to horizontal and vertical neighbours, so it passes neither the
    // diagonal steps of the circle nor those of the line.
    {"OnePixelOutlineHoldsTheFill",
     kCircleCutByDiagonal,
     6, 5,
     {
         "..............#",
         ".....#####...#.",
         "....#rrrrr#.#..",
         "...#rrrrrr##...",
         "..#rrrrrr#..#..",
         "..#rrrrr#...#..",
         "..#rrrr#....#..",
         "..#rrr#.....#..",
         "..#rr#......#..",
         "...##......#...",
         "..#.#.....#....",
         ".#...#####.....",
         "#..............",
     }},
    // The other side of a diagonal that ends on the circle: only the small
    // piece of the disc beyond it.
    {"FillsTheOtherSideOfTheDiagonal",
     {
         ".....#####.....",
         "....#.....#....",
         "...#.......#...",
         "..#........##..",
         "..#.......#.#..",
         "..#......#..#..",
         "..#.....#...#..",
         "...#...#...#...",
         "....#.#...#....",
         ".....######....",
     },
     10, 6,
     {
         ".....#####.....",
         "....#.....#....",
         "...#.......#...",
         "..#........##..",
         "..#.......#r#..",
         "..#......#rr#..",
         "..#.....#rrr#..",
         "...#...#rrr#...",
         "....#.#rrr#....",
         ".....######....",
     }},
    // Pixels of the fill color inside the region (a red wall across the
    // box) do not stop the fill: what lies beyond them is reached and
    // painted too.
    {"FillColorAlreadyInTheRegion",
     {
         "#########",
         "#...r...#",
         "#...r...#",
         "#...r...#",
         "#########",
     },
     1, 2,
     {
         "#########",
         "#rrrrrrr#",
         "#rrrrrrr#",
         "#rrrrrrr#",
         "#########",
     }},
};

INSTANTIATE_TEST_SUITE_P(FloodFill, FloodFillOfArt, ::testing::ValuesIn(kArtFills), CaseName());

// A second fill without clearing recolors exactly the inside of the new
// outline, even where an earlier fill left the same color.
TEST(FloodFill, SecondFillRecolorsOnlyTheNewOutline) {
    SurfaceImage image = SolidImage(40, 40, kRed);
    image.DrawCircle(15, 20, 10, kBlack);
    ASSERT_TRUE(image.FloodFill(15, 20, kBlack));
    image.DrawCircle(15, 20, 10, kWhite);  // the outline goes, the red stays

    SurfaceImage expected = image;
    image.DrawCircle(22, 20, 8, kBlack);
    image.setFillColor(kBlue);
    ASSERT_TRUE(image.FloodFill(22, 20, kBlack));

    // Reference: the disc inside the new circle, found on a blank image.
    SurfaceImage inside = SolidImage(40, 40, kBlue);
    inside.DrawCircle(22, 20, 8, kBlack);
    inside.FloodFill(22, 20, kBlack);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            Rgb want = expected.pixel(x, y);
            if (inside.pixel(x, y) == kBlue) want = kBlue;
            if (inside.pixel(x, y) == kBlack) want = kBlack;
            ASSERT_EQ(image.pixel(x, y), want) << x << "," << y;
        }
}

struct Refusal {
    const char* name;
    int x, y;
    FillMode mode;
};

// Test names in failure messages instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Refusal& c) { return os << c.name; }

class FloodFillRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(FloodFillRefusals, PaintsNothing) {
    const Refusal& r = GetParam();
    SurfaceImage image(20, 10);
    image.SetPixel(5, 5, kBlack);
    image.TakeChanged();
    const int paintedBefore = SurfaceImageProbe::PaintedTileCount(image);
    image.setFillMode(r.mode);
    image.setFillColor(kRed);
    EXPECT_FALSE(image.FloodFill(r.x, r.y, kBlack));
    EXPECT_EQ(CountColor(image, kRed), 0);
    EXPECT_EQ(SurfaceImageProbe::PaintedTileCount(image), paintedBefore);
    EXPECT_FALSE(image.HasChanged());
}

const Refusal kRefusals[] = {
    {"LeftOfTheImage", -1, 3, FillMode::Solid},     {"RightOfTheImage", 20, 3, FillMode::Solid},
    {"AboveTheImage", 3, -1, FillMode::Solid},      {"BelowTheImage", 3, 10, FillMode::Solid},
    {"FarAway", -2000000000, 2000000000, FillMode::Solid}, {"OnTheBorderColor", 5, 5, FillMode::Solid},
    {"TransparentMode", 2, 2, FillMode::Transparent},
};

INSTANTIATE_TEST_SUITE_P(FloodFill, FloodFillRefusals, ::testing::ValuesIn(kRefusals),
                         CaseName());

// A serpentine corridor through the whole surface: a fill whose region is
// one path of about half the image. An iterative fill gets through it.
TEST(FloodFill, LongSerpentineCorridor) {
    SurfaceImage image = SolidImage(SurfaceImage::kWidth, SurfaceImage::kHeight, kRed);
    for (int y = 1; y < image.height(); y += 2) {
        const bool gapRight = (y / 2) % 2 == 0;
        image.DrawLine(gapRight ? 0 : 1, y, gapRight ? image.width() - 2 : image.width() - 1, y, kBlack);
    }
    const int walls = CountColor(image, kBlack);
    EXPECT_TRUE(image.FloodFill(0, 0, kBlack));
    EXPECT_EQ(CountColor(image, kRed), image.width() * image.height() - walls);
}

TEST(FloodFill, WholeImageWithoutBorderAndThenAfterAClear) {
    SurfaceImage image = SolidImage(SurfaceImage::kWidth, SurfaceImage::kHeight, kRed);
    EXPECT_TRUE(image.FloodFill(400, 300, kBlack));
    EXPECT_EQ(CountColor(image, kRed), image.width() * image.height());
    image.Clear();  // the fill counts as painted
    EXPECT_EQ(CountColor(image, kWhite), image.width() * image.height());
}

}  // namespace

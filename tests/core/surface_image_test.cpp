// SPDX-License-Identifier: GPL-3.0-or-later
// The surface image's records: the palette, clearing back to the background
// by painted tiles, the background snapshot, and the changed rectangles with
// their listener.
#include <gtest/gtest.h>

#include <vector>

#include "figure/angle_marks.h"
#include "figure/calc_angles.h"
#include "figure/star_figure.h"
#include "tests/support/pixels.h"
#include "canvas/surface_image.h"
#include "tests/support/surface_image_probe.h"

namespace {

TEST(PaletteColor, SixteenColors) {
    const Rgb expected[16] = {
        MakeRgb(0, 0, 0),       MakeRgb(0, 0, 128),     MakeRgb(0, 128, 0),   MakeRgb(0, 128, 128),
        MakeRgb(128, 0, 0),     MakeRgb(128, 0, 128),   MakeRgb(128, 128, 0), MakeRgb(192, 192, 192),
        MakeRgb(128, 128, 128), MakeRgb(0, 0, 255),     MakeRgb(0, 255, 0),   MakeRgb(0, 255, 255),
        MakeRgb(255, 0, 0),     MakeRgb(255, 0, 255),   MakeRgb(255, 255, 0), MakeRgb(255, 255, 255),
    };
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(PaletteColor(i), expected[i]) << i;
        EXPECT_EQ(PaletteColor(i + 16), expected[i]) << i + 16;
        EXPECT_EQ(PaletteColor(i - 16), expected[i]) << i - 16;
    }
    EXPECT_EQ(PaletteColor(12), 0xFFFF0000u);
}

TEST(SurfaceImage, StartsWhiteAndTransparent) {
    const SurfaceImage image;
    EXPECT_EQ(image.width(), 846);
    EXPECT_EQ(image.height(), 630);
    EXPECT_EQ(image.fillMode(), FillMode::Transparent);
    EXPECT_EQ(image.penWidth(), 1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixel(x, y), kWhite);
}

// What a session puts on the image: memo strokes in every width, some off
// the surface, and the tip marks of a star.
void DrawSession(SurfaceImage& image, int seed) {
    const int widths[] = {3, 6, 15, 25};
    for (int i = 0; i < 12; ++i) {
        image.setPenWidth(widths[(i + seed) % 4]);
        const double x0 = -50 + 80.0 * ((i * 7 + seed) % 12), y0 = -40 + 60.0 * ((i * 5 + seed) % 12);
        image.DrawLine(x0, y0, x0 + 90.5 - i * 13, y0 + 33.25 + i * 9, PaletteColor(9 + i % 6));
    }
    StarFigure star;
    star.Apply(seed % 2 ? RegularStar : InitialStar);
    star.C.x += seed * 7;
    ReadoutTexts texts;
    CalcAngles(star, texts);
    DrawAngleMarks(star, texts, image);
}

// Clear restores only the tiles painted since the last clear; the result
// must be the same as restoring every pixel, also over a background
// snapshot and over several rounds.
TEST(SurfaceImage, DamageTrackedClearEqualsFullClear) {
    SurfaceImage tracked, full;
    for (SurfaceImage* image : {&tracked, &full}) {
        DrawSession(*image, 1);
        image->MakeBackground();  // a print makes this the background
    }
    for (int round = 2; round < 6; ++round) {
        DrawSession(tracked, round);
        DrawSession(full, round);
        ASSERT_GT(SurfaceImageProbe::PaintedTileCount(tracked), 0);
        ASSERT_LT(SurfaceImageProbe::PaintedTileCount(tracked), 53 * 40);
        tracked.Clear();
        SurfaceImageProbe::ClearAll(full);
        EXPECT_EQ(SurfaceImageProbe::PaintedTileCount(tracked), 0);
        ASSERT_EQ(tracked.Pixels(), tracked.BackgroundPixels());
        ASSERT_EQ(FirstDifference(tracked, full), "");
    }
}

TEST(SurfaceImage, MakeBackgroundKeepsTheSnapshotThroughClears) {
    SurfaceImage image;
    image.setPenWidth(6);
    image.DrawLine(10, 10, 200, 100, PaletteColor(12));
    image.MakeBackground();
    EXPECT_EQ(SurfaceImageProbe::PaintedTileCount(image), 0);
    const std::vector<Rgb> snapshot = image.Pixels();
    image.DrawLine(0, 100, 800, 100, PaletteColor(9));
    image.Clear();
    EXPECT_EQ(image.Pixels(), snapshot);
    image.DrawLine(0, 200, 800, 20, PaletteColor(9));
    SurfaceImageProbe::ClearAll(image);
    EXPECT_EQ(image.Pixels(), snapshot);
}

// Changed tiles come back as one rectangle per horizontal run of tiles in a
// tile row, cut to the image (846 = 52 * 16 + 14, 630 = 39 * 16 + 6).
TEST(SurfaceImage, TakeChangedMergesRunsOfTilesPerRow) {
    SurfaceImage image;
    image.SetPixel(3, 3, 0xFF000000u);     // tile (0, 0)
    image.SetPixel(20, 15, 0xFF000000u);   // tile (1, 0)
    image.SetPixel(50, 0, 0xFF000000u);    // tile (3, 0)
    image.SetPixel(845, 2, 0xFF000000u);   // tile (52, 0), 14 wide
    image.SetPixel(0, 629, 0xFF000000u);   // tile (0, 39), 6 high
    image.SetPixel(17, 625, 0xFF000000u);  // tile (1, 39)
    EXPECT_TRUE(image.HasChanged());
    const std::vector<Rect> got = image.TakeChanged();
    const std::vector<Rect> want = {Rect::FromEnds(0, 0, 32, 16), Rect::FromEnds(48, 0, 64, 16),
                                    Rect::FromEnds(832, 0, 846, 16), Rect::FromEnds(0, 624, 32, 630)};
    EXPECT_EQ(got, want);
    EXPECT_FALSE(image.HasChanged());
    EXPECT_TRUE(image.TakeChanged().empty());
}

TEST(SurfaceImage, ClearReportsTheRestoredTiles) {
    SurfaceImage image;
    image.SetPixel(100, 100, 0xFF000000u);
    image.TakeChanged();
    image.Clear();
    EXPECT_EQ(image.TakeChanged(), std::vector<Rect>{Rect::FromEnds(96, 96, 112, 112)});
    image.Clear();  // nothing painted since
    EXPECT_FALSE(image.HasChanged());
    SurfaceImageProbe::ClearAll(image);
    EXPECT_EQ(image.TakeChanged().size(), 40u);  // every tile row, one run each
}

// The listener hears of the first change while none is pending, once, and
// again only after the pending changes were taken.
TEST(SurfaceImage, ChangeListenerFiresOncePerPendingBatch) {
    SurfaceImage image;
    int calls = 0;
    image.setChangeListener([&calls] { ++calls; });
    image.Clear();
    EXPECT_EQ(calls, 0);
    image.DrawLine(0, 0, 800, 600, 0xFF000000u);
    image.DrawCircle(300, 300, 40, 0xFF000000u);
    EXPECT_EQ(calls, 1);
    image.TakeChanged();
    image.SetPixel(5, 5, 0xFF0000FFu);
    EXPECT_EQ(calls, 2);
    image.Clear();
    EXPECT_EQ(calls, 2);
    image.TakeChanged();
    image.Clear();  // nothing painted: no change, no call
    EXPECT_EQ(calls, 2);
}

}  // namespace

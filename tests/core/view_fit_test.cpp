// SPDX-License-Identifier: GPL-3.0-or-later
// The layout shown in a window of another size: scale, centring, the way
// back from window points to layout pixels, and the opening size.
#include "tests/support/case_name.h"
#include "window/view_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

constexpr FitSize kLayout{1024, 687};

struct FitCase {
    const char* name;
    FitSize window;
    double ratio;  // device pixels per window pixel
    double scale, left, top;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitLayoutTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitLayoutTest, ScaledToFitAndCentred) {
    const FitCase& c = GetParam();
    const ViewFit fit = FitLayout(kLayout, c.window, c.ratio);
    EXPECT_FALSE(fit.natural);
    EXPECT_NEAR(fit.scale, c.scale, 1e-9);
    EXPECT_NEAR(fit.left, c.left, 1e-9);
    EXPECT_NEAR(fit.top, c.top, 1e-9);
    // The whole layout shows, and it touches two opposite edges.
    const double right = fit.left + kLayout.width * fit.scale;
    const double bottom = fit.top + kLayout.height * fit.scale;
    EXPECT_GE(fit.left, 0);
    EXPECT_GE(fit.top, 0);
    EXPECT_LE(right, c.window.width + 0.5 / c.ratio);
    EXPECT_LE(bottom, c.window.height + 0.5 / c.ratio);
    EXPECT_TRUE(std::fabs(right - fit.left - c.window.width) < 1e-9 ||
                std::fabs(bottom - fit.top - c.window.height) < 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FitLayoutTest,
    ::testing::Values(
        // Wider than the layout only: shown at its size, in the middle.
        FitCase{"wider", {1280, 687}, 1, 1, 128, 0},
        FitCase{"twice", {2048, 1374}, 1, 2, 0, 0},
        // A 768 x 600 screen: three quarters, 84.75 pixels to share out
        // above and below, the corner on a whole pixel.
        FitCase{"small screen", {768, 600}, 1, 0.75, 0, 42},
        // Maximised on a 1920 x 1080 screen: the height decides.
        FitCase{"full HD", {1920, 1080}, 1, 1080.0 / 687, 155, 0},
        // The same screen at a scale factor of 2: 960 x 540 window pixels,
        // the corner on a whole device pixel, half a window pixel.
        FitCase{"full HD at scale 2", {960, 540}, 2, 540.0 / 687, 77.5, 0},
        FitCase{"smaller both ways", {512, 344}, 1, 0.5, 0, 0}),
    CaseName());

TEST(FitLayout, NaturalAtTheLayoutsSizeOrWithoutRoom) {
    for (const FitSize window : {kLayout, FitSize{0, 0}, FitSize{-5, 300}, FitSize{300, 0}}) {
        const ViewFit fit = FitLayout(kLayout, window, 2);
        EXPECT_TRUE(fit.natural) << window.width << " x " << window.height;
        EXPECT_EQ(fit.scale, 1);
        EXPECT_EQ(fit.left, 0);
        EXPECT_EQ(fit.top, 0);
    }
}

// Where the window shows layout point (x, y), before any rounding.
double WindowX(const ViewFit& fit, double x) { return fit.left + x * fit.scale; }
double WindowY(const ViewFit& fit, double y) { return fit.top + y * fit.scale; }

TEST(ToLayout, ThreeQuartersOnASmallScreen) {
    const ViewFit fit = FitLayout(kLayout, {768, 600}, 1);
    struct {
        double x, y;
        int lx, ly;
    } points[] = {
        {450, 228, 600, 248},   // 10 pixels left of tip C's first place, in the window
        {480, 273, 640, 308},   // 40, 60 further
        {0, 42, 0, 0},          // the layout's corner
        {767, 557, 1023, 687},  // the last window pixel of the picture
        {-3, 0, -4, -56},       // outside the picture: outside the layout
        {450.4, 228.6, 601, 249},
    };
    for (const auto& p : points) {
        const FitPoint at = ToLayout(fit, p.x, p.y);
        EXPECT_EQ(at.x, p.lx) << p.x << ", " << p.y;
        EXPECT_EQ(at.y, p.ly) << p.x << ", " << p.y;
    }
}

// Enlarged, every layout pixel has window pixels of its own, and the window
// pixel nearest to where a layout pixel shows leads back to that pixel:
// drags and strokes reach exactly the pixels they reach at the natural size.
TEST(ToLayout, EveryLayoutPixelReachedWhenEnlarged) {
    for (const FitSize window : {FitSize{1280, 687}, FitSize{1920, 1080}, FitSize{1366, 768},
                                 FitSize{2048, 1374}, FitSize{3840, 2160}}) {
        const ViewFit fit = FitLayout(kLayout, window, 1);
        int wrong = 0;
        for (int x = -60; x < kLayout.width + 60; ++x)
            if (ToLayout(fit, std::round(WindowX(fit, x)), 0).x != x) ++wrong;
        for (int y = -60; y < kLayout.height + 60; ++y)
            if (ToLayout(fit, 0, std::round(WindowY(fit, y))).y != y) ++wrong;
        EXPECT_EQ(wrong, 0) << window.width << " x " << window.height;
    }
}

// Made smaller, every window pixel still leads to the layout pixel nearest
// to it, and neighbouring window pixels to layout pixels at most 1 / scale
// apart, in order.
TEST(ToLayout, NearestLayoutPixelWhenReduced) {
    const ViewFit fit = FitLayout(kLayout, {800, 536}, 1);
    int previous = ToLayout(fit, -1, 0).x;
    for (int x = 0; x < 800; ++x) {
        const int lx = ToLayout(fit, x, 0).x;
        EXPECT_LE(std::fabs(WindowX(fit, lx) - x), fit.scale / 2 + 1e-9) << x;
        EXPECT_GE(lx, previous);
        EXPECT_LE(lx - previous, int(std::ceil(1 / fit.scale)));
        previous = lx;
    }
}

TEST(ToWindow, CoversEveryWindowPixelTheRectangleReaches) {
    const ViewFit fit = FitLayout(kLayout, {768, 600}, 1);
    EXPECT_EQ(ToWindow(fit, Rect::FromEnds(8, 48, 854, 678)), Rect::FromEnds(6, 78, 641, 551));
    // 0.75 .. 1.5, 42.75 .. 43.5
    EXPECT_EQ(ToWindow(fit, Rect::FromEnds(1, 1, 2, 2)), Rect::FromEnds(0, 42, 2, 44));
    EXPECT_EQ(ToWindow(FitLayout(kLayout, kLayout, 1), Rect::FromEnds(3, 4, 5, 6)), Rect::FromEnds(3, 4, 5, 6));
}

TEST(OpeningSize, TheLayoutsSizeWhereItFitsElseAsLargeAsFits) {
    struct {
        FitSize available, expected;
    } cases[] = {
        {{1280, 1024}, {1024, 687}},
        {{1024, 687}, {1024, 687}},
        {{800, 600}, {800, 536}},
        {{1024, 600}, {894, 600}},
        {{960, 510}, {760, 510}},  // 1920 x 1080 at scale 2, less a panel
        {{1, 1}, {1, 1}},
        {{0, 0}, {1024, 687}},     // no screen known: the layout's size
    };
    for (const auto& c : cases) {
        const FitSize s = OpeningSize(kLayout, c.available);
        EXPECT_EQ(s.width, c.expected.width) << c.available.width << " x " << c.available.height;
        EXPECT_EQ(s.height, c.expected.height) << c.available.width << " x " << c.available.height;
        EXPECT_LE(s.width, std::max(c.available.width, kLayout.width));
    }
}

}  // namespace

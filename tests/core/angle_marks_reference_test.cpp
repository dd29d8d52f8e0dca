// SPDX-License-Identifier: GPL-3.0-or-later
// DrawAngleMarks against the plain sequence of its steps, with each tip's
// black edges drawn whole: the marks draw those edges only inside the tip's
// circle, and the image must come out the same, pixel for pixel, over any
// background and any star, including stars with tips off the image and
// trails left by earlier marks.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "figure/angle_marks.h"
#include "figure/calc_angles.h"
#include "figure/star_figure.h"
#include "tests/support/case_name.h"
#include "tests/support/pixels.h"
#include "canvas/surface_image.h"

namespace {

struct ReferenceRow {
    int first[2], second[2];
};

// Each tip's two edges (from, to).
constexpr ReferenceRow kRows[5] = {
    {{0, 1}, {4, 0}}, {{0, 1}, {1, 2}}, {{1, 2}, {2, 3}}, {{2, 3}, {3, 4}}, {{3, 4}, {4, 0}},
};

void Edge(const StarFigure& star, const int (&e)[2], Rgb color, SurfaceImage& image) {
    const Vertex& a = star.Tip(e[0]);
    const Vertex& b = star.Tip(e[1]);
    image.DrawLine(a.x, a.y, b.x, b.y, color);
}

// The steps for each tip in order: whole black edges, black circle, fill
// from the seed, white circle, whole white edges.
void ReferenceMarks(const StarFigure& star, const ReadoutTexts& texts, SurfaceImage& image) {
    const int savedWidth = image.penWidth();
    image.setPenWidth(1);
    for (int i = 0; i < 5; ++i) {
        const ReferenceRow& row = kRows[i];
        const Vertex& tip = star.Tip(i);
        Edge(star, row.first, kBlack, image);
        Edge(star, row.second, kBlack, image);
        const AngleMark mark = MarkGeometry(star, i, texts[std::size_t(i)]);
        image.DrawCircle(tip.x, tip.y, mark.radius, kBlack);
        image.setFillMode(FillMode::Solid);
        image.setFillColor(kTipColors[std::size_t(i)]);
        if (mark.seedX >= 0 && mark.seedX < image.width() && mark.seedY >= 0 && mark.seedY < image.height())
            image.FloodFill(int(mark.seedX), int(mark.seedY), kBlack);
        image.setFillMode(FillMode::Transparent);
        image.DrawCircle(tip.x, tip.y, mark.radius, kWhite);
        Edge(star, row.first, kWhite, image);
        Edge(star, row.second, kWhite, image);
    }
    image.setPenWidth(savedWidth);
}

// A background with something under every mark: wide strokes of several
// colors across the whole image, taken as the background.
void Scribble(SurfaceImage& image, std::mt19937& random) {
    std::uniform_real_distribution<double> x(-50, image.width() + 50), y(-50, image.height() + 50);
    image.setPenWidth(9);
    for (int k = 0; k < 40; ++k)
        image.DrawLine(x(random), y(random), x(random), y(random), PaletteColor(int(random() % 16)));
    image.setPenWidth(1);
}

StarFigure RandomStar(std::mt19937& random, double spread) {
    std::uniform_real_distribution<double> x(-spread, SurfaceImage::kWidth + spread);
    std::uniform_real_distribution<double> y(-spread, SurfaceImage::kHeight + spread);
    StarPreset tips;
    for (Vertex& v : tips) v = {std::floor(x(random)), std::floor(y(random))};
    StarFigure star;
    star.Apply(tips);
    return star;
}

struct Case {
    const char* name;
    bool scribbled;  // marks over strokes rather than white
    double spread;   // how far beyond the image tips may lie
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MarksMatchTheReference : public ::testing::TestWithParam<Case> {};

TEST_P(MarksMatchTheReference, StarAfterStarWithoutClearing) {
    const Case& c = GetParam();
    std::mt19937 random(20261222u);
    SurfaceImage fast, plain;
    if (c.scribbled) {
        std::mt19937 strokes(7u);
        Scribble(fast, strokes);
        strokes.seed(7u);
        Scribble(plain, strokes);
    }
    ReadoutTexts texts;
    for (int n = 0; n < 150; ++n) {
        StarFigure star = n == 0 ? StarFigure() : RandomStar(random, c.spread);
        if (n == 0) star.Apply(InitialStar);
        CalcAngles(star, texts);
        DrawAngleMarks(star, texts, fast);
        ReferenceMarks(star, texts, plain);
        const std::string at = FirstDifference(fast, plain);
        ASSERT_EQ(at, "") << "star " << n << " first differs at " << at;
        if (n % 10 == 9) {  // now and then a clear, as a drag step does
            fast.Clear();
            plain.Clear();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AngleMarks, MarksMatchTheReference,
                         ::testing::Values(Case{"OnWhiteTipsOnTheImage", false, 0},
                                           Case{"OnWhiteTipsBeyondTheEdges", false, 120},
                                           Case{"OverStrokesTipsOnTheImage", true, 0},
                                           Case{"OverStrokesTipsBeyondTheEdges", true, 120}),
                         CaseName());

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The tip marks: their geometry (radius, bisector, seed), and the pixels
// that DrawAngleMarks leaves on the surface image.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "figure/angle_marks.h"
#include "figure/calc_angles.h"
#include "figure/star_figure.h"
#include "tests/support/case_name.h"
#include "tests/support/pixels.h"
#include "tests/support/star_fixtures.h"
#include "canvas/surface_image.h"

namespace {

// ---- geometry -------------------------------------------------------------

struct PresetSeed {
    std::string name;  // the preset's name and the tip's letter
    const StarPreset* preset;
    int tip;
    TipMarkFixture mark;
};

// Test names in failure messages instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const PresetSeed& c) { return os << c.name; }

std::vector<PresetSeed> PresetSeedCases() {
    std::vector<PresetSeed> cases;
    for (const PresetFixture* f : kPresetFixtures)
        for (int i = 0; i < 5; ++i)
            cases.push_back({f->name + std::string(1, char('A' + i)), f->preset, i,
                             f->marks[std::size_t(i)]});
    return cases;
}

class PresetSeeds : public ::testing::TestWithParam<PresetSeed> {};

TEST_P(PresetSeeds, RadiusAndSeed) {
    const PresetSeed& c = GetParam();
    const Figure f = Computed(*c.preset);
    const AngleMark m = MarkGeometry(f.star, c.tip, f.texts[std::size_t(c.tip)]);
    EXPECT_EQ(m.radius, c.mark.radius);
    EXPECT_EQ(m.seedX, c.mark.seedX);
    EXPECT_EQ(m.seedY, c.mark.seedY);
}

INSTANTIATE_TEST_SUITE_P(AngleMarks, PresetSeeds, ::testing::ValuesIn(PresetSeedCases()),
                         CaseName());

// D of the initial star fails its test (5.71 > 331.38 is false), so its
// bisector is the mean plus 180.
TEST(MarkGeometry, InitialStarDUsesTheOppositeOfTheMean) {
    const Figure f = Computed(InitialStar);
    EXPECT_NEAR(MarkGeometry(f.star, 3, f.texts[3]).bisector, 348.544, 0.0005);
}

struct RadiusCase {
    const char* name;
    const char* readout;
    int radius;
};

std::ostream& operator<<(std::ostream& os, const RadiusCase& c) { return os << c.name; }

const RadiusCase kRadiusCases[] = {
    {"Forty", " 40", 30}, {"ThirtyNine", " 39", 40}, {"FortyOne", " 41", 30},
    {"Zero", " 0", 40},   {"Full", " 360", 30},      {"NoNumber", "", 40},
};

class MarkRadius : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(MarkRadius, FromTheReadoutText) {
    const Figure f = Computed(InitialStar);
    EXPECT_EQ(MarkGeometry(f.star, 2, GetParam().readout).radius, GetParam().radius);
}

INSTANTIATE_TEST_SUITE_P(AngleMarks, MarkRadius, ::testing::ValuesIn(kRadiusCases),
                         CaseName());

// The bisector is the plain mean of the tip's two directions when its test
// holds (A: p < q; B to E: p > q), else the mean plus 180, also when p = q.
struct BisectorCase {
    const char* name;
    int tip;
    double p, q;  // the tip's two directions, in the order of its test
    double bisector;
};

std::ostream& operator<<(std::ostream& os, const BisectorCase& c) { return os << c.name; }

const BisectorCase kBisectorCases[] = {
    {"ALess", 0, 10, 20, 15},       {"AGreater", 0, 20, 10, 195},   {"AEqual", 0, 5, 5, 185},
    {"BGreater", 1, 20, 10, 15},    {"BLess", 1, 10, 20, 195},      {"BEqual", 1, 7, 7, 187},
    {"CGreater", 2, 300, 100, 200}, {"CLess", 2, 100, 300, 380},    {"DGreater", 3, 90, 0, 45},
    {"DLess", 3, 0, 90, 225},       {"EGreater", 4, 359, 1, 180},   {"EEqual", 4, 0, 0, 180},
};

void SetTipDirections(StarFigure& s, int tip, double p, double q) {
    double StarFigure::*const ps[5] = {&StarFigure::dirAB, &StarFigure::dirBA, &StarFigure::dirCB,
                                       &StarFigure::dirDC, &StarFigure::dirED};
    double StarFigure::*const qs[5] = {&StarFigure::dirAE, &StarFigure::dirBC, &StarFigure::dirCD,
                                       &StarFigure::dirDE, &StarFigure::dirEA};
    s.*ps[tip] = p;
    s.*qs[tip] = q;
}

class Bisectors : public ::testing::TestWithParam<BisectorCase> {};

TEST_P(Bisectors, PlainMeanOrItsOpposite) {
    const BisectorCase& c = GetParam();
    StarFigure star;
    star.Apply(InitialStar);
    SetTipDirections(star, c.tip, c.p, c.q);
    EXPECT_DOUBLE_EQ(MarkGeometry(star, c.tip, " 30").bisector, c.bisector);
}

INSTANTIATE_TEST_SUITE_P(AngleMarks, Bisectors, ::testing::ValuesIn(kBisectorCases),
                         CaseName());

// With B's directions 10 and -10 the bisector is exactly 0, so the seed is
// exactly 10 pixels right of B: B's coordinates decide the rounding.
struct SeedRounding {
    const char* name;
    double tipX, tipY;
    double seedX, seedY;
};

std::ostream& operator<<(std::ostream& os, const SeedRounding& c) { return os << c.name; }

const SeedRounding kSeedRoundings[] = {
    {"HalfToEvenDown", 92.5, 102.5, 102, 102}, {"HalfToEvenUp", 93.5, 103.5, 104, 104},
    {"BelowHalf", 92.4, 50.49, 102, 50},       {"AboveHalf", 92.6, 50.51, 103, 51},
    {"NegativeHalf", -11.5, -0.5, -2, -0},
};

class SeedRoundings : public ::testing::TestWithParam<SeedRounding> {};

TEST_P(SeedRoundings, NearestPixelHalfToEven) {
    const SeedRounding& c = GetParam();
    StarFigure star;
    star.B = {c.tipX, c.tipY};
    SetTipDirections(star, 1, 10, -10);
    const AngleMark m = MarkGeometry(star, 1, " 30");
    ASSERT_EQ(m.bisector, 0);
    EXPECT_EQ(m.seedX, c.seedX);
    EXPECT_EQ(m.seedY, c.seedY);
}

INSTANTIATE_TEST_SUITE_P(AngleMarks, SeedRoundings, ::testing::ValuesIn(kSeedRoundings),
                         CaseName());

// ---- pixels -----------------------------------------------------------------

// The image of the marks of a figure drawn over a grey background, so that
// the white seams show as changes.
struct Marked {
    Figure figure;
    SurfaceImage image;
};

void MakeGrey(SurfaceImage& image) {
    image.setPenWidth(3);
    for (int y = 0; y < image.height(); ++y) image.DrawLine(0, y, image.width() - 1, y, kGrey);
    image.MakeBackground();
}

bool NearTip(const StarFigure& star, int x, int y, double reach) {
    for (int i = 0; i < 5; ++i)
        if (std::hypot(x - star.Tip(i).x, y - star.Tip(i).y) <= reach) return true;
    return false;
}

// The pixels of the five edges, drawn one pixel wide.
SurfaceImage EdgePixels(const StarFigure& star) {
    SurfaceImage edges;
    for (int i = 0; i < 5; ++i) {
        const Vertex& a = star.Tip(i);
        const Vertex& b = star.Tip((i + 1) % 5);
        edges.DrawLine(a.x, a.y, b.x, b.y, kBlack);
    }
    return edges;
}

class InitialStarMarks : public ::testing::Test {
protected:
    void SetUp() override {
        figure_ = Computed(InitialStar);
        MakeGrey(image_);
        image_.setPenWidth(6);
        image_.setFillColor(PaletteColor(13));
        DrawAngleMarks(figure_.star, figure_.texts, image_);
    }
    Figure figure_;
    SurfaceImage image_;
};

TEST_F(InitialStarMarks, EverySeedHasItsTipColor) {
    for (int i = 0; i < 5; ++i) {
        const AngleMark m = MarkGeometry(figure_.star, i, figure_.texts[std::size_t(i)]);
        EXPECT_EQ(image_.pixel(int(m.seedX), int(m.seedY)), kTipColors[i]) << "tip " << i;
    }
}

TEST_F(InitialStarMarks, NoBlackIsLeft) { EXPECT_EQ(CountColor(image_, kBlack), 0); }

TEST_F(InitialStarMarks, PenWidthAndFillStateAfterwards) {
    EXPECT_EQ(image_.penWidth(), 6);
    EXPECT_EQ(image_.fillMode(), FillMode::Transparent);
    EXPECT_EQ(image_.fillColor(), PaletteColor(10));
}

// Changes stay inside the five discs, apart from the white seams along the
// edges; each tip's color stays inside its own disc.
TEST_F(InitialStarMarks, NothingChangesOutsideTheDiscsAndSeams) {
    const SurfaceImage edges = EdgePixels(figure_.star);
    for (int y = 0; y < image_.height(); ++y)
        for (int x = 0; x < image_.width(); ++x) {
            const Rgb c = image_.pixel(x, y);
            if (c == kGrey) continue;
            const bool seam = edges.pixel(x, y) == kBlack && c == PaletteColor(15);
            ASSERT_TRUE(seam || NearTip(figure_.star, x, y, 41)) << x << "," << y;
            for (int i = 0; i < 5; ++i) {
                if (c != kTipColors[i]) continue;
                const Vertex& t = figure_.star.Tip(i);
                ASSERT_LE(std::hypot(x - t.x, y - t.y), 41) << "tip " << i << " at " << x << "," << y;
            }
        }
}

// Tip A so narrow that its seed, 10 pixels down the bisector, lies on one
// of its own edges: A gets no color, the other tips are marked as usual.
TEST(AngleMarks, SeedOnItsOwnEdgeLeavesThatTipUncolored) {
    const StarPreset narrow = {{{400, 100}, {390, 500}, {650, 250}, {150, 250}, {410, 500}}};
    Marked m{Computed(narrow), SurfaceImage()};
    const AngleMark a = MarkGeometry(m.figure.star, 0, m.figure.texts[0]);
    ASSERT_EQ(EdgePixels(m.figure.star).pixel(int(a.seedX), int(a.seedY)), kBlack);

    DrawAngleMarks(m.figure.star, m.figure.texts, m.image);
    EXPECT_EQ(CountColor(m.image, kTipColors[0]), 0);
    for (int i = 1; i < 5; ++i) {
        const AngleMark g = MarkGeometry(m.figure.star, i, m.figure.texts[std::size_t(i)]);
        EXPECT_EQ(m.image.pixel(int(g.seedX), int(g.seedY)), kTipColors[i]) << "tip " << i;
    }
    EXPECT_EQ(CountColor(m.image, kBlack), 0);
}

// A tip near the top edge whose seed lies above the surface.
TEST(AngleMarks, SeedOffTheSurfaceLeavesThatTipUncolored) {
    StarPreset tips = InitialStar;
    tips[0].y = -15;
    Marked m{Computed(tips), SurfaceImage()};
    ASSERT_LT(MarkGeometry(m.figure.star, 0, m.figure.texts[0]).seedY, 0);
    DrawAngleMarks(m.figure.star, m.figure.texts, m.image);
    EXPECT_EQ(CountColor(m.image, kTipColors[0]), 0);
    for (int i = 1; i < 5; ++i) EXPECT_GT(CountColor(m.image, kTipColors[i]), 100) << "tip " << i;
    EXPECT_EQ(CountColor(m.image, kBlack), 0);
}

// Without a clear between two calls, sectors of the first call that lie
// outside the second call's outlines stay as they were.
TEST(AngleMarks, TwoCallsWithoutClearKeepTheEarlierSectors) {
    Marked m{Computed(InitialStar), SurfaceImage()};
    DrawAngleMarks(m.figure.star, m.figure.texts, m.image);
    const SurfaceImage first = m.image;

    m.figure.star.C.x += 60;
    m.figure.star.C.y += 45;
    CalcAngles(m.figure.star, m.figure.texts);
    DrawAngleMarks(m.figure.star, m.figure.texts, m.image);

    const SurfaceImage edges = EdgePixels(m.figure.star);
    const Vertex& c = m.figure.star.C;
    int kept = 0;
    for (int y = 0; y < 630; ++y)
        for (int x = 0; x < 846; ++x) {
            if (first.pixel(x, y) != kTipColors[2]) continue;
            if (std::hypot(x - c.x, y - c.y) <= 41 || edges.pixel(x, y) == kBlack) continue;
            ASSERT_EQ(m.image.pixel(x, y), kTipColors[2]) << x << "," << y;
            ++kept;
        }
    EXPECT_GT(kept, 100);
    const AngleMark g = MarkGeometry(m.figure.star, 2, m.figure.texts[2]);
    EXPECT_EQ(m.image.pixel(int(g.seedX), int(g.seedY)), kTipColors[2]);
}

// In the mirror image the fill takes the part of the disc outside the
// tip's angle: the seed is colored, a point inside the angle is not.
TEST(AngleMarks, MirrorImageColorsOutsideTheAngle) {
    Marked m{Computed(Mirrored(InitialStar)), SurfaceImage()};
    DrawAngleMarks(m.figure.star, m.figure.texts, m.image);
    const AngleMark a = MarkGeometry(m.figure.star, 0, m.figure.texts[0]);
    EXPECT_EQ(m.image.pixel(int(a.seedX), int(a.seedY)), kTipColors[0]);
    EXPECT_LT(a.seedY, m.figure.star.A.y);  // away from the star
    EXPECT_NE(m.image.pixel(400, 115), kTipColors[0]);  // inside A's angle, below the tip
    EXPECT_EQ(CountColor(m.image, kBlack), 0);
}

// Both edges of A point the same way: the whole disc apart from the edge
// pixels and the circle takes A's color.
TEST(AngleMarks, EqualDirectionsColorTheWholeDisc) {
    Marked m{Computed(kEqualDirectionsAtA), SurfaceImage()};
    ASSERT_EQ(m.figure.star.dirAB, m.figure.star.dirAE);
    DrawAngleMarks(m.figure.star, m.figure.texts, m.image);
    const int r = MarkGeometry(m.figure.star, 0, m.figure.texts[0]).radius;
    ASSERT_EQ(r, 40);
    for (int y = 300 - r + 2; y <= 300 + r - 2; ++y)
        for (int x = 100 - r + 2; x <= 100 + r - 2; ++x) {
            if (std::hypot(x - 100, y - 300) > r - 1.5) continue;
            if (y == 300 && x >= 100) continue;  // the edges' pixels
            ASSERT_EQ(m.image.pixel(x, y), kTipColors[0]) << x << "," << y;
        }
}

// Tips far off the surface, huge or not finite: no crash, valid readouts,
// nothing black left and the pen width restored.
TEST(AngleMarks, ExtremeTipsDrawSafely) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {nan, inf, -inf, 1e308, -1e308, 1e9, -1e9, 2147483648.0, -0.5};
    SurfaceImage image;
    image.setPenWidth(3);
    for (double v : values) {
        for (int tip = 0; tip < 5; ++tip) {
            for (int axis = 0; axis < 3; ++axis) {
                Figure f = Computed(InitialStar);
                if (axis != 1) f.star.Tip(tip).x = v;
                if (axis != 0) f.star.Tip(tip).y = v;
                CalcAngles(f.star, f.texts);
                image.Clear();
                DrawAngleMarks(f.star, f.texts, image);
                ASSERT_EQ(image.penWidth(), 3);
                ASSERT_EQ(CountColor(image, kBlack), 0) << v << " tip " << tip << " axis " << axis;
                for (std::size_t i = 0; i < 5; ++i) {
                    const long long r = ReadoutValue(f.texts[i]);
                    ASSERT_TRUE(r >= 0 && r <= 360) << f.texts[i];
                }
            }
        }
    }
}

}  // namespace

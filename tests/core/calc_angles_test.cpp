// SPDX-License-Identifier: GPL-3.0-or-later
// The direction rule, the tip angles, the total and the readout texts, on the
// worked stars and on the edge cases of the rule.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "figure/calc_angles.h"
#include "figure/star_figure.h"
#include "tests/support/case_name.h"
#include "tests/support/star_fixtures.h"

namespace {

constexpr double kUnchecked = -1;  // a direction the table does not pin

struct WorkedStar {
    const char* name;
    StarPreset tips;
    // When set, CalcAngles first runs on these tips, then on `tips`.
    bool afterInitial;
    // dirAB, dirAE, dirBA, dirBC, dirCB, dirCD, dirDC, dirDE, dirED, dirEA
    std::array<double, 10> directions;
    std::array<long long, 6> readouts;  // A..E, total
};

// Test names in failure messages instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const WorkedStar& c) { return os << c.name; }

std::array<double, 10> Directions(const StarFigure& s) {
    return {s.dirAB, s.dirAE, s.dirBA, s.dirBC, s.dirCB, s.dirCD, s.dirDC, s.dirDE, s.dirED, s.dirEA};
}

StarPreset With(StarPreset p, int tip, Vertex v) {
    p[std::size_t(tip)] = v;
    return p;
}

const double U = kUnchecked;

const WorkedStar kWorkedStars[] = {
    {"Initial", InitialStar, false,
     {238.024, 299.024, 58.024, 33.707, 213.707, 185.713, 5.713, 331.375, 151.375, 119.024},
     kInitialFixture.readouts},
    {"Regular", RegularStar, false,
     {252.048, 287.952, 72.048, 36.452, 216.452, 180, 0, 323.548, 143.548, 107.952},
     kRegularFixture.readouts},
    {"VerticalEdge", With(InitialStar, 1, {400, 500}), false,
     {270, U, 90, U, U, U, U, U, U, U},
     {29, 34, 51, 34, 32, 180}},
    {"ZeroDifferenceAtA", kEqualDirectionsAtA, false,
     {0, 0, U, U, U, 270, 90, U, U, U},
     {0, 63, 27, 56, 34, 180}},
    {"ZeroDifferenceAtD", {{{400, 100}, {150, 500}, {600, 250}, {100, 250}, {650, 250}}}, false,
     {U, U, U, U, U, U, 0, 0, U, U},
     {91, 29, 29, 360, 31, 540}},
    {"Mirror", Mirrored(InitialStar), false,
     {U, U, U, U, U, U, U, U, U, U},
     {299, 336, 332, 326, 328, 1620}},
    {"CoincidentTips", With(InitialStar, 1, {400, 100}), true,
     {238.024, U, 58.024, 333.421, U, U, U, U, U, U},
     {61, 85, 328, 34, 32, 540}},
};

class WorkedStars : public ::testing::TestWithParam<WorkedStar> {};

TEST_P(WorkedStars, DirectionsAndReadouts) {
    const WorkedStar& w = GetParam();
    StarFigure star;
    ReadoutTexts texts;
    if (w.afterInitial) {
        star.Apply(InitialStar);
        CalcAngles(star, texts);
    }
    star.Apply(w.tips);
    CalcAngles(star, texts);

    const auto dirs = Directions(star);
    for (std::size_t i = 0; i < 10; ++i) {
        if (w.directions[i] == kUnchecked) continue;
        EXPECT_NEAR(dirs[i], w.directions[i], 0.0005) << "direction " << i;
    }
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(texts[i], ReadoutText(w.readouts[i])) << "readout " << i;
}

INSTANTIATE_TEST_SUITE_P(CalcAngles, WorkedStars, ::testing::ValuesIn(kWorkedStars),
                         CaseName());

// Exact values where the rule gives whole degrees.
TEST(CalcAngles, WholeDegreeDirectionsAreExact) {
    StarFigure star;
    ReadoutTexts texts;
    star.Apply(RegularStar);
    CalcAngles(star, texts);
    EXPECT_EQ(star.dirCD, 180);
    EXPECT_EQ(star.dirDC, 0);
}

// The two directions of every edge differ by 180, and the unrounded total is
// an odd multiple of 180, for stars of any shape.
TEST(CalcAngles, EdgePairsAndTotalOnRandomStars) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> coord(-200, 1000);
    StarFigure star;
    ReadoutTexts texts;
    star.Apply(InitialStar);
    CalcAngles(star, texts);
    for (int run = 0; run < 2000; ++run) {
        for (int i = 0; i < 5; ++i) star.Tip(i) = {double(coord(rng)), double(coord(rng))};
        CalcAngles(star, texts);
        const auto d = Directions(star);
        for (auto [a, b] : {std::pair{0, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 1}}) {
            const double diff = std::fabs(d[std::size_t(a)] - d[std::size_t(b)]);
            EXPECT_NEAR(diff, 180, 1e-9) << "run " << run << " pair " << a << "," << b;
        }
        for (double v : d) {
            EXPECT_GE(v, 0);
            EXPECT_LT(v, 360);
        }
        const long long total = ReadoutValue(texts[5]);
        EXPECT_TRUE(total == 180 || total == 540 || total == 900 || total == 1260 || total == 1620)
            << "run " << run << " total " << total;
    }
}

// Five rounded readouts may add up to something else than the total, which
// is rounded once from the unrounded sum.
TEST(CalcAngles, TotalIsRoundedOnceFromTheUnroundedSum) {
    StarFigure star;
    ReadoutTexts texts;
    star.Apply(InitialStar);
    CalcAngles(star, texts);
    long long sum = 0;
    for (std::size_t i = 0; i < 5; ++i) sum += ReadoutValue(texts[i]);
    EXPECT_EQ(sum, 179);
    EXPECT_EQ(texts[5], " 180");
}

struct DirectionCase {
    const char* name;
    Vertex p, q;
    double current;
    double expected;
};

std::ostream& operator<<(std::ostream& os, const DirectionCase& c) { return os << c.name; }

const double kBase45 = 45 * 3.14159265358979323846 / 3.14;  // arctan(1) on the 3.14 scale

const DirectionCase kDirectionCases[] = {
    {"RightSameHeight", {0, 0}, {5, 0}, 77, 0},
    {"RightHigher", {0, 0}, {5, -5}, 77, kBase45},
    {"RightLower", {0, 0}, {5, 5}, 77, 360 - kBase45},
    {"LeftHigher", {0, 0}, {-5, -5}, 77, 180 - kBase45},
    {"LeftLower", {0, 0}, {-5, 5}, 77, 180 + kBase45},
    {"LeftSameHeight", {0, 0}, {-5, 0}, 77, 180},
    {"StraightAbove", {3, 3}, {3, -10}, 77, 90},
    {"StraightBelow", {3, 3}, {3, 10}, 77, 270},
    {"SamePointKeepsCurrent", {3, 3}, {3, 3}, 77, 77},
    {"SamePointBeforeFirstRun", {3, 3}, {3, 3}, 0, 0},
    {"FractionalTips", {0.25, 0.5}, {0.75, 0.5}, 77, 0},
};

class EdgeDirectionCases : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(EdgeDirectionCases, FirstMatchingCase) {
    const DirectionCase& c = GetParam();
    EXPECT_NEAR(EdgeDirection(c.p, c.q, c.current), c.expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(CalcAngles, EdgeDirectionCases, ::testing::ValuesIn(kDirectionCases),
                         CaseName());

// The factor is 180 / 3.14, so near-vertical directions pass 90 and 270.
TEST(EdgeDirection, ScaleWithThreePointOneFourPassesTheQuarterTurns) {
    const double steepRight = EdgeDirection({0, 0}, {1e-9, -1}, 0);
    EXPECT_GT(steepRight, 90.04);
    EXPECT_LT(steepRight, 90.05);
    const double steepLeft = EdgeDirection({0, 0}, {-1e-9, 1}, 0);
    EXPECT_GT(steepLeft, 270.04);
}

// A tip moved onto its neighbour keeps that edge's two directions exactly.
TEST(CalcAngles, CoincidentTipsKeepTheirEdgeDirections) {
    StarFigure star;
    ReadoutTexts texts;
    star.Apply(InitialStar);
    CalcAngles(star, texts);
    const double ab = star.dirAB, ba = star.dirBA;
    star.B = star.A;
    CalcAngles(star, texts);
    EXPECT_EQ(star.dirAB, ab);
    EXPECT_EQ(star.dirBA, ba);
    }

struct ReadoutCase {
    const char* name;
    long long value;
    const char* text;
};

std::ostream& operator<<(std::ostream& os, const ReadoutCase& c) { return os << c.name; }

const ReadoutCase kReadoutCases[] = {
    {"Zero", 0, " 0"}, {"Two", 61, " 61"}, {"Total", 180, " 180"}, {"Full", 360, " 360"}, {"Big", 1620, " 1620"},
};

class ReadoutTextCases : public ::testing::TestWithParam<ReadoutCase> {};

TEST_P(ReadoutTextCases, OneSpaceThenDigitsAndBack) {
    const ReadoutCase& c = GetParam();
    EXPECT_EQ(ReadoutText(c.value), c.text);
    EXPECT_EQ(ReadoutValue(c.text), c.value);
}

INSTANTIATE_TEST_SUITE_P(Readouts, ReadoutTextCases, ::testing::ValuesIn(kReadoutCases),
                         CaseName());

TEST(ReadoutValue, TextWithoutANumberReadsZeroAndHugeTextSaturates) {
    EXPECT_EQ(ReadoutValue(""), 0);
    EXPECT_EQ(ReadoutValue(" "), 0);
    EXPECT_EQ(ReadoutValue(" x"), 0);
    EXPECT_EQ(ReadoutValue("40"), 40);
    EXPECT_EQ(ReadoutValue(" 39abc"), 39);
    EXPECT_GT(ReadoutValue(" 99999999999999999999999999999"), 999999999999999LL);
}

// Tips that are not finite or are huge: every readout is still one space and
// digits, the tips 0 to 360, and every direction stays in [0, 360).
TEST(CalcAngles, NonFiniteAndHugeTipsGiveValidReadouts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> values = {nan, inf, -inf, 1e308, -1e308, 1e9, -1e9,
                                        std::numeric_limits<double>::denorm_min()};
    for (double v : values) {
        for (int tip = 0; tip < 5; ++tip) {
            for (int axis = 0; axis < 3; ++axis) {
                StarFigure star;
                ReadoutTexts texts;
                star.Apply(InitialStar);
                CalcAngles(star, texts);
                if (axis != 1) star.Tip(tip).x = v;
                if (axis != 0) star.Tip(tip).y = v;
                CalcAngles(star, texts);
                for (double d : Directions(star)) {
                    EXPECT_TRUE(d >= 0 && d <= 360) << v << " tip " << tip << " axis " << axis;
                }
                for (std::size_t i = 0; i < 6; ++i) {
                    const std::string& t = texts[i];
                    ASSERT_GE(t.size(), 2u);
                    EXPECT_EQ(t[0], ' ');
                    EXPECT_EQ(t.find_first_not_of("0123456789", 1), std::string::npos) << t;
                    if (i < 5) {
                        EXPECT_LE(ReadoutValue(t), 360);
                    }
                }
                const long long total = ReadoutValue(texts[5]);
                EXPECT_TRUE(total % 360 == 180) << v << " tip " << tip << " total " << total;
            }
        }
    }
}

// A tip that is not a number leaves the directions towards it as they were,
// so the star reads as before the bad value arrived.
TEST(CalcAngles, NotANumberKeepsTheDirectionsOfThatTip) {
    StarFigure star;
    ReadoutTexts before, after;
    star.Apply(InitialStar);
    CalcAngles(star, before);
    star.C.x = std::numeric_limits<double>::quiet_NaN();
    CalcAngles(star, after);
    EXPECT_EQ(after, before);
}

// Directions that are not numbers (never written by CalcAngles, but possible
// in a hand-made figure) still give valid readout texts.
TEST(CalcAngles, NotANumberAngleGivesAValidText) {
    StarFigure star;
    star.Apply(InitialStar);
    star.dirAB = std::numeric_limits<double>::quiet_NaN();
    star.B = star.A;  // A-B coincide, so the bad direction is kept
    ReadoutTexts texts;
    CalcAngles(star, texts);
    EXPECT_EQ(texts[0].substr(0, 1), " ");
    EXPECT_EQ(texts[0].find_first_not_of("0123456789", 1), std::string::npos) << texts[0];
    EXPECT_EQ(texts[5].find_first_not_of("0123456789", 1), std::string::npos) << texts[5];
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The star model: tip access by letter, number and drag number, the presets.
#include <gtest/gtest.h>

#include "figure/calc_angles.h"
#include "figure/star_figure.h"
#include "tests/support/star_fixtures.h"

namespace {

TEST(StarFigure, StartsAtZero) {
    const StarFigure star;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(star.Tip(i).x, 0);
        EXPECT_EQ(star.Tip(i).y, 0);
    }
    for (double d : {star.dirAB, star.dirAE, star.dirBA, star.dirBC, star.dirCB, star.dirCD, star.dirDC,
                     star.dirDE, star.dirED, star.dirEA})
        EXPECT_EQ(d, 0);
}

// Writing through one way of naming a tip is seen through the other two.
TEST(StarFigure, LetterNumberAndDragNumberNameTheSameTip) {
    StarFigure star;
    Vertex* byField[5] = {&star.A, &star.B, &star.C, &star.D, &star.E};
    for (int i = 0; i < 5; ++i) {
        const char letter = char('A' + i);
        EXPECT_EQ(&star.Tip(i), byField[i]) << letter;
        EXPECT_EQ(&star.Tip(letter), byField[i]) << letter;
        EXPECT_EQ(&star.DragTip(i + 1), byField[i]) << letter;
        star.DragTip(i + 1) = {10.0 * i, 20.5 * i};
        EXPECT_EQ(star.Tip(letter).x, 10.0 * i);
        EXPECT_EQ(static_cast<const StarFigure&>(star).Tip(i).y, 20.5 * i);
    }
}

// The presets' tips, as every test that uses the fixtures expects them.
TEST(StarFigure, PresetsHaveTheirTips) {
    for (const PresetFixture* f : kPresetFixtures)
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ((*f->preset)[i].x, f->tips[i].x) << f->name << " " << char('A' + i);
            EXPECT_EQ((*f->preset)[i].y, f->tips[i].y) << f->name << " " << char('A' + i);
        }
}

TEST(StarFigure, ApplyReplacesTheTipsAndLeavesTheDirections) {
    StarFigure star;
    star.dirAB = 12.5;
    star.dirEA = 300;
    star.Apply(RegularStar);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(star.Tip(i).x, RegularStar[std::size_t(i)].x);
        EXPECT_EQ(star.Tip(i).y, RegularStar[std::size_t(i)].y);
    }
    EXPECT_EQ(star.dirAB, 12.5);
    EXPECT_EQ(star.dirEA, 300);
}

// Regular star, then the initial star again: the same figure as at start-up.
TEST(StarFigure, PresetRoundTripGivesTheStartUpFigure) {
    StarFigure startUp, roundTrip;
    ReadoutTexts startTexts, roundTexts;
    startUp.Apply(InitialStar);
    CalcAngles(startUp, startTexts);

    roundTrip.Apply(InitialStar);
    CalcAngles(roundTrip, roundTexts);
    roundTrip.Apply(RegularStar);
    CalcAngles(roundTrip, roundTexts);
    roundTrip.Apply(InitialStar);
    CalcAngles(roundTrip, roundTexts);

    EXPECT_EQ(roundTexts, startTexts);
    EXPECT_EQ(roundTrip.dirAB, startUp.dirAB);
    EXPECT_EQ(roundTrip.dirBC, startUp.dirBC);
    EXPECT_EQ(roundTrip.dirCD, startUp.dirCD);
    EXPECT_EQ(roundTrip.dirDE, startUp.dirDE);
    EXPECT_EQ(roundTrip.dirEA, startUp.dirEA);
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Stars that the tests, the benchmarks and the fuzzer share: the two
// presets as the pupil sees them (their tips, readouts and the marks at
// their tips), a star with its directions and readouts computed, its mirror
// image, a star whose tip A has both edges leaving the same way, and the
// marks of one drag step. No toolkit and no test framework.
#pragma once

#include <array>

#include "figure/angle_marks.h"
#include "figure/calc_angles.h"
#include "figure/star_figure.h"
#include "canvas/surface_image.h"

// The mark at one tip: its radius and its seed, in surface pixels.
struct TipMarkFixture {
    int radius;
    double seedX, seedY;
};

// A preset as the pupil sees it, written out once for every test that
// checks it; `preset` is the program's own, for the tests that start from
// it.
struct PresetFixture {
    const char* name;
    const StarPreset* preset;
    StarPreset tips;                    // A to E
    std::array<long long, 6> readouts;  // ∠A to ∠E, then the total
    std::array<TipMarkFixture, 5> marks;
};

// The irregular star of start-up and "初期画面".
inline const PresetFixture kInitialFixture = {
    "Initial",
    &InitialStar,
    {{{400, 100}, {150, 500}, {600, 200}, {100, 250}, {650, 550}}},
    {61, 24, 28, 34, 32, 180},
    {{{30, 400, 110}, {40, 157, 493}, {40, 591, 203}, {40, 110, 252}, {40, 643, 543}}},
};

// The regular star of "星型正五角形".
inline const PresetFixture kRegularFixture = {
    "Regular",
    &RegularStar,
    {{{400, 100}, {262, 525}, {621, 260}, {179, 260}, {538, 525}}},
    {36, 36, 36, 36, 36, 180},
    {{{40, 400, 110}, {40, 268, 517}, {40, 611, 263}, {40, 188, 263}, {40, 532, 517}}},
};

inline const PresetFixture* const kPresetFixtures[] = {&kInitialFixture, &kRegularFixture};

// A star and the readout texts CalcAngles last wrote for it.
struct Figure {
    StarFigure star;
    ReadoutTexts texts;
};

// The star with these tips and its directions and readouts computed, as
// start-up and the preset buttons leave it.
inline Figure Computed(const StarPreset& tips) {
    Figure f;
    f.star.Apply(tips);
    CalcAngles(f.star, f.texts);
    return f;
}

// The mirror image, left for right about x = 400: the star turns the other
// way round, so every tip's angle is the one outside it.
inline StarPreset Mirrored(const StarPreset& tips) {
    StarPreset m = tips;
    for (Vertex& v : m) v.x = 800 - v.x;
    return m;
}

// Tip A's two edges both leave it to the right (A to B and E to A lie on
// one line): its two directions are equal and its readout is 0.
inline const StarPreset kEqualDirectionsAtA = {
    {{100, 300}, {300, 300}, {200, 100}, {200, 500}, {500, 300}}};

// What a drag step does once a tip has moved: the angles again, a clear
// unless the step leaves a trail, and the marks.
inline void MarkStep(StarFigure& star, ReadoutTexts& texts, SurfaceImage& image, bool clear = true) {
    CalcAngles(star, texts);
    if (clear) image.Clear();
    DrawAngleMarks(star, texts, image);
}

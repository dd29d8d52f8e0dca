// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history on an image of its own: each step undone gives back
// every pixel as it was before it, and redone as after it, whatever the
// tiles hold (plain colors, strokes, noise that no run-length coding
// shortens, the image's short edge tiles); the steps keep within their
// bytes, dropping the oldest, and an action that changes nothing is no
// step.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "canvas/surface_image.h"
#include "window/undo_history.h"

namespace {

// No part of the window's state: the image alone.
void NoParts(unsigned, UndoParts&) {}

// An action: drawing on the image between Begin and End.
template <class Draw>
bool Act(UndoHistory& h, SurfaceImage& image, Draw draw) {
    const UndoParts none;
    h.Begin(none);
    draw(image);
    return h.End(none);
}

// Noise over the box: every pixel its own color.
void Noise(SurfaceImage& image, std::mt19937& random, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) image.SetPixel(x, y, 0xFF000000u | (random() & 0xFFFFFFu));
}

TEST(UndoHistory, EachStepGivesBackEveryPixel) {
    SurfaceImage image;
    UndoHistory h(image);
    h.Reset();
    std::mt19937 random(7);
    std::vector<std::vector<Rgb>> states = {image.Pixels()};
    ASSERT_TRUE(Act(h, image, [](SurfaceImage& i) {
        i.setPenWidth(6);
        i.DrawLine(10, 10, 800, 600, PaletteColor(12));
    }));
    states.push_back(image.Pixels());
    // Noise across the right and bottom edges, whose tiles are cut short.
    ASSERT_TRUE(Act(h, image, [&](SurfaceImage& i) { Noise(i, random, 780, 580, 66, 50); }));
    states.push_back(image.Pixels());
    ASSERT_TRUE(Act(h, image, [](SurfaceImage& i) { i.Clear(); }));
    states.push_back(image.Pixels());
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_TRUE(h.Undo(NoParts));
        EXPECT_EQ(image.Pixels(), states[k - 1]) << "undo to state " << k - 1;
    }
    EXPECT_FALSE(h.Undo(NoParts));
    for (std::size_t k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(h.Redo(NoParts));
        EXPECT_EQ(image.Pixels(), states[k]) << "redo to state " << k;
    }
    EXPECT_FALSE(h.Redo(NoParts));
}

TEST(UndoHistory, DrawingThatChangesNoPixelIsNoStep) {
    SurfaceImage image;
    UndoHistory h(image);
    h.Reset();
    EXPECT_FALSE(Act(h, image, [](SurfaceImage& i) { i.SetPixel(5, 5, PaletteColor(15)); }));
    EXPECT_FALSE(Act(h, image, [](SurfaceImage& i) {
        i.SetPixel(5, 5, PaletteColor(12));
        i.SetPixel(5, 5, PaletteColor(15));
    }));
    EXPECT_EQ(h.steps(), 0u);
}

// A tile of noise is kept as its pixels: a step that draws noise over 40
// tiles of noise holds 40 KB and more. With room for three such steps and
// a half, the oldest go, and the latest undo and redo.
TEST(UndoHistory, KeepsWithinItsBytes) {
    SurfaceImage image;
    const std::size_t tile = 4 * SurfaceImage::kTile * SurfaceImage::kTile;
    const std::size_t limit = 3 * 40 * tile + 40 * tile / 2;
    UndoHistory h(image, limit);
    h.Reset();
    std::mt19937 random(11);
    Noise(image, random, 0, 0, 16 * 40, 16);
    std::vector<Rgb> before;
    for (int k = 0; k < 8; ++k) {
        before = image.Pixels();
        ASSERT_TRUE(Act(h, image, [&](SurfaceImage& i) { Noise(i, random, 0, 0, 16 * 40, 16); }));
        EXPECT_LE(h.bytes(), limit) << "after step " << k;
    }
    EXPECT_EQ(h.steps(), 3u);
    EXPECT_GT(h.bytes(), 3 * 40 * tile);
    const std::vector<Rgb> last = image.Pixels();
    ASSERT_TRUE(h.Undo(NoParts));
    EXPECT_EQ(image.Pixels(), before);
    ASSERT_TRUE(h.Redo(NoParts));
    EXPECT_EQ(image.Pixels(), last);
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo on the whole applet, without any toolkit: each kind of
// action undone gives back the whole state from before it, and redone the
// whole state after it; the buttons and the keys; what the history forgets
// (a print, the redo steps after a new action, the oldest steps beyond its
// bytes). The initial star: A (400,100), B (150,500), C (600,200),
// D (100,250), E (650,550).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "headless/headless_applet.h"
#include "tests/headless/whole_state.h"
#include "tests/support/case_name.h"
#include "window/keys.h"

namespace {

constexpr int kLeft = HeadlessApplet::kLeft;
constexpr int kRight = HeadlessApplet::kRight;

struct ActionRow {
    std::string name;
    std::function<void(HeadlessApplet&)> before;  // what leads up to the action
    std::function<void(HeadlessApplet&)> action;
};

std::ostream& operator<<(std::ostream& os, const ActionRow& r) { return os << r.name; }

void Nothing(HeadlessApplet&) {}

// What differs between the states but the greying of ← and →, which follows
// the history rather than the work.
std::string WorkDifference(WholeState a, const WholeState& b, const StateControls& controls) {
    for (std::size_t i = 0; i < controls.names.size(); ++i)
        if (controls.names[i] == "UndoButton" || controls.names[i] == "RedoButton")
            a.controls[i].enabled = b.controls[i].enabled;
    return WholeStateDifference(a, b, controls);
}

void Click(HeadlessApplet& a, CommandButton* b) { a.Click(b); }

// A memo stroke in memo mode, a straight line in line mode.
void Stroke(HeadlessApplet& a, double x0, double y0, double x1, double y1) { a.Drag(x0, y0, x1, y1, 6); }

void MemoMode(HeadlessApplet& a) { Click(a, a.form().Command3.get()); }
void LineMode(HeadlessApplet& a) { Click(a, a.form().Command5.get()); }

// A window with a little of everything: a tip moved, notes, a line, the
// grid, and memo mode on with the thick blue pen.
void BusyWindow(HeadlessApplet& a) {
    Form1& f = a.form();
    a.Drag(600, 200, 640, 260);
    LineMode(a);
    a.Click(f.Option2(4));  // 黄
    Stroke(a, 100, 400, 500, 300);
    Click(a, f.Command4.get());
    MemoMode(a);
    a.Click(f.Option1(6));  // 青 太字
    Stroke(a, 200, 100, 700, 500);
}

class Undo : public testing::TestWithParam<ActionRow> {};

// The action changes the state; undone, everything is as before it; redone,
// as after it.
TEST_P(Undo, GivesBackTheWholeStateBeforeTheAction) {
    const ActionRow& row = GetParam();
    HeadlessApplet a;
    Form1& f = a.form();
    const StateControls controls(f);
    row.before(a);
    WholeState before, after, undone, redone;
    TakeWholeState(f, controls, before);
    row.action(a);
    TakeWholeState(f, controls, after);
    ASSERT_NE(WorkDifference(before, after, controls), "") << "the action changed nothing";
    ASSERT_TRUE(f.UndoButton->isEnabled());

    a.Click(f.UndoButton.get());
    TakeWholeState(f, controls, undone);
    EXPECT_EQ(WorkDifference(undone, before, controls), "");
    EXPECT_TRUE(f.RedoButton->isEnabled());
    EXPECT_EQ(a.view().shownImage(), f.surface.Pixels()) << "the view was not told of every pixel";

    a.Click(f.RedoButton.get());
    TakeWholeState(f, controls, redone);
    EXPECT_EQ(WorkDifference(redone, after, controls), "");
    EXPECT_FALSE(f.RedoButton->isEnabled());
    EXPECT_EQ(a.view().shownImage(), f.surface.Pixels());
}

INSTANTIATE_TEST_SUITE_P(
    Actions, Undo,
    testing::Values(
        ActionRow{"MemoStroke", MemoMode, [](HeadlessApplet& a) { Stroke(a, 100, 100, 500, 400); }},
        ActionRow{"EraserStroke",
                  [](HeadlessApplet& a) {
                      MemoMode(a);
                      Stroke(a, 100, 100, 500, 400);
                      a.Click(a.form().Option1(7));  // 消しゴム 太字
                  },
                  [](HeadlessApplet& a) { Stroke(a, 100, 400, 500, 100); }},
        ActionRow{"StraightLine", LineMode, [](HeadlessApplet& a) { Stroke(a, 50, 50, 700, 500); }},
        // The sixth line takes the last slot, and line mode ends with it.
        ActionRow{"LastStraightLine",
                  [](HeadlessApplet& a) {
                      LineMode(a);
                      for (int k = 0; k < 5; ++k) Stroke(a, 50, 50 + 40 * k, 700, 100 + 40 * k);
                  },
                  [](HeadlessApplet& a) {
                      Stroke(a, 60, 500, 600, 580);
                      ASSERT_EQ(a.form().line.lineMode, 0);
                  }},
        ActionRow{"SlotBoxUnticked",
                  [](HeadlessApplet& a) {
                      LineMode(a);
                      Stroke(a, 50, 50, 700, 500);
                      Stroke(a, 50, 500, 700, 50);
                  },
                  [](HeadlessApplet& a) { a.Click(a.form().Check1(0)); }},
        ActionRow{"SlotBoxTicked", Nothing, [](HeadlessApplet& a) { a.Click(a.form().Check1(2)); }},
        ActionRow{"TipDrag", Nothing, [](HeadlessApplet& a) { a.Drag(600, 200, 700, 320); }},
        ActionRow{"TipDragOverNotes",
                  [](HeadlessApplet& a) {
                      MemoMode(a);
                      Stroke(a, 550, 150, 750, 350);
                      MemoMode(a);
                  },
                  [](HeadlessApplet& a) { a.Drag(600, 200, 500, 300); }},
        ActionRow{"TipDragWithNonClear",
                  [](HeadlessApplet& a) { a.Click(a.form().Check3.get()); },
                  [](HeadlessApplet& a) { a.Drag(400, 100, 300, 60, 10); }},
        ActionRow{"KeyMove", [](HeadlessApplet& a) { a.Key(Key_D); },
                  [](HeadlessApplet& a) { a.Key(Key_Right, kShiftModifier); }},
        ActionRow{"GridShown", Nothing, [](HeadlessApplet& a) { Click(a, a.form().Command4.get()); }},
        ActionRow{"GridHidden", [](HeadlessApplet& a) { Click(a, a.form().Command4.get()); },
                  [](HeadlessApplet& a) { Click(a, a.form().Command4.get()); }},
        ActionRow{"InitialScreen", BusyWindow, [](HeadlessApplet& a) { Click(a, a.form().Command1.get()); }},
        ActionRow{"RegularStar", BusyWindow, [](HeadlessApplet& a) { Click(a, a.form().Command7.get()); }},
        // The right button's refresh clears the notes.
        ActionRow{"Refresh",
                  [](HeadlessApplet& a) {
                      MemoMode(a);
                      Stroke(a, 100, 100, 500, 400);
                  },
                  [](HeadlessApplet& a) {
                      a.Press(kRight, 300, 300);
                      a.Release(kRight, 300, 300);
                  }}),
    CaseName());

// The buttons are greyed while there is nothing to undo or redo; the keys
// do what the buttons do: Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, with
// Meta as well as Ctrl.
TEST(UndoKeys, DoWhatTheButtonsDo) {
    HeadlessApplet a;
    Form1& f = a.form();
    EXPECT_FALSE(f.UndoButton->isEnabled());
    EXPECT_FALSE(f.RedoButton->isEnabled());
    a.Click(f.UndoButton.get());  // greyed: nothing happens
    Click(a, f.Command4.get());
    Click(a, f.Command4.get());
    EXPECT_TRUE(f.UndoButton->isEnabled());
    EXPECT_FALSE(f.RedoButton->isEnabled());
    EXPECT_TRUE(a.Key(Key_Z, kControlModifier));
    EXPECT_EQ(f.grid.gridShown, 1);
    EXPECT_TRUE(a.Key(Key_Z, kMetaModifier));
    EXPECT_EQ(f.grid.gridShown, 0);
    EXPECT_FALSE(f.UndoButton->isEnabled());
    EXPECT_TRUE(f.RedoButton->isEnabled());
    EXPECT_TRUE(a.Key(Key_Y, kControlModifier));
    EXPECT_EQ(f.grid.gridShown, 1);
    EXPECT_TRUE(a.Key(Key_Z, kControlModifier | kShiftModifier));
    EXPECT_EQ(f.grid.gridShown, 0);
    EXPECT_FALSE(f.RedoButton->isEnabled());
    // Not the window's keys: Z alone, Alt, another letter.
    EXPECT_FALSE(a.Key(Key_Z));
    EXPECT_FALSE(a.Key(Key_Z, kControlModifier | kAltModifier));
    EXPECT_FALSE(a.Key(Key_A, kControlModifier));
    EXPECT_EQ(f.grid.gridShown, 0);
}

// A new action after an undo drops what could have been redone.
TEST(UndoHistory, NewActionDropsTheRedoSteps) {
    HeadlessApplet a;
    Form1& f = a.form();
    a.Drag(600, 200, 650, 250);
    a.Drag(400, 100, 420, 60);
    a.Click(f.UndoButton.get());
    a.Click(f.UndoButton.get());
    EXPECT_TRUE(f.RedoButton->isEnabled());
    Click(a, f.Command4.get());
    EXPECT_FALSE(f.RedoButton->isEnabled());
    a.Click(f.UndoButton.get());
    EXPECT_EQ(f.grid.gridShown, 0);
    EXPECT_FALSE(f.UndoButton->isEnabled());
}

// What changes nothing is no step: a click beside every tip, a press
// without a move, a switch of mode, the readout toggles.
TEST(UndoHistory, WhatChangesNothingOfTheWorkIsNoStep) {
    HeadlessApplet a;
    Form1& f = a.form();
    a.Drag(800, 600, 820, 610);
    a.Press(kLeft, 600, 200);
    a.Release(kLeft, 600, 200);
    MemoMode(a);
    MemoMode(a);
    a.Click(f.Check2(0));
    a.Key(Key_B);
    EXPECT_FALSE(f.UndoButton->isEnabled());
    EXPECT_EQ(f.history().steps(), 0u);
}

// A print makes the surface its background and is on paper: the history
// starts again after it, and an undo never crosses it. A cancelled print
// changes nothing.
TEST(UndoHistory, PrintIsNotUndoneNorCrossed) {
    HeadlessApplet a;
    Form1& f = a.form();
    a.Drag(600, 200, 650, 250);
    a.host().answers.clear();  // cancelled
    a.Click(f.Command6.get());
    EXPECT_TRUE(f.UndoButton->isEnabled());
    a.host().answers = {"やまだ"};
    a.Click(f.Command6.get());
    ASSERT_EQ(a.host().pages.size(), 1u);
    EXPECT_FALSE(f.UndoButton->isEnabled());
    EXPECT_FALSE(f.RedoButton->isEnabled());
    a.Drag(650, 250, 600, 200);
    a.Click(f.UndoButton.get());
    EXPECT_EQ(f.star.C.x, 650);
    EXPECT_FALSE(f.UndoButton->isEnabled());
    EXPECT_EQ(f.Label7->caption(), "名前：やまだ");
}

// An undo while a tip is held ends the drag as its release would, and
// undoes it; the release that follows changes nothing.
TEST(UndoHistory, UndoDuringADragUndoesTheDrag) {
    HeadlessApplet a;
    Form1& f = a.form();
    a.Press(kLeft, 600, 200);
    a.Move(630, 230);
    a.Move(660, 260);
    a.Key(Key_Z, kControlModifier);
    EXPECT_EQ(f.star.C.x, 600);
    EXPECT_EQ(f.star.C.y, 200);
    EXPECT_EQ(f.pointer.dragVertex, 0);
    a.Move(700, 300);
    a.Release(kLeft, 700, 300);
    EXPECT_EQ(f.star.C.x, 600);
    EXPECT_TRUE(f.RedoButton->isEnabled());
    a.Click(f.RedoButton.get());
    EXPECT_EQ(f.star.C.x, 660);
}

// Strokes that cover the whole surface, each of every tile: the latest
// undo and redo exactly, within the history's bytes.
TEST(UndoHistory, WholeSurfaceStrokesUndoExactly) {
    HeadlessApplet a;
    Form1& f = a.form();
    MemoMode(a);
    a.Click(f.Option1(4));  // 赤 太字
    const int strokes = 8;
    for (int s = 0; s < strokes; ++s) {
        a.Press(kLeft, 0, 0);
        for (int y = 0; y < SurfaceImage::kHeight; y += 8) {
            a.Move(0, y);
            a.Move(SurfaceImage::kWidth, y);
        }
        a.Release(kLeft, SurfaceImage::kWidth, SurfaceImage::kHeight);
        a.Click(f.Option1(s % 2 ? 4 : 5));  // the next stroke in another color
    }
    EXPECT_LE(f.history().bytes(), UndoHistory::kByteLimit);
    std::printf("history of %zu whole-surface strokes: %zu bytes (limit %zu)\n", f.history().steps(),
                f.history().bytes(), UndoHistory::kByteLimit);
    const std::vector<Rgb> last = f.surface.Pixels();
    a.Click(f.UndoButton.get());
    EXPECT_NE(f.surface.Pixels(), last);
    a.Click(f.RedoButton.get());
    EXPECT_EQ(f.surface.Pixels(), last);
}

}  // namespace

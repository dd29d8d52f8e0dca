// SPDX-License-Identifier: GPL-3.0-or-later
// ResetScreen and the two preset buttons: every tool off, the surface
// cleared and redrawn for the current star, the outline and the letters at
// the tips, the six straight lines parked out of sight.
#include "window/main_window.h"

namespace {

// Top-left corner of each tip's letter, from the tip: A to E.
struct LetterOffset {
    float dx, dy;
};
constexpr LetterOffset kLetterOffsets[kTipCount] = {{-10, -60}, {-40, 20}, {30, -25}, {-50, -20}, {15, 25}};

}  // namespace

void Form1::ResetScreen() {
    // A press held on the surface ends first, as its release would.
    EndPress();
    // The pen.
    surface.setPenWidth(3);
    // Back to the background; overlays stay.
    surface.Clear();
    // No eraser cursor.
    gamen->Shape1.setVisible(false);
    // Grid off.
    for (int i = 0; i < gamen->Line2.count(); ++i) gamen->Line2(i)->setVisible(false);
    for (int i = 0; i < gamen->Line3.count(); ++i) gamen->Line3(i)->setVisible(false);
    // Every option disabled.
    for (OptionButton* o : Option1) o->setEnabled(false);
    for (OptionButton* o : Option2) o->setEnabled(false);
    // Every slot free; a box that was ticked runs Check1_Click.
    for (CheckBox* c : Check1) c->setValue(0);
    // No button bold.
    Command3->setBold(false);
    Command4->setBold(false);
    Command5->setBold(false);
    // Tip-drag mode, nothing held, grid off.
    memo.memoMode = 0;
    line.lineMode = 0;
    line.lineSlot = 0;
    pointer.dragVertex = 0;
    grid.gridShown = 0;
    // Angles, readouts and marks of the current star.
    CalcAngles();
    DrawAngleMarks();
    // The outline: Line1(i) from tip i to the next tip.
    for (int i = 0; i < kTipCount; ++i) {
        const Vertex& from = star.Tip(i);
        const Vertex& to = star.Tip(WrapTip(i + 1));
        gamen->Line1(i)->setFirstEnd(float(from.x), float(from.y));
        gamen->Line1(i)->setSecondEnd(float(to.x), float(to.y));
    }
    // The letters.
    for (int i = 0; i < kTipCount; ++i) {
        const Vertex& tip = star.Tip(i);
        const LetterOffset& o = kLetterOffsets[i];
        MoveLetter(i, float(tip.x) + o.dx, float(tip.y) + o.dy);
    }
    // The straight lines out of sight.
    for (int i = 0; i < kLineSlots; ++i) {
        gamen->Line4(i)->setX1(kParkedX);
        gamen->Line4(i)->setX2(kParkedX);
    }
}

// 初期画面
void Form1::Command1_Click() {
    const Action action(*this);
    star.Apply(InitialStar);
    ResetScreen();
}

// 星型正五角形
void Form1::Command7_Click() {
    const Action action(*this);
    star.Apply(RegularStar);
    ResetScreen();
}

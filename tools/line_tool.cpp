// SPDX-License-Identifier: GPL-3.0-or-later
// The straight-line tool: up to six lines in five colors, each in a slot
// with an overlay line Line4(k-1) and a numbered box Check1(k-1). A ticked
// box is a used slot; a free slot's line is parked out of sight.
#include "tools/line_tool.h"

#include "window/main_window.h"

// 直線: turns line mode on when a slot is free, or off.
void Form1::Command5_Click() {
    if (line.lineMode == 0) {
        SearchLineSlot();
        if (line.lineSlot == 0) return;  // all six used: nothing changes
        EndPress();  // the drag or stroke of the mode that ends
        for (OptionButton* o : Option2) o->setEnabled(true);
        for (OptionButton* o : Option1) o->setEnabled(false);
        gamen->Shape1.setVisible(false);
        Option2(3)->Select();  // 黒, whatever color was chosen before
        line.lineMode = 1;
        Command5->setBold(true);
        Command3->setBold(false);
        memo.memoMode = 0;
    } else {
        // The line being drawn is fixed; when it took the last free slot,
        // line mode has ended with it and the steps below change nothing.
        EndPress();
        for (OptionButton* o : Option2) o->setEnabled(false);
        line.lineMode = 0;
        Command5->setBold(false);
    }
}

// Runs after the box's tick changed; an unticked box frees its slot. A line
// still being drawn into that slot goes with it: it no longer follows the
// pointer, and the release has no line left to finish.
void Form1::Check1_Click(int index) {
    if (Check1(index)->value() == 0) {
        if (line.lineDragging == 1 && line.lineSlot == index + 1) line.lineDragging = 0;
        OverlayLine* l = gamen->Line4(index);
        l->setX1(kParkedX);
        l->setX2(kParkedX);
    }
}

// Color of the lines begun from now on.
void Form1::Option2_Click(int index) {
    gamen->Shape1.setVisible(false);
    line.lineColor = kLineColors.at(std::size_t(index));
}

// lineSlot becomes the first slot whose box is unticked, or 0 if none is.
void Form1::SearchLineSlot() {
    line.lineSlot = 0;
    for (int i = 0; i < kLineSlots; ++i) {
        if (Check1(i)->value() == 0) {
            line.lineSlot = i + 1;
            return;
        }
    }
}

void Form1::LinePress(double x, double y) {
    line.lineDragging = 1;
    OverlayLine* l = gamen->Line4(line.lineSlot - 1);
    l->setColor(PaletteColor(line.lineColor));
    l->setEnds(x, y, x, y);
}

void Form1::LineMove(double x, double y) { gamen->Line4(line.lineSlot - 1)->setSecondEnd(x, y); }

void Form1::LineRelease(double x, double y) {
    gamen->Line4(line.lineSlot - 1)->setSecondEnd(x, y);
    Check1(line.lineSlot - 1)->setValue(1);
    line.lineDragging = 0;
    SearchLineSlot();
    if (line.lineSlot == 0) Command5_Click();  // no slot left: line mode ends
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer routing on the drawing surface and the dragging of the tips.
//
// The surface reports press, move and release with the button (1 left,
// 2 right, anything else for other buttons) and the position in surface
// pixels. Each event is routed by the tool mode: tip-drag mode when neither
// the memo pen nor the line tool is on, else memo mode or line mode.
#include <cmath>

#include "window/main_window.h"

namespace {

// A press grabs a tip when it lies within this many pixels of it on both
// axes; the border counts.
constexpr double kCatch = 50;

}  // namespace

bool Form1::TipDragMode() const { return memo.memoMode == 0 && line.lineMode == 0; }

void Form1::gamen_MouseDown(int button, double x, double y) {
    if (button == 1) {
        if (TipDragMode()) HitTest(x, y);
        if (memo.memoMode == 1) MemoPress();
        if (line.lineMode == 1) LinePress(x, y);
    }
    if (button == 2) {
        // Refresh in any mode: the marks come back from the angles as they
        // stand, without recomputing them.
        surface.Clear();
        DrawAngleMarks();
    }
    pointer.lastX = float(x);
    pointer.lastY = float(y);
}

void Form1::gamen_MouseMove(int /*button*/, double x, double y) {
    OverlayCircle& cursor = gamen->Shape1;
    cursor.setLeftTop(x - cursor.width() / 2, y - cursor.height() / 2);
    if (TipDragMode()) {
        if (pointer.dragVertex >= 1 && pointer.dragVertex <= 5) DragStep(pointer.dragVertex, x, y);
    } else {
        if (memo.memoMode == 1 && memo.penDown == 1) MemoMove(x, y);
        if (line.lineMode == 1 && line.lineDragging == 1) LineMove(x, y);
    }
    pointer.lastX = float(x);
    pointer.lastY = float(y);
}

void Form1::gamen_MouseUp(int /*button*/, double x, double y) {
    if (TipDragMode()) {
        pointer.dragVertex = 0;
        TellDragEnd();
        return;
    }
    if (memo.memoMode == 1 && memo.penDown == 1) MemoRelease();
    if (line.lineMode == 1 && line.lineDragging == 1) LineRelease(x, y);
}

// The press held on the surface ends here as its release would: the tip is
// let go, the stroke ends, the line being drawn is fixed where it stands.
// Whatever changes the tool mode, or opens a dialog that takes the pointer,
// runs this first, so that no drag, stroke or line outlives the mode it
// began in, whether the button's release comes later or never reaches the
// surface.
void Form1::EndPress() {
    if (TipDragMode()) {
        pointer.dragVertex = 0;
        TellDragEnd();
        return;
    }
    if (memo.memoMode == 1 && memo.penDown == 1) MemoRelease();
    if (line.lineMode == 1 && line.lineDragging == 1) {
        const OverlayLine* l = gamen->Line4(line.lineSlot - 1);
        LineRelease(l->x2(), l->y2());
    }
}

bool Form1::PressHolds() const {
    if (TipDragMode()) return pointer.dragVertex != 0;
    return (memo.memoMode == 1 && memo.penDown == 1) || (line.lineMode == 1 && line.lineDragging == 1);
}

// The last tip in the order A..E whose catch square holds (x, y) is grabbed.
void Form1::HitTest(double x, double y) {
    pointer.dragVertex = 0;
    for (int k = 1; k <= 5; ++k) {
        const Vertex& tip = star.DragTip(k);
        if (std::fabs(x - tip.x) <= kCatch && std::fabs(y - tip.y) <= kCatch)
            pointer.dragVertex = std::int16_t(k);
    }
}

// Tip k (1..5) moves by the pointer's displacement since the last press or
// move, so it keeps the offset at which it was grabbed.
void Form1::DragStep(int k, double x, double y) {
    const double dx = x - pointer.lastX;
    const double dy = y - pointer.lastY;
    const int i = k - 1;  // zero-based tip, letter and leaving edge
    Vertex& tip = star.DragTip(k);
    tip.x += dx;
    tip.y += dy;
    Label* letter = Label2(i);
    letter->setLeftTop(letter->left() + dx, letter->top() + dy);
    gamen->Line1(i)->setFirstEnd(tip.x, tip.y);            // edge leaving the tip
    gamen->Line1((i + 4) % 5)->setSecondEnd(tip.x, tip.y);  // edge arriving at it
    if (Check3->value() == 0) surface.Clear();
    CalcAngles();
    DrawAngleMarks();
}

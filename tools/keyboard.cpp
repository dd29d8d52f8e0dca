// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of the focused drawing surface, for pupils who cannot use a
// mouse. A to E choose the tip that the arrow keys move; each arrow press
// moves it by 1 pixel, or by 10 with Shift, through the same drag step that
// a pointer move of that displacement takes. As for the pointer's tip drag,
// the keys do nothing in memo mode or line mode.
#include "tools/tip_drag.h"
#include "window/keys.h"
#include "window/main_window.h"

namespace {

constexpr double kKeyStep = 1;
constexpr double kShiftKeyStep = 10;

// Space between the chosen letter and its focus frame.
constexpr int kFrameGap = 2;

// Ctrl, Alt and Meta belong to the window's shortcuts; a key the surface
// reads carries none of them (Shift and the keypad flag are allowed).
bool PlainKey(int modifiers) { return !(modifiers & (kControlModifier | kAltModifier | kMetaModifier)); }

}  // namespace

void Form1::gamen_KeyDown(int key, int modifiers) {
    if (!TipDragMode() || !PlainKey(modifiers)) return;
    const Action action(*this);  // one press of an arrow key is one move
    if (key >= Key_A && key <= Key_E) {
        // The frame leaves the old letter and outlines the new one.
        gamen->RepaintRect(KeyTipFrame());
        keyboard.keyTip = key - Key_A + 1;
        gamen->RepaintRect(KeyTipFrame());
        UpdateAccessibleValues();
        return;
    }
    if (keyboard.keyTip == 0) return;
    const double step = (modifiers & kShiftModifier) ? kShiftKeyStep : kKeyStep;
    double dx = 0, dy = 0;
    switch (key) {
    case Key_Left: dx = -step; break;
    case Key_Right: dx = step; break;
    case Key_Up: dy = -step; break;  // y grows downwards
    case Key_Down: dy = step; break;
    default: return;
    }
    // The drag step of a pointer move from (lastX, lastY) by (dx, dy). The
    // pointer itself has not moved, so lastX and lastY stay where it is and
    // its next move measures from there.
    DragStep(*this, keyboard.keyTip, double(pointer.lastX) + dx, double(pointer.lastY) + dy);
}

Rect Form1::KeyTipFrame() const {
    if (keyboard.keyTip < 1 || keyboard.keyTip > 5) return Rect();
    const Label* letter = Label2(keyboard.keyTip - 1);
    return letter->geometry().adjusted(-kFrameGap - 1, -kFrameGap - 1, kFrameGap + 1, kFrameGap + 1);
}

void Form1::MoveLetter(int i, double left, double top) {
    const bool framed = keyboard.keyTip == i + 1;
    if (framed) gamen->RepaintRect(KeyTipFrame());  // where the frame was
    Label2(i)->setLeftTop(left, top);
    if (framed) gamen->RepaintRect(KeyTipFrame());
}

void Form1::gamen_FocusChanged() { gamen->RepaintRect(KeyTipFrame()); }

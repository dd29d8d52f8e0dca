// SPDX-License-Identifier: GPL-3.0-or-later
// The memo pen and eraser: freehand strokes on the surface image, in the
// pen's color and the surface's pen width. The erasers paint white.
#include "tools/memo_pen.h"

#include "window/main_window.h"

// メモ: turns memo mode on (always with the thin red pen), or off. Turning it
// off keeps the drawing and the selected pen.
void Form1::Command3_Click() {
    EndPress();  // the drag, stroke or line of the mode that ends
    if (memo.memoMode == 0) {
        for (OptionButton* o : Option1) o->setEnabled(true);
        for (OptionButton* o : Option2) o->setEnabled(false);
        Option1(0)->Select();  // 赤 細字
        memo.memoMode = 1;
        Command3->setBold(true);
        Command5->setBold(false);
        line.lineMode = 0;
    } else {
        for (OptionButton* o : Option1) o->setEnabled(false);
        memo.memoMode = 0;
        Command3->setBold(false);
        gamen->Shape1.setVisible(false);
    }
}

// Pen choice: color and width; the erasers also show the cursor circle at
// their own width.
void Form1::Option1_Click(int index) {
    gamen->Shape1.setVisible(false);
    const MemoPen& pen = kMemoPens.at(std::size_t(index));
    memo.memoColor = pen.memoColor;
    surface.setPenWidth(pen.penWidth);
    if (pen.cursorWidth != 0) {
        gamen->Shape1.setWidth(pen.cursorWidth);
        gamen->Shape1.setVisible(true);
    }
}

// Nothing is drawn at the press point itself.
void Form1::MemoPress() { memo.penDown = 1; }

// One segment from the last pointer position; each joins the one before.
void Form1::MemoMove(double x, double y) {
    surface.DrawLine(pointer.lastX, pointer.lastY, x, y, PaletteColor(memo.memoColor));
}

void Form1::MemoRelease() {
    if (memo.penDown == 1) memo.penDown = 0;
}

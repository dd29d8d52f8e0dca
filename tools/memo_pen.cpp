// SPDX-License-Identifier: GPL-3.0-or-later
// The memo pen and eraser, and the handlers of their controls.
#include "tools/memo_pen.h"

#include "window/main_window.h"

// メモ: turns memo mode on (always with the thin red pen), or off. Turning it
// off keeps the drawing and the selected pen.
void Form1::Command3_Click() {
    EndPress();  // the drag, stroke or line of the mode that ends
    if (memo.memoMode == 0) {
        for (OptionButton* o : Option1) o->setEnabled(true);
        for (OptionButton* o : Option2) o->setEnabled(false);
        Option1(kFirstMemoPen)->Select();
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

namespace {

class MemoPenTool : public SurfaceTool {
public:
    explicit MemoPenTool(Form1& form) : form_(form), memo_(form.memo) {}

    // Nothing is drawn at the press point itself.
    void Press(double /*x*/, double /*y*/) override { memo_.penDown = 1; }
    // One segment from the last pointer position; each joins the one
    // before.
    void Move(double x, double y) override {
        if (memo_.penDown != 1) return;
        form_.surface.DrawLine(form_.pointer.lastX, form_.pointer.lastY, x, y, PaletteColor(memo_.memoColor));
    }
    void Release(double /*x*/, double /*y*/) override { Cancel(); }
    void Cancel() override {
        if (memo_.penDown == 1) memo_.penDown = 0;
    }
    bool Holds() const override { return memo_.penDown == 1; }

private:
    Form1& form_;
    MemoState& memo_;
};

}  // namespace

std::unique_ptr<SurfaceTool> MakeMemoPenTool(Form1& form) { return std::make_unique<MemoPenTool>(form); }

// SPDX-License-Identifier: GPL-3.0-or-later
// The straight-line tool and the handlers of its controls. A ticked box is
// a used slot; a free slot's line is parked out of sight.
#include "tools/line_tool.h"

#include "window/main_window.h"
#include "window/tool_options.h"

namespace {

// lineSlot becomes the first slot whose box is unticked, or 0 if none is.
void SearchLineSlot(Form1& f) {
    f.line.lineSlot = 0;
    for (int i = 0; i < kLineSlots; ++i) {
        if (f.Check1(i)->value() == 0) {
            f.line.lineSlot = i + 1;
            return;
        }
    }
}

class LineTool : public SurfaceTool {
public:
    explicit LineTool(Form1& form) : form_(form), line_(form.line) {}

    void Press(double x, double y) override {
        line_.lineDragging = 1;
        OverlayLine* l = form_.gamen->Line4(line_.lineSlot - 1);
        l->setColor(PaletteColor(line_.lineColor));
        l->setEnds(x, y, x, y);
    }
    void Move(double x, double y) override {
        if (line_.lineDragging == 1) form_.gamen->Line4(line_.lineSlot - 1)->setSecondEnd(x, y);
    }
    void Release(double x, double y) override {
        if (line_.lineDragging != 1) return;
        form_.gamen->Line4(line_.lineSlot - 1)->setSecondEnd(x, y);
        form_.Check1(line_.lineSlot - 1)->setValue(1);
        line_.lineDragging = 0;
        SearchLineSlot(form_);
        if (line_.lineSlot == 0) form_.Command5_Click();  // no slot left: line mode ends
    }
    // The line being drawn is fixed where its second end stands.
    void Cancel() override {
        if (line_.lineDragging != 1) return;
        const OverlayLine* l = form_.gamen->Line4(line_.lineSlot - 1);
        Release(l->x2(), l->y2());
    }
    bool Holds() const override { return line_.lineDragging == 1; }

private:
    Form1& form_;
    LineToolState& line_;
};

}  // namespace

// 直線: turns line mode on when a slot is free, or off.
void Form1::Command5_Click() {
    if (line.lineMode == 0) {
        SearchLineSlot(*this);
        if (line.lineSlot == 0) return;  // all six used: nothing changes
        EndPress();  // the drag or stroke of the mode that ends
        for (OptionButton* o : Option2) o->setEnabled(true);
        for (OptionButton* o : Option1) o->setEnabled(false);
        gamen->Shape1.setVisible(false);
        Option2(kBlackLineOption)->Select();  // whatever color was chosen before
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
    const Action action(*this);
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
    line.lineColor = kLineColorOptions.at(std::size_t(index)).paletteIndex;
}

std::unique_ptr<SurfaceTool> MakeLineTool(Form1& form) { return std::make_unique<LineTool>(form); }

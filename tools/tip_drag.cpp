// SPDX-License-Identifier: GPL-3.0-or-later
// The dragging of the tips.
#include "tools/tip_drag.h"

#include <cmath>
#include <cstdint>

#include "window/main_window.h"

namespace {

// A press grabs a tip when it lies within this many pixels of it on both
// axes; the border counts.
constexpr double kCatch = 50;

class TipDragTool : public SurfaceTool {
public:
    explicit TipDragTool(Form1& form) : form_(form) {}

    // The last tip in the order A..E whose catch square holds (x, y) is
    // grabbed.
    void Press(double x, double y) override {
        PointerState& pointer = form_.pointer;
        pointer.dragVertex = 0;
        for (int k = 1; k <= kTipCount; ++k) {
            const Vertex& tip = form_.star.DragTip(k);
            if (std::fabs(x - tip.x) <= kCatch && std::fabs(y - tip.y) <= kCatch)
                pointer.dragVertex = std::int16_t(k);
        }
    }
    void Move(double x, double y) override {
        const int k = form_.pointer.dragVertex;
        if (k >= 1 && k <= kTipCount) DragStep(form_, k, x, y);
    }
    void Release(double /*x*/, double /*y*/) override { Cancel(); }
    // The tip is let go where it stands, and assistive technology hears of
    // where the drag left it.
    void Cancel() override {
        form_.pointer.dragVertex = 0;
        form_.TellDragEnd();
    }
    bool Holds() const override { return form_.pointer.dragVertex != 0; }

private:
    Form1& form_;
};

}  // namespace

std::unique_ptr<SurfaceTool> MakeTipDragTool(Form1& form) { return std::make_unique<TipDragTool>(form); }

// The tip keeps the offset at which it was grabbed.
void DragStep(Form1& form, int tipNumber, double x, double y) {
    const double dx = x - form.pointer.lastX;
    const double dy = y - form.pointer.lastY;
    const int i = tipNumber - 1;  // zero-based tip, letter and leaving edge
    Vertex& tip = form.star.DragTip(tipNumber);
    tip.x += dx;
    tip.y += dy;
    const Label* letter = form.Label2(i);
    form.MoveLetter(i, letter->left() + dx, letter->top() + dy);
    form.gamen->Line1(i)->setFirstEnd(tip.x, tip.y);            // edge leaving the tip
    form.gamen->Line1(WrapTip(i - 1))->setSecondEnd(tip.x, tip.y);  // edge arriving at it
    if (form.Check3->value() == 0) form.surface.Clear();
    form.CalcAngles();
    form.DrawAngleMarks();
}

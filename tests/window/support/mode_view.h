// SPDX-License-Identifier: GPL-3.0-or-later
// What the panel and the tools show of the tool modes: the mode variables,
// the pen width, the bold faces of "メモ" and "直線", the eraser cursor and
// every option button's enabled and selected state. Equal views mean that
// nothing of the modes changed.
#pragma once

#include <vector>

#include "window/main_window.h"

struct ModeView {
    int memoMode, lineMode, lineSlot, lineColor, memoColor, penWidth;
    bool bold3, bold5, cursor;
    std::vector<bool> enabled, checked;

    static ModeView Of(const Form1& f) {
        ModeView v{f.memo.memoMode, f.line.lineMode, f.line.lineSlot, f.line.lineColor,
                   f.memo.memoColor, f.surface.penWidth(), f.Command3->bold(), f.Command5->bold(),
                   f.gamen->Shape1.isVisible(), {}, {}};
        for (const auto* array : {&f.Option1, &f.Option2})
            for (const OptionButton* o : *array) {
                v.enabled.push_back(o->isEnabled());
                v.checked.push_back(o->isChecked());
            }
        return v;
    }
    bool operator==(const ModeView& o) const {
        return memoMode == o.memoMode && lineMode == o.lineMode && lineSlot == o.lineSlot &&
               lineColor == o.lineColor && memoColor == o.memoColor && penWidth == o.penWidth &&
               bold3 == o.bold3 && bold5 == o.bold5 && cursor == o.cursor && enabled == o.enabled &&
               checked == o.checked;
    }
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The window's invariants, as the random sessions on the window and on the
// headless binding and the session fuzzer check them after every event,
// with the messages that say which one failed.
#pragma once

#include <array>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/readout_number.h"
#include "window/form_state.h"
#include "window/main_window.h"

inline constexpr const char* kNameLabelPrefix = "名前：";

// What the window cannot tell by itself.
struct WindowModel {
    std::array<bool, 6> drawn{};      // slot's line drawn since the slot was last freed
    std::optional<std::string> name;  // last name printed
};

inline std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string Format(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Failure messages of one check pass; `count`, if any, counts the checks
// made. A message is made only when its check fails.
class Checker {
public:
    explicit Checker(long long* count) : count_(count) {}
    template <class Message>
    void Expect(bool ok, Message&& what) {
        if (count_) ++*count_;
        if (!ok && failures.size() < 8) failures.push_back(what());
    }
    bool ok() const { return failures.empty(); }
    // The failures, one a line.
    std::string text() const {
        std::string all;
        for (const std::string& f : failures) all += (all.empty() ? "" : "\n  ") + f;
        return all;
    }
    std::vector<std::string> failures;

private:
    long long* count_;
};

inline bool Parked(const OverlayLine* l) { return l->x1() == kParkedX && l->x2() == kParkedX; }

inline bool RowShown(const Form1& f, int i) {
    return f.Label3(i)->isVisible() && f.Label5(i)->isVisible() && f.Label6(i)->isVisible();
}
inline bool RowHidden(const Form1& f, int i) {
    return f.Label3(i)->isHidden() && f.Label5(i)->isHidden() && f.Label6(i)->isHidden();
}

// The five tips, x and y.
inline std::array<double, 10> TipCoordinates(const Form1& f) {
    std::array<double, 10> t{};
    for (int i = 0; i < 5; ++i) {
        t[std::size_t(2 * i)] = f.star.Tip(i).x;
        t[std::size_t(2 * i + 1)] = f.star.Tip(i).y;
    }
    return t;
}

inline std::array<double, 4> LineEnds(const OverlayLine* l) { return {l->x1(), l->y1(), l->x2(), l->y2()}; }

// The invariants that hold whenever a handler has returned: readouts,
// modes, slots, options, readout rows, grid and the name label.
inline void CheckWindow(const Form1& f, const WindowModel& m, Checker& c) {
    // Readouts: one space and digits; tips 0..360, the total an odd
    // multiple of 180.
    for (int i = 0; i < 6; ++i) {
        const std::string& text = f.Label5(i)->caption();
        const long long v = ReadoutNumber(text);
        const bool ok =
            i < 5 ? v >= 0 && v <= 360 : v == 180 || v == 540 || v == 900 || v == 1260 || v == 1620;
        c.Expect(ok, [&] { return Format("readout %d reads \"%s\"", i, text.c_str()); });
    }

    // Modes.
    const int memoMode = f.memo.memoMode, lineMode = f.line.lineMode;
    c.Expect((memoMode == 0 || memoMode == 1) && (lineMode == 0 || lineMode == 1), [&] {
        return Format("memoMode %d, lineMode %d are not flags", memoMode, lineMode);
    });
    c.Expect(!(memoMode == 1 && lineMode == 1), [] { return std::string("memoMode and lineMode both 1"); });
    c.Expect(lineMode == 0 || (f.line.lineSlot >= 1 && f.line.lineSlot <= 6),
             [&] { return Format("lineSlot %d in line mode", f.line.lineSlot); });
    c.Expect(f.pointer.dragVertex >= 0 && f.pointer.dragVertex <= 5,
             [&] { return Format("dragVertex %d", int(f.pointer.dragVertex)); });
    c.Expect(f.keyboard.keyTip >= 0 && f.keyboard.keyTip <= 5,
             [&] { return Format("keyTip %d", f.keyboard.keyTip); });

    // Slots: a line is parked exactly when it was not drawn since its slot
    // was last freed.
    for (int k = 0; k < 6; ++k) {
        const OverlayLine* l = f.gamen->Line4(k);
        c.Expect(Parked(l) == !m.drawn[std::size_t(k)], [&] {
            return Format("slot %d: box %d, drawn since freed %d, line (%g, %g)-(%g, %g)", k + 1,
                          f.Check1(k)->value(), int(m.drawn[std::size_t(k)]), l->x1(), l->y1(),
                          l->x2(), l->y2());
        });
    }

    // Only the active tool's options are enabled; its button is bold; at
    // most one of the seventeen options is selected.
    int selected = 0;
    for (int i = 0; i < f.Option1.count(); ++i) {
        const OptionButton* o = f.Option1(i);
        c.Expect(o->isEnabled() == (memoMode == 1), [&] {
            return Format("pen option %d enabled %d with memoMode %d", i, int(o->isEnabled()), memoMode);
        });
        selected += o->isChecked();
    }
    for (int i = 0; i < f.Option2.count(); ++i) {
        const OptionButton* o = f.Option2(i);
        c.Expect(o->isEnabled() == (lineMode == 1), [&] {
            return Format("line color %d enabled %d with lineMode %d", i, int(o->isEnabled()), lineMode);
        });
        selected += o->isChecked();
    }
    c.Expect(selected <= 1, [&] { return Format("%d options selected", selected); });
    c.Expect(f.Command3->bold() == (memoMode == 1),
             [&] { return Format("メモ bold %d", int(f.Command3->bold())); });
    c.Expect(f.Command5->bold() == (lineMode == 1),
             [&] { return Format("直線 bold %d", int(f.Command5->bold())); });

    // Readout toggles: the ticks, the flags and the rows agree.
    const bool angles = f.Check2(0)->isChecked(), total = f.Check2(1)->isChecked();
    c.Expect(f.readout.anglesShown == int(angles), [&] {
        return Format("angle ticked %d, anglesShown %d", int(angles), f.readout.anglesShown);
    });
    c.Expect(f.readout.totalShown == int(total), [&] {
        return Format("ANGLE ticked %d, totalShown %d", int(total), f.readout.totalShown);
    });
    for (int i = 0; i < 5; ++i)
        c.Expect(angles ? RowShown(f, i) : RowHidden(f, i),
                 [&] { return Format("row %d visibility with angle ticked %d", i, int(angles)); });
    c.Expect(total ? RowShown(f, 5) : RowHidden(f, 5),
             [&] { return Format("total row visibility with ANGLE ticked %d", int(total)); });

    // Grid: the flag, every grid line and the bold face of 方眼 agree.
    const int gridShown = f.grid.gridShown;
    c.Expect(gridShown == 0 || gridShown == 1, [&] { return Format("gridShown %d", gridShown); });
    c.Expect(f.gamen->Line2.count() == 26 && f.gamen->Line3.count() == 36, [&] {
        return Format("grid of %d + %d lines", f.gamen->Line2.count(), f.gamen->Line3.count());
    });
    int wrong = 0;
    for (int i = 0; i < f.gamen->Line2.count(); ++i)
        wrong += f.gamen->Line2(i)->isVisible() != (gridShown == 1);
    for (int i = 0; i < f.gamen->Line3.count(); ++i)
        wrong += f.gamen->Line3(i)->isVisible() != (gridShown == 1);
    c.Expect(wrong == 0,
             [&] { return Format("%d grid lines disagree with gridShown %d", wrong, gridShown); });
    c.Expect(f.Command4->bold() == (gridShown == 1), [&] {
        return Format("方眼 bold %d with gridShown %d", int(f.Command4->bold()), gridShown);
    });

    // The name of the last print, literally; none before the first.
    const std::string label = m.name ? kNameLabelPrefix + *m.name : std::string();
    c.Expect(f.Label7->caption() == label, [&] {
        return Format("name label reads \"%.40s\"", f.Label7->caption().c_str());
    });
}

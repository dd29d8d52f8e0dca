// SPDX-License-Identifier: GPL-3.0-or-later
// No lost work, as the random sessions check it after every event: the
// image changes only in the events that paint it, a straight line only
// while it is drawn or when its slot is freed, and a move with no press
// held moves no tip, paints nothing and moves no line; a disabled control
// takes no click and an enabled option is selected by one. An undo or a
// redo may change all of the work.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "tests/support/window_invariants.h"
#include "window/main_window.h"

// What the last event may change of the pupil's work, and what the
// session saw of its clicks; the rest must stay as it was.
struct WorkLicence {
    bool imageMayChange = false;
    bool resetDone = false;  // a preset ran: every line parked, every slot freed
    bool historyStep = false;  // an undo or a redo ran: any line may move
    bool bareMove = false;   // the event was a move with no press held
    int lineMayMove = -1;    // slot index of the line the event draws, -1 none
    bool disabledTookClick = false;   // a click went to a disabled control and took
    bool enabledMissedClick = false;  // a click on an enabled option did not select it

    // A press that starts the line of `slot` (1 to 6; 0 none): that line
    // may move, and it is drawn. Whether a line started.
    bool LineStarted(int slot, WindowModel& m) {
        lineMayMove = slot - 1;
        if (slot < 1 || slot > 6) return false;
        m.drawn[std::size_t(slot - 1)] = true;
        return true;
    }

    // What a pointer move is, told before it is sent.
    struct Move {
        bool dragStep, stroke, bare;
    };
    // A pointer move with a press held or not: only a drag step and a pen
    // stroke paint, and neither without a press held.
    Move PointerMove(const Form1& f, bool pressHeld) {
        const Move m{pressHeld && f.memo.memoMode == 0 && f.line.lineMode == 0 &&
                         f.pointer.dragVertex != 0,
                     pressHeld && f.memo.memoMode == 1 && f.memo.penDown == 1, !pressHeld};
        bareMove = m.bare;
        imageMayChange = m.dragStep || m.stroke;
        return m;
    }
};

class LostWorkWatch {
public:
    explicit LostWorkWatch(const Form1& f) : tips_(TipCoordinates(f)) {
        for (int k = 0; k < 6; ++k) ticked_[std::size_t(k)] = f.Check1(k)->isChecked();
        TakeLines(f);
    }

    // A box that went from ticked to unticked since the last check freed
    // its slot: its line is no longer drawn.
    void FreeSlots(const Form1& f, WindowModel& m) {
        for (int k = 0; k < 6; ++k) {
            const std::size_t i = std::size_t(k);
            const bool now = f.Check1(k)->isChecked();
            freed_[i] = ticked_[i] && !now;
            if (freed_[i]) m.drawn[i] = false;
            ticked_[i] = now;
        }
    }

    // The lines as they are now are where they were.
    void TakeLines(const Form1& f) {
        for (int k = 0; k < 6; ++k) lineEnds_[std::size_t(k)] = LineEnds(f.gamen->Line4(k));
    }

    // The checks of the event that `may` describes, after FreeSlots;
    // `imageChanged` whether the image changed in it. `may` is cleared for
    // the next event.
    void Check(const Form1& f, bool imageChanged, WorkLicence& may, Checker& c) {
        c.Expect(may.imageMayChange || !imageChanged,
                 [] { return std::string("the image changed in an event that does not paint"); });
        const std::array<double, 10> tips = TipCoordinates(f);
        if (may.bareMove) {
            for (int i = 0; i < 5; ++i)
                c.Expect(tips[std::size_t(2 * i)] == tips_[std::size_t(2 * i)] &&
                             tips[std::size_t(2 * i + 1)] == tips_[std::size_t(2 * i + 1)],
                         [&] { return Format("a move with no press held moved tip %c", 'A' + i); });
            c.Expect(!imageChanged,
                     [] { return std::string("a move with no press held painted the image"); });
        }
        tips_ = tips;
        for (int k = 0; k < 6; ++k) {
            const std::size_t i = std::size_t(k);
            const std::array<double, 4> ends = LineEnds(f.gamen->Line4(k));
            const bool moved = ends != lineEnds_[i];
            if (may.bareMove)
                c.Expect(!moved, [&] {
                    return Format("a move with no press held moved the line of slot %d", k + 1);
                });
            const bool mayMove =
                k == may.lineMayMove || may.historyStep ||
                (Parked(f.gamen->Line4(k)) && (freed_[i] || may.resetDone));
            c.Expect(!moved || mayMove, [&] { return Format("the line of slot %d moved", k + 1); });
            lineEnds_[i] = ends;
        }
        c.Expect(!may.disabledTookClick,
                 [] { return std::string("a disabled control took the click"); });
        c.Expect(!may.enabledMissedClick,
                 [] { return std::string("an enabled option was clicked but is not selected"); });
        may = WorkLicence();
    }

private:
    std::array<double, 10> tips_{};  // as after the last event
    std::array<bool, 6> ticked_{};
    std::array<bool, 6> freed_{};
    std::array<std::array<double, 4>, 6> lineEnds_{};
};

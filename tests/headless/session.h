// SPDX-License-Identifier: GPL-3.0-or-later
// A pupil's session on the headless applet, event by event, with the
// applet's invariants checked after every event: the random session and
// the fuzzer drive the same events and the same checks.
//
// After every event:
//  - the window: readouts, modes, slots, options, readout rows, grid, the
//    name label, no black pixel where the surface was repainted;
//  - the binding: every control's state as the view was told of it through
//    the observers equals the control's real state; the surface's repaint
//    record lies on the surface, sorted, with nothing left pending;
//  - no lost work: the image changes only in the events that paint it, a
//    straight line only while it is drawn or when its slot is freed, and a
//    move with no press held moves no tip, draws no stroke and moves no
//    line; a disabled control takes no click, an enabled option is
//    selected by it; 終了 is the one thing that asks the host to exit.
// Every 64th event and after every print, the whole image: the view's
// copy equals it (the repaint record missed nothing), it holds no black,
// and the print snapshot changed only at a print.
// After every event with no button down on the surface: undo then redo,
// and redo then undo, each where there is a step to take, give back the
// whole state exactly (tests/headless/whole_state.h).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "headless/headless_applet.h"
#include "tests/support/lost_work.h"
#include "tests/support/window_invariants.h"
#include "tests/headless/whole_state.h"

using SessionModel = WindowModel;

struct SessionTally {
    long long events = 0, presses = 0, moves = 0, releases = 0, lostReleases = 0, clicks = 0,
              disabledClicks = 0, presets = 0, prints = 0, cancelledPrints = 0, keys = 0,
              exits = 0, checks = 0, wholeImageChecks = 0, undos = 0, redos = 0, roundTrips = 0;
    long long bareMoves = 0, dragSteps = 0, lines = 0, strokeSegments = 0, pressesEnded = 0;
};

class Session {
public:
    explicit Session(HeadlessApplet& applet);

    // ---- events ----
    void Press(int button, double x, double y);
    void Release(int button, double x, double y);
    void Lose(int button);
    void Move(double x, double y);
    // A click on any push button, check box or option button but 印刷.
    void Use(Control* control);
    // 印刷, with the name dialog answering `name` (nothing: cancelled).
    void Print(const std::optional<std::string>& name);
    void Key(int key, int modifiers);

    // The checks that follow every event; false with a message when one
    // fails. Every event must be followed by a check.
    bool Check(std::string* failure);
    // The whole-image checks at the next Check, whatever its number.
    void CheckWholeImageNext() { wholeImageDue_ = true; }

    HeadlessApplet& applet() { return applet_; }
    SessionModel& model() { return model_; }
    const SessionTally& tally() const { return tally_; }
    const std::deque<std::string>& recent() const { return recent_; }
    // Whether a left press on the surface is held that nothing has ended.
    bool pressHeld() const { return pressHeld_; }
    // The controls a session clicks: every button, box and option but 印刷.
    std::vector<Control*> Clickable() const;

private:
    void Note(std::string what);
    void EndsPressIf(bool ends);
    void HistoryStepRan(bool back);
    void RoundTrips(Checker& c);

    HeadlessApplet& applet_;
    Form1& form_;
    struct Named {
        TypedControl control;
        std::string name;
    };
    std::vector<Named> controls_;  // every control, named once
    SessionModel model_;
    SessionTally tally_;
    std::deque<std::string> recent_;
    bool pressHeld_ = false;
    LostWorkWatch watch_;
    WorkLicence may_;
    bool backgroundMayChange_ = false;
    bool snapshotTaken_ = false;
    bool wholeImageDue_ = true;
    std::size_t exitsExpected_ = 0;
    int helpExpected_ = 0;  // ？ clicked: the host was asked for the help
    std::string printProblem_;
    std::vector<Rgb> background_;
    StateControls stateControls_;
    WholeState before_, after_;  // of the round trips
};

// The window's invariants alone (readouts, modes, slots, options, rows,
// grid, name label); the messages of those that fail.
std::vector<std::string> WindowProblems(const Form1& form, const SessionModel& model);
// The binding's invariants alone (shadow state, repaint record).
std::vector<std::string> ViewProblems(HeadlessApplet& applet);

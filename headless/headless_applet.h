// SPDX-License-Identifier: GPL-3.0-or-later
// The whole applet with the headless binding: the host, Form1 and a view
// that stands where a toolkit's widgets would. The view observes every
// control and keeps what it was told of each (a shadow of the control's
// state, from the notices alone), and repaints its own copy of the surface
// image from the surface's repaint record whenever it is told that there
// is something to repaint, as a toolkit's paint would.
//
// Input goes in as the pupil makes it: presses, moves and releases on the
// surface in surface pixels with the buttons held (1 left, 2 right, 4
// middle, 8 any further one) by each pointer (the mouse unless another is
// named), clicks on the controls, keys on the focused surface. They reach
// the surface through the one press tracker every binding uses
// (tools/press_tracker.h): while one pointer's press holds something the
// others are ignored, and a button that comes up where the surface does
// not see it (Lose) is let go at its pointer's next event.
#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <string>
#include <vector>

#include "headless/control_state.h"
#include "headless/headless_host.h"
#include "tools/press_tracker.h"
#include "window/keys.h"
#include "window/main_window.h"

// What the binding shows of the window, kept from the notices alone.
class HeadlessView : public ControlObserver {
public:
    explicit HeadlessView(Form1& form);
    ~HeadlessView() override;
    HeadlessView(const HeadlessView&) = delete;
    HeadlessView& operator=(const HeadlessView&) = delete;

    void Changed(Control& control, unsigned what) override;

    // Runs what a toolkit runs between the pupil's events: the repaint of
    // the surface, if it was told of one.
    void Paint();

    // The state the view believes `c` has; null for a control it does not
    // know.
    const ControlState* Shadow(const Control* c) const;
    // The surface as the view last painted it.
    const std::vector<Rgb>& shownImage() const { return shown_; }
    // The rectangles of the latest repaint, in the order taken.
    const std::vector<Rect>& lastRepaint() const { return lastRuns_; }
    // Whether the latest repaint found any pixel of its rectangles changed
    // since the view last painted it (false when no repaint ran).
    bool lastRepaintChanged() const { return lastChanged_; }
    long long repaints() const { return repaints_; }
    long long notices() const { return notices_; }
    // Whether the surface told the view of something to repaint that it has
    // not yet painted.
    bool surfaceTold() const { return surfaceTold_; }

private:
    Form1& form_;
    struct Told {
        TypedControl control;
        ControlState state;
    };
    std::unordered_map<const Control*, Told> shadow_;
    std::vector<Rgb> shown_;
    std::vector<Rect> lastRuns_;
    bool surfaceTold_ = false;
    bool lastChanged_ = false;
    long long repaints_ = 0;
    long long notices_ = 0;
};

class HeadlessApplet {
public:
    // Builds the window and its view and runs start-up.
    HeadlessApplet();
    HeadlessApplet(const HeadlessApplet&) = delete;
    HeadlessApplet& operator=(const HeadlessApplet&) = delete;

    Form1& form() { return *form_; }
    const Form1& form() const { return *form_; }
    HeadlessHost& host() { return host_; }
    HeadlessView& view() { return *view_; }

    static constexpr int kLeft = 1, kRight = 2, kMiddle = 4, kOther = 8;
    // The pointer of the events that name none; any other number is
    // another pointer (a finger, a pen).
    static constexpr int kMouse = 0;

    // ---- the pointers on the surface, in surface pixels ----
    void Press(int button, double x, double y, int pointer = kMouse);
    void Move(double x, double y, int pointer = kMouse);
    void Release(int button, double x, double y, int pointer = kMouse);
    // The button comes up where the surface does not see it: nothing is
    // sent now.
    void Lose(int button, int pointer = kMouse);
    // The pointer is taken away with its buttons, without a release (a
    // browser's pointercancel).
    void Cancel(int pointer);
    // The buttons the pointer holds, as the pupil holds them.
    int held(int pointer = kMouse) const;
    const PressTracker& presses() const { return *presses_; }
    // A left press at `from`, `steps` moves in equal parts to `to`, the
    // release there.
    void Drag(double fromX, double fromY, double toX, double toY, int steps = 4);

    // ---- the controls and the keys ----
    void Click(CommandButton* b);
    void Click(CheckBox* b);
    void Click(OptionButton* b);
    // A key on the focused surface, with modifiers (window/keys.h): the
    // window's own keys (undo, redo) first, as a platform's shortcuts take
    // them; true when it was one of those.
    bool Key(int key, int modifiers = kNoModifier);

private:
    void After();

    HeadlessHost host_;
    std::unique_ptr<Form1> form_;
    std::unique_ptr<HeadlessView> view_;
    std::unique_ptr<PressTracker> presses_;
    std::map<int, int> held_;  // buttons held by each pointer, as the pupil holds them
};

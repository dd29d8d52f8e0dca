// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/headless_applet.h"

#include <algorithm>
#include <cstring>

#include "tools/tools.h"

// ---- HeadlessView ----

HeadlessView::HeadlessView(Form1& form) : form_(form) {
    // No notice has told of the state so far, so each shadow starts as a full copy; from here on
    // only Changed updates it.
    for (Control* c : form_.controls()) {
        const TypedControl typed = Typed(*c);
        shadow_[c] = {typed, StateOf(typed)};
        c->setObserver(this);
    }
    // The whole surface is copied here, so the repaint rectangles pending until now are taken and
    // dropped. Paint indexes this buffer by the image's width and height.
    form_.surface.Pixels(shown_);
    form_.gamen->TakeRepaintRuns();
}

// Only observers still pointing here are cleared. The form must outlive the view, which
// HeadlessApplet ensures by declaring form_ before view_.
HeadlessView::~HeadlessView() {
    for (Control* c : form_.controls())
        if (c->observer() == this) c->setObserver(nullptr);
}

// Every notice counts, even one for a control with no shadow. A surface change only sets a flag;
// the pixels wait for Paint.
void HeadlessView::Changed(Control& control, unsigned what) {
    ++notices_;
    const auto it = shadow_.find(&control);
    if (it != shadow_.end()) Follow(it->second.state, it->second.control, what);
    if (what & kSurfaceChanged) surfaceTold_ = true;
}

void HeadlessView::Paint() {
    // Reset before the early return, so a Paint with nothing told reports no rectangles and no
    // change.
    lastChanged_ = false;
    lastRuns_.clear();
    if (!surfaceTold_) return;
    surfaceTold_ = false;
    ++repaints_;
    lastRuns_ = form_.gamen->TakeRepaintRuns();
    const SurfaceImage& image = form_.surface;
    const int w = image.width(), h = image.height();
    for (const Rect& r : lastRuns_) {
        // Only what lies on the image is painted; the checks see the rest.
        const int left = std::max(r.left, 0), right = std::min(r.endX(), w) - 1;
        const int top = std::max(r.top, 0), bottom = std::min(r.endY(), h) - 1;
        // With w = 100, a rectangle from 90 to 120 is cut to columns 90 to 99, while one starting
        // at 110 gives left 110 and right 99. Skipping it keeps the negative width from becoming a
        // huge byte count.
        if (left > right) continue;
        const std::size_t bytes = std::size_t(right - left + 1) * sizeof(Rgb);
        for (int y = top; y <= bottom; ++y) {
            const std::size_t at = std::size_t(y) * std::size_t(w) + std::size_t(left);
            if (std::memcmp(&shown_[at], image.bits() + at, bytes) == 0) continue;
            lastChanged_ = true;
            std::memcpy(&shown_[at], image.bits() + at, bytes);
        }
    }
}

const ControlState* HeadlessView::Shadow(const Control* c) const {
    const auto it = shadow_.find(c);
    return it == shadow_.end() ? nullptr : &it->second.state;
}

// ---- HeadlessApplet ----

HeadlessApplet::HeadlessApplet() {
    form_ = std::make_unique<Form1>(host_);
    InstallTools(*form_);
    host_.setForm(form_.get());
    // The view is attached before Form_Load, so the changes made by start-up reach it as notices
    // and After can paint them.
    view_ = std::make_unique<HeadlessView>(*form_);
    presses_ = std::make_unique<PressTracker>(*form_);
    form_->Form_Load();
    After();
}

void HeadlessApplet::After() { view_->Paint(); }

int HeadlessApplet::held(int pointer) const {
    const auto it = held_.find(pointer);
    return it == held_.end() ? 0 : it->second;
}

void HeadlessApplet::Press(int button, double x, double y, int pointer) {
    // The bit is set first, so the tracker gets the buttons including the new one: 1 held and 2
    // pressed gives 3.
    held_[pointer] |= button;
    presses_->Press(pointer, button, held(pointer), x, y);
    After();
}

void HeadlessApplet::Move(double x, double y, int pointer) {
    presses_->Move(pointer, held(pointer), x, y);
    After();
}

void HeadlessApplet::Release(int button, double x, double y, int pointer) {
    held_[pointer] &= ~button;
    presses_->Release(pointer, button, x, y);
    After();
}

void HeadlessApplet::Lose(int button, int pointer) {
    // The tracker isn't told; it sees the smaller mask with this pointer's next Press or Move.
    held_[pointer] &= ~button;
    After();
}

void HeadlessApplet::Cancel(int pointer) {
    held_[pointer] = 0;
    presses_->Cancel(pointer);
    After();
}

void HeadlessApplet::Drag(double fromX, double fromY, double toX, double toY, int steps) {
    Press(kLeft, fromX, fromY);
    // From 0 to 10 in 4 steps the moves land on 2.5, 5, 7.5 and 10. With 0 steps only the press
    // and release remain.
    for (int i = 1; i <= steps; ++i)
        Move(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
    Release(kLeft, toX, toY);
}

void HeadlessApplet::Click(CommandButton* b) {
    b->click();
    After();
}

void HeadlessApplet::Click(CheckBox* b) {
    b->click();
    After();
}

void HeadlessApplet::Click(OptionButton* b) {
    b->click();
    After();
}

bool HeadlessApplet::Key(int key, int modifiers) {
    // The surface gets the key only when the window didn't take it.
    const bool window = form_->Form_KeyDown(key, modifiers);
    if (!window) form_->gamen_KeyDown(key, modifiers);
    After();
    return window;
}

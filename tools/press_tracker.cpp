// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/press_tracker.h"

#include "window/keys.h"
#include "window/main_window.h"

namespace {

// The buttons a move reports to the handlers: left, right and middle.
constexpr int kMoveButtons = kLeftButton | kRightButton | kMiddleButton;

}  // namespace

// Another pointer's press holds something on the surface.
bool PressTracker::Ignored(int pointer) const {
    return pressed_ != 0 && pointer != owner_ && form_.PressHolds();
}

void PressTracker::EndLost(int lost) {
    if (lost == 0) return;
    pressed_ &= ~lost;
    form_.EndPress();
}

bool PressTracker::Press(int pointer, int button, int held, double x, double y) {
    if (Ignored(pointer)) return false;
    if (pointer != owner_) {
        // The press of the pointer before holds nothing: it has no more to
        // end, and this pointer's press is the one the surface follows.
        owner_ = pointer;
        pressed_ = 0;
    }
    // A button cannot go down twice: one already down came up unseen.
    EndLost(pressed_ & (~held | button));
    pressed_ |= button;
    form_.gamen_MouseDown(button, x, y);
    return true;
}

bool PressTracker::Move(int pointer, int held, double x, double y) {
    if (Ignored(pointer)) return false;
    if (pointer == owner_) EndLost(pressed_ & ~held);
    form_.gamen_MouseMove(held & kMoveButtons, x, y);
    return true;
}

bool PressTracker::Release(int pointer, int button, double x, double y) {
    if (Ignored(pointer)) return false;
    if (pointer == owner_) pressed_ &= ~button;
    form_.gamen_MouseUp(button, x, y);
    return true;
}

void PressTracker::Cancel(int pointer) {
    if (pointer == owner_) EndLost(pressed_);
}

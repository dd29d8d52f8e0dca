// SPDX-License-Identifier: GPL-3.0-or-later
// What a binding can see of one control: every property it shows, as a
// plain value that can be copied, compared and printed. The headless
// binding keeps such copies for its fake printer's pages and, from the
// observers' notices alone, as the state it believes each control has.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "window/control_names.h"
#include "window/toolkit.h"

class Form1;

struct ControlState {
    std::string caption;     // push buttons, boxes, options and labels
    std::u16string shown;    // what a label shows of its caption
    Rect geometry;
    bool visible = true;
    bool enabled = true;
    Font font;
    Rgb background = 0;
    Rgb text = 0;
    bool hasText = false;
    int value = 0;  // a check box's tick, an option button's selection

    bool operator==(const ControlState& o) const;
    bool operator!=(const ControlState& o) const { return !(*this == o); }
};

// A control with its kind told once: at most one of the typed pointers is
// set.
struct TypedControl {
    const Control* control = nullptr;
    const CommandButton* button = nullptr;
    const CheckBox* box = nullptr;
    const OptionButton* option = nullptr;
    const Label* label = nullptr;
};
TypedControl Typed(const Control& c);

// The whole state of `c` now.
ControlState StateOf(const Control& c);
ControlState StateOf(const TypedControl& c);

// Copies into `shadow` the properties of `c` that the change mask `what`
// names, as a binding told of that change would.
void Follow(ControlState& shadow, const TypedControl& c, unsigned what);

// Whether `state` is the state `c` has now (without copying it).
bool Matches(const ControlState& state, const TypedControl& c);

// The names of the properties in which `a` and `b` differ, comma-separated;
// empty when they agree.
std::string Differences(const ControlState& a, const ControlState& b);

// NamedControls (window/control_names.h) names every control of the window.


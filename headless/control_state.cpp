// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/control_state.h"

#include <map>

#include "window/main_window.h"

// Copies a control's observable properties into a plain value, brings such a copy up to date, and
// compares it with another copy or the live control. Typed casts the control once, and the
// functions working on a TypedControl reuse those pointers. Follow is the only place that copies
// properties: a full StateOf is a Follow with every mask bit set. A new field therefore has to be
// added in Follow, Matches, Differences and this comparison alike.
bool ControlState::operator==(const ControlState& o) const {
    return caption == o.caption && shown == o.shown && geometry == o.geometry &&
           visible == o.visible && enabled == o.enabled && font == o.font &&
           background == o.background && text == o.text && hasText == o.hasText &&
           value == o.value;
}

TypedControl Typed(const Control& c) {
    TypedControl t;
    t.control = &c;
    t.button = As<CommandButton>(&c);
    t.box = As<CheckBox>(&c);
    t.option = As<OptionButton>(&c);
    t.label = As<Label>(&c);
    return t;
}

namespace {

// Returns a reference, so the empty fallback is static and outlives the call. A control of no
// listed kind gets that empty caption.
const std::string& CaptionOf(const TypedControl& t) {
    static const std::string none;
    if (t.button) return t.button->caption();
    if (t.box) return t.box->caption();
    if (t.option) return t.option->caption();
    if (t.label) return t.label->caption();
    return none;
}

// Push buttons, labels and controls of no listed kind yield 0, so their value never differs.
int ValueOf(const TypedControl& t) {
    if (t.box) return t.box->value();
    if (t.option) return t.option->isChecked() ? 1 : 0;
    return 0;
}

}  // namespace

ControlState StateOf(const Control& c) { return StateOf(Typed(c)); }

ControlState StateOf(const TypedControl& c) {
    ControlState s;
    Follow(s, c, ~0u);
    return s;
}

void Follow(ControlState& s, const TypedControl& t, unsigned what) {
    const Control& c = *t.control;
    if (what & kCaptionChanged) {
        s.caption = CaptionOf(t);
        // The shown text goes with the caption bit; a control that isn't a label gets an empty
        // string.
        s.shown = t.label ? t.label->shownText() : std::u16string();
    }
    if (what & kGeometryChanged) s.geometry = c.geometry();
    if (what & kVisibleChanged) s.visible = c.isVisible();
    if (what & kEnabledChanged) s.enabled = c.isEnabled();
    if (what & kFontChanged) s.font = c.font();
    if (what & kValueChanged) s.value = ValueOf(t);
    if (what & kColorsChanged) {
        s.background = c.background();
        s.text = c.textColor();
        s.hasText = c.hasTextColor();
    }
}

bool Matches(const ControlState& s, const TypedControl& t) {
    const Control& c = *t.control;
    // Text comparisons come last, so a cheaper mismatch ends the check before them.
    return s.geometry == c.geometry() && s.visible == c.isVisible() && s.enabled == c.isEnabled() &&
           s.value == ValueOf(t) && s.background == c.background() && s.text == c.textColor() &&
           s.hasText == c.hasTextColor() && s.font == c.font() && s.caption == CaptionOf(t) &&
           (!t.label || s.shown == t.label->shownText());
}

std::string Differences(const ControlState& a, const ControlState& b) {
    std::string out;
    const auto add = [&out](bool differ, const char* name) {
        if (!differ) return;
        if (!out.empty()) out += ", ";
        out += name;
    };
    // Fields are grouped as the change mask groups them: a label whose caption is equal but whose
    // shown text differs is still reported as "caption".
    add(a.caption != b.caption || a.shown != b.shown, "caption");
    add(a.geometry != b.geometry, "geometry");
    add(a.visible != b.visible, "visibility");
    add(a.enabled != b.enabled, "enabled");
    add(a.font != b.font, "font");
    add(a.background != b.background || a.text != b.text || a.hasText != b.hasText, "colors");
    add(a.value != b.value, "value");
    return out;
}


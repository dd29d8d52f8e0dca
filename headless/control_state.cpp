// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/control_state.h"

#include <map>

#include "window/main_window.h"

bool ControlState::operator==(const ControlState& o) const {
    return caption == o.caption && shown == o.shown && geometry == o.geometry &&
           visible == o.visible && enabled == o.enabled && font == o.font &&
           background == o.background && text == o.text && hasText == o.hasText &&
           value == o.value;
}

TypedControl Typed(const Control& c) {
    TypedControl t;
    t.control = &c;
    t.button = dynamic_cast<const CommandButton*>(&c);
    t.box = dynamic_cast<const CheckBox*>(&c);
    t.option = dynamic_cast<const OptionButton*>(&c);
    t.label = dynamic_cast<const Label*>(&c);
    return t;
}

namespace {

const std::string& CaptionOf(const TypedControl& t) {
    static const std::string none;
    if (t.button) return t.button->caption();
    if (t.box) return t.box->caption();
    if (t.option) return t.option->caption();
    if (t.label) return t.label->caption();
    return none;
}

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
        s.shown = t.label ? t.label->shownText() : std::u16string();
    }
    if (what & kGeometryChanged) s.geometry = c.geometry();
    if (what & kVisibleChanged) s.visible = c.isVisible();
    if (what & kEnabledChanged) s.enabled = c.isEnabled();
    if (what & kFontChanged) s.font = c.font();
    if (what & kValueChanged) s.value = ValueOf(t);
    if (what & kColoursChanged) {
        s.background = c.background();
        s.text = c.textColour();
        s.hasText = c.hasTextColour();
    }
}

bool Matches(const ControlState& s, const TypedControl& t) {
    const Control& c = *t.control;
    return s.geometry == c.geometry() && s.visible == c.isVisible() && s.enabled == c.isEnabled() &&
           s.value == ValueOf(t) && s.background == c.background() && s.text == c.textColour() &&
           s.hasText == c.hasTextColour() && s.font == c.font() && s.caption == CaptionOf(t) &&
           (!t.label || s.shown == t.label->shownText());
}

std::string Differences(const ControlState& a, const ControlState& b) {
    std::string out;
    const auto add = [&out](bool differ, const char* name) {
        if (!differ) return;
        if (!out.empty()) out += ", ";
        out += name;
    };
    add(a.caption != b.caption || a.shown != b.shown, "caption");
    add(a.geometry != b.geometry, "geometry");
    add(a.visible != b.visible, "visibility");
    add(a.enabled != b.enabled, "enabled");
    add(a.font != b.font, "font");
    add(a.background != b.background || a.text != b.text || a.hasText != b.hasText, "colours");
    add(a.value != b.value, "value");
    return out;
}

std::vector<std::pair<const Control*, std::string>> NamedControls(const Form1& f) {
    std::map<const Control*, std::string> names = {
        {f.Label1.get(), "Label1"},     {f.Command1.get(), "Command1"},
        {f.Command2.get(), "Command2"}, {f.Command3.get(), "Command3"},
        {f.Command4.get(), "Command4"}, {f.Command5.get(), "Command5"},
        {f.Command6.get(), "Command6"}, {f.Command7.get(), "Command7"},
        {f.Check3.get(), "Check3"},     {f.Label7.get(), "Label7"},
        {f.gamen.get(), "gamen"},
    };
    const auto array = [&names](const auto& controls, const char* name) {
        for (int i = 0; i < controls.count(); ++i)
            names[controls(i)] = std::string(name) + '(' + std::to_string(i) + ')';
    };
    array(f.Option1, "Option1");
    array(f.Option2, "Option2");
    array(f.Check1, "Check1");
    array(f.Check2, "Check2");
    array(f.Label2, "Label2");
    array(f.Label3, "Label3");
    array(f.Label4, "Label4");
    array(f.Label5, "Label5");
    array(f.Label6, "Label6");
    std::vector<std::pair<const Control*, std::string>> out;
    for (const Control* c : f.controls()) {
        const auto it = names.find(c);
        out.emplace_back(c, it != names.end() ? it->second : std::string("unnamed control"));
    }
    return out;
}

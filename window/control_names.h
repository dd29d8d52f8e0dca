// SPDX-License-Identifier: GPL-3.0-or-later
// Every control of Form1 by its name in the layout ("Command6", "Check1(2)",
// "gamen"), in the window's stacking order: how the page names its
// elements, and how the bindings' tests and tools name the controls.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "window/main_window.h"

inline std::vector<std::pair<const Control*, std::string>> NamedControls(const Form1& form) {
    std::vector<std::pair<const Control*, std::string>> named;
    auto add = [&named](const Control* c, const std::string& n) { named.emplace_back(c, n); };
    auto addArray = [&add](const auto& array, const std::string& n) {
        for (int i = 0; i < array.count(); ++i) add(array(i), n + "(" + std::to_string(i) + ")");
    };
    add(form.Label1.get(), "Label1");
    add(form.Label7.get(), "Label7");
    add(form.Command1.get(), "Command1");
    add(form.Command2.get(), "Command2");
    add(form.Command3.get(), "Command3");
    add(form.Command4.get(), "Command4");
    add(form.Command5.get(), "Command5");
    add(form.Command6.get(), "Command6");
    add(form.Command7.get(), "Command7");
    add(form.Check3.get(), "Check3");
    add(form.gamen.get(), "gamen");
    add(form.UndoButton.get(), "UndoButton");
    add(form.RedoButton.get(), "RedoButton");
    add(form.HelpButton.get(), "HelpButton");
    addArray(form.Option1, "Option1");
    addArray(form.Option2, "Option2");
    addArray(form.Check1, "Check1");
    addArray(form.Check2, "Check2");
    addArray(form.Label2, "Label2");
    addArray(form.Label3, "Label3");
    addArray(form.Label4, "Label4");
    addArray(form.Label5, "Label5");
    addArray(form.Label6, "Label6");
    // In the window's stacking order; a control without a name says so.
    std::vector<std::pair<const Control*, std::string>> ordered;
    for (const Control* c : form.controls()) {
        std::string name = "unnamed control";
        for (const auto& n : named)
            if (n.first == c) name = n.second;
        ordered.emplace_back(c, name);
    }
    return ordered;
}

// The same for a window whose controls are to be changed.
inline std::vector<std::pair<Control*, std::string>> ControlNames(Form1& form) {
    std::vector<std::pair<Control*, std::string>> out;
    for (const auto& [c, n] : NamedControls(form)) out.emplace_back(const_cast<Control*>(c), n);
    return out;
}

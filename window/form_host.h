// SPDX-License-Identifier: GPL-3.0-or-later
// What only a platform can do for the window: measure text, ask for the
// pupil's name, print, end the program, show the help page, and hear of what assistive
// technology should be told. A binding (Qt on the desktop, the page in a
// browser, the headless one of the tests) supplies it; the window's
// controls tell the binding of their own changes through their observers.
#pragma once

#include <array>
#include <string>

#include "figure/calc_angles.h"
#include "window/toolkit.h"

class FormHost : public TextMeasurer {
public:
    // The modal name dialog: the typed text, empty when cancelled.
    virtual std::string AskName(const std::string& prompt, const std::string& title) = 0;
    // A print step begins or ends: while one lasts, what the printer says
    // about earlier prints waits.
    virtual void BeginPrintStep() {}
    virtual void EndPrintStep() {}
    // One landscape page of the window as it shows now, on the default
    // printer (or, where that fails, offered as a PDF), as a job named
    // after the window; returns at once.
    virtual void Print(const std::string& name) = 0;
    // Ends the program at once with `status`.
    virtual void Exit(int status) = 0;
    // The help page ("使い方"), beside the window; nothing where a binding
    // has none.
    virtual void ShowHelp() {}
    // The window's title changed.
    virtual void TitleChanged(const std::string& /*title*/) {}
    // The readout sentences marked in `rows` and the surface's description
    // are new, to be told to assistive technology.
    virtual void ValuesTold(const std::array<bool, kReadoutRows>& /*rows*/) {}
};

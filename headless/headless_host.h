// SPDX-License-Identifier: GPL-3.0-or-later
// The headless binding's platform side: a FormHost with no toolkit at all.
//  - Text is measured by a fixed model: half-width characters (ASCII and
//    the half-width forms) advance half the font's pixel size, every other
//    character its whole pixel size, scaled by the font's stretch; ink lies
//    within the advance, leaving out blanks at either end; a line is
//    round(1.25 x pixel size) high, with no leading.
//  - The name dialog answers from a queue of scripted answers; an empty
//    queue is a cancelled dialog.
//  - Print is a fake printer: it keeps the name, the surface's pixels and
//    every control's state at that moment.
//  - Exit, the title, the help page's openings and what assistive
//    technology is told are recorded.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "headless/control_state.h"
#include "window/form_host.h"

class Form1;

// One page the fake printer took.
struct PrintedPage {
    std::string name;
    std::vector<Rgb> pixels;  // the surface image
    std::vector<std::pair<const Control*, ControlState>> controls;  // stacking order
    std::string title;        // the window's caption
    bool inPrintStep = false;  // taken while a print step lasted

    // The state `c` had on the page; null when it is not a control of it.
    const ControlState* StateOf(const Control* c) const;
};

class HeadlessHost : public FormHost {
public:
    // The half-width advance of a character in a font of `pixelSize`, the
    // full-width one twice that; the height of one line.
    static double HalfAdvance(const Font& font);
    static double LineHeight(const Font& font);
    static bool HalfWidth(char32_t c);

    TextMetrics Measure(const Font& font, const std::vector<std::u16string>& lines) override;
    std::string AskName(const std::string& prompt, const std::string& title) override;
    void BeginPrintStep() override;
    void EndPrintStep() override;
    void Print(const std::string& name) override;
    void Exit(int status) override;
    void TitleChanged(const std::string& title) override;
    void ShowHelp() override;
    void ValuesTold(const std::array<bool, 6>& rows) override;

    // The window whose pages Print takes.
    void setForm(const Form1* form) { form_ = form; }

    // ---- scripted answers and what was recorded ----
    std::deque<std::string> answers;  // the name dialog's next answers
    struct Question {
        std::string prompt, title;
    };
    std::vector<Question> questions;  // every name dialog opened
    std::vector<PrintedPage> pages;
    std::vector<int> exits;           // the status of each Exit
    std::string title;                // the latest title told
    int titleChanges = 0;
    int helpShown = 0;                // ShowHelp calls
    int valuesTold = 0;               // ValuesTold calls
    std::array<int, 6> rowsTold{};    // how often each readout row was told
    int printStepDepth = 0;           // print steps begun and not yet ended
    int printSteps = 0;               // print steps begun
    int measures = 0;                 // Measure calls
    // Every call but Measure, in order, by its name ("AskName", "Print",
    // "BeginPrintStep", "EndPrintStep", "Exit", "TitleChanged", "ShowHelp",
    // "ValuesTold").
    std::vector<std::string> calls;

private:
    const Form1* form_ = nullptr;
};

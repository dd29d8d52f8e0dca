// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/headless_host.h"

#include <cmath>

#include "window/main_window.h"

// Stands in for the platform: each call from the window is counted or logged, and answered from
// fixed rules or scripted data. Measure computes text extents from the font's numbers alone, so
// results don't depend on installed fonts. Print copies the form's pixels, title and control
// states into a page, which needs setForm to have been called first. Pages identify controls by
// address, and this lookup compares the pointers without following them.
const ControlState* PrintedPage::StateOf(const Control* c) const {
    for (const auto& [control, state] : controls)
        if (control == c) return &state;
    return nullptr;
}

bool HeadlessHost::HalfWidth(char32_t c) {
    return (c >= 0x20 && c < 0x7F) || c == u'\t' || (c >= 0xFF61 && c <= 0xFFDC) ||
           (c >= 0xFFE8 && c <= 0xFFEE);
}

double HeadlessHost::HalfAdvance(const Font& font) {
    // A 16 pixel font at stretch 100 gives 8, at stretch 50 it gives 4.
    return font.pixelSize / 2.0 * font.stretch / 100.0;
}

// A size of 13 gives 16.25, rounded to 16; a size of 10 gives 12.5, rounded up to 13.
double HeadlessHost::LineHeight(const Font& font) { return std::round(font.pixelSize * 1.25); }

TextMetrics HeadlessHost::Measure(const Font& font, const std::vector<std::u16string>& lines) {
    ++measures;
    TextMetrics m;
    m.lineHeight = LineHeight(font);
    m.leading = 0;
    const double half = HalfAdvance(font);
    for (const std::u16string& line : lines) {
        LineExtent e;
        bool inked = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            char32_t c = line[i];
            // A surrogate pair is one character.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < line.size() && line[i + 1] >= 0xDC00 &&
                line[i + 1] <= 0xDFFF) {
                // D83D followed by DE00 becomes 1F600 and advances once. A surrogate without its
                // partner stays as it is and counts as one full-width character.
                c = 0x10000 + ((c - 0xD800) << 10) + (line[i + 1] - 0xDC00);
                ++i;
            }
            const double start = e.advance;
            e.advance += HalfWidth(c) ? half : 2 * half;
            if (c == u' ' || c == u'\t' || c == 0x3000) continue;  // blanks leave no ink
            // Only the first inked character sets the left edge, while each one moves the right
            // edge. For " A " with a half advance of 8, ink runs from 8 to 16 and the advance is
            // 24.
            if (!inked) e.inkLeft = start;
            e.inkRight = e.advance;
            inked = true;
        }
        m.lines.push_back(e);
    }
    return m;
}

std::string HeadlessHost::AskName(const std::string& prompt, const std::string& title_) {
    calls.push_back("AskName");
    // Recorded before the answer is looked up, so a cancelled dialog is logged too.
    questions.push_back({prompt, title_});
    if (answers.empty()) return std::string();  // cancelled
    std::string answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

void HeadlessHost::BeginPrintStep() {
    calls.push_back("BeginPrintStep");
    ++printStepDepth;
    ++printSteps;
}

void HeadlessHost::EndPrintStep() {
    calls.push_back("EndPrintStep");
    --printStepDepth;
}

void HeadlessHost::Print(const std::string& name) {
    calls.push_back("Print");
    PrintedPage page;
    page.name = name;
    // A depth above 0 means some step is still open, so a nested step ending doesn't clear it.
    page.inPrintStep = printStepDepth > 0;
    // Without a form the page is still recorded, with just its name and the print step flag.
    if (form_) {
        form_->surface.Pixels(page.pixels);
        page.title = form_->caption();
        for (const Control* c : form_->controls()) page.controls.emplace_back(c, ::StateOf(*c));
    }
    pages.push_back(std::move(page));
}

void HeadlessHost::Exit(int status) {
    calls.push_back("Exit");
    exits.push_back(status);
}

void HeadlessHost::TitleChanged(const std::string& t) {
    calls.push_back("TitleChanged");
    title = t;
    ++titleChanges;
}

void HeadlessHost::ShowHelp() {
    calls.push_back("ShowHelp");
    ++helpShown;
}

void HeadlessHost::ValuesTold(const std::array<bool, 6>& rows) {
    calls.push_back("ValuesTold");
    ++valuesTold;
    // Adds to the running totals per row, so earlier calls stay counted.
    for (std::size_t i = 0; i < rows.size(); ++i) rowsTold[i] += rows[i] ? 1 : 0;
}

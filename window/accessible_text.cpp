// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology reads of the window: the readout rows as
// sentences with their values, the surface described by its five tip
// positions, and when it is told of them.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "window/main_window.h"

namespace {

const char* const kDegrees = "度";

// Whole pixels as the readouts round: half up.
std::string WholePixels(double v) {
    const double r = std::floor(v + 0.5);
    char text[64];
    if (std::fabs(r) < 1e15)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(r));
    else
        std::snprintf(text, sizeof text, "%.0f", r);
    return text;
}

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

}  // namespace

std::string AccessibleName(const Form1& form, const Control& c) {
    if (&c == form.HelpButton.get()) return "使い方";
    if (&c == form.UndoButton.get()) return "元に戻す";
    if (&c == form.RedoButton.get()) return "やり直す";
    for (int i = 0; i < form.Check1.count(); ++i)
        if (&c == form.Check1(i)) return "直線 " + form.Check1(i)->caption();
    for (int i = 0; i < kReadoutRows; ++i)
        if (&c == form.Label5(i)) return ReadoutSentence(form, i);
    return std::string();
}

bool SaidInReadoutSentence(const Form1& form, const Control& c) {
    for (int i = 0; i < kReadoutRows; ++i)
        if (&c == form.Label3(i) || &c == form.Label6(i)) return true;
    return false;
}

std::vector<OptionGroupName> OptionGroupNames(const Form1& form) {
    std::vector<OptionGroupName> groups = {{"直線の色", {}}};
    for (const Label* row : form.Label4) groups.push_back({row->caption(), {}});
    // The memo pens' rows are labelled by Label4 太字 (upper) and 細字 (lower):
    // each pen belongs to the row label nearest to it.
    const auto rowOf = [&form](const OptionButton* o) {
        std::size_t nearest = 0;
        for (std::size_t k = 1; k < std::size_t(form.Label4.count()); ++k)
            if (std::abs(o->y() - form.Label4(int(k))->y()) < std::abs(o->y() - form.Label4(int(nearest))->y()))
                nearest = k;
        return 1 + nearest;
    };
    for (const Control* c : form.controls()) {
        for (const OptionButton* o : form.Option2)
            if (c == o) groups[0].buttons.push_back(o);
        for (const OptionButton* o : form.Option1)
            if (c == o) groups[rowOf(o)].buttons.push_back(o);
    }
    return groups;
}

std::string ReadoutSentence(const Form1& form, int row) {
    return form.Label3(row)->caption() + ' ' + Trimmed(form.Label5(row)->caption()) + ' ' + kDegrees;
}

std::string ValuesNotice(const Form1& form, const std::array<bool, kReadoutRows>& rows) {
    std::string text;
    for (int i = 0; i < kReadoutRows; ++i) {
        if (!rows[std::size_t(i)] || !form.Label5(i)->isVisible()) continue;
        if (!text.empty()) text += "、";
        text += ReadoutSentence(form, i);
    }
    return text;
}

std::string SurfaceDescription(const Form1& form) {
    std::string text;
    text.reserve(240);
    for (int i = 0; i < kReadoutRows; ++i) {
        if (i > 0) text += "、";
        text += ReadoutSentence(form, i);
    }
    text += "。頂点 ";
    for (int i = 0; i < kTipCount; ++i) {
        const Vertex& tip = form.star.Tip(i);
        if (i > 0) text += "、";
        text += form.Label2(i)->caption() + " (" + WholePixels(tip.x) + ", " + WholePixels(tip.y) + ')';
    }
    if (form.keyboard.keyTip != 0)
        text += "。矢印キーで動かす頂点 " + form.Label2(form.keyboard.keyTip - 1)->caption();
    return text;
}

// Tells the binding which readout sentences changed since it was last told.
void Form1::TellValues() { host_.ValuesTold(notices.Tell(readouts)); }

void Form1::UpdateAccessibleValues() {
    if (notices.Changed(pointer.dragVertex != 0)) TellValues();
}

void Form1::TellDragEnd() {
    if (notices.Released()) TellValues();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology reads of the window: the readout rows as
// sentences with their values, the surface described by its five tip
// positions, and when it is told of them.
#include <cmath>
#include <cstdio>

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
    return std::string();
}

std::string ReadoutSentence(const Form1& form, int i) {
    return form.Label3(i)->caption() + ' ' + Trimmed(form.Label5(i)->caption()) + ' ' + kDegrees;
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

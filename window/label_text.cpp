// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/label_text.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a label's text into characters that can be drawn, and works out box sizes and stretch from
// measurements the caller passes in. ShownText asks ShownAsIs first and rebuilds the string only
// when some character must change. The two measuring functions are plain arithmetic, and nothing
// here keeps state between calls.
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kTab = u'\t';
constexpr char16_t kNextLine = 0x0085;
constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;
constexpr char16_t kDelete = 0x007F;
constexpr char16_t kControlPictures = 0x2400;   // U+2400 + code for C0 controls
constexpr char16_t kDeletePicture = 0x2421;
constexpr char16_t kReplacement = 0xFFFD;

bool IsLineBreak(char16_t c) {
    return c == kLineFeed || c == kCarriageReturn || c == kNextLine || c == kLineSeparator ||
           c == kParagraphSeparator;
}

bool IsControl(char16_t c) { return c < 0x20 || (c >= kDelete && c <= 0x9F); }

}  // namespace

// Must pass only what ShownText's loop would copy unchanged. IsControl already catches CR and NEL;
// the two separators lie above its range.
bool ShownAsIs(const std::u16string& text) {
    for (char16_t c : text)
        if ((IsControl(c) && c != kLineFeed && c != kTab) || c == kLineSeparator ||
            c == kParagraphSeparator)
            return false;
    return true;
}

std::u16string ShownText(const std::u16string& text) {
    if (ShownAsIs(text)) return text;
    std::u16string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Tested before the controls: LF, CR and NEL are controls too and would otherwise become
        // visible symbols.
        if (IsLineBreak(c)) {
            // CR LF is one break.
            if (c == kCarriageReturn && i + 1 < text.size() && text[i + 1] == kLineFeed) ++i;
            shown += kLineFeed;
        } else if (c == kTab || !IsControl(c)) {
            shown += c;
        } else if (c < 0x20) {
            shown += char16_t(kControlPictures + c);
        } else if (c == kDelete) {
            shown += kDeletePicture;
        } else {
            shown += kReplacement;
        }
    }
    return shown;
}

BoxSize TextBoxSize(const std::vector<LineExtent>& lines, double lineHeight, double leading) {
    const double reach = lineHeight / 2;
    if (lines.empty()) return {};
    double width = 0;
    for (const LineExtent& l : lines) {
        double right = std::max(0.0, l.advance);
        const bool hasInk = l.inkRight > l.inkLeft;
        const bool onTheLine = l.inkLeft < right + reach && l.inkRight > -reach;
        // With lineHeight 20 and advance 50, ink from 0 to 53 gives 53, and ink to 80 stops at 60.
        if (hasInk && onTheLine) right = std::max(right, std::min(l.inkRight, right + reach));
        width = std::max(width, right);
    }
    const double n = double(lines.size());
    const double height = n * lineHeight + (n - 1) * std::max(0.0, leading);
    return {int(std::ceil(width)), int(std::ceil(height))};
}

int CondensedStretch(double inkSpan, double room) {
    // Negated so that a NaN also gives 100.
    if (!(inkSpan > room)) return 100;  // fits, or nothing to measure
    if (!(room > 0)) return kNarrowestStretch;
    // Rounded down to stay inside: 90 pixels in 60 gives 66, since 67 would take 60.3.
    const int stretch = int(std::floor(100 * room / inkSpan));
    return std::clamp(stretch, kNarrowestStretch, 100);
}

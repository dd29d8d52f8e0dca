// SPDX-License-Identifier: GPL-3.0-or-later
// The page's measure of text in its shipped fonts (web/shipped_text.h,
// from the table read out of the fonts) against the desktop's own: the
// desktop window's Measure (Qt, offscreen) for every font a control of the
// layout has, a readout's at every stretch it may be condensed to, and
// every text those may show: each control's caption, every readout value
// from 0 to 1800, and each shipped character alone. Line height, leading,
// advance and ink must all be equal. Prints the first cases that differ
// and exits 1 if any does.
//   web_text_metrics_check
#include <QApplication>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "figure/calc_angles.h"
#include "qt/form_window.h"
#include "tests/web/session_file.h"
#include "web/shipped_text.h"
#include "window/label_text.h"

namespace {

using FontKey = std::tuple<std::string, int, bool, int, bool>;
FontKey KeyOf(const Font& f) { return {f.family, f.pixelSize, f.bold, f.stretch, f.fallback}; }

std::string Describe(const LineExtent& e) {
    return "advance " + std::to_string(e.advance) + ", ink " + std::to_string(e.inkLeft) + " to " +
           std::to_string(e.inkRight);
}

std::string Describe(const Font& f) {
    return f.family + " " + std::to_string(f.pixelSize) + " px" + (f.bold ? " bold" : "") + " stretch " +
           std::to_string(f.stretch) + (f.fallback ? " with fallbacks" : "");
}

// Whether `font` ships every character of `text`.
bool Ships(const Font& font, const std::u16string& text) {
    const ShippedFonts all = TheShippedFonts();
    for (std::size_t i = 0; i < all.count; ++i) {
        if (font.family != all.fonts[i].family) continue;
        for (char16_t c : text) {
            bool found = false;
            for (std::size_t g = 0; g < all.fonts[i].count && !found; ++g) found = all.fonts[i].glyphs[g].code == c;
            if (!found) return false;
        }
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FormWindow window;
    Form1& form = window.form;

    std::vector<Font> fonts;
    std::set<FontKey> seen;
    const auto addFont = [&](const Font& f) {
        if (seen.insert(KeyOf(f)).second) fonts.push_back(f);
    };
    std::vector<std::u16string> texts;
    for (const Control* c : form.controls()) {
        addFont(c->font());
        texts.push_back(Utf16(session_file::ShownCaption(c)));
    }
    // A readout may be condensed down to the narrowest stretch.
    for (int i = 0; i < form.Label5.count(); ++i) {
        Font f = form.Label5(i)->font();
        for (f.stretch = kNarrowestStretch; f.stretch <= 100; ++f.stretch) addFont(f);
    }
    for (long long v = 0; v <= 1800; ++v) texts.push_back(Utf16(ReadoutText(v)));
    const ShippedFonts shipped = TheShippedFonts();
    for (std::size_t i = 0; i < shipped.count; ++i)
        for (std::size_t g = 0; g < shipped.fonts[i].count; ++g)
            texts.push_back(std::u16string(1, char16_t(shipped.fonts[i].glyphs[g].code)));

    long compared = 0, differing = 0, unmeasured = 0;
    const auto differ = [&](const std::string& what) {
        if (++differing <= 20) std::printf("differs: %s\n", what.c_str());
    };
    for (const Font& font : fonts) {
        const TextMetrics desktop = window.Measure(font, {std::u16string()});
        const std::optional<LineHeight> height = ShippedLineHeight(font);
        ++compared;
        if (!height) {
            differ(Describe(font) + ": not a shipped font");
            continue;
        }
        if (height->lineHeight != desktop.lineHeight || height->leading != desktop.leading)
            differ(Describe(font) + ": line height " + std::to_string(height->lineHeight) + " and leading " +
                   std::to_string(height->leading) + ", the desktop's " + std::to_string(desktop.lineHeight) +
                   " and " + std::to_string(desktop.leading));
        for (const std::u16string& text : texts) {
            const std::optional<LineExtent> page = ShippedLineExtent(font, text);
            if (!page) {
                // Only a text with characters the font does not ship is the browser's.
                if (Ships(font, text)) differ(Describe(font) + " \"" + Utf8(text) + "\": not measured");
                ++unmeasured;
                continue;
            }
            ++compared;
            const LineExtent want = window.Measure(font, {text}).lines.front();
            if (page->advance != want.advance || page->inkLeft != want.inkLeft || page->inkRight != want.inkRight)
                differ(Describe(font) + " \"" + Utf8(text) + "\": " + Describe(*page) + "; the desktop's " +
                       Describe(want));
        }
    }
    std::printf("text metrics: %ld of %ld differ (%zu fonts; %ld texts with characters not shipped)\n", differing,
                compared, fonts.size(), unmeasured);
    return differing ? 1 : 0;
}

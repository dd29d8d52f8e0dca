// SPDX-License-Identifier: GPL-3.0-or-later
// What a label shows of its text, and the size of a label that is sized to
// its text, from the font's measurements of each line. No toolkit here: the
// label on Qt measures, these rules decide.
#pragma once

#include <string>
#include <vector>

// The text as a label shows it. Every line break (CR LF, CR, LF, NEL, and
// the line and paragraph separators) becomes LF, so that each line shows on
// a line of its own; tabs stay. Every other C0 control character and DEL
// shows as its control picture (U+2400 + code, U+2421 for DEL), and the C1
// controls, which have none, as U+FFFD: nothing is dropped unseen or drawn
// as an empty box.
std::u16string ShownText(const std::u16string& text);

// True when ShownText(text) is `text` itself (the common case, checked
// without building a copy).
bool ShownAsIs(const std::u16string& text);

// One line of text as the font measures it, in pixels from the line's start.
struct LineExtent {
    double advance = 0;             // where text after it would start
    double inkLeft = 0, inkRight = 0;  // the horizontal span of its glyphs' ink
};

struct BoxSize {
    int width = 0;
    int height = 0;
};

// The box of a label sized to its text: as wide as the widest line's
// advance, or its ink where a glyph reaches beyond the advance (a bold
// letter), and as high as its lines, `leading` apart. Ink counts only within
// the line's own extent: a glyph reaches at most half a line height beyond
// its advance, and ink reported away from the line (as a font without real
// glyphs gives) is not the line's, so whatever glyphs a font falls back to,
// the box stays the size of the text. No lines, no box.
BoxSize TextBoxSize(const std::vector<LineExtent>& lines, double lineHeight, double leading);

// The narrowest a text is condensed to, in percent of its width: narrower
// digits no longer read as themselves.
constexpr int kNarrowestStretch = 50;

// The horizontal stretch, in percent, at which ink `inkSpan` pixels wide
// fits in `room` pixels: 100 when it fits as it is, else the largest whole
// percentage that fits, but never below kNarrowestStretch.
int CondensedStretch(double inkSpan, double room);

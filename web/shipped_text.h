// SPDX-License-Identifier: GPL-3.0-or-later
// Text in the page's shipped fonts, measured as the desktop measures it.
// The desktop's Qt measures the layout's fonts with FreeType, unhinted, in
// whole pixels: the line is as high as the rounded ascent and descent, each
// glyph advances by its scaled advance in 1/64 pixels and the line by their
// sum rounded, and its ink spans the whole pixels its glyphs' outlines touch
// (a bold that the font lacks is made by emboldening the outline). The
// fonts' own numbers come from a table that web/text_metrics.py reads from
// the shipped fonts at build time; here they are scaled and added up with
// the same integer arithmetic, so a label's box is the desktop's whichever
// browser shows it, at any size and stretch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "window/toolkit.h"

// One character of a shipped font, in font units.
struct ShippedGlyph {
    char32_t code;
    std::uint16_t advance;
    std::int16_t xMin, xMax;  // the extent of its outline's points (0, 0 without one)
    std::uint8_t script;      // its Unicode script, 0 for one that takes its neighbours'
    bool mark;                // a combining mark, which keeps its base's script
};

struct ShippedFont {
    const char* family;  // the layout's name for it
    int unitsPerEm;
    int ascent, descent, lineGap;  // as the desktop's engine takes them
    bool syntheticBold;            // its bold is made by emboldening
    const ShippedGlyph* glyphs;    // by code
    std::size_t count;
};

struct ShippedFonts {
    const ShippedFont* fonts;
    std::size_t count;
};

// The table, generated from the fonts (shipped_fonts.cpp in the build).
ShippedFonts TheShippedFonts();

struct LineHeight {
    int lineHeight = 0;
    int leading = 0;
};

// The height of a line in `font` and the gap between lines, when its first
// font is a shipped one (its fallbacks, if any, do not count).
std::optional<LineHeight> ShippedLineHeight(const Font& font);

// `line` in `font` as the desktop measures it: its advance and, after any
// leading blanks, its ink. Only when the font is a shipped one and holds
// every character of the line (the fallbacks are then never needed); a tab
// is left to the browser too.
std::optional<LineExtent> ShippedLineExtent(const Font& font, const std::u16string& line);

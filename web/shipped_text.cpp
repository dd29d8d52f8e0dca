// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/shipped_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// FreeType's fixed-point arithmetic: 16.16 scales, 26.6 pixels.
using Fixed = std::int64_t;

// a / b in 16.16, rounded.
Fixed DivFix(Fixed a, Fixed b) {
    const bool negative = (a < 0) != (b < 0);
    const std::uint64_t ua = std::uint64_t(a < 0 ? -a : a), ub = std::uint64_t(b < 0 ? -b : b);
    const Fixed q = ub > 0 ? Fixed(((ua << 16) + (ub >> 1)) / ub) : 0x7FFFFFFF;
    return negative ? -q : q;
}

// a * b / 0x10000, rounded half away from zero.
Fixed MulFix(Fixed a, Fixed b) {
    const Fixed ab = a * b;
    return (ab + 0x8000 - (ab < 0 ? 1 : 0)) >> 16;
}

// a * b / c, rounded.
Fixed MulDiv(Fixed a, Fixed b, Fixed c) {
    const bool negative = ((a < 0) != (b < 0)) != (c < 0);
    const std::uint64_t ua = std::uint64_t(a < 0 ? -a : a), ub = std::uint64_t(b < 0 ? -b : b),
                        uc = std::uint64_t(c < 0 ? -c : c);
    const Fixed d = uc > 0 ? Fixed((ua * ub + (uc >> 1)) / uc) : 0x7FFFFFFF;
    return negative ? -d : d;
}

Fixed Floor64(Fixed v) { return v & -64; }
Fixed Ceil64(Fixed v) { return (v + 63) & -64; }
// Qt's rounding of a 26.6 value to whole pixels (half up).
int Round64(Fixed v) { return int((v + 32) >> 6); }

const ShippedFont* FontNamed(const std::string& family) {
    const ShippedFonts all = TheShippedFonts();
    for (std::size_t i = 0; i < all.count; ++i)
        if (family == all.fonts[i].family) return &all.fonts[i];
    return nullptr;
}

const ShippedGlyph* GlyphOf(const ShippedFont& font, char32_t code) {
    const ShippedGlyph* end = font.glyphs + font.count;
    const ShippedGlyph* g =
        std::lower_bound(font.glyphs, end, code, [](const ShippedGlyph& a, char32_t c) { return a.code < c; });
    return g != end && g->code == code ? g : nullptr;
}

// A glyph at the font's size: its advance in 26.6 and the whole pixels of
// its ink, from its left edge and as wide.
struct SizedGlyph {
    Fixed advance = 0;
    int left = 0, width = 0;
};

// The font at one pixel size, stretch and weight, as FreeType scales it.
struct Sized {
    Sized(const ShippedFont& f, const Font& font) : shipped(f) {
        const Fixed ysize = Fixed(font.pixelSize) * 64;
        const Fixed xsize = ysize * font.stretch / 100;
        xScale = DivFix(xsize, f.unitsPerEm);
        yScale = DivFix(ysize, f.unitsPerEm);
        // Qt makes a bold the face lacks below 64 pixels, by FreeType's
        // emboldening, which widens the ink and not the advance.
        if (font.bold && f.syntheticBold && font.pixelSize < 64) embolden = MulFix(f.unitsPerEm, yScale) / 24;
    }

    SizedGlyph Glyph(const ShippedGlyph& g) const {
        SizedGlyph s;
        // The linear advance, 16.16, taken to 26.6.
        s.advance = MulDiv(g.advance, xScale, 64) >> 10;
        const Fixed left = MulFix(g.xMin, xScale);
        const Fixed right = MulFix(g.xMax, xScale) + embolden;
        s.left = int(Floor64(left) >> 6);
        s.width = int((Ceil64(right) - Floor64(left)) >> 6);
        return s;
    }

    const ShippedFont& shipped;
    Fixed xScale = 0, yScale = 0, embolden = 0;
};

// QChar::isSpace.
bool IsSpace(char16_t c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// A line's glyphs, with the script run each starts.
struct Shaped {
    std::vector<SizedGlyph> glyphs;
    std::vector<bool> runStarts;
};

// Looks up every character of `text`; false when the font lacks one, or
// for a tab (which the desktop expands to its tab stops).
bool Shape(const Sized& sized, const std::u16string& text, Shaped& out) {
    std::vector<const ShippedGlyph*> found;
    found.reserve(text.size());
    for (char16_t c : text) {
        // A surrogate is never in the table: the whole line goes to the browser.
        const ShippedGlyph* g = c == u'\t' ? nullptr : GlyphOf(sized.shipped, c);
        if (!g) return false;
        found.push_back(g);
    }
    // Runs of one script, as Qt itemizes a text: characters of no script
    // of their own and combining marks join the run they are in (those at
    // the start join the first script that follows), and a full stop
    // never starts a run.
    std::vector<std::uint8_t> scripts(found.size(), 0);
    std::size_t start = 0;
    std::uint8_t script = 0;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const std::uint8_t s = found[i]->script;
        if (s == script || s == 0 || found[i]->mark) continue;
        if (script != 0) {
            std::fill(scripts.begin() + std::ptrdiff_t(start), scripts.begin() + std::ptrdiff_t(i), script);
            start = i;
        }
        script = s;
    }
    std::fill(scripts.begin() + std::ptrdiff_t(start), scripts.end(), script);
    out.glyphs.clear();
    out.runStarts.clear();
    for (std::size_t i = 0; i < found.size(); ++i) {
        out.glyphs.push_back(sized.Glyph(*found[i]));
        out.runStarts.push_back(i == 0 || (scripts[i] != scripts[i - 1] && text[i] != u'.'));
    }
    return true;
}

Fixed Advance(const Shaped& s, std::size_t from, std::size_t to) {
    Fixed sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += s.glyphs[i].advance;
    return sum;
}

// Qt's bounding box of glyphs [from, to): each script run's box from its
// first inked glyph's left edge, the runs put together by their offsets
// (so the width is the widest run's, counted from that run's own left);
// left and width as whole pixels.
void InkBox(const Shaped& s, std::size_t from, std::size_t to, int& left, int& width) {
    constexpr Fixed kNone = Fixed(100000) * 64;
    Fixed boxX = kNone, boxWidth = 0, boxOffset = 0;
    for (std::size_t run = from; run < to;) {
        std::size_t end = run + 1;
        while (end < to && !s.runStarts[end]) ++end;
        Fixed x = kNone, xMax = 0, offset = 0;
        for (std::size_t i = run; i < end; ++i) {
            const SizedGlyph& g = s.glyphs[i];
            if (g.advance == 0) continue;
            const Fixed at = offset + Fixed(g.left) * 64;
            x = std::min(x, at);
            xMax = std::max(xMax, Ceil64(at) + Fixed(g.width) * 64);
            offset += g.advance;
        }
        boxX = std::min(boxX, x + boxOffset);
        boxWidth = std::max(boxWidth, xMax - x + boxOffset);
        boxOffset += offset;
        run = end;
    }
    left = Round64(boxX);
    width = Round64(boxWidth);
}

}  // namespace

std::optional<LineHeight> ShippedLineHeight(const Font& font) {
    const ShippedFont* f = FontNamed(font.family);
    if (!f) return std::nullopt;
    // Qt scales the font's units to 26.6 in floating point, rounded.
    const auto scaled = [&](int units) {
        const double v = double(units) * font.pixelSize / f->unitsPerEm * 64;
        return Fixed(v >= 0 ? v + 0.5 : v - 0.5);
    };
    LineHeight h;
    h.lineHeight = Round64(scaled(f->ascent)) + Round64(scaled(f->descent));
    h.leading = Round64(scaled(f->lineGap));
    return h;
}

std::optional<LineExtent> ShippedLineExtent(const Font& font, const std::u16string& line) {
    const ShippedFont* f = FontNamed(font.family);
    if (!f) return std::nullopt;
    const Sized sized(*f, font);
    Shaped shaped;
    if (!Shape(sized, line, shaped)) return std::nullopt;
    LineExtent e;
    e.advance = Round64(Advance(shaped, 0, shaped.glyphs.size()));
    // The ink after any leading blanks, from where they end.
    std::size_t first = 0;
    while (first < line.size() && IsSpace(line[first])) ++first;
    if (first < line.size()) {
        const int indent = first == 0 ? 0 : Round64(Advance(shaped, 0, first));
        // The ink's text is shaped on its own: its first glyph starts a run.
        shaped.runStarts[first] = true;
        int left = 0, width = 0;
        InkBox(shaped, first, shaped.glyphs.size(), left, width);
        e.inkLeft = indent + left;
        e.inkRight = indent + left + width;
    }
    return e;
}

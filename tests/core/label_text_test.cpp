// SPDX-License-Identifier: GPL-3.0-or-later
// What a label shows of its text (line breaks, control pictures) and the
// size of a label sized to its text, from the font's measurements.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "window/label_text.h"

namespace {

// One text and the text the label is expected to show for it. The two are equal where nothing
// needs replacing, and the test reads that equality as the answer ShownAsIs must give.
struct ShownCase {
    const char* name;
    std::u16string text;
    std::u16string shown;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is reported by its name.
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class Shown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(Shown, AsTheLabelShowsIt) {
    const ShownCase& c = GetParam();
    EXPECT_EQ(ShownText(c.text), c.shown);
    // ShownAsIs has to agree with ShownText on every row: true for "a\tb", which stays as it is,
    // and false for a text with a lone carriage return, which is shown as a line feed.
    EXPECT_EQ(ShownAsIs(c.text), c.text == c.shown);
}

// A C0 control other than tab and the line breaks becomes U+2400 plus its code, so 0x1B gives
// U+241B; DEL has its own picture, U+2421. The row with a NUL passes the length 3, because a
// string built from the bare literal would end before the NUL.
const ShownCase kShownCases[] = {
    {"plain", u"名前：山田 花子", u"名前：山田 花子"},
    {"empty", u"", u""},
    {"line feed", u"山田\n花子", u"山田\n花子"},
    {"carriage return", u"山田\r花子", u"山田\n花子"},
    {"CR LF is one break", u"山田\r\n花子", u"山田\n花子"},
    {"LF CR is two", u"a\n\rb", u"a\n\nb"},
    {"empty lines kept", u"a\n\n\nb\n", u"a\n\n\nb\n"},
    {"next line and separators", u"a\u0085b\u2028c\u2029d", u"a\nb\nc\nd"},
    {"tab stays", u"a\tb", u"a\tb"},
    {"C0 controls as their pictures", std::u16string(u"a\0b", 3) + u"\x01\x1B\x1F",
     u"a\u2400b\u2401\u241B\u241F"},
    {"DEL", u"x\x7Fy", u"x\u2421y"},
    {"C1 controls have no picture", u"x\x80y\x9F", u"x\uFFFDy\uFFFD"},
    {"other characters untouched", u"\u202Eabc\u200F😀\u3000", u"\u202Eabc\u200F😀\u3000"},
};

INSTANTIATE_TEST_SUITE_P(LabelText, Shown, ::testing::ValuesIn(kShownCases),
                         CaseName());

// Each line is given as its advance, then the left and right ends of its ink. The leading counts
// only between lines: three lines of 12 with a leading of 2 make 3 * 12 + 2 * 2 = 40.
struct BoxCase {
    const char* name;
    std::vector<LineExtent> lines;
    double lineHeight, leading;
    BoxSize box;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class Box : public ::testing::TestWithParam<BoxCase> {};

TEST_P(Box, SizedToTheText) {
    const BoxCase& c = GetParam();
    const BoxSize b = TextBoxSize(c.lines, c.lineHeight, c.leading);
    EXPECT_EQ(b.width, c.box.width);
    EXPECT_EQ(b.height, c.box.height);
}

// Ink widens the box by at most half the line height: an advance of 23 with ink up to 200 and a
// height of 32 gives 23 + 16 = 39. Ink lying wholly far off the line adds nothing, so the width
// stays at the advance of 29. Both sizes round up, 22.2 to 23 and 12.5 to 13.
const BoxCase kBoxCases[] = {
    {"advance", {{23, 1, 20}}, 32, 0, {23, 32}},
    {"bold letter's ink beyond its advance", {{23, 0, 25}}, 32, 0, {25, 32}},
    {"ink at most half a line beyond the advance", {{23, 0, 200}}, 32, 0, {39, 32}},
    // A font without real glyphs reports its ink at (100000, 100000).
    {"ink reported far away from the line", {{29, 100000, 100029}}, 29, 0, {29, 29}},
    {"ink far to the left", {{29, -5000, -4000}}, 29, 0, {29, 29}},
    {"empty line", {{0, 0, 0}}, 12, 0, {0, 12}},
    {"fractions round up", {{22.2, 0, 0}}, 12.5, 0, {23, 13}},
    {"three lines, the widest decides", {{40, 0, 39}, {90, 1, 89}, {10, 0, 9}}, 12, 2, {90, 40}},
    {"no lines", {}, 12, 0, {0, 0}},
};

INSTANTIATE_TEST_SUITE_P(LabelText, Box, ::testing::ValuesIn(kBoxCases), CaseName());

// The stretch is a percentage, 100 * room / inkSpan rounded down and held between 50 and 100. For
// 121 in 84 that is 69.4, so 69; 200 in 84 would need 42 and gets 50, which still does not fit.
struct StretchCase {
    const char* name;
    double inkSpan, room;
    int stretch;
};

void PrintTo(const StretchCase& c, std::ostream* os) {
    *os << c.name << " (" << c.inkSpan << " in " << c.room << ")";
}

class Stretch : public ::testing::TestWithParam<StretchCase> {};

TEST_P(Stretch, JustEnoughToFit) {
    const StretchCase& c = GetParam();
    EXPECT_EQ(CondensedStretch(c.inkSpan, c.room), c.stretch) << c.inkSpan << " in " << c.room;
}

INSTANTIATE_TEST_SUITE_P(LabelText, Stretch,
                         ::testing::Values(StretchCase{"fits", 80, 90, 100},
                                           StretchCase{"just fits", 90, 90, 100},
                                           StretchCase{"four digits by the total", 120, 84, 70},
                                           StretchCase{"rounded down, never over", 121, 84, 69},
                                           StretchCase{"no narrower than half", 200, 84, 50},
                                           StretchCase{"no room at all", 120, 0, 50},
                                           StretchCase{"nothing to fit", 0, 0, 100}),
                         CaseName());

}  // namespace

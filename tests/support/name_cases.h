// SPDX-License-Identifier: GPL-3.0-or-later
// Names a pupil may type into the print dialog, and what the name label
// shows of each after "名前：": the plain text it is, line breaks as line
// breaks, control characters as their pictures. The window tests and the
// headless binding's tests print every one of them.
#pragma once

#include <string>
#include <vector>

struct NameCase {
    std::string name;
    std::string typed;     // UTF-8
    std::u16string shown;  // what the label shows after "名前："
    bool allGlyphs;        // every shown character has a real glyph in the label's font
};

inline const std::vector<NameCase>& PlainTextNameCases() {
    static const std::vector<NameCase> cases = {
        {"markup", "<b>x</b>", u"<b>x</b>", true},
        {"entity", "&amp;", u"&amp;", true},
        {"entity and tag", "&amp; <img src=\"x\"> <br>", u"&amp; <img src=\"x\"> <br>", true},
        {"blanks only", "   ", u"   ", true},
        {"emoji", "たろう😀👍🏽", u"たろう😀👍🏽", false},
        {"right-to-left marks", "\u202E" "abc\u200F\u061C" "def", u"\u202E" "abc\u200F\u061C" "def",
         false},
        {"control characters", "a\tb\x01" "c\nd\re\x7F", u"a\tb\u2401c\nd\ne\u2421", true},
        {"line feeds", "山田\n花子\n三年", u"山田\n花子\n三年", true},
        {"carriage return", "山田\r花子", u"山田\n花子", true},
        {"CR LF, and an empty line", "山田\r\n\r\n花子", u"山田\n\n花子", true},
        {"escape and null", std::string("x\x1B[31m\0", 7), u"x\u241B[31m\u2400", true},
        {"10,000 characters",
         [] {
             std::string s;
             for (int i = 0; i < 10000; ++i) s += "あ";
             return s;
         }(),
         std::u16string(10000, u'あ'), true},
    };
    return cases;
}

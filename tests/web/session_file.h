// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted sessions of the browser tests, read for the native programs
// that run the same session on another binding, and the pixels and texts
// they write.
//
// A session is one step a line ('#' starts a comment):
//   press BUTTON X Y     move BUTTONS X Y     release BUTTON X Y
//       (surface pixels; 1 left, 2 right, 4 middle; moves give the held mask)
//   touch-press X Y      touch-move X Y      touch-release X Y (a finger: the left button)
//   click NAME           (a control by its layout name: Command4, Check1(2))
//   key KEY              (A to E, Left, Right, Up, Down, on the focused surface)
//   print NAME...        (印刷, then the name typed and OK)
//   print-cancel         (印刷, then キャンセル)
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "window/toolkit.h"

namespace session_file {

struct Step {
    std::string kind;  // press, move, release, touch-press, ..., click, key, print, print-cancel
    int button = 0;    // press and release: the button; move: the held mask
    double x = 0, y = 0;
    std::string text;  // click: the control's name; key: the key; print: the name
};

// Calls `run` with each step of the session in `path`, in order. `run`
// returns an empty text when it took the step, else why not. On a step
// that cannot be read or run, says where on stderr and returns false.
inline bool ForEachStep(const char* path, const std::function<std::string(const Step&)>& run) {
    std::ifstream session(path);
    if (!session) {
        std::cerr << "cannot read " << path << "\n";
        return false;
    }
    std::string line;
    for (int lineNumber = 1; std::getline(session, line); ++lineNumber) {
        std::istringstream in(line);
        Step s;
        if (!(in >> s.kind) || s.kind[0] == '#') continue;
        bool read = true;
        if (s.kind == "press" || s.kind == "move" || s.kind == "release")
            read = bool(in >> s.button >> s.x >> s.y);
        else if (s.kind == "touch-press" || s.kind == "touch-move" || s.kind == "touch-release")
            read = bool(in >> s.x >> s.y);
        else if (s.kind == "click" || s.kind == "key")
            read = bool(in >> s.text);
        else if (s.kind == "print")
            std::getline(in >> std::ws, s.text);
        else if (s.kind != "print-cancel")
            read = false;
        const std::string why = read ? run(s) : std::string("cannot read: ") + line;
        if (!why.empty()) {
            std::cerr << path << ":" << lineNumber << ": " << why << "\n";
            return false;
        }
    }
    return true;
}

// Writes pixels 0xAARRGGBB, row by row, little endian; `pixel(i)` gives the
// i-th of `count`.
inline bool WritePixels(const char* path, std::size_t count,
                        const std::function<std::uint32_t(std::size_t)>& pixel) {
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixel(i);
        const char bytes[4] = {char(p & 0xFF), char((p >> 8) & 0xFF), char((p >> 16) & 0xFF), char(p >> 24)};
        out.write(bytes, 4);
    }
    if (!out) std::cerr << "cannot write " << path << "\n";
    return bool(out);
}

// What a control shows: a label its shown text, any other its caption.
inline std::string ShownCaption(const Control* c) {
    if (auto* l = As<Label>(c)) return Utf8(l->shownText());
    if (auto* b = As<CommandButton>(c)) return b->caption();
    if (auto* x = As<CheckBox>(c)) return x->caption();
    if (auto* o = As<OptionButton>(c)) return o->caption();
    return std::string();
}

// `s` as a JSON string.
inline std::string Json(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

}  // namespace session_file

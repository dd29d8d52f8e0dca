// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a scripted session on the headless binding (Form1 with no toolkit at
// all) and writes what it ends with: the surface as the headless view shows
// it (0xFFRRGGBB, row by row, little endian) to PIXELS_FILE, and every
// control's caption, visibility, enabled state and tick or selection, with
// the names printed, as JSON on stdout. The browser tests run the same
// session in the page and compare.
//   web_session_dump SESSION_FILE PIXELS_FILE
//
// A session is one step a line ('#' starts a comment):
//   press BUTTON X Y     move BUTTONS X Y     release BUTTON X Y
//       (surface pixels; 1 left, 2 right, 4 middle; moves give the held mask)
//   touch-press X Y      touch-move X Y      touch-release X Y (a finger: the left button)
//   click NAME           (a control by its layout name: Command4, Check1(2))
//   key KEY              (A to E, Left, Right, Up, Down, on the focused surface)
//   print NAME...        (印刷, then the name typed and OK)
//   print-cancel         (印刷, then キャンセル)
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "headless/headless_applet.h"
#include "web/control_names.h"
#include "window/keys.h"
#include "window/main_window.h"

namespace {

std::string Json(const std::string& s) {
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

int KeyNamed(const std::string& k) {
    if (k.size() == 1 && k[0] >= 'A' && k[0] <= 'E') return k[0];
    if (k == "Left") return Key_Left;
    if (k == "Right") return Key_Right;
    if (k == "Up") return Key_Up;
    if (k == "Down") return Key_Down;
    return Key_Other;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: web_session_dump SESSION_FILE PIXELS_FILE\n";
        return 2;
    }
    std::ifstream session(argv[1]);
    if (!session) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }
    HeadlessApplet applet;
    Form1& form = applet.form();
    HeadlessHost& host = applet.host();
    std::map<std::string, Control*> byName;
    const auto names = ControlNames(form);
    for (const auto& [c, n] : names) byName[n] = c;

    std::string line;
    int lineNumber = 0;
    while (std::getline(session, line)) {
        ++lineNumber;
        std::istringstream in(line);
        std::string step;
        if (!(in >> step) || step[0] == '#') continue;
        double x = 0, y = 0;
        int b = 0;
        // The held buttons of a move are the binding's own: those pressed.
        if (step == "press" && in >> b >> x >> y) {
            applet.Press(b, x, y);
        } else if (step == "move" && in >> b >> x >> y) {
            if (b != applet.held()) {
                std::cerr << argv[1] << ":" << lineNumber << ": moves with buttons " << b << " while "
                          << applet.held() << " are held\n";
                return 2;
            }
            applet.Move(x, y);
        } else if (step == "release" && in >> b >> x >> y) {
            applet.Release(b, x, y);
        } else if (step == "touch-press" && in >> x >> y) {
            applet.Press(HeadlessApplet::kLeft, x, y);
        } else if (step == "touch-move" && in >> x >> y) {
            applet.Move(x, y);
        } else if (step == "touch-release" && in >> x >> y) {
            applet.Release(HeadlessApplet::kLeft, x, y);
        } else if (step == "click") {
            std::string name;
            in >> name;
            Control* c = byName.count(name) ? byName[name] : nullptr;
            if (auto* cb = dynamic_cast<CommandButton*>(c)) applet.Click(cb);
            else if (auto* cx = dynamic_cast<CheckBox*>(c)) applet.Click(cx);
            else if (auto* co = dynamic_cast<OptionButton*>(c)) applet.Click(co);
            else {
                std::cerr << argv[1] << ":" << lineNumber << ": no control " << name << "\n";
                return 2;
            }
        } else if (step == "key") {
            std::string k;
            in >> k;
            applet.Key(KeyNamed(k));
        } else if (step == "print") {
            std::string rest;
            std::getline(in >> std::ws, rest);
            host.answers.push_back(rest);
            applet.Click(form.Command6.get());
        } else if (step == "print-cancel") {
            host.answers.push_back("");
            applet.Click(form.Command6.get());
        } else {
            std::cerr << argv[1] << ":" << lineNumber << ": cannot read: " << line << "\n";
            return 2;
        }
    }

    const SurfaceImage& image = *form.gamen->image();
    const std::vector<Rgb>& shown = applet.view().shownImage();
    std::ofstream pixels(argv[2], std::ios::binary);
    for (const Rgb p : shown) {
        const char bytes[4] = {char(p & 0xFF), char((p >> 8) & 0xFF), char((p >> 16) & 0xFF), char(p >> 24)};
        pixels.write(bytes, 4);
    }
    if (!pixels) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 2;
    }

    std::cout << "{\"width\": " << image.width() << ", \"height\": " << image.height() << ", \"prints\": [";
    for (std::size_t i = 0; i < host.pages.size(); ++i) std::cout << (i ? ", " : "") << Json(host.pages[i].name);
    std::cout << "], \"controls\": {";
    bool first = true;
    for (const auto& [c, n] : names) {
        std::string caption;
        int value = 0;
        if (auto* l = dynamic_cast<const Label*>(c)) caption = Utf8(l->shownText());
        else if (auto* cb = dynamic_cast<const CommandButton*>(c)) caption = cb->caption(), value = cb->bold();
        else if (auto* cx = dynamic_cast<const CheckBox*>(c)) caption = cx->caption(), value = cx->isChecked();
        else if (auto* co = dynamic_cast<const OptionButton*>(c)) caption = co->caption(), value = co->isChecked();
        std::cout << (first ? "" : ", ") << "\n  " << Json(n) << ": {\"caption\": " << Json(caption)
                  << ", \"visible\": " << (c->isVisible() ? "true" : "false")
                  << ", \"enabled\": " << (c->isEnabled() ? "true" : "false") << ", \"value\": " << value
                  << ", \"x\": " << c->x() << ", \"y\": " << c->y() << "}";
        first = false;
    }
    std::cout << "\n}}\n";
    return 0;
}

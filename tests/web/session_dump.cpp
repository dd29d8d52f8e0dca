// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a scripted session on Form1 with no toolkit at all and writes what it
// ends with: the surface image's pixels (0xFFRRGGBB, row by row, little
// endian) to PIXELS_FILE, and every control's caption, visibility, enabled
// state and tick or selection, with the prints made, as JSON on stdout. The
// browser tests run the same session in the page and compare.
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

#include "web/control_names.h"
#include "window/form_host.h"
#include "window/keys.h"
#include "window/main_window.h"

namespace {

// Measures every character as half the pixel size (ASCII) or the whole of it:
// the surface's pixels do not depend on how text measures.
class PlainHost : public FormHost {
public:
    TextMetrics Measure(const Font& font, const std::vector<std::u16string>& lines) override {
        TextMetrics m;
        m.lineHeight = font.pixelSize;
        for (const std::u16string& line : lines) {
            double advance = 0;
            for (char16_t c : line) advance += c < 0x80 ? font.pixelSize / 2.0 : font.pixelSize;
            m.lines.push_back({advance, 0, advance});
        }
        return m;
    }
    std::string AskName(const std::string&, const std::string&) override { return answer; }
    void Print(const std::string& name) override { prints.push_back(name); }
    void Exit(int) override { exited = true; }

    std::string answer;
    std::vector<std::string> prints;
    bool exited = false;
};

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
    PlainHost host;
    Form1 form(host);
    form.Form_Load();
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
        if (step == "press" && in >> b >> x >> y) {
            form.gamen_MouseDown(b, x, y);
        } else if (step == "move" && in >> b >> x >> y) {
            form.gamen_MouseMove(b, x, y);
        } else if (step == "release" && in >> b >> x >> y) {
            form.gamen_MouseUp(b, x, y);
        } else if (step == "touch-press" && in >> x >> y) {
            form.gamen_MouseDown(1, x, y);
        } else if (step == "touch-move" && in >> x >> y) {
            form.gamen_MouseMove(1, x, y);
        } else if (step == "touch-release" && in >> x >> y) {
            form.gamen_MouseUp(1, x, y);
        } else if (step == "click") {
            std::string name;
            in >> name;
            Control* c = byName.count(name) ? byName[name] : nullptr;
            if (auto* cb = dynamic_cast<CommandButton*>(c)) cb->click();
            else if (auto* cx = dynamic_cast<CheckBox*>(c)) cx->click();
            else if (auto* co = dynamic_cast<OptionButton*>(c)) co->click();
            else {
                std::cerr << argv[1] << ":" << lineNumber << ": no control " << name << "\n";
                return 2;
            }
        } else if (step == "key") {
            std::string k;
            in >> k;
            form.gamen_KeyDown(KeyNamed(k), kNoModifier);
        } else if (step == "print") {
            std::string rest;
            std::getline(in >> std::ws, rest);
            host.answer = rest;
            form.Command6->click();
            host.answer.clear();
        } else if (step == "print-cancel") {
            host.answer.clear();
            form.Command6->click();
        } else {
            std::cerr << argv[1] << ":" << lineNumber << ": cannot read: " << line << "\n";
            return 2;
        }
    }

    const SurfaceImage& image = *form.gamen->image();
    std::ofstream pixels(argv[2], std::ios::binary);
    for (int i = 0; i < image.width() * image.height(); ++i) {
        const std::uint32_t p = image.bits()[i];
        const char bytes[4] = {char(p & 0xFF), char((p >> 8) & 0xFF), char((p >> 16) & 0xFF), char(p >> 24)};
        pixels.write(bytes, 4);
    }
    if (!pixels) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 2;
    }

    std::cout << "{\"width\": " << image.width() << ", \"height\": " << image.height() << ", \"prints\": [";
    for (std::size_t i = 0; i < host.prints.size(); ++i) std::cout << (i ? ", " : "") << Json(host.prints[i]);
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

// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a scripted session on the headless binding (Form1 with no toolkit at
// all) and writes what it ends with: the surface as the headless view shows
// it with the overlay lines over it, as the page shows it (0xFFRRGGBB, row
// by row, little endian) to PIXELS_FILE, and every
// control's caption, visibility, enabled state and tick or selection, with
// the names printed, as JSON on stdout. The browser tests run the same
// session in the page and compare.
//   web_session_dump SESSION_FILE PIXELS_FILE
// (the session's steps: tests/web/session_file.h)
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "headless/headless_applet.h"
#include "tests/web/session_file.h"
#include "window/control_names.h"
#include "window/keys.h"
#include "window/main_window.h"
#include "window/overlay_layer.h"

namespace {

using session_file::Json;

// The letters A to E stand for their own character codes, 65 to 69. A name not listed here, a
// lower-case letter included, gives Key_Other instead of stopping the session.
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
    HeadlessApplet applet;
    Form1& form = applet.form();
    HeadlessHost& host = applet.host();
    std::map<std::string, Control*> byName;
    const auto names = ControlNames(form);
    for (const auto& [c, n] : names) byName[n] = c;

    const bool ran = session_file::ForEachStep(argv[1], [&](const session_file::Step& s) -> std::string {
        const std::string& k = s.kind;
        if (k == "press") {
            applet.Press(s.button, s.x, s.y);
        } else if (k == "move") {
            // The held buttons of a move are the binding's own: those pressed.
            if (s.button != applet.held())
                return "moves with buttons " + std::to_string(s.button) + " while " +
                       std::to_string(applet.held()) + " are held";
            applet.Move(s.x, s.y);
        } else if (k == "release") {
            applet.Release(s.button, s.x, s.y);
        } else if (k == "touch-press") {
            applet.Press(HeadlessApplet::kLeft, s.x, s.y);
        } else if (k == "touch-move") {
            applet.Move(s.x, s.y);
        } else if (k == "touch-release") {
            applet.Release(HeadlessApplet::kLeft, s.x, s.y);
        } else if (k == "click") {
            Control* c = byName.count(s.text) ? byName[s.text] : nullptr;
            if (auto* cb = dynamic_cast<CommandButton*>(c)) applet.Click(cb);
            else if (auto* cx = dynamic_cast<CheckBox*>(c)) applet.Click(cx);
            else if (auto* co = dynamic_cast<OptionButton*>(c)) applet.Click(co);
            else return "no control " + s.text;
        } else if (k == "key") {
            applet.Key(KeyNamed(s.text));
        } else if (k == "print" || k == "print-cancel") {
            host.answers.push_back(k == "print" ? s.text : std::string());
            applet.Click(form.Command6.get());
        }
        return std::string();
    });
    if (!ran) return 2;

    // The page shows the image with the overlay lines over it, drawn whole
    // here from the lines the session ends with.
    const SurfaceImage& image = *form.gamen->image();
    const std::vector<Rgb>& shownImage = applet.view().shownImage();
    std::vector<OverlayLineShape> lines;
    CollectOverlayLines(*form.gamen, lines);
    OverlayLayer surface;
    const std::vector<std::uint32_t>& shown =
        (surface.Draw(lines, image.width(), image.height(), true, shownImage.data()), surface.pixels());
    if (!session_file::WritePixels(argv[2], shown.size(), [&shown](std::size_t i) { return shown[i]; }))
        return 2;

    std::cout << "{\"width\": " << image.width() << ", \"height\": " << image.height() << ", \"prints\": [";
    for (std::size_t i = 0; i < host.pages.size(); ++i) std::cout << (i ? ", " : "") << Json(host.pages[i].name);
    std::cout << "], \"controls\": {";
    bool first = true;
    for (const auto& [c, n] : names) {
        const std::string caption = session_file::ShownCaption(c);
        int value = 0;
        if (auto* cb = As<CommandButton>(c)) value = cb->bold();
        else if (auto* cx = As<CheckBox>(c)) value = cx->isChecked();
        else if (auto* co = As<OptionButton>(c)) value = co->isChecked();
        std::cout << (first ? "" : ", ") << "\n  " << Json(n) << ": {\"caption\": " << Json(caption)
                  << ", \"visible\": " << (c->isVisible() ? "true" : "false")
                  << ", \"enabled\": " << (c->isEnabled() ? "true" : "false") << ", \"value\": " << value
                  << ", \"x\": " << c->x() << ", \"y\": " << c->y() << "}";
        first = false;
    }
    std::cout << "\n}}\n";
    return 0;
}

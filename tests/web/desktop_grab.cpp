// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a scripted session of the mouse and the controls on the desktop's
// window (FormWindow, Qt on the offscreen platform) and writes the drawing
// surface as the window paints it, the image with the overlay lines and the
// eraser cursor above it but without the tip letters (child widgets) or
// the focus frame: 0xFFRRGGBB, row by row, little endian, to PIXELS_FILE.
// The browser tests compare the page's surface and overlay canvases with it.
// With CONTROLS_FILE, also every control's box as the desktop lays it out
// (in its parent's pixels: the window's, or the surface's for the letters
// and the name), what it shows, its font's stretch and where the baseline
// of its text lies below its top (the font's ascent), as JSON, which the
// page must equal.
//   web_desktop_grab SESSION_FILE PIXELS_FILE [CONTROLS_FILE]
//
// The session's steps (tests/web/session_file.h): the mouse (press, move,
// release) and clicks on controls.
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "qt/widgets.h"
#include "tests/web/session_file.h"
#include "window/control_names.h"

namespace {

Qt::MouseButton Button(int b) {
    return b == 1 ? Qt::LeftButton : b == 2 ? Qt::RightButton : b == 4 ? Qt::MiddleButton : Qt::NoButton;
}

Qt::MouseButtons Buttons(int mask) {
    Qt::MouseButtons held;
    for (int b : {1, 2, 4})
        if (mask & b) held |= Button(b);
    return held;
}

void Send(QWidget* surface, QEvent::Type type, Qt::MouseButton button, int held, double x, double y) {
    const QPointF local(x, y);
    QMouseEvent e(type, local, surface->mapTo(surface->window(), local), surface->mapToGlobal(local), button,
                  Buttons(held), Qt::NoModifier);
    QApplication::sendEvent(surface, &e);
}

bool WriteControls(const char* path, Form1& form) {
    std::ofstream out(path);
    out << "{";
    bool first = true;
    for (const auto& [c, n] : ControlNames(form)) {
        out << (first ? "" : ",") << "\n  " << session_file::Json(n) << ": {\"box\": [" << c->x() << ", " << c->y()
            << ", " << c->width() << ", " << c->height() << "], \"onSurface\": " << (c->parent() ? "true" : "false")
            << ", \"caption\": " << session_file::Json(session_file::ShownCaption(c)) << ", \"visible\": " << (c->isVisible() ? "true" : "false")
            << ", \"stretch\": " << c->font().stretch
            << ", \"ascent\": " << QFontMetricsF(ToQFont(c->font())).ascent() << "}";
        first = false;
    }
    out << "\n}\n";
    if (!out) std::cerr << "cannot write " << path << "\n";
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: web_desktop_grab SESSION_FILE PIXELS_FILE [CONTROLS_FILE]\n";
        return 2;
    }
    FormWindow window;
    window.show();
    QApplication::processEvents();
    QWidget* surface = window.gamenWidget();
    std::map<std::string, Control*> byName;
    for (const auto& [c, n] : ControlNames(window.form)) byName[n] = c;

    int held = 0;
    const bool ran = session_file::ForEachStep(argv[1], [&](const session_file::Step& s) -> std::string {
        if (s.kind == "press") {
            held |= s.button;
            Send(surface, QEvent::MouseButtonPress, Button(s.button), held, s.x, s.y);
        } else if (s.kind == "move") {
            Send(surface, QEvent::MouseMove, Qt::NoButton, held, s.x, s.y);
        } else if (s.kind == "release") {
            held &= ~s.button;
            Send(surface, QEvent::MouseButtonRelease, Button(s.button), held, s.x, s.y);
        } else if (s.kind == "click") {
            auto* button =
                byName.count(s.text) ? qobject_cast<QAbstractButton*>(window.widget(byName[s.text])) : nullptr;
            if (!button) return "no control " + s.text;
            button->click();
        } else {
            return "not a step of the mouse or the controls: " + s.kind;
        }
        QApplication::processEvents();
        return std::string();
    });
    if (!ran) return 2;

    QImage grab(surface->size(), QImage::Format_RGB32);
    grab.fill(Qt::black);
    surface->render(&grab, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const auto pixel = [&grab](std::size_t i) {
        const int row = int(i) / grab.width(), col = int(i) % grab.width();
        return std::uint32_t(reinterpret_cast<const QRgb*>(grab.constScanLine(row))[col] | 0xFF000000u);
    };
    if (!session_file::WritePixels(argv[2], std::size_t(grab.width()) * std::size_t(grab.height()), pixel))
        return 2;
    if (argc == 4 && !WriteControls(argv[3], window.form)) return 2;
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a scripted session of the mouse and the controls on the desktop's
// window (FormWindow, Qt on the offscreen platform) and writes the drawing
// surface as the window paints it, the image with the overlay lines and the
// eraser cursor above it but without the tip letters (child widgets) or
// the focus frame: 0xFFRRGGBB, row by row, little endian, to PIXELS_FILE.
// The browser tests compare the page's surface and overlay canvases with it.
//   web_desktop_grab SESSION_FILE PIXELS_FILE
//
// A session is one step a line ('#' starts a comment):
//   press BUTTON X Y     move BUTTONS X Y     release BUTTON X Y
//       (surface pixels; 1 left, 2 right, 4 middle; moves give the held mask)
//   click NAME           (a control by its layout name: Command4, Check1(2))
#include <QAbstractButton>
#include <QApplication>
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
#include "web/control_names.h"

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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: web_desktop_grab SESSION_FILE PIXELS_FILE\n";
        return 2;
    }
    std::ifstream session(argv[1]);
    if (!session) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }
    FormWindow window;
    window.show();
    QApplication::processEvents();
    QWidget* surface = window.gamenWidget();
    std::map<std::string, Control*> byName;
    for (const auto& [c, n] : ControlNames(window.form)) byName[n] = c;

    std::string line;
    int lineNumber = 0, held = 0;
    while (std::getline(session, line)) {
        ++lineNumber;
        std::istringstream in(line);
        std::string step;
        if (!(in >> step) || step[0] == '#') continue;
        double x = 0, y = 0;
        int b = 0;
        if (step == "press" && in >> b >> x >> y) {
            held |= b;
            Send(surface, QEvent::MouseButtonPress, Button(b), held, x, y);
        } else if (step == "move" && in >> b >> x >> y) {
            Send(surface, QEvent::MouseMove, Qt::NoButton, held, x, y);
        } else if (step == "release" && in >> b >> x >> y) {
            held &= ~b;
            Send(surface, QEvent::MouseButtonRelease, Button(b), held, x, y);
        } else if (step == "click") {
            std::string name;
            in >> name;
            auto* button = byName.count(name) ? qobject_cast<QAbstractButton*>(window.widget(byName[name])) : nullptr;
            if (!button) {
                std::cerr << argv[1] << ":" << lineNumber << ": no control " << name << "\n";
                return 2;
            }
            button->click();
        } else {
            std::cerr << argv[1] << ":" << lineNumber << ": cannot read: " << line << "\n";
            return 2;
        }
        QApplication::processEvents();
    }

    QImage grab(surface->size(), QImage::Format_RGB32);
    grab.fill(Qt::black);
    surface->render(&grab, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    std::ofstream pixels(argv[2], std::ios::binary);
    for (int row = 0; row < grab.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(grab.constScanLine(row));
        for (int col = 0; col < grab.width(); ++col) {
            const QRgb v = p[col] | 0xFF000000u;
            const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
            pixels.write(bytes, 4);
        }
    }
    if (!pixels) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 2;
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of a drag through a real X server: a Qt window of the
// applet's size whose child, of the drawing surface's size and place,
// repaints a 40 x 40 square under the pointer on every move while a button
// is held, in a new color each time, and does nothing else. What a drag
// costs here is what Qt's own path from the X server to the screen costs.
//
// Usage: baseline_drag [WIDTHxHEIGHT]
// With a size, the window has that size and shows the applet's layout
// scaled to fit as the applet does (window/view_fit.h): the child lies where
// the surface shows, and the square is 40 x 40 layout pixels, scaled the
// same way.
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <cstdio>

#include "window/view_fit.h"

namespace {

class Square : public QWidget {
public:
    Square(QWidget* parent, int side) : QWidget(parent), side_(side) {}

protected:
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton)) return;
        ++moves_;
        update(QRect(e->position().toPoint() - QPoint(side_ / 2, side_ / 2), QSize(side_, side_)));
    }
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.fillRect(e->rect(), QColor::fromHsv(int(moves_ % 360), 255, 255));
    }

private:
    int side_;
    long moves_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // As the applet: every move reaches the widget.
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    const FitSize layout{1024, 687};
    FitSize size = layout;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &size.width, &size.height) != 2) {
        std::fprintf(stderr, "usage: %s [WIDTHxHEIGHT]\n", argv[0]);
        return 2;
    }
    const ViewFit fit = FitLayout(layout, size, 1);
    const Rect surface = ToWindow(fit, {8, 48, 846, 630});
    QWidget window;
    window.setWindowTitle(QStringLiteral("baseline drag"));
    window.setFixedSize(size.width, size.height);
    auto* square = new Square(&window, int(std::lround(40 * fit.scale)));
    square->setGeometry(surface.left, surface.top, surface.width, surface.height);
    square->setAutoFillBackground(true);
    square->setPalette(QPalette(Qt::white));
    window.show();
    return app.exec();
}

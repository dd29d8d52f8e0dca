// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of a drag through a real X server: a Qt window of the
// applet's size whose child, of the drawing surface's size and place,
// repaints a 40 x 40 square under the pointer on every move while a button
// is held, in a new color each time, and does nothing else. What a drag
// costs here is what Qt's own path from the X server to the screen costs.
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

class Square : public QWidget {
public:
    explicit Square(QWidget* parent) : QWidget(parent) {}

protected:
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton)) return;
        ++moves_;
        update(QRect(e->position().toPoint() - QPoint(20, 20), QSize(40, 40)));
    }
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.fillRect(e->rect(), QColor::fromHsv(int(moves_ % 360), 255, 255));
    }

private:
    long moves_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // As the applet: every move reaches the widget.
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("baseline drag"));
    window.setFixedSize(1024, 687);
    auto* square = new Square(&window);
    square->setGeometry(8, 48, 846, 630);
    square->setAutoFillBackground(true);
    square->setPalette(QPalette(Qt::white));
    window.show();
    return app.exec();
}

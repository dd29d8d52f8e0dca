// SPDX-License-Identifier: GPL-3.0-or-later
// With the toolkit's compression of pointer moves off, as the applet runs,
// every pointer move takes one drag step: N moves give N steps, none is
// merged with the next or left for later, and the tip ends where the sum of
// the moves puts it. The moves enter where the platform's input does, at
// the window, and go through the application to the surface.
#include <QApplication>
#include <QTest>
#include <QWindow>

#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "support/fake_print_services.h"

namespace {

// The window point of a surface point.
QPoint InWindow(FormWindow& window, QPoint surfacePoint) {
    return window.gamenWidget()->mapTo(&window, surfacePoint);
}

}  // namespace

class NoSkippedMovesTest : public QObject {
    Q_OBJECT

private slots:
    void everyMoveTakesADragStep_data();
    void everyMoveTakesADragStep();
};

void NoSkippedMovesTest::everyMoveTakesADragStep_data() {
    QTest::addColumn<int>("tip");    // 1..5 for A..E
    QTest::addColumn<int>("moves");  // queued before the events are processed
    QTest::addColumn<QPoint>("step");
    QTest::newRow("C, 40 one-pixel moves") << 3 << 40 << QPoint(1, 0);
    QTest::newRow("A, 200 diagonal moves") << 1 << 200 << QPoint(1, 1);
    QTest::newRow("E, 300 moves up and left") << 5 << 300 << QPoint(-1, -1);
}

void NoSkippedMovesTest::everyMoveTakesADragStep() {
    QFETCH(int, tip);
    QFETCH(int, moves);
    QFETCH(QPoint, step);

    FormWindow shown(std::make_unique<FakePrintServices>());
    Form1& form = shown.form;
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));

    // Count what reaches the surface's move handler.
    int handled = 0;
    GamenWidget* surface = shown.gamenWidget();
    const auto handler = surface->MouseMove;
    surface->MouseMove = [&handled, handler](int pointer, int held, double x, double y) {
        ++handled;
        handler(pointer, held, x, y);
    };

    const Vertex start = form.star.Tip(tip - 1);
    const QPoint grab(int(start.x), int(start.y));
    QWindow* window = shown.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, InWindow(shown, grab));
    QCOMPARE(int(form.pointer.dragVertex), tip);

    handled = 0;
    for (int i = 1; i <= moves; ++i) QTest::mouseMove(window, InWindow(shown, grab + step * i));
    QCoreApplication::processEvents();
    QCOMPARE(handled, moves);

    const Vertex end = form.star.Tip(tip - 1);
    QCOMPARE(QPointF(end.x, end.y), QPointF(start.x, start.y) + QPointF(step * moves));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, InWindow(shown, grab + step * moves));
    QCOMPARE(int(form.pointer.dragVertex), 0);
}

int main(int argc, char** argv) {
    // As the applet's main: every pointer move reaches the surface.
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    NoSkippedMovesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_no_skipped_moves.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The surface repaints only what a move changed. What the window's backing
// store holds after a drag (many small repaints) must be what one full
// repaint of the surface gives: nothing left over from an earlier step,
// nothing missing, in every tool state the drag can meet.
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "support/fake_print_services.h"
#include "support/pointer_support.h"
#include "support/window_support.h"

using pointer_support::Mouse;

namespace {

// The surface as the backing store holds it (the offscreen platform grabs
// a window from its backing store).
QImage StoredSurface(FormWindow& window) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    const GamenWidget* surface = window.gamenWidget();
    const QPoint at = surface->mapTo(&window, QPoint(0, 0));
    return window.screen()
        ->grabWindow(window.winId(), at.x(), at.y(), surface->width(), surface->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The first pixel where the two differ, or an empty text.
QString FirstDifference(const QImage& got, const QImage& want) {
    if (got.size() != want.size()) return QStringLiteral("sizes differ");
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y))
                return QStringLiteral("(%1, %2): %3, full repaint %4")
                    .arg(x)
                    .arg(y)
                    .arg(window_support::Describe(got.pixel(x, y)),
                         window_support::Describe(want.pixel(x, y)));
    return {};
}

// The first control whose widget is not where the control is or, for a
// label, does not show its text; an empty text when every one is.
QString FirstWidgetBehind(const FormWindow& window) {
    for (Control* c : window.form.controls()) {
        const QWidget* w = window.widget(c);
        if (!w) continue;
        const QRect place(c->x(), c->y(), c->width(), c->height());
        if (w->geometry() != place)
            return QStringLiteral("%1 at (%2, %3), its control at (%4, %5)")
                .arg(w->objectName())
                .arg(w->x())
                .arg(w->y())
                .arg(place.x())
                .arg(place.y());
        const auto* l = dynamic_cast<const Label*>(c);
        const auto* shown = qobject_cast<const QLabel*>(w);
        if (l && shown && shown->text() != QString::fromStdU16String(l->shownText()))
            return QStringLiteral("a label shows \"%1\", its control \"%2\"")
                .arg(shown->text(), QString::fromStdU16String(l->shownText()));
    }
    return {};
}

// The tip's position in surface pixels.
QPointF Tip(const Form1& form, int k) {
    const Vertex& v = form.star.Tip(k - 1);
    return QPointF(v.x, v.y);
}

}  // namespace

class RepaintTest : public QObject {
    Q_OBJECT

private slots:
    void dragRepaintsLikeAFullRepaint_data();
    void dragRepaintsLikeAFullRepaint();
    void lastStepOfADragShown_data();
    void lastStepOfADragShown();
};

void RepaintTest::dragRepaintsLikeAFullRepaint_data() {
    QTest::addColumn<QString>("before");  // what is done before the drag
    QTest::addColumn<int>("tip");         // 1..5 for A..E
    QTest::addColumn<int>("burst");       // moves sent between two repaints
    QTest::newRow("C, one repaint per move") << QString() << 3 << 1;
    QTest::newRow("A, bursts of moves") << QString() << 1 << 5;
    QTest::newRow("E, nonClear trail") << QStringLiteral("nonClear") << 5 << 1;
    QTest::newRow("B, over a print snapshot of memo writing") << QStringLiteral("memo+print") << 2
                                                              << 1;
    QTest::newRow("D, grid and a straight line") << QStringLiteral("grid+line") << 4 << 2;
    QTest::newRow("C, regular star, memo writing") << QStringLiteral("regular+memo") << 3 << 3;
}

void RepaintTest::dragRepaintsLikeAFullRepaint() {
    QFETCH(QString, before);
    QFETCH(int, tip);
    QFETCH(int, burst);

    auto services = std::make_unique<FakePrintServices>();
    services->names = {QStringLiteral("さくら")};
    const FakePrintServices* printer = services.get();
    FormWindow window(std::move(services));
    Form1& form = window.form;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Mouse mouse(window.gamenWidget());

    if (before == QLatin1String("nonClear")) form.Check3->setValue(1);
    if (before == QLatin1String("memo+print")) {
        // Writing across both edges of B, kept under every later clear.
        form.Command3_Click();
        mouse.Drag(QPointF(180, 320), QPointF(520, 300), 10);
        form.Command3_Click();
        form.Command6_Click();
        QCOMPARE(printer->printedPages.size(), 1);
    }
    if (before == QLatin1String("grid+line")) {
        form.Command4_Click();  // grid on
        form.Command5_Click();  // line mode
        mouse.Drag(QPointF(60, 590), QPointF(780, 80), 6);
        form.Command5_Click();  // back to tip-drag mode
    }
    if (before == QLatin1String("regular+memo")) {
        form.Command7_Click();
        form.Command3_Click();  // memo mode
        mouse.Drag(QPointF(380, 300), QPointF(470, 340), 8);
        form.Command3_Click();  // back to tip-drag mode
    }
    StoredSurface(window);

    // A path with small steps, long jumps and a stretch off the surface.
    const QPointF start = Tip(form, tip);
    const QPointF steps[] = {{1, 0},   {1, 1},     {0, 2},    {-3, 1},  {25, -40},
                             {60, 75}, {-900, 20}, {900, -5}, {-17, -9}, {2, 2}};
    mouse.Press(Qt::LeftButton, start);
    QPointF at = start;
    int sent = 0;
    for (int round = 0; round < 3; ++round) {
        for (const QPointF& step : steps) {
            at += step;
            mouse.Move(at);
            if (++sent % burst == 0) StoredSurface(window);
        }
    }
    mouse.Release(Qt::LeftButton, at);
    QVERIFY2(Tip(form, tip) != start, "the tip did not move");

    const QImage partial = StoredSurface(window);
    window.gamenWidget()->update();
    const QImage full = StoredSurface(window);
    window_support::SaveIfAsked(partial, QStringLiteral("repaint-partial"));
    window_support::SaveIfAsked(full, QStringLiteral("repaint-full"));
    const QString difference = FirstDifference(partial, full);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void RepaintTest::lastStepOfADragShown_data() {
    QTest::addColumn<bool>("release");  // let go after the moves, or hold still
    QTest::newRow("let go: at once") << true;
    QTest::newRow("held still: within a frame") << false;
}

// Moves come faster than the screen's frames, so most of their repaints
// wait for the next frame, and so do the tip letters' moves and the
// readouts' texts; the last step still reaches the screen: at once when the
// button is let go (only the events already posted are delivered, no timer
// runs), and by the end of the frame while it is held still.
void RepaintTest::lastStepOfADragShown() {
    QFETCH(bool, release);
    FormWindow window(std::make_unique<FakePrintServices>());
    Form1& form = window.form;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Mouse mouse(window.gamenWidget());
    StoredSurface(window);

    const QPointF start = Tip(form, 3);
    mouse.Press(Qt::LeftButton, start);
    QPointF at = start;
    for (int i = 0; i < 12; ++i) {
        at += QPointF(3, 2);
        mouse.Move(at);
        QCoreApplication::sendPostedEvents();
    }
    if (release)
        mouse.Release(Qt::LeftButton, at);
    else
        QVERIFY(QTest::qWaitFor([&window] {
            QCoreApplication::sendPostedEvents();
            return !window.frameHeld();
        }));
    QVERIFY2(Tip(form, 3) != start, "the tip did not move");

    const QImage shown = StoredSurface(window);
    const QString behind = FirstWidgetBehind(window);
    QVERIFY2(behind.isEmpty(), qPrintable(behind));
    const QImage rendered = window.gamenWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    window_support::SaveIfAsked(shown, QStringLiteral("last-step-shown"));
    const QString difference = FirstDifference(shown, rendered);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    if (!release) mouse.Release(Qt::LeftButton, at);
}

QTEST_MAIN(RepaintTest)
#include "tst_repaint.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The window at another size than its layout's: maximised, full screen, or
// on a screen smaller than the layout. The layout keeps its own pixels; the
// window shows all of it scaled to fit and centred, and pointer positions
// reach the controls as the layout pixels under them, so that clicks, drags,
// strokes and lines do exactly what they do at the layout's size.
// (The initial star: A (400,100), B (150,500), C (600,200), D (100,250),
// E (650,550), in surface pixels; the surface's corner is window pixel
// (8, 48).)
#include <QPointingDevice>
#include <QScreen>
#include <QtTest>
#include <memory>

#include "support/fake_print_services.h"
#include "support/pointer_support.h"
#include "support/window_dump.h"
#include "qt/print/print_page.h"
#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "window/main_window.h"
#include "qt/scaled_view.h"

namespace {

constexpr unsigned kCompared = window_dump::Controls | window_dump::Overlays | window_dump::Model |
                               window_dump::Pixels | window_dump::Focus;

enum class Input { Mouse, Finger };

// Plays `scene` on the window, whose layout shows `scale` window pixels per
// layout pixel from the window's corner. A scene is a list of steps, each
// a word and a point in layout pixels of the window: "click x y", "press
// x y", "move x y", "release x y".
void Play(FormWindow& form, double scale, const QString& scene, Input input, QPointingDevice* finger) {
    QWindow* window = form.windowHandle();
    for (const QString& step : scene.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList w = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QPoint at(qRound(w.value(1).toInt() * scale), qRound(w.value(2).toInt() * scale));
        const QString what = w.value(0);
        if (what == QLatin1String("click")) {
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
        } else if (input == Input::Finger) {
            if (what == QLatin1String("press")) QTest::touchEvent(window, finger).press(0, at);
            if (what == QLatin1String("move")) QTest::touchEvent(window, finger).move(0, at);
            if (what == QLatin1String("release")) QTest::touchEvent(window, finger).release(0, at);
        } else {
            if (what == QLatin1String("press")) QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
            if (what == QLatin1String("move")) QTest::mouseMove(window, at);
            if (what == QLatin1String("release"))
                QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
        }
    }
    QCoreApplication::processEvents();
}

std::unique_ptr<FormWindow> Shown() {
    auto form = std::make_unique<FormWindow>(std::make_unique<FakePrintServices>());
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
    return form;
}

// Resizes the shown window and lets the resize arrive.
bool ResizeTo(FormWindow& form, QSize size) {
    form.resize(size);
    QCoreApplication::processEvents();
    return form.size() == size;
}

}  // namespace

class TestFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sceneAsAtLayoutSize_data();
    void sceneAsAtLayoutSize();
    void changesDrawnAsTheWholeView_data();
    void changesDrawnAsTheWholeView();
    void wholeRepaintBeforeTheFrameShowsTheImage();
    void focusFrameMovedAsAWholeRepaint();
    void controlsBeyondASmallWindowShowTheirChanges();
    void widerWindowShowsTheLayoutAsItIs();
    void enlargedPictureInPlace();
    void layoutSizeAgainAsBefore();
    void fullScreenByF11();
    void printedAtTheLayoutsSize();
    void printInAScaledWindow();
    void opensWithinTheScreen();

private:
    QPointingDevice* finger_ = nullptr;
};

void TestFit::initTestCase() { finger_ = QTest::createTouchDevice(); }

void TestFit::sceneAsAtLayoutSize_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("scene");
    // The readout boxes ticked, then C dragged by (40, 60) from 8 pixels
    // to its left.
    const QString dragC = QStringLiteral(
        "click 900 132; click 960 132; press 600 248; move 608 260; move 616 272; move 624 284; "
        "move 632 296; move 640 308; release 640 308");
    // メモ, a stroke, メモ again.
    const QString memo = QStringLiteral(
        "click 572 24; press 108 148; move 110 150; move 160 178; move 162 348; release 162 348; "
        "click 572 24");
    // 直線, a line.
    const QString line = QStringLiteral("click 276 24; press 28 78; move 408 248; move 820 650; release 820 650");
    const struct {
        const char* name;
        QSize window;
        double scale;
    } sizes[] = {{"twice", {2048, 1374}, 2}, {"one and a half", {1536, 1031}, 1.5}, {"half", {512, 344}, 0.5}};
    for (const auto& s : sizes) {
        QTest::addRow("%s: drag C", s.name) << s.window << s.scale << int(Input::Mouse) << dragC;
        QTest::addRow("%s: memo stroke", s.name) << s.window << s.scale << int(Input::Mouse) << memo;
        QTest::addRow("%s: straight line", s.name) << s.window << s.scale << int(Input::Mouse) << line;
        QTest::addRow("%s: drag C by finger", s.name) << s.window << s.scale << int(Input::Finger) << dragC;
    }
}

// The scene played through the fitted window, the window then shown at the
// layout's size again, is the scene played at the layout's size: every
// control, overlay, value, pixel of the surface and the focus.
void TestFit::sceneAsAtLayoutSize() {
    QFETCH(QSize, window);
    QFETCH(double, scale);
    QFETCH(int, input);
    QFETCH(QString, scene);
    auto natural = Shown();
    QVERIFY(natural);
    Play(*natural, 1, scene, Input(input), finger_);
    const QStringList expected = window_dump::Dump(*natural, kCompared);

    auto fitted = Shown();
    QVERIFY(fitted);
    const QStringList untouched = window_dump::Dump(*fitted, kCompared);
    QVERIFY(ResizeTo(*fitted, window));
    QVERIFY(!fitted->scaledView()->fit().natural);
    QCOMPARE(fitted->scaledView()->fit().scale, scale);
    Play(*fitted, scale, scene, Input(input), finger_);
    QVERIFY(ResizeTo(*fitted, FormWindow::kLayoutSize));
    const QStringList seen = window_dump::Dump(*fitted, kCompared);
    QVERIFY(seen != untouched);
    const QString difference = window_dump::FirstDifference(expected, seen);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The window as the screen shows it, once a repaint held back during a
// drag has been made; a null image when it never was.
QImage OnScreen(FormWindow& f) {
    for (;;) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (!f.frameHeld()) break;
        if (!QTest::qWaitFor([&f] { return !f.frameHeld(); })) return {};
    }
    return f.screen()->grabWindow(f.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle that holds every pixel where two images of one
// size differ; empty when they are equal.
QRect DifferingPixels(const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (p[x] != q[x]) box |= QRect(x, y, 1, 1);
    }
    return box;
}

// Counts the window pixels that paints of a widget cover.
class PaintedPixels : public QObject {
public:
    qint64 pixels = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) pixels += qint64(r.width()) * r.height();
        return QObject::eventFilter(watched, e);
    }
};

void TestFit::changesDrawnAsTheWholeView_data() {
    QTest::addColumn<QSize>("window");
    QTest::newRow("one and a half") << QSize(1536, 1031);
    QTest::newRow("twice") << QSize(2048, 1374);
    QTest::newRow("full HD") << QSize(1920, 1080);
    QTest::newRow("1280 x 800") << QSize(1280, 800);
    QTest::newRow("three quarters") << QSize(768, 600);
    QTest::newRow("wider") << QSize(1280, 687);
}

// After every click, key and step of a drag, a memo stroke, the eraser's
// circle following the pointer and a straight line, the view shows what a paint of the whole view from nothing shows,
// pixel for pixel: no change of the controls or the surface is missed,
// wherever they lie, and none shows otherwise than in the whole picture.
// A step of a drag repaints a part of the window only.
void TestFit::changesDrawnAsTheWholeView() {
    QFETCH(QSize, window);
    auto f = Shown();
    QVERIFY(f);
    QVERIFY(ResizeTo(*f, window));
    const ViewFit fit = f->scaledView()->fit();
    QVERIFY(!fit.natural);
    PaintedPixels painted;
    f->scaledView()->installEventFilter(&painted);
    const QStringList steps = {
        QStringLiteral("click 900 132"), QStringLiteral("click 960 132"),
        QStringLiteral("press 600 248"), QStringLiteral("move 612 260"), QStringLiteral("move 640 308"),
        QStringLiteral("move 700 400"), QStringLiteral("release 700 400"), QStringLiteral("key C"),
        QStringLiteral("key Right"), QStringLiteral("key Down"),
        QStringLiteral("click 572 24"), QStringLiteral("press 108 148"), QStringLiteral("move 160 178"),
        QStringLiteral("move 164 348"), QStringLiteral("release 164 348"), QStringLiteral("click 872 16"),
        QStringLiteral("move 300 300"), QStringLiteral("move 320 310"), QStringLiteral("click 572 24"),
        QStringLiteral("click 276 24"), QStringLiteral("press 28 78"), QStringLiteral("move 408 248"),
        QStringLiteral("release 408 248"), QStringLiteral("click 892 76"), QStringLiteral("press 300 400"),
        QStringLiteral("move 301 401"), QStringLiteral("release 301 401")};
    bool eraserSeen = false;
    for (const QString& step : steps) {
        const QStringList w = step.split(QLatin1Char(' '));
        QWindow* handle = f->windowHandle();
        painted.pixels = 0;
        if (w[0] == QLatin1String("key")) {
            QTest::keyClick(handle, w[1] == QLatin1String("C")       ? Qt::Key_C
                                    : w[1] == QLatin1String("Right") ? Qt::Key_Right
                                                                     : Qt::Key_Down);
        } else {
            const QPoint at(qRound(fit.left + w[1].toInt() * fit.scale), qRound(fit.top + w[2].toInt() * fit.scale));
            if (w[0] == QLatin1String("click")) QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at);
            if (w[0] == QLatin1String("press")) QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, at);
            if (w[0] == QLatin1String("move")) QTest::mouseMove(handle, at);
            if (w[0] == QLatin1String("release"))
                QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, at);
        }
        const QImage shown = OnScreen(*f);
        const qint64 stepPixels = painted.pixels;
        eraserSeen = eraserSeen || f->form.gamen->Shape1.isVisible();
        f->scaledView()->RepaintWhole();
        const QImage whole = OnScreen(*f);
        QVERIFY2(!shown.isNull() && !whole.isNull(), "a held repaint was never made");
        const QRect wrong = DifferingPixels(shown, whole);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("after '%1': pixels differ within (%2, %3) to (%4, %5)")
                                                 .arg(step)
                                                 .arg(wrong.left())
                                                 .arg(wrong.top())
                                                 .arg(wrong.right())
                                                 .arg(wrong.bottom())));
        if (w[0] == QLatin1String("move") && step != QLatin1String("move 301 401"))
            QVERIFY2(stepPixels * 4 < qint64(window.width()) * window.height(),
                     qPrintable(QStringLiteral("'%1' repainted %2 pixels").arg(step).arg(stepPixels)));
    }
    QVERIFY(eraserSeen);
    QVERIFY(f->form.gamen->Line4(0)->isVisible());
    QCOMPARE(f->form.grid.gridShown, 1);
    // The keys reached the surface: C was chosen and moved.
    QCOMPARE(f->form.star.C.x, 701);
    QCOMPARE(f->form.star.C.y, 353);
}

// A repaint of the whole view that comes before the frame of a change to
// the image (the window exposed again, say) shows the image as it is, and
// what the frame then paints agrees with it.
void TestFit::wholeRepaintBeforeTheFrameShowsTheImage() {
    auto f = Shown();
    QVERIFY(f);
    QVERIFY(ResizeTo(*f, QSize(1920, 1080)));
    const QImage before = OnScreen(*f);
    f->form.surface.setPenWidth(3);
    f->form.surface.DrawLine(700, 80, 820, 160, MakeRgb(255, 128, 0));
    f->gamenWidget()->FlushImageChanges();
    f->scaledView()->repaint();
    const QImage shown = OnScreen(*f);
    QVERIFY(shown != before);
    f->scaledView()->RepaintWhole();
    QCOMPARE(OnScreen(*f), shown);
}

// The keys move tip C, and with it the focus frame, one pixel at a time
// across a whole tile of the surface each way: after every step the window
// is pixel for pixel a whole repaint (scaled, the frame's pen reaches half a
// pixel beyond its rectangle).
void TestFit::focusFrameMovedAsAWholeRepaint() {
    auto f = Shown();
    QVERIFY(f);
    QVERIFY(ResizeTo(*f, QSize(1920, 1080)));
    f->gamenWidget()->setFocus();
    QTest::keyClick(f->windowHandle(), Qt::Key_C);
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
        for (int i = 0; i < 17; ++i) {
            QTest::keyClick(f->windowHandle(), key);
            const QImage shown = OnScreen(*f);
            f->scaledView()->RepaintWhole();
            const QImage whole = OnScreen(*f);
            const QRect wrong = DifferingPixels(shown, whole);
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("key %1, step %2: pixels differ within (%3, %4) to (%5, %6)")
                                                     .arg(int(key))
                                                     .arg(i)
                                                     .arg(wrong.left())
                                                     .arg(wrong.top())
                                                     .arg(wrong.right())
                                                     .arg(wrong.bottom())));
        }
    }
    QCOMPARE(f->form.star.C.x, 600);
    QCOMPARE(f->form.star.C.y, 200);
}

// In a window smaller than the layout, the controls on the right lie beyond
// the window's own rectangle: a click on "angle" there shows the readouts in
// the picture, and so does its second click hide them.
void TestFit::controlsBeyondASmallWindowShowTheirChanges() {
    auto f = Shown();
    QVERIFY(f);
    QVERIFY(ResizeTo(*f, QSize(768, 600)));  // three quarters, 42 pixels above
    const QRect readouts(648, 150, 120, 300);  // layout 864..1024, 144..544
    const QImage before = OnScreen(*f).copy(readouts);
    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(675, 141));
    QVERIFY(f->form.Label5(0)->isVisible());
    QVERIFY(f->widget(f->form.Label5(0))->isVisible());
    const QImage shown = OnScreen(*f).copy(readouts);
    QVERIFY(shown != before);
    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(675, 141));
    QVERIFY(!f->form.Label5(0)->isVisible());
    QVERIFY(!f->widget(f->form.Label5(0))->isVisible());
    QCOMPARE(OnScreen(*f).copy(readouts), before);
}

// 128 pixels more on each side than the layout: the layout shows at its own
// scale, pixel for pixel as in a window of its size, between two bands of
// the window's background.
void TestFit::widerWindowShowsTheLayoutAsItIs() {
    auto f = Shown();
    QVERIFY(f);
    const QImage natural = OnScreen(*f);
    QCOMPARE(natural.size(), FormWindow::kLayoutSize);
    QVERIFY(ResizeTo(*f, QSize(1280, 687)));
    const QImage wide = OnScreen(*f);
    QCOMPARE(wide.size(), QSize(1280, 687));
    QCOMPARE(wide.copy(128, 0, 1024, 687), natural);
    const QRgb background = qRgb(192, 255, 192);
    for (int y = 0; y < 687; y += 7)
        for (int x : {0, 64, 127, 1152, 1279}) QCOMPARE(wide.pixel(x, y), background);
}

// Twice as large: wherever the window at its own size shows one color
// over a pixel and its eight neighbours, the enlarged window shows that
// color over the pixel's own 2 x 2 window pixels: everything is in its
// place, at twice its size.
void TestFit::enlargedPictureInPlace() {
    auto f = Shown();
    QVERIFY(f);
    const QImage natural = OnScreen(*f);
    QVERIFY(ResizeTo(*f, QSize(2048, 1374)));
    const QImage screen = OnScreen(*f);
    QCOMPARE(screen.size(), QSize(2048, 1374));
    int checked = 0, wrong = 0;
    QString first;
    for (int y = 1; y + 1 < natural.height(); ++y) {
        for (int x = 1; x + 1 < natural.width(); ++x) {
            const QRgb c = natural.pixel(x, y);
            bool uniform = true;
            for (int dy = -1; dy <= 1 && uniform; ++dy)
                for (int dx = -1; dx <= 1 && uniform; ++dx) uniform = natural.pixel(x + dx, y + dy) == c;
            if (!uniform) continue;
            ++checked;
            for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                if (screen.pixel(2 * x + d.x(), 2 * y + d.y()) == c) continue;
                if (wrong++ == 0) first = QStringLiteral("(%1, %2)").arg(x).arg(y);
                break;
            }
        }
    }
    QVERIFY(checked > 500000);
    QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 of %2 differ, first at %3").arg(wrong).arg(checked).arg(first)));
}

// Fitted and back at the layout's size, the screen shows what it showed
// before, and what a render of the window shows.
void TestFit::layoutSizeAgainAsBefore() {
    auto f = Shown();
    QVERIFY(f);
    const QImage before = OnScreen(*f);
    QVERIFY(ResizeTo(*f, QSize(768, 600)));
    QVERIFY(OnScreen(*f) != before);
    QVERIFY(ResizeTo(*f, FormWindow::kLayoutSize));
    QVERIFY(f->scaledView()->isHidden());
    QCOMPARE(OnScreen(*f), before);
    QCOMPARE(f->grab().toImage().convertToFormat(QImage::Format_RGB32), before);
}

void TestFit::fullScreenByF11() {
    auto f = Shown();
    QVERIFY(f);
    QTest::keyClick(f->windowHandle(), Qt::Key_F11);
    QTRY_VERIFY(f->isFullScreen());
    QTRY_COMPARE(f->size(), f->screen()->geometry().size());
    QVERIFY(!f->scaledView()->fit().natural);
    QTest::keyClick(f->windowHandle(), Qt::Key_F11);
    QTRY_VERIFY(!f->isFullScreen());
    QTRY_COMPARE(f->size(), FormWindow::kLayoutSize);
    QVERIFY(f->scaledView()->fit().natural);
}

// The printed picture is the layout at its own size, whatever size the
// window has on the screen.
void TestFit::printedAtTheLayoutsSize() {
    auto f = Shown();
    QVERIFY(f);
    const QImage natural = WindowImage(*f, 1);
    QCOMPARE(natural.size(), FormWindow::kLayoutSize);
    for (const QSize size : {QSize(2048, 1374), QSize(768, 600)}) {
        QVERIFY(ResizeTo(*f, size));
        QCOMPARE(WindowImage(*f, 1), natural);
    }
}

// "印刷" in a scaled window prints the page it prints at the layout's size:
// the name put on the surface just before the page is taken shows on it.
void TestFit::printInAScaledWindow() {
    QList<QImage> pages;
    for (const QSize size : {FormWindow::kLayoutSize, QSize(1920, 1080), QSize(768, 600)}) {
        auto f = Shown();
        QVERIFY(f);
        QVERIFY(ResizeTo(*f, size));
        auto& services = static_cast<FakePrintServices&>(f->printServices());
        services.names = QStringList{QStringLiteral("Taro")};
        f->form.Command6_Click();
        QCOMPARE(services.printedPages.size(), 1);
        pages.append(services.printedPages.first());
    }
    QCOMPARE(pages[1], pages[0]);
    QCOMPARE(pages[2], pages[0]);
}

// The offscreen screen has 800 x 800 pixels: the window opens as large as
// fits in them, with the layout's proportions.
void TestFit::opensWithinTheScreen() {
    FormWindow form(std::make_unique<FakePrintServices>());
    QCOMPARE(form.screen()->availableGeometry().size(), QSize(800, 800));
    form.FitToScreen();
    QCOMPARE(form.size(), QSize(800, 536));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!form.scaledView()->fit().natural);
    QCOMPARE(form.scaledView()->fit().scale, 536.0 / 687);
}

QTEST_MAIN(TestFit)
#include "tst_fit.moc"

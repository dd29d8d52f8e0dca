// SPDX-License-Identifier: GPL-3.0-or-later
// One finger on a touch screen or interactive whiteboard does on the drawing
// surface exactly what the left mouse button does: it drags a tip, writes
// with the memo pen and draws a straight line. Each case runs the same
// strokes twice on a freshly started window, once as touch events from a
// registered touch screen and once as left-button mouse events, both through
// the window system, and compares everything the strokes can change. A
// finger may also leave the glass away from where it last moved; its release
// there, like a mouse button let go, moves no tip and draws nothing.
// (The initial star: A (400,100), B (150,500), C (600,200), D (100,250),
// E (650,550).)
#include <QPointingDevice>
#include <QtTest>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "support/fake_print_services.h"
#include "support/pointer_support.h"

namespace {

enum class Tool { TipDrag, Memo, Line };
enum class Input { Mouse, Finger };

// Press at the first point, move through the others, release at the last.
using Stroke = std::vector<QPoint>;
using Strokes = std::vector<Stroke>;

// Everything on the window that a stroke on the surface can change.
struct Outcome {
    std::array<Vertex, 5> tips;
    std::array<std::array<double, 4>, 5> outline;   // Line1 ends
    std::array<std::array<double, 2>, 5> letters;   // Label2 left, top
    std::array<std::array<double, 4>, 6> lines;     // Line4 ends
    std::array<Rgb, 6> lineColors;
    std::array<int, 6> boxes;                        // Check1 values
    std::array<double, 4> cursor;                    // Shape1 box
    bool cursorShown;
    std::vector<Rgb> pixels;
    ReadoutTexts readouts;
    int dragVertex, penDown, lineDragging, lineSlot, lineMode, memoMode;
    float lastX, lastY;

    static Outcome Of(const Form1& f) {
        Outcome o;
        for (int i = 0; i < 5; ++i) {
            o.tips[std::size_t(i)] = f.star.Tip(i);
            const OverlayLine* l = f.gamen->Line1(i);
            o.outline[std::size_t(i)] = {l->x1(), l->y1(), l->x2(), l->y2()};
            o.letters[std::size_t(i)] = {f.Label2(i)->left(), f.Label2(i)->top()};
        }
        for (int i = 0; i < 6; ++i) {
            const OverlayLine* l = f.gamen->Line4(i);
            o.lines[std::size_t(i)] = {l->x1(), l->y1(), l->x2(), l->y2()};
            o.lineColors[std::size_t(i)] = l->color();
            o.boxes[std::size_t(i)] = f.Check1(i)->value();
        }
        const OverlayCircle& c = f.gamen->Shape1;
        o.cursor = {c.left(), c.top(), c.width(), c.height()};
        o.cursorShown = c.isVisible();
        o.pixels = pointer_support::Pixels(f);
        o.readouts = f.readouts;
        o.dragVertex = f.pointer.dragVertex;
        o.penDown = f.memo.penDown;
        o.lineDragging = f.line.lineDragging;
        o.lineSlot = f.line.lineSlot;
        o.lineMode = f.line.lineMode;
        o.memoMode = f.memo.memoMode;
        o.lastX = f.pointer.lastX;
        o.lastY = f.pointer.lastY;
        return o;
    }
};

// Where the surface pixel `p` is in the window.
QPoint InWindow(const FormWindow& window, QPoint p) {
    const GamenWidget* surface = window.gamenWidget();
    return surface->mapTo(&window, surface->contentsRect().topLeft() + p);
}

class Driver {
public:
    Driver(FormWindow& window, Input input, QPointingDevice* screen)
        : window_(window), input_(input), screen_(screen) {}

    // Releases at `lift` when given, else at the stroke's last point.
    void Run(const Stroke& s, std::optional<QPoint> lift = std::nullopt) {
        Press(s.front());
        for (std::size_t i = 1; i < s.size(); ++i) Move(s[i]);
        if (lift)
            LiftAt(*lift);
        else
            Release(s.back());
    }

    void Press(QPoint p) {
        if (input_ == Input::Mouse)
            QTest::mousePress(window_.windowHandle(), Qt::LeftButton, Qt::NoModifier, InWindow(window_, p));
        else
            QTest::touchEvent(window_.windowHandle(), screen_).press(0, InWindow(window_, p));
    }
    void Move(QPoint p) {
        if (input_ == Input::Mouse)
            QTest::mouseMove(window_.windowHandle(), InWindow(window_, p));
        else
            QTest::touchEvent(window_.windowHandle(), screen_).move(0, InWindow(window_, p));
    }
    void Release(QPoint p) {
        if (input_ == Input::Mouse)
            QTest::mouseRelease(window_.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                InWindow(window_, p));
        else
            QTest::touchEvent(window_.windowHandle(), screen_).release(0, InWindow(window_, p));
    }
    // A release away from the last move. The mouse's goes straight to the
    // surface: through the window system, a mouse release at a new place
    // would come after a move there that Qt makes up.
    void LiftAt(QPoint p) {
        if (input_ == Input::Mouse)
            QTest::mouseRelease(window_.gamenWidget(), Qt::LeftButton, Qt::NoModifier,
                                window_.gamenWidget()->contentsRect().topLeft() + p);
        else
            Release(p);
    }

private:
    FormWindow& window_;
    Input input_;
    QPointingDevice* screen_;
};

QString Describe(const std::array<double, 4>& v) {
    return QStringLiteral("(%1, %2)-(%3, %4)").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
}

}  // namespace

Q_DECLARE_METATYPE(Tool)
Q_DECLARE_METATYPE(Input)
Q_DECLARE_METATYPE(Strokes)

class TestTouch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fingerActsAsLeftButton_data();
    void fingerActsAsLeftButton();
    void mouseAndFingerAtOnce_data();
    void mouseAndFingerAtOnce();

private:
    // Starts a window, selects the tool (and the option `option`, -1 for
    // none), runs the strokes with `input`, the last one let go at `lift`
    // when given, and returns what they left.
    Outcome Play(Input input, Tool tool, int option, const Strokes& strokes,
                 std::optional<QPoint> lift = std::nullopt);

    QPointingDevice* touchScreen_ = nullptr;
};

void TestTouch::initTestCase() {
    // Every move reaches the surface, as on a real screen with a steady hand.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    touchScreen_ = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    QVERIFY(touchScreen_);
    QCOMPARE(touchScreen_->type(), QInputDevice::DeviceType::TouchScreen);
}

Outcome TestTouch::Play(Input input, Tool tool, int option, const Strokes& strokes,
                        std::optional<QPoint> lift) {
    FormWindow window(std::make_unique<FakePrintServices>());
    const Form1& form = window.form;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        QTest::qFail("the window was not shown", __FILE__, __LINE__);
        return Outcome::Of(form);
    }
    if (tool == Tool::Memo) pointer_support::Click(window, form.Command3.get());
    if (tool == Tool::Line) pointer_support::Click(window, form.Command5.get());
    if (option >= 0 && tool == Tool::Memo) pointer_support::Click(window, form.Option1(option));
    if (option >= 0 && tool == Tool::Line) pointer_support::Click(window, form.Option2(option));
    Driver driver(window, input, touchScreen_);
    for (std::size_t i = 0; i < strokes.size(); ++i)
        driver.Run(strokes[i], i + 1 == strokes.size() ? lift : std::nullopt);
    return Outcome::Of(form);
}

void TestTouch::fingerActsAsLeftButton_data() {
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<int>("option");
    QTest::addColumn<Strokes>("strokes");
    QTest::addColumn<bool>("changes");  // the strokes change the tips, lines or pixels
    QTest::addColumn<QPoint>("lift");   // where the last stroke is let go; null: at its last point
    // Tip drags: the finger lands off the tip and keeps that offset.
    QTest::newRow("drag C down and right")
        << Tool::TipDrag << -1 << Strokes{{{570, 210}, {580, 220}, {600, 250}, {640, 300}}} << true << QPoint();
    QTest::newRow("drag A onto the panel")
        << Tool::TipDrag << -1 << Strokes{{{410, 90}, {600, 80}, {880, 60}}} << true << QPoint();
    QTest::newRow("drag E, then drag B")
        << Tool::TipDrag << -1
        << Strokes{{{650, 550}, {600, 500}, {560, 470}}, {{160, 490}, {200, 420}, {230, 400}}} << true << QPoint();
    QTest::newRow("touch away from every tip")
        << Tool::TipDrag << -1 << Strokes{{{300, 400}, {320, 420}, {340, 380}}} << false << QPoint();
    QTest::newRow("tap on D") << Tool::TipDrag << -1 << Strokes{{{100, 250}}} << false << QPoint();
    QTest::newRow("drag C, let go away from the last move")
        << Tool::TipDrag << -1 << Strokes{{{570, 210}, {580, 220}, {600, 250}}} << true << QPoint(640, 300);
    // Memo pen and eraser.
    QTest::newRow("thin red pen")
        << Tool::Memo << -1 << Strokes{{{200, 200}, {230, 215}, {260, 260}, {300, 270}}} << true << QPoint();
    QTest::newRow("thick blue pen, two strokes")
        << Tool::Memo << 6
        << Strokes{{{100, 400}, {150, 380}, {220, 390}}, {{500, 300}, {520, 330}, {480, 360}}} << true << QPoint();
    QTest::newRow("thick eraser across the marks at C")
        << Tool::Memo << 7 << Strokes{{{560, 180}, {600, 200}, {640, 230}}} << true << QPoint();
    QTest::newRow("pen touched down without moving") << Tool::Memo << -1 << Strokes{{{400, 400}}} << false << QPoint();
    QTest::newRow("thick red pen, let go away from the last move")
        << Tool::Memo << 4 << Strokes{{{200, 200}, {230, 215}, {260, 260}}} << true << QPoint(300, 270);
    QTest::newRow("thick eraser, let go away from the last move")
        << Tool::Memo << 7 << Strokes{{{560, 180}, {600, 200}}} << true << QPoint(640, 230);
    // Straight lines.
    QTest::newRow("black line") << Tool::Line << -1
                                << Strokes{{{120, 120}, {200, 160}, {420, 330}}} << true << QPoint();
    QTest::newRow("blue line, then a second one")
        << Tool::Line << 2
        << Strokes{{{50, 600}, {300, 500}, {700, 100}}, {{60, 60}, {100, 300}}} << true << QPoint();
    QTest::newRow("line of zero length") << Tool::Line << 0 << Strokes{{{333, 444}}} << true << QPoint();
    QTest::newRow("line, let go away from the last move")
        << Tool::Line << -1 << Strokes{{{50, 600}, {300, 500}}, {{120, 120}, {200, 160}}} << true
        << QPoint(420, 330);
}

void TestTouch::fingerActsAsLeftButton() {
    QFETCH(Tool, tool);
    QFETCH(int, option);
    QFETCH(Strokes, strokes);
    QFETCH(bool, changes);
    QFETCH(QPoint, lift);
    const std::optional<QPoint> liftAt = lift.isNull() ? std::nullopt : std::optional<QPoint>(lift);

    const Outcome start = Play(Input::Mouse, tool, option, {});
    if (QTest::currentTestFailed()) return;
    const Outcome mouse = Play(Input::Mouse, tool, option, strokes, liftAt);
    if (QTest::currentTestFailed()) return;
    const Outcome finger = Play(Input::Finger, tool, option, strokes, liftAt);
    if (QTest::currentTestFailed()) return;

    // The strokes reached the surface at all (or, where they should change
    // nothing, changed nothing).
    const bool changed = mouse.pixels != start.pixels || mouse.lines != start.lines ||
                         mouse.boxes != start.boxes || mouse.outline != start.outline;
    QCOMPARE(changed, changes);
    // A straight line ends where it is let go.
    if (tool == Tool::Line) {
        const QPoint end = liftAt.value_or(strokes.back().back());
        const std::array<double, 4>& last = mouse.lines[strokes.size() - 1];
        QCOMPARE(QPointF(last[2], last[3]), QPointF(end));
    }
    // Letting go elsewhere moves no tip, draws nothing and leaves the
    // circle and the last pointer position where the last move put them:
    // the same as letting go at the last point.
    if (liftAt) {
        const Outcome there = Play(Input::Mouse, tool, option, strokes);
        if (QTest::currentTestFailed()) return;
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(mouse.tips[std::size_t(i)].x, there.tips[std::size_t(i)].x);
            QCOMPARE(mouse.tips[std::size_t(i)].y, there.tips[std::size_t(i)].y);
        }
        QVERIFY(mouse.pixels == there.pixels);
        QVERIFY(mouse.cursor == there.cursor);
        QCOMPARE(mouse.lastX, there.lastX);
        QCOMPARE(mouse.lastY, there.lastY);
    }

    for (int i = 0; i < 5; ++i) {
        const QString tip = QString(QChar('A' + i));
        QVERIFY2(finger.tips[std::size_t(i)].x == mouse.tips[std::size_t(i)].x &&
                     finger.tips[std::size_t(i)].y == mouse.tips[std::size_t(i)].y,
                 qPrintable(QStringLiteral("tip %1: finger (%2, %3), mouse (%4, %5)")
                                .arg(tip)
                                .arg(finger.tips[std::size_t(i)].x)
                                .arg(finger.tips[std::size_t(i)].y)
                                .arg(mouse.tips[std::size_t(i)].x)
                                .arg(mouse.tips[std::size_t(i)].y)));
        QVERIFY2(finger.outline[std::size_t(i)] == mouse.outline[std::size_t(i)],
                 qPrintable(QStringLiteral("Line1(%1): finger %2, mouse %3")
                                .arg(i)
                                .arg(Describe(finger.outline[std::size_t(i)]),
                                     Describe(mouse.outline[std::size_t(i)]))));
        QVERIFY2(finger.letters[std::size_t(i)] == mouse.letters[std::size_t(i)],
                 qPrintable(QStringLiteral("Label2(%1) moved differently").arg(i)));
    }
    for (int i = 0; i < 6; ++i) {
        QVERIFY2(finger.lines[std::size_t(i)] == mouse.lines[std::size_t(i)],
                 qPrintable(QStringLiteral("Line4(%1): finger %2, mouse %3")
                                .arg(i)
                                .arg(Describe(finger.lines[std::size_t(i)]),
                                     Describe(mouse.lines[std::size_t(i)]))));
        QCOMPARE(finger.lineColors[std::size_t(i)], mouse.lineColors[std::size_t(i)]);
        QCOMPARE(finger.boxes[std::size_t(i)], mouse.boxes[std::size_t(i)]);
    }
    QVERIFY2(finger.cursor == mouse.cursor,
             qPrintable(QStringLiteral("Shape1: finger %1, mouse %2")
                            .arg(Describe(finger.cursor), Describe(mouse.cursor))));
    QCOMPARE(finger.cursorShown, mouse.cursorShown);
    QCOMPARE(finger.readouts, mouse.readouts);
    QCOMPARE(finger.dragVertex, mouse.dragVertex);
    QCOMPARE(finger.penDown, mouse.penDown);
    QCOMPARE(finger.lineDragging, mouse.lineDragging);
    QCOMPARE(finger.lineSlot, mouse.lineSlot);
    QCOMPARE(finger.lineMode, mouse.lineMode);
    QCOMPARE(finger.memoMode, mouse.memoMode);
    QCOMPARE(finger.lastX, mouse.lastX);
    QCOMPARE(finger.lastY, mouse.lastY);

    QCOMPARE(finger.pixels.size(), mouse.pixels.size());
    int differing = 0;
    QPoint first(-1, -1);
    for (std::size_t k = 0; k < mouse.pixels.size(); ++k) {
        if (finger.pixels[k] == mouse.pixels[k]) continue;
        if (differing++ == 0)
            first = QPoint(int(k % SurfaceImage::kWidth), int(k / SurfaceImage::kWidth));
    }
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 surface pixels differ, the first at (%2, %3)")
                                            .arg(differing)
                                            .arg(first.x())
                                            .arg(first.y())));
}

void TestTouch::mouseAndFingerAtOnce_data() {
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<Input>("holder");
    QTest::newRow("the mouse drags C") << Tool::TipDrag << Input::Mouse;
    QTest::newRow("a finger drags C") << Tool::TipDrag << Input::Finger;
    QTest::newRow("the mouse writes") << Tool::Memo << Input::Mouse;
    QTest::newRow("a finger draws a line") << Tool::Line << Input::Finger;
}

// While the mouse or a finger holds tip C, a stroke or a line, the other
// presses on tip D and moves: it is ignored, and the press ends exactly as
// it would alone. (The other lets go last: through Qt, a mouse and a touch
// screen share one grab of the surface, which the first release ends.)
void TestTouch::mouseAndFingerAtOnce() {
    QFETCH(Tool, tool);
    QFETCH(Input, holder);
    const Input other = holder == Input::Mouse ? Input::Finger : Input::Mouse;
    const auto play = [&](bool withOther) {
        FormWindow window(std::make_unique<FakePrintServices>());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) return std::optional<Outcome>();
        if (tool == Tool::Memo) pointer_support::Click(window, window.form.Command3.get());
        if (tool == Tool::Line) pointer_support::Click(window, window.form.Command5.get());
        Driver first(window, holder, touchScreen_), second(window, other, touchScreen_);
        first.Press({600, 200});
        first.Move({640, 240});
        if (withOther) {
            second.Press({100, 250});
            second.Move({150, 300});
        }
        first.Move({680, 260});
        first.Move({690, 270});
        first.Release({690, 270});
        if (withOther) second.Release({150, 300});
        return std::optional<Outcome>(Outcome::Of(window.form));
    };
    const std::optional<Outcome> alone = play(false), both = play(true);
    QVERIFY(alone && both);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(both->tips[std::size_t(i)].x, alone->tips[std::size_t(i)].x);
        QCOMPARE(both->tips[std::size_t(i)].y, alone->tips[std::size_t(i)].y);
    }
    QVERIFY(both->lines == alone->lines);
    QVERIFY(both->boxes == alone->boxes);
    QVERIFY(both->pixels == alone->pixels);
    QCOMPARE(both->readouts, alone->readouts);
    QCOMPARE(both->dragVertex, alone->dragVertex);
    QCOMPARE(both->penDown, alone->penDown);
    QCOMPARE(both->lineDragging, alone->lineDragging);
    QCOMPARE(both->lastX, alone->lastX);
    QCOMPARE(both->lastY, alone->lastY);
}

QTEST_MAIN(TestTouch)
#include "tst_touch.moc"

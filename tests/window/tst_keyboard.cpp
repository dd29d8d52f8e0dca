// SPDX-License-Identifier: GPL-3.0-or-later
// The whole window by keyboard: Tab reaches the controls in reading order,
// Space runs their Click handlers, and on the focused surface the letters
// A..E choose a tip that the arrow keys move through the pointer's drag
// step. The chosen tip's frame is a screen-only cue. Keys go through the
// window system to the focused widget of an active window (the initial
// star: A (400,100), B (150,500), C (600,200), D (100,250), E (650,550)).
#include <QScreen>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "figure/calc_angles.h"
#include "qt/print/print_page.h"
#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "support/click_count.h"
#include "support/pointer_support.h"
#include "support/window_support.h"
#include "tools/line_tool.h"

namespace {

using pointer_support::Click;
using pointer_support::Mouse;
using pointer_support::Pixels;
using window_support::ClickCount;

// The surface with its overlays, as a render.
QImage Surface(FormWindow& w) {
    return w.gamenWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// `count` presses of one key.
struct KeyRun {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int count;
};
using KeyRuns = std::vector<KeyRun>;

// Makes `w` the active window, which gets the keys; false when it does not
// become active.
bool Activate(FormWindow& w) {
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

void Key(FormWindow& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(w.windowHandle(), key, modifiers);
}

void Keys(FormWindow& w, const KeyRuns& runs) {
    for (const KeyRun& r : runs)
        for (int i = 0; i < r.count; ++i) Key(w, r.key, r.modifiers);
}

// The displacement of one press of an arrow key, as the keys should move.
QPointF Displacement(const KeyRun& r) {
    const double step = (r.modifiers & Qt::ShiftModifier) ? 10 : 1;
    switch (r.key) {
    case Qt::Key_Left: return {-step, 0};
    case Qt::Key_Right: return {step, 0};
    case Qt::Key_Up: return {0, -step};
    case Qt::Key_Down: return {0, step};
    default: return {0, 0};
    }
}

// Runs the queued work of the window, including its repaints.
void Settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The window as the screen shows it now (its backing store), in window
// pixels.
QImage OnScreen(FormWindow& w) {
    Settle();
    return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The bounding rectangle of the pixels where a and b differ.
QRect Differences(const QImage& a, const QImage& b) {
    QRect r;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) r |= QRect(x, y, 1, 1);
    return r;
}

// The chosen tip's frame in window pixels, as far as the surface shows it.
QRect FrameOnWindow(const FormWindow& w) {
    const Rect frame = w.form.KeyTipFrame();
    return QRect(frame.left, frame.top, frame.width, frame.height)
        .intersected(w.gamenWidget()->rect())
        .translated(window_support::kSurfaceOrigin);
}

// Everything of the figure that the drag step changes.
struct FigureView {
    std::vector<double> numbers;  // tips, letters, outline ends
    ReadoutTexts shown;
    std::vector<Rgb> pixels;
    QImage screen;  // the surface with its overlays

    static FigureView Of(FormWindow& w) {
        const Form1& f = w.form;
        FigureView v;
        for (int i = 0; i < 5; ++i) {
            const Vertex& t = f.star.Tip(i);
            const OverlayLine* l = f.gamen->Line1(i);
            v.numbers.insert(v.numbers.end(), {t.x, t.y, f.Label2(i)->left(), f.Label2(i)->top(),
                                               l->x1(), l->y1(), l->x2(), l->y2()});
        }
        for (int i = 0; i < 6; ++i) v.shown[std::size_t(i)] = f.Label5(i)->caption();
        v.pixels = Pixels(f);
        Settle();
        v.screen = Surface(w);
        return v;
    }
};

void CompareFigures(const FigureView& keys, const FigureView& mouse) {
    QCOMPARE(keys.numbers, mouse.numbers);
    QCOMPARE(keys.shown, mouse.shown);
    QVERIFY2(keys.pixels == mouse.pixels, "the surface images differ");
    QCOMPARE(keys.screen, mouse.screen);
}

}  // namespace

Q_DECLARE_METATYPE(KeyRuns)

// Every test, and every row of it, starts from an active window after
// start-up, as keys go to the active window.
class TestKeyboard : public QObject {
    Q_OBJECT
    std::unique_ptr<FormWindow> window_;

private slots:
    void init() {
        window_ = window_support::MakeForm();
        QVERIFY(Activate(*window_));
    }
    void cleanup() { window_.reset(); }
    void tabFollowsTheReadingOrder_data();
    void tabFollowsTheReadingOrder();
    void spaceOnInitialScreenResetsTheStar();
    void spaceOnACheckBoxRunsItsClickOnce();
    void spaceOnASlotBoxRemovesItsLine();
    void spaceOnAnOptionButtonChoosesItsColor();
    void arrowsTakeTheDragStepOfTheMouse_data();
    void arrowsTakeTheDragStepOfTheMouse();
    void keysDuringAMouseDragAddToIt();
    void keysDoNothing_data();
    void keysDoNothing();
    void focusFrameIsOnTheScreenOnly();
};

// ---- Tab and Space over the controls ----

void TestKeyboard::tabFollowsTheReadingOrder_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("afterLineColors");
    QTest::newRow("start-up: every option disabled") << QStringLiteral("none") << false;
    QTest::newRow("line mode: the line colors") << QStringLiteral("line") << false;
    QTest::newRow("memo mode: the memo pens") << QStringLiteral("memo") << false;
    // All seventeen option buttons are one exclusive group: focusing one
    // must not take the others out of the Tab chain.
    QTest::newRow("memo mode after a visit to the line colors")
        << QStringLiteral("memo") << true;
}

void TestKeyboard::tabFollowsTheReadingOrder() {
    QFETCH(QString, mode);
    QFETCH(bool, afterLineColors);
    FormWindow& w = *window_;
    Form1& f = w.form;
    if (afterLineColors) {
        Click(w, f.Command5.get());
        for (int i = 0; i < 3; ++i) Key(w, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.widget(f.Option2(2)));  // 青
        Key(w, Qt::Key_Space);
        QCOMPARE(f.line.lineColor, 9);
    }
    if (mode == QLatin1String("line")) Click(w, f.Command5.get());
    if (mode == QLatin1String("memo")) Click(w, f.Command3.get());

    // By place: the top row from the left, each block of options and boxes
    // row by row; the right-hand column from the top; the surface; ？.
    std::vector<QWidget*> expected = {w.widget(f.Command5.get())};
    if (mode == QLatin1String("line"))
        for (int i : {0, 4, 2, 1, 3})  // 赤 黄 青 緑 黒
            expected.push_back(w.widget(f.Option2(i)));
    for (int i = 0; i < 6; ++i) expected.push_back(w.widget(f.Check1(i)));
    expected.push_back(w.widget(f.Command3.get()));
    if (mode == QLatin1String("memo"))
        for (int i : {4, 5, 6, 10, 11, 7, 0, 1, 2, 8, 9, 3})
            expected.push_back(w.widget(f.Option1(i)));
    for (const Control* c : std::initializer_list<const Control*>{
             f.Command1.get(), f.Command4.get(), f.Command7.get(), f.Check2(0), f.Check2(1),
             f.Check3.get(), f.Command6.get(), f.Command2.get()})
        expected.push_back(w.widget(c));
    expected.push_back(w.gamenWidget());
    expected.push_back(w.widget(f.HelpButton.get()));

    w.widget(f.Command5.get())->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> seen = {QApplication::focusWidget()};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Key(w, Qt::Key_Tab);
        seen.push_back(QApplication::focusWidget());
    }
    expected.push_back(w.widget(f.Command5.get()));  // round to the start
    for (std::size_t i = 0; i < expected.size(); ++i)
        QVERIFY2(seen[i] == expected[i],
                 qPrintable(QStringLiteral("stop %1: %2 instead of %3")
                                .arg(i)
                                .arg(seen[i] ? seen[i]->accessibleName() : QStringLiteral("none"),
                                     expected[i]->accessibleName())));

    // Shift+Tab goes back the same way.
    Key(w, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w.widget(f.HelpButton.get()));
    Key(w, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w.gamenWidget());
    Key(w, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w.widget(f.Command2.get()));
}

void TestKeyboard::spaceOnInitialScreenResetsTheStar() {
    FormWindow& w = *window_;
    Form1& f = w.form;
    const FigureView initial = FigureView::Of(w);
    Mouse(w.gamenWidget()).Drag(QPointF(600, 200), QPointF(660, 260), 2);
    QCOMPARE(f.star.Tip('C').x, 660.0);

    w.widget(f.Command1.get())->setFocus(Qt::TabFocusReason);
    Key(w, Qt::Key_Space);
    CompareFigures(FigureView::Of(w), initial);
}

void TestKeyboard::spaceOnACheckBoxRunsItsClickOnce() {
    FormWindow& w = *window_;
    Form1& f = w.form;
    ClickCount clicks(f.Check2(0)->Click);
    w.widget(f.Check2(0))->setFocus(Qt::TabFocusReason);

    Key(w, Qt::Key_Space);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(f.Check2(0)->value(), 1);
    QCOMPARE(f.readout.anglesShown, 1);  // a second run would have hidden them again
    for (int i = 0; i <= 4; ++i) QVERIFY(w.widget(f.Label5(i))->isVisible());
    QVERIFY(!w.widget(f.Label5(5))->isVisible());

    Key(w, Qt::Key_Space);
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(f.readout.anglesShown, 0);
    for (int i = 0; i <= 4; ++i) QVERIFY(!w.widget(f.Label5(i))->isVisible());
}

void TestKeyboard::spaceOnASlotBoxRemovesItsLine() {
    FormWindow& w = *window_;
    Form1& f = w.form;
    Click(w, f.Command5.get());
    Mouse(w.gamenWidget()).Drag(QPointF(100, 400), QPointF(300, 420), 2);
    QCOMPARE(f.Check1(0)->value(), 1);
    QCOMPARE(f.gamen->Line4(0)->x1(), 100.0);

    ClickCount clicks(f.Check1(0)->Click);
    w.widget(f.Check1(0))->setFocus(Qt::TabFocusReason);
    Key(w, Qt::Key_Space);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(f.Check1(0)->value(), 0);
    QCOMPARE(f.gamen->Line4(0)->x1(), kParkedX);
    QCOMPARE(f.gamen->Line4(0)->x2(), kParkedX);
}

void TestKeyboard::spaceOnAnOptionButtonChoosesItsColor() {
    FormWindow& w = *window_;
    Form1& f = w.form;
    Click(w, f.Command5.get());  // line mode selects 黒
    QCOMPARE(f.line.lineColor, 0);
    ClickCount clicks(f.Option2(0)->Click);
    w.widget(f.Option2(0))->setFocus(Qt::TabFocusReason);
    Key(w, Qt::Key_Space);
    QCOMPARE(clicks.count(), 1);
    QVERIFY(f.Option2(0)->isChecked());
    QCOMPARE(f.line.lineColor, 12);  // 赤
}

// ---- the surface's keys ----

void TestKeyboard::arrowsTakeTheDragStepOfTheMouse_data() {
    QTest::addColumn<char>("tip");
    QTest::addColumn<KeyRuns>("keys");
    QTest::addColumn<bool>("nonClear");
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
    QTest::newRow("C: Right x40, Up x30")
        << 'C' << KeyRuns{{Qt::Key_Right, none, 40}, {Qt::Key_Up, none, 30}} << false;
    QTest::newRow("C: Shift+Right x4, Shift+Up x3")
        << 'C' << KeyRuns{{Qt::Key_Right, shift, 4}, {Qt::Key_Up, shift, 3}} << false;
    QTest::newRow("E: Left x25, Shift+Down, Down x3")
        << 'E' << KeyRuns{{Qt::Key_Left, none, 25}, {Qt::Key_Down, shift, 1}, {Qt::Key_Down, none, 3}}
        << false;
    QTest::newRow("nonClear: the trail of A, Up x6, Shift+Left x2")
        << 'A' << KeyRuns{{Qt::Key_Up, none, 6}, {Qt::Key_Left, shift, 2}} << true;
}

// The keyboard's window takes the keys; a second window takes a mouse drag
// through the same points, one move per key press.
void TestKeyboard::arrowsTakeTheDragStepOfTheMouse() {
    QFETCH(char, tip);
    QFETCH(KeyRuns, keys);
    QFETCH(bool, nonClear);
    auto mouseForm = window_support::MakeForm();
    FormWindow* keyForm = window_.get();
    QVERIFY(Activate(*keyForm));  // again, after the second window
    Form1& byKeys = keyForm->form;
    Form1& byMouse = mouseForm->form;
    if (nonClear) {
        Click(*keyForm, byKeys.Check3.get());
        Click(*mouseForm, byMouse.Check3.get());
    }

    keyForm->gamenWidget()->setFocus(Qt::TabFocusReason);
    QVERIFY(keyForm->gamenWidget()->hasFocus());
    Key(*keyForm, Qt::Key(Qt::Key_A + (tip - 'A')));
    QCOMPARE(byKeys.keyboard.keyTip, tip - 'A' + 1);
    Keys(*keyForm, keys);

    const Vertex start = byMouse.star.Tip(tip);
    QPointF at(start.x, start.y);
    std::vector<QPointF> path;
    for (const KeyRun& r : keys)
        for (int i = 0; i < r.count; ++i) path.push_back(at += Displacement(r));
    Mouse(mouseForm->gamenWidget()).DragPath(QPointF(start.x, start.y), path);

    // Where the tip ended, independently of both windows.
    QCOMPARE(byKeys.star.Tip(tip).x, at.x());
    QCOMPARE(byKeys.star.Tip(tip).y, at.y());
    CompareFigures(FigureView::Of(*keyForm), FigureView::Of(*mouseForm));
}

// A key press is no pointer move: the pointer's next move measures from
// where the pointer really was.
void TestKeyboard::keysDuringAMouseDragAddToIt() {
    FormWindow& w = *window_;
    Form1& f = w.form;
    // A click on the surface gives it the focus (here away from every tip).
    QTest::mouseClick(w.gamenWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 600));
    QVERIFY(w.gamenWidget()->hasFocus());
    Key(w, Qt::Key_C);
    Mouse mouse(w.gamenWidget());
    mouse.Press(Qt::LeftButton, QPointF(600, 200));  // grabs C
    mouse.Move(QPointF(610, 200));
    Key(w, Qt::Key_Right);
    Key(w, Qt::Key_Down, Qt::ShiftModifier);
    mouse.Move(QPointF(620, 205));
    mouse.Release(Qt::LeftButton, QPointF(620, 205));
    QCOMPARE(f.star.Tip('C').x, 600.0 + 10 + 1 + 10);
    QCOMPARE(f.star.Tip('C').y, 200.0 + 10 + 5);
    QCOMPARE(f.pointer.lastX, 620.0f);
    QCOMPARE(f.pointer.lastY, 205.0f);
}

void TestKeyboard::keysDoNothing_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("chooseC");
    QTest::addColumn<KeyRuns>("keys");
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
    const KeyRuns letterAndArrows = {{Qt::Key_D, none, 1},
                                     {Qt::Key_Right, none, 5},
                                     {Qt::Key_Up, shift, 2},
                                     {Qt::Key_Left, none, 1}};
    QTest::newRow("memo mode") << QStringLiteral("memo") << true << letterAndArrows;
    QTest::newRow("line mode") << QStringLiteral("line") << true << letterAndArrows;
    QTest::newRow("no tip chosen")
        << QStringLiteral("none") << false
        << KeyRuns{{Qt::Key_Right, none, 3}, {Qt::Key_Down, shift, 1}};
    QTest::newRow("with Ctrl or Alt")
        << QStringLiteral("none") << true
        << KeyRuns{{Qt::Key_Right, Qt::ControlModifier, 2},
                   {Qt::Key_Up, Qt::AltModifier, 2},
                   {Qt::Key_D, Qt::ControlModifier, 1}};
}

void TestKeyboard::keysDoNothing() {
    QFETCH(QString, mode);
    QFETCH(bool, chooseC);
    QFETCH(KeyRuns, keys);
    FormWindow& w = *window_;
    Form1& f = w.form;
    w.gamenWidget()->setFocus(Qt::TabFocusReason);
    if (chooseC) Key(w, Qt::Key_C);
    const CommandButton* modeButton = mode == QLatin1String("memo")   ? f.Command3.get()
                                      : mode == QLatin1String("line") ? f.Command5.get()
                                                                      : nullptr;
    if (modeButton) Click(w, modeButton);
    w.gamenWidget()->setFocus(Qt::TabFocusReason);
    QVERIFY(w.gamenWidget()->hasFocus());
    const FigureView before = FigureView::Of(w);
    const int chosen = f.keyboard.keyTip;
    QCOMPARE(chosen, chooseC ? 3 : 0);

    Keys(w, keys);
    CompareFigures(FigureView::Of(w), before);
    QCOMPARE(f.keyboard.keyTip, chosen);

    // The same keys work again once the tool is off.
    if (!modeButton) return;
    Click(w, modeButton);
    w.gamenWidget()->setFocus(Qt::TabFocusReason);
    Key(w, Qt::Key_Right);
    QCOMPARE(f.star.Tip('C').x, 601.0);
}

// The frame shows on the screen while the surface has the focus, around the
// chosen letter wherever it goes, and nowhere else: not on the surface
// image, not in a render of the window (what printing draws), not after the
// focus has left.
void TestKeyboard::focusFrameIsOnTheScreenOnly() {
    FormWindow& w = *window_;
    Form1& f = w.form;
    w.gamenWidget()->setFocus(Qt::TabFocusReason);
    const std::vector<Rgb> image = Pixels(f);
    QCOMPARE(Differences(OnScreen(w), window_support::GrabWindow(w)), QRect());

    Key(w, Qt::Key_C);
    QImage screen = OnScreen(w);
    const QImage render = window_support::GrabWindow(w);
    const QRect frame = FrameOnWindow(w);
    window_support::SaveIfAsked(screen, QStringLiteral("keyboard_focus_frame"));
    QVERIFY(!frame.isEmpty());
    QCOMPARE(Differences(screen, render), frame);
    const QRgb highlight = w.gamenWidget()->palette().color(QPalette::Highlight).rgb();
    QCOMPARE(screen.pixel(frame.center().x(), frame.top()), highlight);
    QCOMPARE(screen.pixel(frame.left(), frame.center().y()), highlight);
    QVERIFY(Pixels(f) == image);
    QCOMPARE(WindowImage(w, 1).convertToFormat(QImage::Format_RGB32), render);

    // It follows the letter, by keys and by the pointer, and leaves nothing
    // behind.
    Key(w, Qt::Key_Right, Qt::ShiftModifier);
    Key(w, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(Differences(OnScreen(w), window_support::GrabWindow(w)), FrameOnWindow(w));
    Mouse(w.gamenWidget()).Drag(QPointF(610, 210), QPointF(500, 300), 2);
    QVERIFY(w.gamenWidget()->hasFocus());
    QCOMPARE(Differences(OnScreen(w), window_support::GrabWindow(w)), FrameOnWindow(w));
    Key(w, Qt::Key_E);
    QCOMPARE(Differences(OnScreen(w), window_support::GrabWindow(w)), FrameOnWindow(w));

    // Gone with the focus, back with it.
    Key(w, Qt::Key_Tab);
    QVERIFY(!w.gamenWidget()->hasFocus());
    QCOMPARE(Differences(OnScreen(w), window_support::GrabWindow(w)), QRect());
    Key(w, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(w.gamenWidget()->hasFocus());
    QCOMPARE(Differences(OnScreen(w), window_support::GrabWindow(w)), FrameOnWindow(w));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"

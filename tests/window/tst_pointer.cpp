// SPDX-License-Identifier: GPL-3.0-or-later
// The surface's mouse buttons as Qt delivers them to a started window: the
// right button's refresh and the right release during a left drag, a left
// release that never arrives, and the middle and further buttons (the
// initial star: A (400,100), B (150,500), C (600,200), D (100,250),
// E (650,550)). Hit tests and drags are tested on the headless applet.
#include <QtTest>
#include <array>

#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "support/pointer_support.h"
#include "support/window_support.h"
#include "tests/support/expected_star.h"
#include "tests/support/mouse_event.h"
#include "tests/support/pixels.h"

using pointer_support::Mouse;

namespace {

// Drives a started window with synthetic mouse events and checks what they leave in the form. Each
// test builds its own window with MakeForm, so none depends on what another left behind, then
// presses, moves and releases on the surface and reads tips, overlays, pixels and readouts
// straight from the form. Tests that vary the tool go through EnterMode before the press they
// examine. Where marks or readouts matter, the wanted values come from ExpectedFor on a separate
// star and not from the dragged one. The _data functions supply the rows, and the test of the same
// name fetches them by column name.
enum class Mode { TipDrag, Memo, Line };

// Must be called in tip-drag mode, because the buttons toggle: a second click on Command3 leaves
// memo mode again. TipDrag therefore clicks nothing and only confirms that both mode flags are 0.
// A failing QCOMPARE returns from this helper and not from the test that called it.
void EnterMode(FormWindow& window, Mode mode) {
    const Form1& form = window.form;
    if (mode == Mode::Memo) pointer_support::Click(window, form.Command3.get());
    if (mode == Mode::Line) pointer_support::Click(window, form.Command5.get());
    QCOMPARE(form.memo.memoMode, mode == Mode::Memo ? 1 : 0);
    QCOMPARE(form.line.lineMode, mode == Mode::Line ? 1 : 0);
}

void VerifyMarks(const Form1& form, const Expected& e) {
    for (int i = 0; i < 5; ++i)
        QVERIFY2(SeedPixel(form, e.marks[std::size_t(i)]) == kTipColors[std::size_t(i)],
                 qPrintable(QStringLiteral("tip %1").arg(QChar('A' + i))));
}

// Everything a press may change, apart from lastX / lastY.
struct PressView {
    std::array<Vertex, 5> tips;
    std::vector<Rgb> pixels;
    // dragVertex is 0 when no tip is held and otherwise counts from 1, so A is 1 and E is 5.
    int dragVertex, penDown, lineDragging, lineSlot;
    std::array<double, 4> line4;
    ReadoutTexts shown;

    // Copies the values out of the form, so a view taken before a press keeps the old state while
    // the form changes. The initialiser list fills the members by position and must follow their
    // declaration order.
    static PressView Of(const Form1& f) {
        const OverlayLine* l = f.gamen->Line4(0);
        return {Tips(f), pointer_support::Pixels(f), f.pointer.dragVertex, f.memo.penDown,
                f.line.lineDragging, f.line.lineSlot, {l->x1(), l->y1(), l->x2(), l->y2()}, Shown(f)};
    }
    // Compares exactly, with no tolerance, since a press that does nothing must leave identical
    // values. A new field counts only once it is added here as well as in Of.
    bool operator==(const PressView& o) const {
        return SameTips(tips, o.tips) && pixels == o.pixels && dragVertex == o.dragVertex &&
               penDown == o.penDown && lineDragging == o.lineDragging && lineSlot == o.lineSlot &&
               line4 == o.line4 && shown == o.shown;
    }
};

}  // namespace

// Lets QtTest carry a Mode through QVariant, which addColumn and QFETCH rely on. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Mode)

class TestPointer : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once before the first test. With compression on, Qt may merge mouse moves
    // that arrive close together, and the tests need every position to be delivered.
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false); }

    void rightPressRefreshesInEveryMode_data();
    void rightPressRefreshesInEveryMode();
    void rightReleaseEndsLeftDrag();
    void lostReleaseEndsDragStrokeAndLine_data();
    void lostReleaseEndsDragStrokeAndLine();
    void otherButtonsChangeOnlyLastPosition_data();
    void otherButtonsChangeOnlyLastPosition();
};

void TestPointer::rightPressRefreshesInEveryMode_data() {
    QTest::addColumn<Mode>("mode");
    QTest::newRow("tip-drag") << Mode::TipDrag;
    QTest::newRow("memo") << Mode::Memo;
    QTest::newRow("line") << Mode::Line;
}

// A right press wipes the memo strokes and old marks and redraws the
// current marks; the readouts stay and no tip or line is started.
void TestPointer::rightPressRefreshesInEveryMode() {
    QFETCH(Mode, mode);
    auto window = window_support::MakeForm();
    Form1* form = &window->form;
    Mouse mouse(window->gamenWidget());
    const Expected e = ExpectedFor(form->star);

    pointer_support::Click(*window, form->Command3.get());  // the memo pen writes
    mouse.Drag(QPointF(300, 380), QPointF(360, 380));
    QCOMPARE(form->surface.pixel(330, 380), PaletteColor(12));
    // Needed before EnterMode, which would otherwise toggle memo mode off in the memo row.
    pointer_support::Click(*window, form->Command3.get());  // back to tip-drag
    EnterMode(*window, mode);
    const ReadoutTexts shown = Shown(*form);

    mouse.Press(Qt::RightButton, QPointF(600, 200));  // on tip C
    QCOMPARE(form->surface.pixel(330, 380), PaletteColor(15));
    VerifyMarks(*form, e);
    QVERIFY(Shown(*form) == shown);
    QCOMPARE(int(form->pointer.dragVertex), 0);
    QCOMPARE(form->memo.penDown, 0);
    QCOMPARE(form->line.lineDragging, 0);
    QCOMPARE(form->pointer.lastX, 600.0f);
    QCOMPARE(form->pointer.lastY, 200.0f);
    mouse.Move(QPointF(650, 260));
    mouse.Release(Qt::RightButton, QPointF(650, 260));
    QCOMPARE(form->star.C.x, 600.0);
    // 1000 is where the unused line overlay rests, and Check1(0) turns to 1 when a line is
    // finished, so together they show that no line came of this press and move.
    QCOMPARE(form->gamen->Line4(0)->x1(), 1000.0);
    QCOMPARE(form->Check1(0)->value(), 0);
    QCOMPARE(form->memo.memoMode, mode == Mode::Memo ? 1 : 0);
    QCOMPARE(form->line.lineMode, mode == Mode::Line ? 1 : 0);
}

void TestPointer::rightReleaseEndsLeftDrag() {
    auto window = window_support::MakeForm();
    Form1* form = &window->form;
    Mouse mouse(window->gamenWidget());
    mouse.Press(Qt::LeftButton, QPointF(600, 200));
    mouse.Move(QPointF(610, 210));
    QCOMPARE(form->star.C.x, 610.0);

    mouse.Press(Qt::RightButton, QPointF(610, 210));
    QCOMPARE(int(form->pointer.dragVertex), 3);  // a right press does not end it
    mouse.Release(Qt::RightButton, QPointF(610, 210));
    QCOMPARE(int(form->pointer.dragVertex), 0);
    // The left button still counts as held, so the next move is not the buttonless kind that lets
    // go by itself. Only the right release can have ended the drag.
    QVERIFY(mouse.held() == Qt::LeftButton);

    mouse.Move(QPointF(650, 250));  // left still held
    QCOMPARE(form->star.C.x, 610.0);
    QCOMPARE(form->star.C.y, 210.0);
    mouse.Release(Qt::LeftButton, QPointF(650, 250));
}

void TestPointer::lostReleaseEndsDragStrokeAndLine_data() {
    QTest::addColumn<Mode>("mode");
    QTest::newRow("tip drag") << Mode::TipDrag;
    QTest::newRow("memo") << Mode::Memo;
    QTest::newRow("line") << Mode::Line;
}

// A left press whose release never reaches the surface (a dialog opened
// mid-drag took it): the next move, with no button held, lets go first.
void TestPointer::lostReleaseEndsDragStrokeAndLine() {
    QFETCH(Mode, mode);
    auto window = window_support::MakeForm();
    Form1* form = &window->form;
    EnterMode(*window, mode);
    Mouse mouse(window->gamenWidget());
    mouse.Press(Qt::LeftButton, QPointF(600, 200));
    mouse.Move(QPointF(610, 210));
    // Taken after the held move, so it already contains whatever the drag or stroke drew.
    const std::vector<Rgb> before = pointer_support::Pixels(*form);
    const StarFigure star = form->star;

    GamenWidget* surface = window->gamenWidget();
    // Sent past the Mouse helper, which still counts the left button as held and would report it.
    // The position differs from (610,210), so a tip or line end that wrongly followed would show.
    SendMouseEvent(surface, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPointF(700, 300));

    QCOMPARE(int(form->pointer.dragVertex), 0);
    QCOMPARE(form->memo.penDown, 0);
    QCOMPARE(form->line.lineDragging, 0);
    QCOMPARE(form->star.C.x, star.C.x);
    QCOMPARE(form->star.C.y, star.C.y);
    QVERIFY(pointer_support::Pixels(*form) == before);  // the hover drew nothing
    if (mode == Mode::Line) {
        QCOMPARE(form->Check1(0)->value(), 1);  // the line was finished where it was
        QCOMPARE(form->gamen->Line4(0)->x2(), 610.0);
        QCOMPARE(form->gamen->Line4(0)->y2(), 210.0);
    }
}

void TestPointer::otherButtonsChangeOnlyLastPosition_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("button");
    QTest::newRow("middle, tip-drag") << Mode::TipDrag << int(Qt::MiddleButton);
    QTest::newRow("middle, memo") << Mode::Memo << int(Qt::MiddleButton);
    QTest::newRow("middle, line") << Mode::Line << int(Qt::MiddleButton);
    QTest::newRow("back, tip-drag") << Mode::TipDrag << int(Qt::BackButton);
}

void TestPointer::otherButtonsChangeOnlyLastPosition() {
    QFETCH(Mode, mode);
    QFETCH(int, button);
    auto window = window_support::MakeForm();
    Form1* form = &window->form;
    Mouse mouse(window->gamenWidget());
    EnterMode(*window, mode);
    // Taken after EnterMode, so the effects of switching mode are not blamed on the press.
    const PressView before = PressView::Of(*form);

    mouse.Press(Qt::MouseButton(button), QPointF(600, 200));  // on tip C
    QVERIFY(PressView::Of(*form) == before);
    QCOMPARE(form->pointer.lastX, 600.0f);
    QCOMPARE(form->pointer.lastY, 200.0f);
    // Nothing follows the moves either: no tip, stroke or line was started.
    mouse.Move(QPointF(640, 240));
    mouse.Release(Qt::MouseButton(button), QPointF(640, 240));
    QVERIFY(PressView::Of(*form) == before);
}

// Supplies main with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPointer)
#include "tst_pointer.moc"

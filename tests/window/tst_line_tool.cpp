// SPDX-License-Identifier: GPL-3.0-or-later
// The straight-line tool: slots, colors, drawing by press / drag /
// release, the slot boxes, and line mode ending by itself.
#include <QtTest>

#include "support/mode_view.h"
#include "support/pointer_support.h"
#include "support/window_support.h"
#include "qt/form_window.h"
#include "qt/gamen_widget.h"

using pointer_support::ClickBox;
using pointer_support::Mouse;

namespace {

// A line of slot k by real events; returns the ends it was drawn with.
struct Ends {
    QPointF from, to;
};

Ends DrawLineBy(Mouse& mouse, int k) {
    const Ends e{QPointF(100 + 20 * k, 300 + 10 * k), QPointF(400 + 15 * k, 420 - 20 * k)};
    mouse.Drag(e.from, e.to, 3);
    return e;
}

void VerifyLine(const Form1& form, int k, const Ends& e) {
    const OverlayLine* l = form.gamen->Line4(k - 1);
    QCOMPARE(l->x1(), e.from.x());
    QCOMPARE(l->y1(), e.from.y());
    QCOMPARE(l->x2(), e.to.x());
    QCOMPARE(l->y2(), e.to.y());
    QCOMPARE(form.Check1(k - 1)->value(), 1);
}

void VerifyParked(const Form1& form, int k) {
    const OverlayLine* l = form.gamen->Line4(k - 1);
    QCOMPARE(l->x1(), 1000.0);
    QCOMPARE(l->x2(), 1000.0);
}

bool AllEnabled(const ControlArray<OptionButton>& options, bool enabled) {
    for (const OptionButton* o : options)
        if (o->isEnabled() != enabled) return false;
    return true;
}

}  // namespace

class TestLineTool : public QObject {
    Q_OBJECT
private slots:
    void lineFollowsPointerAndIsFixedOnRelease();
    void slotSearchSkipsTickedBoxes();
    void lastFreeSlotEndsLineMode();
    void allSixUsedRefusesSilently_data();
    void allSixUsedRefusesSilently();
    void zeroLengthLineTicksItsBox();
    void untickingABoxFreesItsSlotAfterTheDueOne();
    void tickingTheDueBoxByHandKeepsItDue();
    void untickingTheBoxOfTheLineBeingDrawnTakesItAway();
    void colorChoiceAndBlackOnEveryStart_data();
    void colorChoiceAndBlackOnEveryStart();
    void linesSurviveClearingAndTheEraser();
};

void TestLineTool::lineFollowsPointerAndIsFixedOnRelease() {
    auto formWindow = window_support::MakeForm();
    Form1* form = &formWindow->form;
    Mouse mouse(formWindow->gamenWidget());
    pointer_support::Click(form->Command5);
    QCOMPARE(form->line.lineSlot, 1);

    mouse.Press(Qt::LeftButton, QPointF(100, 120));
    QCOMPARE(form->line.lineDragging, 1);
    const OverlayLine* l = form->gamen->Line4(0);
    for (const QPointF p : {QPointF(150, 130), QPointF(-40, 700), QPointF(300, 250)}) {
        mouse.Move(p);
        QCOMPARE(l->x1(), 100.0);
        QCOMPARE(l->y1(), 120.0);
        QCOMPARE(l->x2(), p.x());
        QCOMPARE(l->y2(), p.y());
        QCOMPARE(form->Check1(0)->value(), 0);  // not used before the release
    }
    // The release fixes the second end where the release happens.
    mouse.Release(Qt::LeftButton, QPointF(310, 260));
    VerifyLine(*form, 1, {QPointF(100, 120), QPointF(310, 260)});
    QCOMPARE(form->line.lineDragging, 0);
    QCOMPARE(form->line.lineSlot, 2);
    QCOMPARE(form->line.lineMode, 1);
    mouse.Move(QPointF(500, 500));  // no button: nothing follows
    QCOMPARE(l->x2(), 310.0);
    VerifyParked(*form, 2);
}

void TestLineTool::slotSearchSkipsTickedBoxes() {
    auto formWindow = window_support::MakeForm();
    Form1* form = &formWindow->form;
    Mouse mouse(formWindow->gamenWidget());
    ClickBox(*form, 1);
    ClickBox(*form, 2);
    // Ticking a free box by hand takes it out of the search; its line stays
    // parked.
    VerifyParked(*form, 1);
    VerifyParked(*form, 2);

    pointer_support::Click(form->Command5);
    QCOMPARE(form->line.lineSlot, 3);
    const Ends e = DrawLineBy(mouse, 3);
    VerifyLine(*form, 3, e);
    QCOMPARE(form->line.lineSlot, 4);
    VerifyParked(*form, 1);
    VerifyParked(*form, 2);
}

void TestLineTool::lastFreeSlotEndsLineMode() {
    auto formWindow = window_support::MakeForm();
    Form1* form = &formWindow->form;
    Mouse mouse(formWindow->gamenWidget());
    pointer_support::Click(form->Command5);
    for (int k = 1; k <= 5; ++k) DrawLineBy(mouse, k);
    QCOMPARE(form->line.lineSlot, 6);
    QCOMPARE(form->line.lineMode, 1);

    const Ends e = DrawLineBy(mouse, 6);
    VerifyLine(*form, 6, e);
    QCOMPARE(form->line.lineMode, 0);
    QCOMPARE(form->line.lineSlot, 0);
    QVERIFY(!form->Command5->bold());
    QVERIFY(AllEnabled(form->Option2, false));
    // Back in tip-drag mode: a press on C grabs it.
    mouse.Press(Qt::LeftButton, QPointF(600, 200));
    QCOMPARE(int(form->pointer.dragVertex), 3);
    mouse.Release(Qt::LeftButton, QPointF(600, 200));
    for (int k = 1; k <= 5; ++k) QCOMPARE(form->Check1(k - 1)->value(), 1);
}

void TestLineTool::allSixUsedRefusesSilently_data() {
    QTest::addColumn<bool>("memo");
    QTest::newRow("tip-drag mode") << false;
    QTest::newRow("memo mode, thick eraser") << true;
}

void TestLineTool::allSixUsedRefusesSilently() {
    QFETCH(bool, memo);
    auto formWindow = window_support::MakeForm();
    Form1* form = &formWindow->form;
    for (int k = 1; k <= 6; ++k) ClickBox(*form, k);
    if (memo) {
        pointer_support::Click(form->Command3);
        pointer_support::Click(form->Option1(7));
    }
    const ModeView before = ModeView::Of(*form);

    pointer_support::Click(form->Command5);
    QVERIFY(ModeView::Of(*form) == before);
    for (int k = 1; k <= 6; ++k) VerifyParked(*form, k);
}

void TestLineTool::zeroLengthLineTicksItsBox() {
    auto formWindow = window_support::MakeForm();
    Form1* form = &formWindow->form;
    Mouse mouse(formWindow->gamenWidget());
    pointer_support::Click(form->Command5);
    mouse.Press(Qt::LeftButton, QPointF(300, 300));
    mouse.Release(Qt::LeftButton, QPointF(300, 300));
    VerifyLine(*form, 1, {QPointF(300, 300), QPointF(300, 300)});
    QCOMPARE(form->line.lineSlot, 2);
}

// Unticking box 3 while slot 5 is due: line 3 goes, the next line still goes
// into slot 5, and the one after it into slot 3.
void TestLineTool::untickingABoxFreesItsSlotAfterTheDueOne() {
    auto formWindow = window_support::MakeForm();
    Form1* form = &formWindow->form;
    Mouse mouse(formWindow->gamenWidget());
    pointer_support::Click(form->Command5);
    for (int k = 1; k <= 4; ++k) DrawLineBy(mouse, k);
    QCOMPARE(form->line.lineSlot, 5);
    const double y1 = form->gamen->Line4(2)->y1(), y2 = form->gamen->Line4(2)->y2();

    ClickBox(*form, 3);
    QCOMPARE(form->Check1(2)->value(), 0);
    VerifyParked(*form, 3);
    QCOMPARE(form->gamen->Line4(2)->y1(), y1);  // parking keeps the y
    QCOMPARE(form->gamen->Line4(2)->y2(), y2);
    QCOMPARE(form->line.lineSlot, 5);

    const Ends fifth = DrawLineBy(mouse, 5);
    VerifyLine(*form, 5, fifth);
    QCOMPARE(form->line.lineSlot, 3);
    const Ends third{QPointF(700, 80), QPointF(720, 600)};
    mouse.Drag(third.from, third.to);
    VerifyLine(*form, 3, third);
    QCOMPARE(form->line.lineSlot, 6);
    QCOMPARE(form->line.lineMode, 1);
}

// The due slot stays due when its box is ticked by hand; the release ticks
// it again, which changes nothing.
void TestLineTool::tickingTheDueBoxByHandKeepsItDue() {
    auto formWindow = window_support::MakeForm();
    Form1* form = &formWindow->form;
    Mouse mouse(formWindow->gamenWidget());
    pointer_support::Click(form->Command5);
    ClickBox(*form, 1);
    QCOMPARE(form->line.lineSlot, 1);
    const Ends e = DrawLineBy(mouse, 1);
    VerifyLine(*form, 1, e);
    QCOMPARE(form->line.lineSlot, 2);
}

// While a line is being drawn into slot 1, its box is ticked and unticked
// again by hand: the line goes out of sight with its slot and follows the
// pointer no more; the release finishes nothing, and slot 1 stays due.
void TestLineTool::untickingTheBoxOfTheLineBeingDrawnTakesItAway() {
    auto formWindow = window_support::MakeForm();
    Form1* form = &formWindow->form;
    Mouse mouse(formWindow->gamenWidget());
    pointer_support::Click(form->Command5);
    mouse.Press(Qt::LeftButton, QPointF(200, 300));
    mouse.Move(QPointF(260, 330));
    ClickBox(*form, 1);
    ClickBox(*form, 1);
    QCOMPARE(form->Check1(0)->value(), 0);
    VerifyParked(*form, 1);
    mouse.Move(QPointF(400, 420));
    VerifyParked(*form, 1);
    mouse.Release(Qt::LeftButton, QPointF(400, 420));
    VerifyParked(*form, 1);
    QCOMPARE(form->Check1(0)->value(), 0);
    QCOMPARE(form->line.lineSlot, 1);
    QCOMPARE(form->line.lineMode, 1);
    const Ends e = DrawLineBy(mouse, 1);
    VerifyLine(*form, 1, e);
}

void TestLineTool::colorChoiceAndBlackOnEveryStart_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("palette");
    QTest::newRow("赤") << 0 << 12;
    QTest::newRow("緑") << 1 << 10;
    QTest::newRow("青") << 2 << 9;
    QTest::newRow("黒") << 3 << 0;
    QTest::newRow("黄") << 4 << 14;
}

void TestLineTool::colorChoiceAndBlackOnEveryStart() {
    QFETCH(int, option);
    QFETCH(int, palette);
    auto formWindow = window_support::MakeForm();
    Form1* form = &formWindow->form;
    Mouse mouse(formWindow->gamenWidget());
    pointer_support::Click(form->Command5);
    pointer_support::Click(form->Option2(option));
    QCOMPARE(form->line.lineColor, palette);
    DrawLineBy(mouse, 1);
    const Rgb first = PaletteColor(palette);
    QCOMPARE(form->gamen->Line4(0)->color(), first);

    // Off and on again: black is chosen, whatever was chosen before.
    pointer_support::Click(form->Command5);
    QCOMPARE(form->line.lineColor, palette);
    pointer_support::Click(form->Command5);
    QVERIFY(form->Option2(3)->isChecked());
    QCOMPARE(form->line.lineColor, 0);
    DrawLineBy(mouse, 2);
    QCOMPARE(form->gamen->Line4(1)->color(), PaletteColor(0));
    QCOMPARE(form->gamen->Line4(0)->color(), first);  // earlier lines keep theirs
}

// Only unticking a box or a reset removes a line: clearing the surface, the
// eraser and tip drags leave it where it is, and the screen still shows it.
void TestLineTool::linesSurviveClearingAndTheEraser() {
    auto formWindow = window_support::MakeForm();
    Form1* form = &formWindow->form;
    Mouse mouse(formWindow->gamenWidget());
    pointer_support::Click(form->Command5);
    const Ends e{QPointF(250, 350), QPointF(450, 350)};
    mouse.Drag(e.from, e.to);

    pointer_support::Click(form->Command3);  // memo mode ends line mode
    QCOMPARE(form->line.lineMode, 0);
    pointer_support::Click(form->Option1(7));
    mouse.Drag(QPointF(240, 350), QPointF(460, 350), 6);
    mouse.Press(Qt::RightButton, QPointF(350, 350));
    mouse.Release(Qt::RightButton, QPointF(350, 350));
    pointer_support::Click(form->Command3);
    mouse.Drag(QPointF(600, 200), QPointF(620, 230));  // a tip drag clears

    VerifyLine(*form, 1, e);
    QVERIFY(form->gamen->Line4(0)->isVisible());
    const QImage screen = pointer_support::Screen(*formWindow);
    QCOMPARE(pointer_support::ScreenPixel(screen, 350, 350), PaletteColor(0));
    QCOMPARE(form->surface.pixel(350, 350), PaletteColor(15));
}

QTEST_MAIN(TestLineTool)
#include "tst_line_tool.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The straight-line tool in the window: the due slot's box ticked by hand,
// and lines that stay on the screen through clearing and the eraser (the
// slots, colors and boxes otherwise are tested on the headless applet).
#include <QtTest>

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

}  // namespace

class TestLineTool : public QObject {
    Q_OBJECT
private slots:
    void tickingTheDueBoxByHandKeepsItDue();
    void linesSurviveClearingAndTheEraser();
};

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

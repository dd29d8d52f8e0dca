// SPDX-License-Identifier: GPL-3.0-or-later
// The memo pen and eraser in the window: the twelve pens' strokes and the
// eraser circle on the screen, and the eraser under untouched overlays.
#include <QtTest>

#include "support/pointer_support.h"
#include "support/window_support.h"
#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "tests/support/pixels.h"

using pointer_support::Click;
using pointer_support::Mouse;

namespace {

// The bounding box, on the screen, of what shows in `color` within `box`
// of the surface: its extent edge to edge.
QRect ExtentOnScreen(Form1& form, const QRect& box, Rgb color) {
    const QImage screen = pointer_support::Screen(form);
    QRect found;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (pointer_support::ScreenPixel(screen, x, y) == color) found |= QRect(x, y, 1, 1);
    return found;
}

}  // namespace

class TestMemoPen : public QObject {
    Q_OBJECT
private slots:
    void penStrokes_data();
    void penStrokes();
    void thickEraserUnderUntouchedOverlays();
};

void TestMemoPen::penStrokes_data() {
    QTest::addColumn<int>("pen");
    QTest::addColumn<int>("palette");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("cursor");  // width of the eraser circle, 0 hidden
    QTest::newRow("0 赤 細字") << 0 << 12 << 3 << 0;
    QTest::newRow("1 黄 細字") << 1 << 14 << 3 << 0;
    QTest::newRow("2 青 細字") << 2 << 9 << 3 << 0;
    QTest::newRow("3 消しゴム 細字") << 3 << 15 << 15 << 15;
    QTest::newRow("4 赤 太字") << 4 << 12 << 6 << 0;
    QTest::newRow("5 黄 太字") << 5 << 14 << 6 << 0;
    QTest::newRow("6 青 太字") << 6 << 9 << 6 << 0;
    QTest::newRow("7 消しゴム 太字") << 7 << 15 << 25 << 25;
    QTest::newRow("8 緑 細字") << 8 << 10 << 3 << 0;
    QTest::newRow("9 紫 細字") << 9 << 13 << 3 << 0;
    QTest::newRow("10 緑 太字") << 10 << 10 << 6 << 0;
    QTest::newRow("11 紫 太字") << 11 << 13 << 6 << 0;
}

// Each pen paints its color in its width; the erasers also show the
// cursor circle at their width, and any other pen hides it at once.
void TestMemoPen::penStrokes() {
    QFETCH(int, pen);
    QFETCH(int, palette);
    QFETCH(int, width);
    QFETCH(int, cursor);
    auto formWindow = window_support::MakeForm();
    Form1* form = &formWindow->form;
    Mouse mouse(formWindow->gamenWidget());
    Click(form->Command3);
    Click(form->Option1(7));  // the circle is shown before the choice
    // A wide grey band, no pen's color, for the white of the erasers to
    // show against.
    form->surface.setPenWidth(60);
    form->surface.DrawLine(200, 330, 400, 330, PaletteColor(8));

    Click(form->Option1(pen));
    QCOMPARE(form->memo.memoColor, palette);
    QCOMPARE(form->surface.penWidth(), width);
    QCOMPARE(form->gamen->Shape1.isVisible(), cursor != 0);
    if (cursor != 0) QCOMPARE(form->gamen->Shape1.width(), double(cursor));

    // A stroke across and one down the band: each covers exactly its width.
    mouse.Drag(QPointF(250, 330), QPointF(350, 330), 5);
    mouse.Drag(QPointF(215, 305), QPointF(215, 355), 5);
    QCOMPARE(RunThrough(form->surface, 300, 330, PaletteColor(palette)), width);
    QCOMPARE(RowRunThrough(form->surface, 215, 330, PaletteColor(palette)), width);

    // The eraser circle, moved onto plain white right of the star, is as
    // many pixels across as the eraser is wide, both ways, around the
    // pointer's pixel.
    mouse.Move(QPointF(780, 400));
    if (cursor != 0)
        QCOMPARE(ExtentOnScreen(*form, QRect(740, 360, 80, 80), PaletteColor(7)),
                 QRect(780 - cursor / 2, 400 - cursor / 2, cursor, cursor));
}

// The thick eraser paints white 25 pixels wide over pen strokes and tip
// marks; the edges, letters, grid and straight lines stay on the screen,
// and the erased marks come back at the next right-press refresh.
void TestMemoPen::thickEraserUnderUntouchedOverlays() {
    auto formWindow = window_support::MakeForm();
    Form1* form = &formWindow->form;
    Mouse mouse(formWindow->gamenWidget());
    Click(form->Command5);
    mouse.Drag(QPointF(200, 320), QPointF(360, 320));  // a straight line, black
    Click(form->Command4);                             // the grid
    Click(form->Command3);
    Click(form->Option1(4));
    for (int y = 280; y <= 320; y += 4) mouse.Drag(QPointF(200, y), QPointF(360, y), 2);
    QCOMPARE(form->surface.pixel(300, 300), PaletteColor(12));

    Click(form->Option1(7));
    const OverlayCircle& cursor = form->gamen->Shape1;
    QVERIFY(cursor.isVisible());
    QCOMPARE(cursor.width(), 25.0);
    mouse.Move(QPointF(200, 300));
    QCOMPARE(cursor.left(), 187.5);
    QCOMPARE(cursor.top(), 283.5);
    mouse.Drag(QPointF(200, 300), QPointF(360, 300), 8);
    mouse.Drag(QPointF(560, 203), QPointF(620, 203), 3);  // across C's mark, seed (591, 203)

    const int run = RunThrough(form->surface, 300, 300, PaletteColor(15));
    QCOMPARE(run, 25);
    QCOMPARE(form->surface.pixel(300, 300 - 13), PaletteColor(12));
    QCOMPARE(form->surface.pixel(591, 203), PaletteColor(15));

    // On the screen, the overlays stand above the erased image: the edge A-B
    // (through (275, 300)), the grid line x = 325 and the straight line.
    const QImage screen = pointer_support::Screen(*formWindow);
    QCOMPARE(pointer_support::ScreenPixel(screen, 275, 300), PaletteColor(0));
    QCOMPARE(pointer_support::ScreenPixel(screen, 325, 295), PaletteColor(7));
    QCOMPARE(pointer_support::ScreenPixel(screen, 230, 320), PaletteColor(0));
    QCOMPARE(pointer_support::ScreenPixel(screen, 310, 305), PaletteColor(15));
    QCOMPARE(form->gamen->Line4(0)->x2(), 360.0);
    QCOMPARE(form->gamen->Line1(0)->x2(), 150.0);

    mouse.Press(Qt::RightButton, QPointF(600, 400));
    mouse.Release(Qt::RightButton, QPointF(600, 400));
    QCOMPARE(form->surface.pixel(591, 203), PaletteColor(13));
    QCOMPARE(form->surface.pixel(300, 290), PaletteColor(15));
}

QTEST_MAIN(TestMemoPen)
#include "tst_memo_pen.moc"

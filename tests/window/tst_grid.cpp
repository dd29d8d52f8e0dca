// SPDX-License-Identifier: GPL-3.0-or-later
// The grid overlay: "方眼" shows and hides the 26 + 36 grey lines, in any
// mode and across drags and refreshes; a reset hides it.
#include <QPainter>
#include <QtTest>

#include "support/pointer_support.h"
#include "support/window_support.h"
#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "tests/support/expected_star.h"

using pointer_support::Click;
using pointer_support::Mouse;

namespace {

// Compares the overlay, the flag and the button's bold caption together, so a click that updates
// just one of them fails. GridLines yields 1 for the whole shown grid, not a count of lines. A
// failed QCOMPARE leaves only this helper; the calling test runs on.
void VerifyGrid(const Form1& form, bool shown) {
    QCOMPARE(GridLines(form), shown ? 1 : 0);
    QCOMPARE(form.grid.gridShown, shown ? 1 : 0);
    QCOMPARE(form.Command4->bold(), shown);
}

// A pixel of the horizontal grid line y = 50, away from the star.
Rgb GridPixel(Form1& form) {
    // Takes a new picture of the window on each call, so the result includes the overlays as they
    // stand now. The cast needs the form to sit in a FormWindow.
    QWidget* window = pointer_support::WidgetOf(form.gamen.get())->window();
    return pointer_support::ScreenPixel(pointer_support::Screen(*qobject_cast<FormWindow*>(window)), 205, 50);
}

}  // namespace

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void twoPressesRestoreTheScreen();
    void gridSurvivesDragsRefreshesAndModes();
    void resetHidesTheGrid_data();
    void resetHidesTheGrid();
};

namespace {

// The window as grabbed, less the undo and redo buttons, which the presses
// have given something to undo and redo.
QImage ScreenWithoutHistory(FormWindow& w) {
    QImage screen = pointer_support::Screen(w);
    QPainter p(&screen);
    for (const CommandButton* b : {w.form.UndoButton.get(), w.form.RedoButton.get()})
        p.fillRect(QRect(b->x(), b->y(), b->width(), b->height()), Qt::black);
    return screen;
}

}  // namespace

void TestGrid::twoPressesRestoreTheScreen() {
    auto formWindow = window_support::MakeForm();
    Form1* form = &formWindow->form;
    const QImage before = ScreenWithoutHistory(*formWindow);
    VerifyGrid(*form, false);

    Click(form->Command4);
    VerifyGrid(*form, true);
    const QImage withGrid = pointer_support::Screen(*formWindow);
    QCOMPARE(pointer_support::ScreenPixel(withGrid, 205, 50), PaletteColor(7));
    QCOMPARE(pointer_support::ScreenPixel(withGrid, 25 * 33, 300), PaletteColor(7));
    QCOMPARE(pointer_support::ScreenPixel(withGrid, 205, 55), PaletteColor(15));
    QVERIFY(withGrid != before);

    Click(form->Command4);
    VerifyGrid(*form, false);
    QVERIFY(ScreenWithoutHistory(*formWindow) == before);
}

void TestGrid::gridSurvivesDragsRefreshesAndModes() {
    auto formWindow = window_support::MakeForm();
    Form1* form = &formWindow->form;
    Mouse mouse(formWindow->gamenWidget());
    Click(form->Command4);
    mouse.Drag(QPointF(600, 200), QPointF(640, 250));
    mouse.Press(Qt::RightButton, QPointF(300, 300));
    mouse.Release(Qt::RightButton, QPointF(300, 300));
    VerifyGrid(*form, true);
    QCOMPARE(GridPixel(*form), PaletteColor(7));

    Click(form->Command3);  // memo writing over the grid line y = 50
    Click(form->Option1(4));
    // The stroke crosses x = 205, so the surface holds colour 12 there while the screen still
    // shows the grid's 7 above it.
    mouse.Drag(QPointF(180, 50), QPointF(230, 50));
    QCOMPARE(form->surface.pixel(205, 50), PaletteColor(12));
    QCOMPARE(GridPixel(*form), PaletteColor(7));
    Click(form->Command5);  // line mode
    VerifyGrid(*form, true);
    Click(form->Command4);  // and off again in line mode
    VerifyGrid(*form, false);
    // The stroke reappears, so the grid never overwrote the surface.
    QCOMPARE(GridPixel(*form), PaletteColor(12));
}

void TestGrid::resetHidesTheGrid_data() {
    QTest::addColumn<bool>("regular");
    QTest::newRow("初期画面") << false;
    QTest::newRow("星型正五角形") << true;
}

void TestGrid::resetHidesTheGrid() {
    QFETCH(bool, regular);
    auto formWindow = window_support::MakeForm();
    Form1* form = &formWindow->form;
    Click(form->Command4);
    Click(regular ? form->Command7 : form->Command1);
    VerifyGrid(*form, false);
    QCOMPARE(GridPixel(*form), PaletteColor(15));
    // One click must show the grid again; a flag left at 1 by the reset would make it hide
    // instead.
    Click(form->Command4);
    VerifyGrid(*form, true);
    QCOMPARE(GridPixel(*form), PaletteColor(7));
}

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// ResetScreen and the preset buttons "初期画面" and "星型正五角形" in the
// window: the star with its outline, letters and marks as shown, and every
// tool off from whatever state, with the start-up screen again.
#include <QtTest>
#include <vector>

#include "support/pointer_support.h"
#include "support/window_support.h"
#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "tests/support/star_fixtures.h"

using namespace window_support;

namespace {

using pointer_support::Pixels;

// Grabbing the widget renders its child widgets too, so a shot covers what lies over the image as
// well as the image. The fixed RGB32 format lets two shots be compared pixel by pixel with no
// alpha involved.
QImage SurfaceShot(Form1& f) {
    return pointer_support::WidgetOf(f.gamen)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A left-button stroke on the surface through its handlers.
void Stroke(Form1& f, QPointF from, QPointF to) {
    // The handlers are called directly, with 1 as the held button. The stop halfway gives each
    // stroke two moves: from (200, 300) to (300, 360) it passes (250, 330).
    f.gamen_MouseDown(1, from.x(), from.y());
    f.gamen_MouseMove(1, (from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
    f.gamen_MouseMove(1, to.x(), to.y());
    f.gamen_MouseUp(1, to.x(), to.y());
}

enum class Mess { MemoWriting, Eraser, LineMode, AllSlotsUsed, Grid, DraggedWithTrail, BoldAndBoxes };

// Expects a freshly started form. Each case works the form's own handlers and controls, so the
// state left behind is one a user could reach.
void MakeMess(Form1& f, Mess mess) {
    switch (mess) {
    case Mess::MemoWriting:
        f.Command3_Click();
        f.Option1(6)->Select();  // thick blue
        Stroke(f, {200, 300}, {300, 360});
        break;
    case Mess::Eraser:
        f.Command3_Click();
        f.Option1(7)->Select();  // thick eraser: the cursor shows
        // Button 0 means that nothing is pressed, so this is a plain hover before the erasing
        // stroke.
        f.gamen_MouseMove(0, 400, 120);
        Stroke(f, {380, 110}, {420, 140});
        break;
    case Mess::LineMode:
        f.Command5_Click();
        Stroke(f, {100, 100}, {500, 400});
        // The choice changes between the strokes, so the two lines are drawn under different
        // Option2 settings.
        f.Option2(0)->Select();
        Stroke(f, {50, 600}, {800, 50});
        break;
    case Mess::AllSlotsUsed:
        f.Command5_Click();
        // Six parallel strokes, one for each Line4 slot; the last, k = 5, runs from (200, 80) to
        // (400, 580).
        for (int k = 0; k < 6; ++k) Stroke(f, {100.0 + 20 * k, 80}, {300.0 + 20 * k, 580});
        break;
    case Mess::Grid:
        f.Command4_Click();
        break;
    case Mess::DraggedWithTrail:
        f.Check3->setValue(1);
        Stroke(f, {600, 200}, {640, 300});  // tip C
        // The box is on only during the drag, so what stays behind for the reset is the moved tip
        // and its trail.
        f.Check3->setValue(0);
        break;
    case Mess::BoldAndBoxes:
        f.Command4_Click();
        f.Command3_Click();
        f.Check1(1)->setValue(1);
        f.Check1(4)->setValue(1);
        break;
    }
}

}  // namespace

// Has to stand at global scope, after the enum is complete; addColumn and QFETCH need it to carry
// a Mess in a test row.
Q_DECLARE_METATYPE(Mess)

class TestResetScreen : public QObject {
    Q_OBJECT
private slots:
    void initialScreenAgain();
    void presets_data();
    void presets();
    void resetFromAnyState_data();
    void resetFromAnyState();
};

void TestResetScreen::initialScreenAgain() {
    auto window = MakeForm();
    Form1* form = &window->form;
    const QImage before = GrabWindow(*window);
    const std::vector<Rgb> pixels = Pixels(*form);
    const ReadoutTexts readouts = form->readouts;
    // Nothing has been changed yet, so the click must leave readouts, surface and the whole window
    // picture as they were.
    QTest::mouseClick(pointer_support::WidgetOf(form->Command1), Qt::LeftButton);
    QCOMPARE(form->readouts, readouts);
    QVERIFY(Pixels(*form) == pixels);
    const QImage after = GrabWindow(*window);
    // Saved before the comparison, because a failing QCOMPARE leaves the function at once.
    SaveIfAsked(after, QStringLiteral("initial_screen_again"));
    QCOMPARE(after, before);
}

void TestResetScreen::presets_data() {
    QTest::addColumn<bool>("regular");
    QTest::addColumn<QList<QPointF>>("tips");
    QTest::addColumn<QList<QPointF>>("letters");
    QTest::addColumn<QStringList>("readouts");
    // The tips and readouts as the pupil sees them; the letters' places are
    // the window's own.
    const auto tips = [](const PresetFixture& p) {
        QList<QPointF> t;
        for (const Vertex& v : p.tips) t << QPointF(v.x, v.y);
        return t;
    };
    const auto readouts = [](const PresetFixture& p) {
        QStringList r;
        // A caption starts with a space: the value 36 is expected as " 36".
        for (long long value : p.readouts) r << QStringLiteral(" %1").arg(value);
        return r;
    };
    QTest::newRow("初期画面 after 星型正五角形")
        << false << tips(kInitialFixture)
        << QList<QPointF>{{390, 40}, {110, 520}, {630, 175}, {50, 230}, {665, 575}}
        << readouts(kInitialFixture);
    QTest::newRow("星型正五角形")
        << true << tips(kRegularFixture)
        << QList<QPointF>{{390, 40}, {222, 545}, {651, 235}, {129, 240}, {553, 550}}
        << readouts(kRegularFixture);
}

void TestResetScreen::presets() {
    QFETCH(bool, regular);
    QFETCH(QList<QPointF>, tips);
    QFETCH(QList<QPointF>, letters);
    QFETCH(QStringList, readouts);
    auto form = MakeForm();
    Form1& f = form->form;
    // Moves the star away from its start-up shape first; otherwise the Command1 row would pass
    // even if the button did nothing.
    if (!regular) QTest::mouseClick(pointer_support::WidgetOf(f.Command7), Qt::LeftButton);
    QTest::mouseClick(pointer_support::WidgetOf(regular ? f.Command7 : f.Command1), Qt::LeftButton);
    for (int i = 0; i < 5; ++i) {
        // Edge i runs from tip i to the following one, and the modulo closes the outline: for i =
        // 4 the next tip is tips[0].
        const QPointF tip = tips[i], next = tips[(i + 1) % 5];
        QCOMPARE(QPointF(f.star.Tip(i).x, f.star.Tip(i).y), tip);
        const OverlayLine* edge = f.gamen->Line1(i);
        QCOMPARE(QPointF(edge->x1(), edge->y1()), tip);
        QCOMPARE(QPointF(edge->x2(), edge->y2()), next);
        QCOMPARE(QPointF(f.Label2(i)->left(), f.Label2(i)->top()), letters[i]);
        // The line before checks the control's stored place, this one where its widget really
        // sits.
        QCOMPARE(pointer_support::WidgetOf(f.Label2(i))->pos(), letters[i].toPoint());
    }
    for (int i = 0; i < 6; ++i) QCOMPARE(QString::fromStdString(f.Label5(i)->caption()), readouts[i]);
    // A's letter stands fully inside the surface.
    QVERIFY(pointer_support::WidgetOf(f.gamen)->rect().contains(pointer_support::WidgetOf(f.Label2(0))->geometry()));
}

void TestResetScreen::resetFromAnyState_data() {
    QTest::addColumn<Mess>("mess");
    QTest::newRow("memo mode with writing") << Mess::MemoWriting;
    QTest::newRow("eraser shown") << Mess::Eraser;
    QTest::newRow("line mode with two lines") << Mess::LineMode;
    QTest::newRow("all six slots used") << Mess::AllSlotsUsed;
    QTest::newRow("grid shown") << Mess::Grid;
    QTest::newRow("tip dragged with a trail") << Mess::DraggedWithTrail;
    QTest::newRow("bold buttons and ticked boxes") << Mess::BoldAndBoxes;
}

void TestResetScreen::resetFromAnyState() {
    QFETCH(Mess, mess);
    auto form = MakeForm();
    Form1& f = form->form;
    // Both references are taken before the mess, from the same form that is reset later.
    const std::vector<Rgb> startPixels = Pixels(f);
    const QImage startSurface = SurfaceShot(f);
    MakeMess(f, mess);
    // Guards against an empty test: a mess that left the surface unchanged would let the final
    // comparisons pass without any reset.
    QVERIFY2(SurfaceShot(f) != startSurface, "the mess does not show");
    QTest::mouseClick(pointer_support::WidgetOf(f.Command1), Qt::LeftButton);

    QCOMPARE(f.memo.memoMode, 0);
    QCOMPARE(f.line.lineMode, 0);
    QCOMPARE(f.line.lineSlot, 0);
    // The cast is needed because QCOMPARE wants both sides to have the same type.
    QCOMPARE(f.pointer.dragVertex, std::int16_t(0));
    QCOMPARE(f.grid.gridShown, 0);
    // Must hold whichever pen or eraser the mess selected.
    QCOMPARE(f.surface.penWidth(), 3);
    for (OptionButton* o : f.Option1) QVERIFY(!o->isEnabled());
    for (OptionButton* o : f.Option2) QVERIFY(!o->isEnabled());
    for (CheckBox* c : f.Check1) QCOMPARE(c->value(), 0);
    QVERIFY(!f.Command3->bold());
    QVERIFY(!f.Command4->bold());
    QVERIFY(!f.Command5->bold());
    QVERIFY(!f.gamen->Shape1.isVisible());
    for (int i = 0; i < 6; ++i) {
        // Unused straight lines are parked, not hidden: with both ends at x = 1000 they lie beyond
        // the right edge of the 846 pixel wide surface.
        QCOMPARE(f.gamen->Line4(i)->x1(), 1000.0);
        QCOMPARE(f.gamen->Line4(i)->x2(), 1000.0);
    }
    for (int i = 0; i < f.gamen->Line2.count(); ++i) QVERIFY(!f.gamen->Line2(i)->isVisible());
    for (int i = 0; i < f.gamen->Line3.count(); ++i) QVERIFY(!f.gamen->Line3(i)->isVisible());
    // The surface is the start-up surface again: writing, lines, grid,
    // cursor and trail are gone.
    QVERIFY(Pixels(f) == startPixels);
    // Compares the widget as displayed, so a leftover overlay or a letter out of place fails here
    // even when the image pixels agree.
    QCOMPARE(SurfaceShot(f), startSurface);
}

QTEST_MAIN(TestResetScreen)
#include "tst_reset_screen.moc"

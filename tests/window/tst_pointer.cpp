// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer routing and tip dragging, driven by real mouse events on the
// drawing surface of a started window (the initial star:
// A (400,100), B (150,500), C (600,200), D (100,250), E (650,550)).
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

enum class Mode { TipDrag, Memo, Line };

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
    int dragVertex, penDown, lineDragging, lineSlot;
    std::array<double, 4> line4;
    ReadoutTexts shown;

    static PressView Of(const Form1& f) {
        const OverlayLine* l = f.gamen->Line4(0);
        return {Tips(f), pointer_support::Pixels(f), f.pointer.dragVertex, f.memo.penDown,
                f.line.lineDragging, f.line.lineSlot, {l->x1(), l->y1(), l->x2(), l->y2()}, Shown(f)};
    }
    bool operator==(const PressView& o) const {
        return SameTips(tips, o.tips) && pixels == o.pixels && dragVertex == o.dragVertex &&
               penDown == o.penDown && lineDragging == o.lineDragging && lineSlot == o.lineSlot &&
               line4 == o.line4 && shown == o.shown;
    }
};

}  // namespace

Q_DECLARE_METATYPE(Mode)

class TestPointer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false); }

    void hitTest_data();
    void hitTest();
    void overlappingCatchAreasGrabTheLaterTip();
    void dragKeepsGrabOffset_data();
    void dragKeepsGrabOffset();
    void dragGivesReadoutsAndMarksOfMovedStar();
    void nonClearLeavesTrail_data();
    void nonClearLeavesTrail();
    void rightPressRefreshesInEveryMode_data();
    void rightPressRefreshesInEveryMode();
    void rightReleaseEndsLeftDrag();
    void lostReleaseEndsDragStrokeAndLine_data();
    void lostReleaseEndsDragStrokeAndLine();
    void otherButtonsChangeOnlyLastPosition_data();
    void otherButtonsChangeOnlyLastPosition();
    void noTipGrabbedInMemoOrLineMode_data();
    void noTipGrabbedInMemoOrLineMode();
    void cursorCentredOnEveryMove_data();
    void cursorCentredOnEveryMove();
};

void TestPointer::hitTest_data() {
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<int>("grabbed");
    QTest::newRow("on C") << QPointF(600, 200) << 3;
    QTest::newRow("C +50 +50 (corner of the square)") << QPointF(650, 250) << 3;
    QTest::newRow("C -50 -50") << QPointF(550, 150) << 3;
    QTest::newRow("C +51 in x") << QPointF(651, 200) << 0;
    QTest::newRow("C -51 in y") << QPointF(600, 149) << 0;
    QTest::newRow("C +50 in x, +51 in y") << QPointF(650, 251) << 0;
    QTest::newRow("A +50 in y") << QPointF(400, 150) << 1;
    QTest::newRow("B -50 in x") << QPointF(100, 500) << 2;
    QTest::newRow("D +50 in y") << QPointF(100, 300) << 4;
    QTest::newRow("E -50 -50") << QPointF(600, 500) << 5;
    QTest::newRow("away from every tip") << QPointF(300, 400) << 0;
}

void TestPointer::hitTest() {
    QFETCH(QPointF, press);
    QFETCH(int, grabbed);
    auto window = window_support::MakeForm();
    Form1* form = &window->form;
    Mouse mouse(window->gamenWidget());
    const auto before = Tips(*form);

    mouse.Press(Qt::LeftButton, press);
    QCOMPARE(int(form->pointer.dragVertex), grabbed);
    QCOMPARE(form->pointer.lastX, float(press.x()));
    QCOMPARE(form->pointer.lastY, float(press.y()));

    // A drag moves the grabbed tip, and only that one; with none grabbed the
    // moves change no tip.
    mouse.Move(press + QPointF(7, -5));
    auto expected = before;
    if (grabbed != 0) {
        expected[std::size_t(grabbed - 1)].x += 7;
        expected[std::size_t(grabbed - 1)].y -= 5;
    }
    QVERIFY(SameTips(Tips(*form), expected));

    mouse.Release(Qt::LeftButton, press + QPointF(7, -5));
    QCOMPARE(int(form->pointer.dragVertex), 0);
    mouse.Move(press + QPointF(40, 40));
    QVERIFY(SameTips(Tips(*form), expected));
}

void TestPointer::overlappingCatchAreasGrabTheLaterTip() {
    auto window = window_support::MakeForm();
    Form1* form = &window->form;
    Mouse mouse(window->gamenWidget());
    // B to (130, 300): its catch square now overlaps D's at (100, 250).
    mouse.Drag(QPointF(150, 500), QPointF(130, 300));
    QCOMPARE(form->star.B.x, 130.0);
    QCOMPARE(form->star.B.y, 300.0);

    mouse.Press(Qt::LeftButton, QPointF(115, 275));  // 15/25 from B, 15/25 from D
    QCOMPARE(int(form->pointer.dragVertex), 4);
    mouse.Move(QPointF(120, 280));
    QCOMPARE(form->star.D.x, 105.0);
    QCOMPARE(form->star.D.y, 255.0);
    QCOMPARE(form->star.B.x, 130.0);
    mouse.Release(Qt::LeftButton, QPointF(120, 280));
}

void TestPointer::dragKeepsGrabOffset_data() {
    QTest::addColumn<std::vector<QPointF>>("path");
    QTest::newRow("down and right")
        << std::vector<QPointF>{{575, 203}, {590, 230}, {610, 260}, {611, 261}};
    QTest::newRow("off the top-left of the surface")
        << std::vector<QPointF>{{500, 120}, {200, -40}, {-30, -60}};
    QTest::newRow("beyond the bottom-right") << std::vector<QPointF>{{700, 400}, {900, 700}};
    QTest::newRow("fractional positions") << std::vector<QPointF>{{570.25, 200.5}, {580.75, 190.25}};
}

// C grabbed with the pointer 30 pixels to its left stays 30 pixels to the
// right of the pointer, and its letter and both outline ends follow it.
void TestPointer::dragKeepsGrabOffset() {
    QFETCH(std::vector<QPointF>, path);
    auto window = window_support::MakeForm();
    Form1* form = &window->form;
    Mouse mouse(window->gamenWidget());
    const Vertex A = form->star.A, B = form->star.B, D = form->star.D, E = form->star.E;

    mouse.Press(Qt::LeftButton, QPointF(570, 200));
    QCOMPARE(int(form->pointer.dragVertex), 3);
    for (const QPointF& p : path) {
        mouse.Move(p);
        // lastX / lastY are single precision; so is the displacement.
        QCOMPARE(form->star.C.x, double(float(p.x())) + 30);
        QCOMPARE(form->star.C.y, double(float(p.y())));
        const Vertex& C = form->star.C;
        QCOMPARE(form->Label2(2)->left(), C.x + 30);
        QCOMPARE(form->Label2(2)->top(), C.y - 25);
        QCOMPARE(form->gamen->Line1(2)->x1(), C.x);
        QCOMPARE(form->gamen->Line1(2)->y1(), C.y);
        QCOMPARE(form->gamen->Line1(1)->x2(), C.x);
        QCOMPARE(form->gamen->Line1(1)->y2(), C.y);
        // The other ends of the two edges stay at B and D.
        QCOMPARE(form->gamen->Line1(1)->x1(), B.x);
        QCOMPARE(form->gamen->Line1(2)->x2(), D.x);
        QCOMPARE(form->gamen->Line1(2)->y2(), D.y);
    }
    mouse.Release(Qt::LeftButton, path.back());
    QCOMPARE(int(form->pointer.dragVertex), 0);
    QCOMPARE(form->star.A.x, A.x);
    QCOMPARE(form->star.B.y, B.y);
    QCOMPARE(form->star.D.x, D.x);
    QCOMPARE(form->star.E.y, E.y);
    QCOMPARE(form->Label2(0)->left(), A.x - 10);
}

void TestPointer::dragGivesReadoutsAndMarksOfMovedStar() {
    auto window = window_support::MakeForm();
    Form1* form = &window->form;
    Mouse mouse(window->gamenWidget());
    const Expected initial = ExpectedFor(form->star);
    VerifyMarks(*form, initial);

    StarFigure moved = form->star;
    moved.C = {640, 260};
    const Expected e = ExpectedFor(moved);
    QVERIFY(e.texts != initial.texts);  // the drag changes what must show

    mouse.Drag(QPointF(600, 200), QPointF(640, 260), 3);
    QCOMPARE(form->star.C.x, 640.0);
    QCOMPARE(form->star.C.y, 260.0);
    QCOMPARE(form->star.dirCB, e.star.dirCB);
    QCOMPARE(form->star.dirCD, e.star.dirCD);
    QCOMPARE(form->star.dirBC, e.star.dirBC);
    QCOMPARE(form->star.dirDC, e.star.dirDC);
    QVERIFY(e.star.dirCB != initial.star.dirCB);
    QVERIFY(Shown(*form) == e.texts);
    VerifyMarks(*form, e);
    // The old mark of C was cleared away.
    QCOMPARE(SeedPixel(*form, initial.marks[2]), PaletteColor(15));
}

void TestPointer::nonClearLeavesTrail_data() {
    QTest::addColumn<int>("nonClear");
    QTest::newRow("nonClear unticked") << 0;
    QTest::newRow("nonClear ticked") << 1;
}

void TestPointer::nonClearLeavesTrail() {
    QFETCH(int, nonClear);
    auto window = window_support::MakeForm();
    Form1* form = &window->form;
    Mouse mouse(window->gamenWidget());
    if (nonClear) pointer_support::Click(*window, form->Check3.get());
    QCOMPARE(form->Check3->value(), nonClear);

    // C in two long steps, each far from the marks before it.
    std::vector<AngleMark> cMarks{ExpectedFor(form->star).marks[2]};
    StarFigure s = form->star;
    const std::vector<QPointF> path{{720, 350}, {760, 200}};
    for (const QPointF& p : path) {
        s.C = {p.x(), p.y()};
        cMarks.push_back(ExpectedFor(s).marks[2]);
    }
    mouse.DragPath(QPointF(600, 200), path);
    QCOMPARE(form->star.C.x, 760.0);

    const Rgb magenta = PaletteColor(13);
    for (std::size_t step = 0; step + 1 < cMarks.size(); ++step)
        QCOMPARE(SeedPixel(*form, cMarks[step]), nonClear ? magenta : PaletteColor(15));
    QCOMPARE(SeedPixel(*form, cMarks.back()), magenta);
    // The overlays are untouched either way.
    QCOMPARE(form->gamen->Line1(0)->x1(), 400.0);
    QCOMPARE(form->gamen->Line1(0)->y2(), 500.0);
    QVERIFY(form->gamen->Line1(0)->isVisible());
    QCOMPARE(form->Label2(0)->left(), 390.0);
}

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
    const std::vector<Rgb> before = pointer_support::Pixels(*form);
    const StarFigure star = form->star;

    GamenWidget* surface = window->gamenWidget();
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

void TestPointer::noTipGrabbedInMemoOrLineMode_data() {
    QTest::addColumn<Mode>("mode");
    QTest::newRow("memo") << Mode::Memo;
    QTest::newRow("line") << Mode::Line;
}

void TestPointer::noTipGrabbedInMemoOrLineMode() {
    QFETCH(Mode, mode);
    auto window = window_support::MakeForm();
    Form1* form = &window->form;
    Mouse mouse(window->gamenWidget());
    EnterMode(*window, mode);
    const auto tips = Tips(*form);

    mouse.Press(Qt::LeftButton, QPointF(600, 200));
    QCOMPARE(int(form->pointer.dragVertex), 0);
    mouse.Move(QPointF(650, 260));
    mouse.Release(Qt::LeftButton, QPointF(650, 260));
    QVERIFY(SameTips(Tips(*form), tips));
    QCOMPARE(form->gamen->Line1(2)->x1(), 600.0);
    // The tool of the mode took the press instead.
    if (mode == Mode::Memo) QCOMPARE(form->surface.pixel(625, 230), PaletteColor(12));
    if (mode == Mode::Line) QCOMPARE(form->gamen->Line4(0)->x2(), 650.0);
}

void TestPointer::cursorCentredOnEveryMove_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("pen");  // Option1 index chosen in memo mode, -1 none
    QTest::addColumn<bool>("held");
    QTest::newRow("tip-drag, hidden cursor, no button") << Mode::TipDrag << -1 << false;
    QTest::newRow("tip-drag, during a drag") << Mode::TipDrag << -1 << true;
    QTest::newRow("memo, thin eraser, no button") << Mode::Memo << 3 << false;
    QTest::newRow("memo, thick eraser, erasing") << Mode::Memo << 7 << true;
    QTest::newRow("line, drawing a line") << Mode::Line << -1 << true;
}

void TestPointer::cursorCentredOnEveryMove() {
    QFETCH(Mode, mode);
    QFETCH(int, pen);
    QFETCH(bool, held);
    auto window = window_support::MakeForm();
    Form1* form = &window->form;
    Mouse mouse(window->gamenWidget());
    EnterMode(*window, mode);
    if (pen >= 0) pointer_support::Click(*window, form->Option1(pen));
    const OverlayCircle& cursor = form->gamen->Shape1;
    QCOMPARE(cursor.isVisible(), pen >= 0);
    if (held) mouse.Press(Qt::LeftButton, QPointF(600, 200));

    for (const QPointF p : {QPointF(300, 200), QPointF(301, 180), QPointF(-20, 700)}) {
        mouse.Move(p);
        QCOMPARE(cursor.left(), p.x() - cursor.width() / 2);
        QCOMPARE(cursor.top(), p.y() - cursor.height() / 2);
    }
    QCOMPARE(cursor.height(), 33.0);
    QCOMPARE(cursor.width(), pen == 3 ? 15.0 : pen == 7 ? 25.0 : 49.0);
}

QTEST_MAIN(TestPointer)
#include "tst_pointer.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The tool modes: tip-drag, memo and line. Every change of mode, from each
// mode, by the buttons, by the line that uses up the last slot and by the
// resets; what each mode shows on the panel; and where a left press on the
// surface goes afterwards. A change of mode during a press on the surface
// ends that press, by click and by keyboard, whether its release comes
// later or never.
#include <QtTest>
#include <array>

#include "support/mode_view.h"
#include "support/pointer_support.h"
#include "support/window_support.h"
#include "qt/form_window.h"
#include "qt/gamen_widget.h"

using pointer_support::Click;
using pointer_support::Mouse;

namespace {

enum class Mode { TipDrag, Memo, Line };
enum class Event { MemoButton, LineButton, LastLine, InitialButton, RegularButton, PrintButton };

bool AllEnabled(const ControlArray<OptionButton>& options, bool enabled) {
    for (const OptionButton* o : options)
        if (o->isEnabled() != enabled) return false;
    return true;
}

void VerifyMode(const Form1& f, Mode mode) {
    QCOMPARE(f.memo.memoMode, mode == Mode::Memo ? 1 : 0);
    QCOMPARE(f.line.lineMode, mode == Mode::Line ? 1 : 0);
    QCOMPARE(f.Command3->bold(), mode == Mode::Memo);
    QCOMPARE(f.Command5->bold(), mode == Mode::Line);
    QVERIFY(AllEnabled(f.Option1, mode == Mode::Memo));
    QVERIFY(AllEnabled(f.Option2, mode == Mode::Line));
    QVERIFY(!f.gamen->Shape1.isVisible());
    if (mode == Mode::Memo) QVERIFY(f.Option1(0)->isChecked());
    if (mode == Mode::Line) {
        QVERIFY(f.Option2(3)->isChecked());
        QVERIFY(f.line.lineSlot >= 1 && f.line.lineSlot <= 6);
    }
}

Mode ModeOf(const Form1& f) {
    return f.memo.memoMode == 1 ? Mode::Memo : f.line.lineMode == 1 ? Mode::Line : Mode::TipDrag;
}

const CommandButton* ButtonOf(Form1& f, Event event) {
    switch (event) {
    case Event::MemoButton: return f.Command3.get();
    case Event::LineButton: return f.Command5.get();
    case Event::InitialButton: return f.Command1.get();
    case Event::RegularButton: return f.Command7.get();
    case Event::PrintButton: return f.Command6.get();
    case Event::LastLine: break;
    }
    return nullptr;
}

// A button used as the pupil does: a click, or Tab to it and Space (for
// "印刷", its shortcut Ctrl+P).
void Use(Form1& f, const CommandButton* button, bool keyboard) {
    QWindow* window = pointer_support::WidgetOf(f.gamen)->window()->windowHandle();
    if (!keyboard) {
        Click(button);
    } else if (button == f.Command6.get()) {
        QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    } else {
        pointer_support::WidgetOf(button)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Space);
    }
}

// What a pointer move may change on the surface and the panel.
struct SurfaceView {
    std::array<double, 10> tips;
    std::array<double, 24> lines;
    std::vector<Rgb> pixels;
    std::array<QString, 6> readouts;

    static SurfaceView Of(const Form1& f) {
        SurfaceView v{{}, {}, pointer_support::Pixels(f), {}};
        for (int i = 0; i < 5; ++i) {
            v.tips[std::size_t(2 * i)] = f.star.Tip(i).x;
            v.tips[std::size_t(2 * i + 1)] = f.star.Tip(i).y;
        }
        for (int k = 0; k < 6; ++k) {
            const OverlayLine* l = f.gamen->Line4(k);
            const double ends[4] = {l->x1(), l->y1(), l->x2(), l->y2()};
            for (int j = 0; j < 4; ++j) v.lines[std::size_t(4 * k + j)] = ends[j];
        }
        for (int i = 0; i < 6; ++i) v.readouts[std::size_t(i)] = QString::fromStdString(f.Label5(i)->caption());
        return v;
    }
    bool operator==(const SurfaceView& o) const {
        return tips == o.tips && lines == o.lines && pixels == o.pixels && readouts == o.readouts;
    }
};

}  // namespace

Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(Event)

class TestModes : public QObject {
    Q_OBJECT
private slots:
    void transitions_data();
    void transitions();
    void switchDuringAPressEndsIt_data();
    void switchDuringAPressEndsIt();
};

void TestModes::transitions_data() {
    QTest::addColumn<Mode>("from");
    QTest::addColumn<int>("ticked");  // slot boxes 1..n ticked beforehand
    QTest::addColumn<Event>("event");
    QTest::addColumn<Mode>("to");
    QTest::addColumn<bool>("unchanged");
    using M = Mode;
    using E = Event;
    QTest::newRow("tip-drag, メモ") << M::TipDrag << 0 << E::MemoButton << M::Memo << false;
    QTest::newRow("tip-drag, 直線, a slot free") << M::TipDrag << 5 << E::LineButton << M::Line << false;
    QTest::newRow("tip-drag, 直線, six used") << M::TipDrag << 6 << E::LineButton << M::TipDrag << true;
    QTest::newRow("memo, メモ") << M::Memo << 0 << E::MemoButton << M::TipDrag << false;
    QTest::newRow("memo, 直線, a slot free") << M::Memo << 0 << E::LineButton << M::Line << false;
    QTest::newRow("memo, 直線, six used") << M::Memo << 6 << E::LineButton << M::Memo << true;
    QTest::newRow("line, 直線") << M::Line << 0 << E::LineButton << M::TipDrag << false;
    QTest::newRow("line, メモ") << M::Line << 2 << E::MemoButton << M::Memo << false;
    QTest::newRow("line, the last free slot drawn") << M::Line << 5 << E::LastLine << M::TipDrag << false;
    QTest::newRow("tip-drag, 初期画面") << M::TipDrag << 0 << E::InitialButton << M::TipDrag << false;
    QTest::newRow("memo, 初期画面") << M::Memo << 0 << E::InitialButton << M::TipDrag << false;
    QTest::newRow("line, 初期画面") << M::Line << 3 << E::InitialButton << M::TipDrag << false;
    QTest::newRow("tip-drag, 星型正五角形") << M::TipDrag << 0 << E::RegularButton << M::TipDrag << false;
    QTest::newRow("memo, 星型正五角形") << M::Memo << 0 << E::RegularButton << M::TipDrag << false;
    QTest::newRow("line, 星型正五角形") << M::Line << 3 << E::RegularButton << M::TipDrag << false;
}

void TestModes::transitions() {
    QFETCH(Mode, from);
    QFETCH(int, ticked);
    QFETCH(Event, event);
    QFETCH(Mode, to);
    QFETCH(bool, unchanged);
    auto formWindow = window_support::MakeForm();
    Form1* form = &formWindow->form;
    Mouse mouse(formWindow->gamenWidget());
    for (int k = 1; k <= ticked; ++k) pointer_support::ClickBox(*formWindow, k);
    if (from == Mode::Memo) {
        Click(form->Command3);
        Click(form->Option1(7));  // the eraser, so that its cursor shows
    }
    if (from == Mode::Line) {
        Click(form->Command5);
        Click(form->Option2(2));
    }
    const ModeView before = ModeView::Of(*form);

    switch (event) {
    case Event::MemoButton: Click(form->Command3); break;
    case Event::LineButton: Click(form->Command5); break;
    case Event::LastLine: mouse.Drag(QPointF(100, 400), QPointF(300, 420)); break;
    case Event::InitialButton: Click(form->Command1); break;
    case Event::RegularButton: Click(form->Command7); break;
    case Event::PrintButton: break;  // only during a press, below
    }

    if (unchanged) QVERIFY(ModeView::Of(*form) == before);
    else VerifyMode(*form, to);
    // Leaving line mode by a button keeps the due slot, the color and the
    // selected color option.
    if (from == Mode::Line && (event == Event::LineButton || event == Event::MemoButton)) {
        QCOMPARE(form->line.lineSlot, before.lineSlot);
        QCOMPARE(form->line.lineColor, 9);
    }
    if (from == Mode::Line && event == Event::LineButton) QVERIFY(form->Option2(2)->isChecked());
    if (event == Event::InitialButton || event == Event::RegularButton) {
        QCOMPARE(form->line.lineSlot, 0);
        for (int k = 1; k <= 6; ++k) QCOMPARE(form->Check1(k - 1)->value(), 0);
    }

    // A left press on tip C now goes to the tool of the new mode.
    const QPointF c(form->star.C.x, form->star.C.y);
    mouse.Press(Qt::LeftButton, c);
    QCOMPARE(int(form->pointer.dragVertex), to == Mode::TipDrag ? 3 : 0);
    QCOMPARE(form->memo.penDown, to == Mode::Memo ? 1 : 0);
    QCOMPARE(form->line.lineDragging, to == Mode::Line ? 1 : 0);
    mouse.Release(Qt::LeftButton, c);
}

void TestModes::switchDuringAPressEndsIt_data() {
    QTest::addColumn<Mode>("mode");    // of the press
    QTest::addColumn<int>("ticked");   // slot boxes 1..n ticked beforehand
    QTest::addColumn<Event>("event");  // during the press
    QTest::addColumn<bool>("keyboard");
    QTest::addColumn<bool>("lost");  // the release never reaches the surface
    QTest::addColumn<bool>("ends");  // the event ends the press
    const char* modes[] = {"tip drag", "memo", "line"};
    const char* events[] = {"メモ", "直線", "", "初期画面", "星型正五角形", "印刷 (no name)"};
    for (Mode mode : {Mode::TipDrag, Mode::Memo, Mode::Line})
        for (Event event : {Event::MemoButton, Event::LineButton, Event::InitialButton,
                            Event::RegularButton, Event::PrintButton})
            for (bool keyboard : {false, true})
                for (bool lost : {false, true})
                    QTest::addRow("%s, %s by %s, release %s", modes[int(mode)],
                                  events[int(event)], keyboard ? "keyboard" : "click",
                                  lost ? "never" : "after")
                        << mode << 0 << event << keyboard << lost << true;
    // "直線" with every slot used changes no mode: the press goes on until
    // its release.
    for (Mode mode : {Mode::TipDrag, Mode::Memo})
        for (bool keyboard : {false, true})
            QTest::addRow("%s, 直線 refused by %s", modes[int(mode)], keyboard ? "keyboard" : "click")
                << mode << 6 << Event::LineButton << keyboard << false << false;
}

// A left press on tip C that has moved once, then a button used during the
// press, then its release. The press ends at the event as its release
// would: the tip let go, the stroke ended, the line fixed where it stands.
// Back in the press's mode by the same means, the pointer then moves with
// no button held: no tip, stroke, line or readout follows it.
void TestModes::switchDuringAPressEndsIt() {
    QFETCH(Mode, mode);
    QFETCH(int, ticked);
    QFETCH(Event, event);
    QFETCH(bool, keyboard);
    QFETCH(bool, lost);
    QFETCH(bool, ends);
    auto formWindow = window_support::MakeForm();
    Form1* form = &formWindow->form;
    Form1& f = *form;
    Mouse mouse(formWindow->gamenWidget());
    for (int k = 1; k <= ticked; ++k) pointer_support::ClickBox(*formWindow, k);
    for (int i = 0; i <= 1; ++i) Click(f.Check2(i));  // the readouts shown
    if (mode == Mode::Memo) Click(f.Command3);
    if (mode == Mode::Line) Click(f.Command5);
    QCOMPARE(ModeOf(f), mode);

    mouse.Press(Qt::LeftButton, QPointF(600, 200));
    mouse.Move(QPointF(620, 230));
    const SurfaceView drawn = SurfaceView::Of(f);
    Use(f, ButtonOf(f, event), keyboard);

    const bool reset = event == Event::InitialButton || event == Event::RegularButton;
    QCOMPARE(int(f.pointer.dragVertex), !ends && mode == Mode::TipDrag ? 3 : 0);
    QCOMPARE(f.memo.penDown, !ends && mode == Mode::Memo ? 1 : 0);
    QCOMPARE(f.line.lineDragging, 0);
    if (mode == Mode::Line && !reset) {  // the line is fixed where the move left it
        const OverlayLine* l = f.gamen->Line4(0);
        QCOMPARE(f.Check1(0)->value(), 1);
        QCOMPARE(l->x1(), 600.0);
        QCOMPARE(l->y1(), 200.0);
        QCOMPARE(l->x2(), 620.0);
        QCOMPARE(l->y2(), 230.0);
    }
    if (mode == Mode::TipDrag && !reset) {  // C stays where the drag took it
        QCOMPARE(f.star.C.x, 620.0);
        QCOMPARE(f.star.C.y, 230.0);
    }
    if (!reset) QVERIFY(pointer_support::Pixels(f) == drawn.pixels);  // the stroke stays

    if (!ends) {  // the press goes on until its release
        mouse.Move(QPointF(640, 250));
        QVERIFY(!(SurfaceView::Of(f) == drawn));
    }
    if (lost)
        mouse.Lose(Qt::LeftButton);
    else
        mouse.Release(Qt::LeftButton, QPointF(650, 260));
    // Back in the press's mode, as the pupil gets there.
    if (ModeOf(f) != mode && mode == Mode::TipDrag)
        Use(f, (ModeOf(f) == Mode::Memo ? f.Command3 : f.Command5).get(), keyboard);
    if (ModeOf(f) != mode && mode == Mode::Memo) Use(f, f.Command3.get(), keyboard);
    if (ModeOf(f) != mode && mode == Mode::Line) Use(f, f.Command5.get(), keyboard);
    QCOMPARE(ModeOf(f), mode);

    const SurfaceView before = SurfaceView::Of(f);
    for (const QPointF& p : {QPointF(700, 300), QPointF(450, 420), QPointF(-30, 700)}) {
        mouse.Move(p);
        QVERIFY2(SurfaceView::Of(f) == before,
                 qPrintable(QStringLiteral("the move to (%1, %2) with no button held changed the "
                                           "surface")
                                .arg(p.x())
                                .arg(p.y())));
    }
}

QTEST_MAIN(TestModes)
#include "tst_modes.moc"

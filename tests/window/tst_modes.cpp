// SPDX-License-Identifier: GPL-3.0-or-later
// The tool modes: tip-drag, memo and line. Every change of mode, from each
// mode, by the buttons, by the line that uses up the last slot and by the
// resets; what each mode shows on the panel; and where a left press on the
// surface goes afterwards.
#include <QtTest>

#include "support/mode_view.h"
#include "support/pointer_support.h"
#include "support/window_support.h"
#include "window/main_window.h"

using pointer_support::Click;
using pointer_support::Mouse;

namespace {

enum class Mode { TipDrag, Memo, Line };
enum class Event { MemoButton, LineButton, LastLine, InitialButton, RegularButton };

bool AllEnabled(const ControlArray<OptionButton>& options, bool enabled) {
    for (OptionButton* o : options)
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

}  // namespace

Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(Event)

class TestModes : public QObject {
    Q_OBJECT
private slots:
    void transitions_data();
    void transitions();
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
    auto form = window_support::MakeForm();
    Mouse mouse(form->gamen);
    for (int k = 1; k <= ticked; ++k) pointer_support::ClickBox(*form, k);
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
    }

    if (unchanged) QVERIFY(ModeView::Of(*form) == before);
    else VerifyMode(*form, to);
    // Leaving line mode by a button keeps the due slot, the colour and the
    // selected colour option.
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

QTEST_MAIN(TestModes)
#include "tst_modes.moc"

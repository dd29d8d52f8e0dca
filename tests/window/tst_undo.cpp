// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo on the desktop: Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z through the
// window system, wherever the keyboard focus is, and the buttons ← and →,
// for a drag, a memo stroke and a straight line. Undone, the window and its
// surface on the screen are as before the action; redone, as after it.
#include <QtTest>
#include <algorithm>
#include <memory>

#include "support/pointer_support.h"
#include "support/window_dump.h"
#include "support/window_support.h"
#include "qt/form_window.h"
#include "qt/gamen_widget.h"

namespace {

// The window as text, less where the pointer last was (the eraser cursor
// follows it) and the greying of ← and →, which follows the history.
QStringList Work(const FormWindow& w) {
    QStringList lines = window_dump::Dump(w, window_dump::Everything & ~window_dump::Focus);
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QString& l) {
                                   return l.startsWith(QLatin1String("pointer:")) ||
                                          l.startsWith(QLatin1String("Shape1:")) ||
                                          l.startsWith(QLatin1String("UndoButton")) ||
                                          l.startsWith(QLatin1String("RedoButton"));
                               }),
                lines.end());
    return lines;
}

// The surface as the screen shows it.
QImage Surface(FormWindow& w) {
    return pointer_support::Screen(w).copy(QRect(QPoint(8, 48), w.gamenWidget()->size()));
}

}  // namespace

class TestUndo : public QObject {
    Q_OBJECT

private slots:
    void keysAndButtons_data();
    void keysAndButtons();
};

void TestUndo::keysAndButtons_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("way");
    for (const char* mode : {"none", "memo", "line"})
        for (const char* way : {"Ctrl+Z, Ctrl+Y", "Ctrl+Z, Ctrl+Shift+Z", "buttons"})
            QTest::addRow("%s, %s", mode, way) << QString::fromLatin1(mode) << QString::fromLatin1(way);
}

void TestUndo::keysAndButtons() {
    QFETCH(QString, mode);
    QFETCH(QString, way);
    auto window = window_support::MakeForm();
    FormWindow& w = *window;
    Form1& f = w.form;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    if (mode == QLatin1String("memo")) pointer_support::Click(w, f.Command3.get());
    if (mode == QLatin1String("line")) pointer_support::Click(w, f.Command5.get());
    QVERIFY(!w.widget(f.UndoButton.get())->isEnabled());
    const QStringList before = Work(w);
    const QImage shownBefore = Surface(w);

    pointer_support::Mouse mouse(w.gamenWidget());
    mouse.Drag(QPointF(600, 200), QPointF(650, 280));
    w.widget(f.Check3.get())->setFocus();  // the keys are the window's, wherever the focus is
    const QStringList after = Work(w);
    const QImage shownAfter = Surface(w);
    QVERIFY(after != before);
    QVERIFY(w.widget(f.UndoButton.get())->isEnabled());
    QVERIFY(!w.widget(f.RedoButton.get())->isEnabled());

    if (way == QLatin1String("buttons"))
        pointer_support::Click(w, f.UndoButton.get());
    else
        QTest::keyClick(w.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window_dump::FirstDifference(Work(w), before), QString());
    QVERIFY(Surface(w) == shownBefore);
    QVERIFY(!w.widget(f.UndoButton.get())->isEnabled());
    QVERIFY(w.widget(f.RedoButton.get())->isEnabled());

    if (way == QLatin1String("buttons"))
        pointer_support::Click(w, f.RedoButton.get());
    else if (way == QLatin1String("Ctrl+Z, Ctrl+Y"))
        QTest::keyClick(w.windowHandle(), Qt::Key_Y, Qt::ControlModifier);
    else
        QTest::keyClick(w.windowHandle(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window_dump::FirstDifference(Work(w), after), QString());
    QVERIFY(Surface(w) == shownAfter);
    QVERIFY(!w.widget(f.RedoButton.get())->isEnabled());
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"

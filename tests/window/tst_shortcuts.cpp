// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+P runs "印刷" and Ctrl+Q runs "終了", in every tool mode and wherever
// the keyboard focus is, and they change nothing else; other keys near them
// run neither. Keys go through the window system to the active window.
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "support/fake_print_services.h"
#include "support/pointer_support.h"
#include "support/window_dump.h"
#include "support/window_support.h"
#include "qt/form_window.h"
#include "qt/gamen_widget.h"

namespace {

struct Window {
    std::unique_ptr<FormWindow> form;
    FakePrintServices* services = nullptr;
};

// A started, shown and active window in `mode` ("none", "memo", "line"),
// with the keyboard focus on `focus` ("" leaves it where it is).
Window Start(const QString& mode, const QString& focus, const QStringList& names) {
    Window w;
    w.form = window_support::MakeForm();
    w.services = static_cast<FakePrintServices*>(&w.form->printServices());
    w.services->names = names;
    FormWindow& window = *w.form;
    const Form1& f = window.form;
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        QTest::qFail("the window did not become active", __FILE__, __LINE__);
        return w;
    }
    if (mode == QLatin1String("memo")) pointer_support::Click(window, f.Command3.get());
    if (mode == QLatin1String("line")) pointer_support::Click(window, f.Command5.get());
    // Something drawn, so that a change of the surface would show.
    pointer_support::Mouse mouse(window.gamenWidget());
    mouse.Drag(QPointF(600, 200), QPointF(620, 240));
    if (focus == QLatin1String("Command1")) window.widget(f.Command1.get())->setFocus();
    if (focus == QLatin1String("Check3")) window.widget(f.Check3.get())->setFocus();
    if (focus == QLatin1String("Option1(0)")) window.widget(f.Option1(0))->setFocus();
    if (focus == QLatin1String("Check1(0)")) window.widget(f.Check1(0))->setFocus();
    if (focus == QLatin1String("gamen")) window.gamenWidget()->setFocus();
    return w;
}

void Key(FormWindow& f, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(f.windowHandle(), key, modifiers);
}

// Runs the application's event loop with `act` as its first event. Returns
// 0 when `act` ended the program, and 7 when the loop was still running
// after it (the next event ends it then).
int RunLoopWith(const std::function<void()>& act) {
    QTimer::singleShot(0, [act] {
        act();
        QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
    });
    return QCoreApplication::exec();
}

// Two printed pages show the same: equal sizes, and no channel of any pixel
// more than 16 apart (two windows may smooth the same glyphs a little
// differently when the page scales them).
bool SamePage(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            if (std::abs(qRed(p[col]) - qRed(q[col])) > 16 || std::abs(qGreen(p[col]) - qGreen(q[col])) > 16 ||
                std::abs(qBlue(p[col]) - qBlue(q[col])) > 16)
                return false;
        }
    }
    return true;
}

void AddModesAndFocus() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("focus");
}

}  // namespace

class TestShortcuts : public QObject {
    Q_OBJECT
private slots:
    void ctrlPWithoutANameChangesNothing_data();
    void ctrlPWithoutANameChangesNothing();
    void ctrlPPrintsAsTheButtonDoes_data();
    void ctrlPPrintsAsTheButtonDoes();
    void ctrlQEndsTheProgram_data();
    void ctrlQEndsTheProgram();
    void otherKeysRunNeither_data();
    void otherKeysRunNeither();
};

void TestShortcuts::ctrlPWithoutANameChangesNothing_data() {
    AddModesAndFocus();
    QTest::addColumn<QStringList>("names");
    for (const char* mode : {"none", "memo", "line"}) {
        for (const char* focus : {"", "Command1", "Check3", "gamen"}) {
            const QString m = QString::fromLatin1(mode), fo = QString::fromLatin1(focus);
            QTest::addRow("%s, focus %s, empty name", mode, *focus ? focus : "as started")
                << m << fo << QStringList{QString()};
            QTest::addRow("%s, focus %s, cancelled", mode, *focus ? focus : "as started")
                << m << fo << QStringList{};
        }
    }
    QTest::newRow("memo, focus on a pen, empty name")
        << QStringLiteral("memo") << QStringLiteral("Option1(0)") << QStringList{QString()};
}

// The name dialog is asked once; with no name the window stays exactly as it
// was, focus included, and nothing is printed.
void TestShortcuts::ctrlPWithoutANameChangesNothing() {
    QFETCH(QString, mode);
    QFETCH(QString, focus);
    QFETCH(QStringList, names);
    Window w = Start(mode, focus, names);
    if (QTest::currentTestFailed()) return;
    FormWindow& f = *w.form;
    const QStringList before = window_dump::Dump(f);

    Key(f, Qt::Key_P, Qt::ControlModifier);

    QCOMPARE(w.services->nameDialogs, 1);
    QCOMPARE(w.services->lastTitle, QStringLiteral("印刷"));
    QCOMPARE(w.services->printedPages.size(), 0);
    QCOMPARE(w.services->dialogCount(), 1);
    const QStringList after = window_dump::Dump(f);
    QVERIFY2(after == before, qPrintable(window_dump::FirstDifference(before, after)));
}

void TestShortcuts::ctrlPPrintsAsTheButtonDoes_data() {
    AddModesAndFocus();
    QTest::addColumn<bool>("hasPrinter");
    for (const char* mode : {"none", "memo", "line"}) {
        QTest::addRow("%s, printer", mode) << QString::fromLatin1(mode) << QString() << true;
        QTest::addRow("%s, focus Check3, printer", mode)
            << QString::fromLatin1(mode) << QStringLiteral("Check3") << true;
        QTest::addRow("%s, focus gamen, printer", mode)
            << QString::fromLatin1(mode) << QStringLiteral("gamen") << true;
    }
    QTest::newRow("none, no printer, PDF declined") << QStringLiteral("none") << QString() << false;
}

// With a name, Ctrl+P leaves the window as a click on "印刷" does (apart from
// the click moving the focus to the button), and prints the same page.
void TestShortcuts::ctrlPPrintsAsTheButtonDoes() {
    QFETCH(QString, mode);
    QFETCH(QString, focus);
    QFETCH(bool, hasPrinter);
    const QStringList names{QStringLiteral("山田 花子")};
    constexpr unsigned kAllButFocus = window_dump::Everything & ~unsigned(window_dump::Focus);

    Window clicked = Start(mode, focus, names);
    if (QTest::currentTestFailed()) return;
    clicked.services->hasPrinter = hasPrinter;
    clicked.services->answerYes = false;
    pointer_support::Click(*clicked.form, clicked.form->form.Command6.get());
    const QStringList byClick = window_dump::Dump(*clicked.form, kAllButFocus);
    const int clickPages = int(clicked.services->printedPages.size());
    const QStringList clickQuestions = clicked.services->questions;
    const QImage clickPage = clickPages > 0 ? clicked.services->printedPages.first() : QImage();
    clicked.form.reset();

    Window keyed = Start(mode, focus, names);
    if (QTest::currentTestFailed()) return;
    keyed.services->hasPrinter = hasPrinter;
    keyed.services->answerYes = false;
    FormWindow& f = *keyed.form;
    const QString focusBefore = window_dump::Dump(f, window_dump::Focus).join('\n');

    Key(f, Qt::Key_P, Qt::ControlModifier);

    QCOMPARE(keyed.services->nameDialogs, 1);
    QCOMPARE(QString::fromStdString(f.form.Label7->caption()), QStringLiteral("名前：山田 花子"));
    QCOMPARE(int(keyed.services->printedPages.size()), hasPrinter ? 1 : 0);
    QCOMPARE(int(keyed.services->printedPages.size()), clickPages);
    QCOMPARE(keyed.services->questions, clickQuestions);
    if (clickPages > 0)
        QVERIFY2(SamePage(keyed.services->printedPages.first(), clickPage),
                 "Ctrl+P printed another page than a click on 印刷");
    const QStringList byKey = window_dump::Dump(f, kAllButFocus);
    QVERIFY2(byKey == byClick, qPrintable(window_dump::FirstDifference(byClick, byKey)));
    QCOMPARE(window_dump::Dump(f, window_dump::Focus).join('\n'), focusBefore);
}

void TestShortcuts::ctrlQEndsTheProgram_data() {
    AddModesAndFocus();
    for (const char* mode : {"none", "memo", "line"})
        for (const char* focus : {"", "Command1", "Check3", "gamen"})
            QTest::addRow("%s, focus %s", mode, *focus ? focus : "as started")
                << QString::fromLatin1(mode) << QString::fromLatin1(focus);
}

// The event loop ends with status 0 at once, nothing is asked, and the
// window is left as it was: nothing is saved or cleared on the way out.
void TestShortcuts::ctrlQEndsTheProgram() {
    QFETCH(QString, mode);
    QFETCH(QString, focus);
    Window w = Start(mode, focus, {});
    if (QTest::currentTestFailed()) return;
    FormWindow& f = *w.form;
    const QStringList before = window_dump::Dump(f);

    const int status = RunLoopWith([&f] { Key(f, Qt::Key_Q, Qt::ControlModifier); });

    QCOMPARE(status, 0);
    QCOMPARE(w.services->dialogCount(), 0);
    const QStringList after = window_dump::Dump(f);
    QVERIFY2(after == before, qPrintable(window_dump::FirstDifference(before, after)));
}

void TestShortcuts::otherKeysRunNeither_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const int ctrl = int(Qt::ControlModifier), shift = int(Qt::ShiftModifier), alt = int(Qt::AltModifier);
    QTest::newRow("P") << int(Qt::Key_P) << 0;
    QTest::newRow("Q") << int(Qt::Key_Q) << 0;
    QTest::newRow("Shift+P") << int(Qt::Key_P) << shift;
    QTest::newRow("Alt+P") << int(Qt::Key_P) << alt;
    QTest::newRow("Alt+Q") << int(Qt::Key_Q) << alt;
    QTest::newRow("Ctrl+Shift+P") << int(Qt::Key_P) << (ctrl | shift);
    QTest::newRow("Ctrl+Shift+Q") << int(Qt::Key_Q) << (ctrl | shift);
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << ctrl;
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << ctrl;
}

// Neither the name dialog nor the end of the program, and the window is
// unchanged.
void TestShortcuts::otherKeysRunNeither() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Window w = Start(QStringLiteral("none"), QString(), {QStringLiteral("名前")});
    if (QTest::currentTestFailed()) return;
    FormWindow& f = *w.form;
    const QStringList before = window_dump::Dump(f);

    const int status = RunLoopWith(
        [&f, key, modifiers] { Key(f, Qt::Key(key), Qt::KeyboardModifiers(modifiers)); });

    QCOMPARE(status, 7);
    QCOMPARE(w.services->nameDialogs, 0);
    const QStringList after = window_dump::Dump(f);
    QVERIFY2(after == before, qPrintable(window_dump::FirstDifference(before, after)));
}

QTEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// F1 opens the help page in a window of its own, in every tool mode and
// wherever the keyboard focus is, and changes nothing of the applet; a
// second F1 brings back the same window. The page shows the picture of the
// first screen, and it explains every control of the window by its caption.
#include <QAbstractButton>
#include <QLabel>
#include <QTextBrowser>
#include <QtTest>
#include <memory>

#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "qt/help_window.h"
#include "support/pointer_support.h"
#include "support/window_support.h"

namespace {

std::unique_ptr<FormWindow> StartActive() {
    std::unique_ptr<FormWindow> form = window_support::MakeForm();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
    return form;
}

QList<QTextBrowser*> HelpWindows(FormWindow& f) {
    QList<QTextBrowser*> windows;
    for (QTextBrowser* browser : f.findChildren<QTextBrowser*>())
        if (browser->isWindow()) windows << browser;
    return windows;
}

QTextBrowser* PressF1(FormWindow& f) {
    QTest::keyClick(f.windowHandle(), Qt::Key_F1);
    const QList<QTextBrowser*> windows = HelpWindows(f);
    return windows.size() == 1 ? windows.front() : nullptr;
}

}  // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void f1OpensTheHelpWindow_data();
    void f1OpensTheHelpWindow();
    void thePageExplainsEveryControl();
    void helpButtonOpensTheHelpWindow();
    void keysCloseTheHelpWindow_data();
    void keysCloseTheHelpWindow();
};

void TestHelp::f1OpensTheHelpWindow_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("focus");
    QTest::newRow("tip drag, focus left alone") << "none" << "";
    QTest::newRow("tip drag, on the surface") << "none" << "gamen";
    QTest::newRow("memo, on 初期画面") << "memo" << "Command1";
    QTest::newRow("line, on nonClear") << "line" << "Check3";
}

void TestHelp::f1OpensTheHelpWindow() {
    QFETCH(QString, mode);
    QFETCH(QString, focus);
    std::unique_ptr<FormWindow> window = StartActive();
    QVERIFY(window);
    FormWindow& w = *window;
    Form1& f = w.form;
    if (mode == QLatin1String("memo")) pointer_support::Click(w, f.Command3.get());
    if (mode == QLatin1String("line")) pointer_support::Click(w, f.Command5.get());
    if (focus == QLatin1String("gamen")) w.gamenWidget()->setFocus();
    if (focus == QLatin1String("Command1")) w.widget(f.Command1.get())->setFocus();
    if (focus == QLatin1String("Check3")) w.widget(f.Check3.get())->setFocus();
    const int memoMode = f.memo.memoMode, lineMode = f.line.lineMode;
    const std::vector<Rgb> before = f.surface.Pixels();

    QTextBrowser* help = PressF1(w);
    QVERIFY2(help, "F1 did not open exactly one help window");
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QString::fromUtf8(kHelpWindowTitle));
    QVERIFY2(help->source().toLocalFile().endsWith(QLatin1String("/ja.html")),
             qPrintable(help->source().toString()));
    // The first screen's picture, as the build took it, is on the page.
    const QVariant picture = help->document()->resource(
        QTextDocument::ImageResource, help->source().resolved(QUrl(QStringLiteral("first-screen.png"))));
    QVERIFY2(picture.isValid(), "the page's picture was not loaded");
    QCOMPARE(picture.value<QImage>().size(), QSize(1024, 687));

    // The applet is as it was.
    QCOMPARE(f.memo.memoMode, memoMode);
    QCOMPARE(f.line.lineMode, lineMode);
    QVERIFY(f.surface.Pixels() == before);

    // Closed and asked for again from the applet: the same window comes back.
    help->close();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(PressF1(w), help);
    QVERIFY(help->isVisible());
}

void TestHelp::thePageExplainsEveryControl() {
    std::unique_ptr<FormWindow> form = StartActive();
    QVERIFY(form);
    QTextBrowser* help = PressF1(*form);
    QVERIFY(help);
    const QString page = help->toPlainText();
    QVERIFY(page.contains(QStringLiteral("F1")));
    for (const QAbstractButton* control : form->findChildren<QAbstractButton*>()) {
        const QString caption = control->text();
        if (caption.size() == 1 && caption.at(0).isDigit()) continue;  // the line boxes 1 to 6, named as "1～6"
        QVERIFY2(page.contains(caption), qPrintable(QStringLiteral("the help page does not explain \"%1\"").arg(caption)));
    }
    for (int row = 0; row < 2; ++row)
    {
        const QString caption = form->widgetAs<QLabel>(form->form.Label4(row))->text();
        QVERIFY2(page.contains(caption), qPrintable(caption));
    }
    QVERIFY(page.contains(QStringLiteral("1～6")));
}

// ？ opens the same window as F1.
void TestHelp::helpButtonOpensTheHelpWindow() {
    std::unique_ptr<FormWindow> window = StartActive();
    QVERIFY(window);
    FormWindow& w = *window;
    pointer_support::Click(w, w.form.HelpButton.get());
    QList<QTextBrowser*> windows = HelpWindows(w);
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows.front()->isVisible());
    windows.front()->close();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(PressF1(w), windows.front());
}

void TestHelp::keysCloseTheHelpWindow_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
}

// The keys close the help window, and the applet goes on as it was.
void TestHelp::keysCloseTheHelpWindow() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    std::unique_ptr<FormWindow> window = StartActive();
    QVERIFY(window);
    FormWindow& w = *window;
    QTextBrowser* help = PressF1(w);
    QVERIFY(help);
    help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    QTest::keyClick(help->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(!help->isVisible());
    QVERIFY(w.isVisible());
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// "終了" and closing the window end the event loop at once with status 0,
// whatever tool is on, and nothing is asked.
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "qt/form_window.h"
#include "qt/widgets.h"
#include "support/fake_print_services.h"
#include "support/window_support.h"

namespace {

// Runs the application's event loop with `act` as its first event; returns
// the loop's exit code, or -1 if the loop was still running after a long
// while (a hang, not a pass or fail by time).
int RunLoopWith(const std::function<void()>& act) {
    QTimer::singleShot(0, act);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    watchdog.start(60000);
    return QCoreApplication::exec();
}

}  // namespace

class TestExit : public QObject {
    Q_OBJECT
private slots:
    void endsWithStatusZero_data();
    void endsWithStatusZero();
};

void TestExit::endsWithStatusZero_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("byClosing");
    for (const char* mode : {"none", "memo", "line"}) {
        QTest::addRow("終了, %s", mode) << QString::fromLatin1(mode) << false;
        QTest::addRow("window closed, %s", mode) << QString::fromLatin1(mode) << true;
    }
}

void TestExit::endsWithStatusZero() {
    QFETCH(QString, mode);
    QFETCH(bool, byClosing);
    std::unique_ptr<FormWindow> window = window_support::MakeForm();
    FormWindow& w = *window;
    Form1& form = w.form;
    auto* services = static_cast<FakePrintServices*>(&w.printServices());
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const auto button = [&](const std::unique_ptr<CommandButton>& b) {
        return w.widgetAs<CommandButtonWidget>(b.get());
    };
    if (mode == QLatin1String("memo")) button(form.Command3)->click();
    if (mode == QLatin1String("line")) button(form.Command5)->click();
    QCOMPARE(form.memo.memoMode, mode == QLatin1String("memo") ? 1 : 0);
    QCOMPARE(form.line.lineMode, mode == QLatin1String("line") ? 1 : 0);

    const int status = RunLoopWith([&] {
        if (byClosing)
            w.close();
        else
            button(form.Command2)->click();
    });

    QCOMPARE(status, 0);
    QCOMPARE(services->dialogCount(), 0);
}

QTEST_MAIN(TestExit)
#include "tst_exit.moc"

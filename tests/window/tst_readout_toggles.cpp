// SPDX-License-Identifier: GPL-3.0-or-later
// The readout toggles "angle" (the five tip rows) and "ANGLE" (the total
// row): what each sequence of clicks shows, that a shown row holds the
// current values, and that the toggles redraw nothing.
#include <QtTest>
#include <vector>

#include "support/pointer_support.h"
#include "support/window_support.h"
#include "qt/form_window.h"
#include "qt/gamen_widget.h"

using namespace window_support;

namespace {

bool RowShown(const Form1& f, int i) {
    const bool caption = f.Label3(i)->isVisible();
    // The three labels of a row always go together.
    if (f.Label5(i)->isVisible() != caption || f.Label6(i)->isVisible() != caption) {
        qWarning("row %d is partly shown", i);
        return !caption;  // reported as the wrong state either way
    }
    return caption;
}

}  // namespace

class TestReadoutToggles : public QObject {
    Q_OBJECT
private slots:
    void clicks_data();
    void clicks();
    void showsTheCurrentFigure();
    void flagsDecide();
    void togglesRedrawNothing();
};

void TestReadoutToggles::clicks_data() {
    QTest::addColumn<QList<int>>("boxes");  // Check2 index of each click
    QTest::addColumn<bool>("tips");          // rows 0..4 shown
    QTest::addColumn<bool>("total");         // row 5 shown
    QTest::newRow("no click") << QList<int>{} << false << false;
    QTest::newRow("angle") << QList<int>{0} << true << false;
    QTest::newRow("angle twice") << QList<int>{0, 0} << false << false;
    QTest::newRow("ANGLE") << QList<int>{1} << false << true;
    QTest::newRow("ANGLE twice") << QList<int>{1, 1} << false << false;
    QTest::newRow("both") << QList<int>{0, 1} << true << true;
    QTest::newRow("both, then angle") << QList<int>{0, 1, 0} << false << true;
    QTest::newRow("both, then ANGLE") << QList<int>{1, 0, 1} << true << false;
    QTest::newRow("angle three times") << QList<int>{0, 0, 0} << true << false;
}

void TestReadoutToggles::clicks() {
    QFETCH(QList<int>, boxes);
    QFETCH(bool, tips);
    QFETCH(bool, total);
    auto form = MakeForm();
    Form1& f = form->form;
    for (int b : boxes) QTest::mouseClick(pointer_support::WidgetOf(f.Check2(b)), Qt::LeftButton);
    for (int i = 0; i < 5; ++i) QCOMPARE(RowShown(f, i), tips);
    QCOMPARE(RowShown(f, 5), total);
    QCOMPARE(f.readout.anglesShown, tips ? 1 : 0);
    QCOMPARE(f.readout.totalShown, total ? 1 : 0);
    // The ticks follow the rows.
    QCOMPARE(f.Check2(0)->value(), tips ? 1 : 0);
    QCOMPARE(f.Check2(1)->value(), total ? 1 : 0);
    const QStringList initial{" 61", " 24", " 28", " 34", " 32", " 180"};
    for (int i = 0; i < 6; ++i) QCOMPARE(QString::fromStdString(f.Label5(i)->caption()), initial[i]);
}

void TestReadoutToggles::showsTheCurrentFigure() {
    auto form = MakeForm();
    Form1& f = form->form;
    // The star changes behind the readouts' back: showing a group computes
    // the values of the figure as it is now, hidden rows included.
    f.star.Apply(RegularStar);
    QTest::mouseClick(pointer_support::WidgetOf(f.Check2(1)), Qt::LeftButton);
    QCOMPARE(QString::fromStdString(f.Label5(5)->caption()), QStringLiteral(" 180"));
    QCOMPARE(QString::fromStdString(f.Label5(0)->caption()), QStringLiteral(" 36"));
    QVERIFY(!f.Label5(0)->isVisible());

    f.star.Apply(InitialStar);
    f.star.B = {400, 500};  // straight below A
    QTest::mouseClick(pointer_support::WidgetOf(f.Check2(0)), Qt::LeftButton);
    const QStringList expected{" 29", " 34", " 51", " 34", " 32", " 180"};
    for (int i = 0; i < 6; ++i) {
        QVERIFY(RowShown(f, i));
        QCOMPARE(QString::fromStdString(f.Label5(i)->caption()), expected[i]);
    }
}

void TestReadoutToggles::flagsDecide() {
    auto form = MakeForm();
    Form1& f = form->form;
    // A flag that says "shown" while the rows are hidden: the click hides,
    // whatever the tick says.
    f.readout.anglesShown = 1;
    QTest::mouseClick(pointer_support::WidgetOf(f.Check2(0)), Qt::LeftButton);
    QCOMPARE(f.readout.anglesShown, 0);
    for (int i = 0; i < 5; ++i) QVERIFY(!RowShown(f, i));
    QCOMPARE(f.Check2(0)->value(), 1);
}

void TestReadoutToggles::togglesRedrawNothing() {
    auto form = MakeForm();
    Form1& f = form->form;
    f.surface.setPenWidth(1);
    f.surface.DrawLine(20, 20, 60, 20, PaletteColor(12));  // not a tip mark
    const std::vector<Rgb> before = f.surface.Pixels();
    QTest::mouseClick(pointer_support::WidgetOf(f.Check2(0)), Qt::LeftButton);
    QTest::mouseClick(pointer_support::WidgetOf(f.Check2(1)), Qt::LeftButton);
    QTest::mouseClick(pointer_support::WidgetOf(f.Check2(0)), Qt::LeftButton);
    const std::vector<Rgb> after = f.surface.Pixels();
    QVERIFY(before == after);
    QCOMPARE(f.surface.penWidth(), 1);
}

QTEST_MAIN(TestReadoutToggles)
#include "tst_readout_toggles.moc"

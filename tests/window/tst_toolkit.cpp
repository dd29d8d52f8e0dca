// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit behaviours the handlers rely on: Click notifications of check
// boxes and option buttons from code and from the pupil, the one exclusive
// option group, control arrays whose new members are hidden copies of member
// 0, plain-text labels sized to their text, and the drawing surface's
// pointer events and repaints.
#include <QMouseEvent>
#include <QPainter>
#include <QtTest>
#include <vector>

#include "support/window_support.h"
#include "window/gamen.h"
#include "window/main_window.h"
#include "window/toolkit.h"

namespace {

// A surface that records the regions it was asked to paint.
class RecordingGamen : public Gamen {
public:
    using Gamen::Gamen;
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* e) override {
        painted += e->region();
        Gamen::paintEvent(e);
    }
};

struct PointerCall {
    char kind;  // 'd'own, 'm'ove, 'u'p
    int button;
    double x, y;
};

}  // namespace

class TestToolkit : public QObject {
    Q_OBJECT
private slots:
    void checkBoxClicksOnChangeOnly_data();
    void checkBoxClicksOnChangeOnly();
    void checkBoxPupilClick();
    void optionSelectFromCode();
    void optionPupilClick();
    void optionGroupIsOneGroupOfSeventeen_data();
    void optionGroupIsOneGroupOfSeventeen();
    void loadGivesHiddenCopyOfMemberZero();
    void labelShowsTextLiterally();
    void labelAutoSizeKeepsItsEdge_data();
    void labelAutoSizeKeepsItsEdge();
    void labelKeepsFractionalPlace();
    void commandButtonBold();
    void surfaceButtons_data();
    void surfaceButtons();
    void surfaceMovesWithAndWithoutButton();
    void overlayChangeRepaintsOnlyItsPlace();
    void imageChangeRepaintsAfterTheHandler();
    void overlaysStayOutOfTheImage();
    void farCoordinates_data();
    void farCoordinates();
};

void TestToolkit::checkBoxClicksOnChangeOnly_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("end");
    QTest::newRow("tick an unticked box") << 0 << QList<int>{1} << 1 << 1;
    QTest::newRow("untick a ticked box") << 1 << QList<int>{0} << 1 << 0;
    QTest::newRow("same value unticked") << 0 << QList<int>{0} << 0 << 0;
    QTest::newRow("same value ticked") << 1 << QList<int>{1} << 0 << 1;
    QTest::newRow("any non-zero ticks") << 0 << QList<int>{5} << 1 << 1;
    QTest::newRow("tick, tick again, untick") << 0 << QList<int>{1, 1, 0} << 2 << 0;
}

void TestToolkit::checkBoxClicksOnChangeOnly() {
    QFETCH(int, start);
    QFETCH(QList<int>, values);
    QFETCH(int, clicks);
    QFETCH(int, end);
    QWidget parent;
    CheckBox box(QStringLiteral("1"), &parent);
    box.setValue(start);
    int count = 0;
    connect(&box, &CheckBox::Click, [&] { ++count; });
    for (int v : values) box.setValue(v);
    QCOMPARE(count, clicks);
    QCOMPARE(box.value(), end);
}

void TestToolkit::checkBoxPupilClick() {
    QWidget parent;
    CheckBox box(QStringLiteral("angle"), &parent);
    box.setGeometry(0, 0, 57, 25);
    parent.show();
    int count = 0;
    int valueSeen = -1;
    connect(&box, &CheckBox::Click, [&] {
        ++count;
        valueSeen = box.value();
    });
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(count, 1);
    QCOMPARE(valueSeen, 1);  // the handler sees the new tick
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(count, 2);
    QCOMPARE(valueSeen, 0);
}

void TestToolkit::optionSelectFromCode() {
    QWidget parent;
    OptionGroup group(&parent);
    OptionButton a(QStringLiteral("赤"), &parent), b(QStringLiteral("黒"), &parent);
    group.Add(&a);
    group.Add(&b);
    a.setChecked(true);
    int clicksB = 0;
    bool checkedInHandler = false;
    connect(&b, &OptionButton::Click, [&] {
        ++clicksB;
        checkedInHandler = b.isChecked() && !a.isChecked();
    });
    b.Select();
    QCOMPARE(clicksB, 1);
    QVERIFY(checkedInHandler);
    QCOMPARE(group.selected(), &b);
    // Selecting from code runs the handler even for a disabled button.
    b.setEnabled(false);
    a.Select();
    b.Select();
    QCOMPARE(clicksB, 2);
    QCOMPARE(group.selected(), &b);
}

void TestToolkit::optionPupilClick() {
    QWidget parent;
    OptionGroup group(&parent);
    OptionButton a(QStringLiteral("赤"), &parent), b(QStringLiteral("黒"), &parent);
    a.setGeometry(0, 0, 33, 17);
    b.setGeometry(40, 0, 33, 17);
    group.Add(&a);
    group.Add(&b);
    a.setChecked(true);
    parent.show();
    int clicksB = 0;
    connect(&b, &OptionButton::Click, [&] { ++clicksB; });
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(clicksB, 1);
    QCOMPARE(group.selected(), &b);
    // A disabled button takes no click.
    a.setChecked(true);
    b.setEnabled(false);
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(clicksB, 1);
    QCOMPARE(group.selected(), &a);
}

void TestToolkit::optionGroupIsOneGroupOfSeventeen_data() {
    QTest::addColumn<int>("array");  // 1 or 2
    QTest::addColumn<int>("index");
    for (int i = 0; i < 12; ++i) QTest::addRow("Option1(%d)", i) << 1 << i;
    for (int i = 0; i < 5; ++i) QTest::addRow("Option2(%d)", i) << 2 << i;
}

void TestToolkit::optionGroupIsOneGroupOfSeventeen() {
    QFETCH(int, array);
    QFETCH(int, index);
    auto form = window_support::MakeForm();
    OptionButton* chosen = array == 1 ? form->Option1(index) : form->Option2(index);
    chosen->Select();
    int checked = 0;
    for (OptionButton* o : form->Option1) checked += o->isChecked();
    for (OptionButton* o : form->Option2) checked += o->isChecked();
    QCOMPARE(checked, 1);
    QVERIFY(chosen->isChecked());
}

void TestToolkit::loadGivesHiddenCopyOfMemberZero() {
    SurfaceImage image;
    Gamen g(&image, nullptr);
    OverlayLineArray lines(&g, QColor(10, 20, 30), 3, 1);
    lines(0)->setEnds(1, 2, 3, 4);
    lines(0)->setColor(QColor(40, 50, 60));
    OverlayLine* added = lines.Load();
    QCOMPARE(lines.count(), 2);
    QCOMPARE(added, lines(1));
    QVERIFY(!added->isVisible());
    QVERIFY(lines(0)->isVisible());
    QCOMPARE(added->color(), QColor(40, 50, 60));
    QCOMPARE(added->width(), 3);
    QCOMPARE(added->x1(), 1.0);
    QCOMPARE(added->y2(), 4.0);
    // Members keep their place while more are loaded.
    OverlayLine* first = lines(0);
    for (int i = 0; i < 40; ++i) lines.Load();
    QCOMPARE(lines(0), first);
    QCOMPARE(lines(1), added);
}

void TestToolkit::labelShowsTextLiterally() {
    QWidget parent;
    Label l(QString(), &parent);
    l.setAutoSize(true);
    const QString markup = QStringLiteral("名前：<b>太郎</b>&amp;");
    l.setCaption(markup);
    QCOMPARE(l.caption(), markup);
    QCOMPARE(l.textFormat(), Qt::PlainText);
    QCOMPARE(l.width(), QFontMetrics(l.font()).horizontalAdvance(markup));
}

void TestToolkit::labelAutoSizeKeepsItsEdge_data() {
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("text");
    QTest::newRow("left-aligned, longer") << false << QStringLiteral(" 180");
    QTest::newRow("left-aligned, shorter") << false << QStringLiteral(" 0");
    QTest::newRow("right-aligned, longer") << true << QStringLiteral(" 180");
    QTest::newRow("right-aligned, shorter") << true << QStringLiteral(" 0");
}

void TestToolkit::labelAutoSizeKeepsItsEdge() {
    QFETCH(bool, right);
    QFETCH(QString, text);
    QWidget parent;
    parent.resize(1024, 687);
    Label l(QStringLiteral("33"), &parent);
    l.setFont(LayoutFont(QStringLiteral("ＭＳ Ｐゴシック"), 36));
    if (right) l.setAlignment(Qt::AlignRight | Qt::AlignTop);
    l.setLeftTop(960, 152);
    l.resize(48, 48);
    l.setAutoSize(true);
    const int rightEdge = l.geometry().right();
    const int leftEdge = l.geometry().left();
    l.setCaption(text);
    const QFontMetrics fm(l.font());
    QVERIFY(l.width() >= fm.horizontalAdvance(text));
    QCOMPARE(l.height(), fm.height());
    if (right)
        QCOMPARE(l.geometry().right(), rightEdge);
    else
        QCOMPARE(l.geometry().left(), leftEdge);
    QCOMPARE(l.x(), int(std::lround(l.left())));
}

void TestToolkit::labelKeepsFractionalPlace() {
    QWidget parent;
    Label l(QStringLiteral("Ａ"), &parent);
    l.setLeftTop(390.25, 40.75);
    QCOMPARE(l.left(), 390.25);
    QCOMPARE(l.top(), 40.75);
    QCOMPARE(l.pos(), QPoint(390, 41));
    // Four moves by a quarter pixel add up to one pixel.
    for (int i = 0; i < 4; ++i) l.setLeftTop(l.left() + 0.25, l.top());
    QCOMPARE(l.left(), 391.25);
    QCOMPARE(l.x(), 391);
}

void TestToolkit::commandButtonBold() {
    QWidget parent;
    CommandButton b(QStringLiteral("方眼"), &parent);
    b.setFont(LayoutFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
    QVERIFY(!b.bold());
    b.setBold(true);
    QVERIFY(b.bold());
    QCOMPARE(b.font().pixelSize(), 16);  // only the weight changes
    b.setBold(false);
    QVERIFY(!b.bold());
}

void TestToolkit::surfaceButtons_data() {
    QTest::addColumn<Qt::MouseButton>("qtButton");
    QTest::addColumn<int>("number");
    QTest::newRow("left") << Qt::LeftButton << 1;
    QTest::newRow("right") << Qt::RightButton << 2;
    QTest::newRow("middle") << Qt::MiddleButton << 4;
    QTest::newRow("back") << Qt::BackButton << 8;
}

void TestToolkit::surfaceButtons() {
    QFETCH(Qt::MouseButton, qtButton);
    QFETCH(int, number);
    SurfaceImage image;
    Gamen g(&image, nullptr);
    g.resize(image.width(), image.height());
    std::vector<PointerCall> calls;
    g.MouseDown = [&](int b, double x, double y) { calls.push_back({'d', b, x, y}); };
    g.MouseUp = [&](int b, double x, double y) { calls.push_back({'u', b, x, y}); };
    const QPointF at(120.5, 33.25);
    QMouseEvent press(QEvent::MouseButtonPress, at, g.mapToGlobal(at), qtButton, qtButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&g, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, g.mapToGlobal(at), qtButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&g, &release);
    QCOMPARE(int(calls.size()), 2);
    QCOMPARE(calls[0].kind, 'd');
    QCOMPARE(calls[0].button, number);
    QCOMPARE(calls[0].x, 120.5);
    QCOMPARE(calls[0].y, 33.25);
    QCOMPARE(calls[1].kind, 'u');
    QCOMPARE(calls[1].button, number);
}

void TestToolkit::surfaceMovesWithAndWithoutButton() {
    SurfaceImage image;
    QWidget top;
    top.resize(900, 700);
    Gamen g(&image, &top);
    g.setGeometry(8, 48, image.width(), image.height());
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    QVERIFY(g.hasMouseTracking());
    std::vector<PointerCall> calls;
    g.MouseMove = [&](int b, double x, double y) { calls.push_back({'m', b, x, y}); };
    // A move with no button held reaches the surface.
    QTest::mouseMove(&g, QPoint(100, 100));
    QTRY_VERIFY(!calls.empty());
    QCOMPARE(calls.back().x, 100.0);
    QCOMPARE(calls.back().y, 100.0);
    // While the left button is held, moves beyond the surface still arrive,
    // in surface pixels.
    QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    calls.clear();
    QMouseEvent outside(QEvent::MouseMove, QPointF(-20, 700), g.mapToGlobal(QPointF(-20, 700)),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&g, &outside);
    QCOMPARE(int(calls.size()), 1);
    QCOMPARE(calls[0].button, 1);
    QCOMPARE(calls[0].x, -20.0);
    QCOMPARE(calls[0].y, 700.0);
    QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
}

void TestToolkit::overlayChangeRepaintsOnlyItsPlace() {
    SurfaceImage image;
    RecordingGamen g(&image, nullptr);
    g.resize(image.width(), image.height());
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QCoreApplication::processEvents();
    g.painted = QRegion();
    OverlayLine* l = g.Line4(0);
    l->setEnds(100, 100, 140, 120);
    QTRY_VERIFY(!g.painted.isEmpty());
    QCoreApplication::processEvents();
    const QRect line(96, 96, 48, 28);  // the segment and its 4-pixel pen
    QVERIFY2(g.painted.contains(line), "the new place of the line was not repainted");
    QVERIFY2(!g.painted.contains(QRect(800, 600, 1, 1)), "the whole surface was repainted");
    // Hiding repaints the old place.
    g.painted = QRegion();
    l->setVisible(false);
    QTRY_VERIFY(g.painted.contains(line));
    QVERIFY(!g.painted.contains(QRect(800, 600, 1, 1)));
}

void TestToolkit::imageChangeRepaintsAfterTheHandler() {
    SurfaceImage image;
    RecordingGamen g(&image, nullptr);
    g.resize(image.width(), image.height());
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QCoreApplication::processEvents();
    g.painted = QRegion();
    image.setPenWidth(1);
    image.DrawLine(300, 300, 320, 300, PaletteColor(12));
    QVERIFY(image.HasChanged());
    QTRY_VERIFY(g.painted.contains(QRect(300, 300, 21, 1)));
    QVERIFY(!image.HasChanged());
    QVERIFY(!g.painted.contains(QRect(10, 10, 1, 1)));
    const QImage shown = g.grab().toImage();
    QCOMPARE(shown.pixel(310, 300) | 0xFF000000u, QRgb(PaletteColor(12)));
}

void TestToolkit::overlaysStayOutOfTheImage() {
    SurfaceImage image;
    Gamen g(&image, nullptr);
    g.resize(image.width(), image.height());
    const std::vector<Rgb> before = image.Pixels();
    g.Line1(0)->setEnds(10, 10, 200, 10);
    g.Shape1.setBox(100, 100, 49, 33);
    g.Shape1.setVisible(true);
    const std::vector<Rgb> after = image.Pixels();
    QVERIFY(before == after);
    const QImage shown = g.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.pixel(100, 10) | 0xFF000000u, qRgb(0, 0, 0));
    // The circle: diameter min(49, 33) = 33 centred in its box, so its
    // leftmost point is at x = 100 + 8, y = 100 + 16.
    QCOMPARE(shown.pixel(108, 116) | 0xFF000000u, qRgb(192, 192, 192));
    QCOMPARE(shown.pixel(101, 116) | 0xFF000000u, qRgb(255, 255, 255));
    // The image under the overlays is untouched: clearing leaves them.
    image.Clear();
    const QImage again = g.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(again.pixel(100, 10) | 0xFF000000u, qRgb(0, 0, 0));
}

void TestToolkit::farCoordinates_data() {
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<QPoint>("shown");  // a pixel the line covers, or (-1, -1)
    QTest::newRow("across, ends far off both sides")
        << QLineF(-1e12, 200, 1e12, 200) << QPoint(400, 200);
    QTest::newRow("steep, ends far above and below")
        << QLineF(300, -5e9, 300, 5e9) << QPoint(300, 500);
    QTest::newRow("wholly far away") << QLineF(1e9, 1e9, 2e9, 2e9) << QPoint(-1, -1);
    QTest::newRow("end not a number") << QLineF(qQNaN(), 10, 20, 10) << QPoint(-1, -1);
    QTest::newRow("end infinite") << QLineF(10, 10, qInf(), 10) << QPoint(-1, -1);
}

// Tips, and so the outline and the letters, can be dragged any distance.
void TestToolkit::farCoordinates() {
    QFETCH(QLineF, line);
    QFETCH(QPoint, shown);
    SurfaceImage image;
    Gamen g(&image, nullptr);
    g.resize(image.width(), image.height());
    g.Line1(0)->setEnds(line.x1(), line.y1(), line.x2(), line.y2());
    QCOMPARE(g.Line1(0)->x1(), line.x1());
    const QRect b = g.Line1(0)->bounds();
    if (!b.isEmpty()) QVERIFY(b.width() > 0 && b.height() > 0);  // no overflow
    const QImage shot = g.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.x() >= 0) QCOMPARE(shot.pixel(shown) | 0xFF000000u, qRgb(0, 0, 0));
    int black = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) black += (shot.pixel(x, y) & 0xFFFFFF) == 0;
    QCOMPARE(black > 0, shown.x() >= 0);

    // A label placed far away stays far away, with its place kept exactly.
    Label l(QStringLiteral("Ａ"), &g);
    l.setLeftTop(line.x1(), 3e10);
    QVERIFY(!g.rect().intersects(l.geometry()));
    if (!qIsNaN(line.x1())) QCOMPARE(l.left(), line.x1());
    QCOMPARE(l.top(), 3e10);
}

QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit behaviours the handlers rely on, held by the plain controls
// and shown by their Qt widgets: Click notifications of check boxes and
// option buttons from code and from the pupil's clicks on the widgets, the
// one exclusive option group, control arrays whose new members are hidden
// copies of member 0, plain-text labels sized to their text, and the
// drawing surface's pointer events and repaints.
#include <QCheckBox>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "support/click_count.h"
#include "support/window_support.h"
#include "tests/support/mouse_event.h"
#include "window/gamen.h"
#include "window/main_window.h"
#include "window/toolkit.h"

using window_support::ClickCount;
using window_support::MakeForm;

namespace {

// Records the regions a widget was asked to paint.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* w) { w->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return QObject::eventFilter(watched, e);
    }
};

struct PointerCall {
    char kind;  // 'd'own, 'm'ove, 'u'p
    int button;
    double x, y;
};

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.width, r.height); }

// The layout's Gothic at 36 points.
Font Gothic36() {
    Font f;
    f.family = "ＭＳ Ｐゴシック";
    f.pixelSize = 48;
    return f;
}

// The ticked or selected state a check box's or option button's widget shows.
bool Shown(const FormWindow& w, const Control* c) {
    return static_cast<QAbstractButton*>(w.widget(c))->isChecked();
}

// 赤 and 黒 of the line colors, enabled as in line mode, with 赤 selected.
struct TwoLineColors {
    std::unique_ptr<FormWindow> w = MakeForm();
    OptionButton* red = w->form.Option2(0);
    OptionButton* black = w->form.Option2(3);
    TwoLineColors() {
        red->setEnabled(true);
        black->setEnabled(true);
        red->setChecked(true);
    }
};

// Which of the two the option group holds selected ("red", "black", or
// "other") and which of their widgets show a selection; QCOMPARE prints it
// on a mismatch.
struct Selection {
    const char* selected;
    bool redShown, blackShown;
    bool operator==(const Selection& o) const {
        return qstrcmp(selected, o.selected) == 0 && redShown == o.redShown && blackShown == o.blackShown;
    }
};

Selection SelectionOf(const TwoLineColors& c) {
    const OptionButton* selected = c.w->form.options.selected();
    return {selected == c.red ? "red" : selected == c.black ? "black" : "other", Shown(*c.w, c.red),
            Shown(*c.w, c.black)};
}

char* toString(const Selection& s) {
    return QTest::toString(QStringLiteral("%1 selected, red shown %2, black shown %3")
                               .arg(QLatin1String(s.selected))
                               .arg(s.redShown)
                               .arg(s.blackShown));
}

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

// The values set from code on "nonClear", whose widget shows each tick.
void TestToolkit::checkBoxClicksOnChangeOnly() {
    QFETCH(int, start);
    QFETCH(QList<int>, values);
    QFETCH(int, clicks);
    QFETCH(int, end);
    auto w = MakeForm();
    CheckBox* box = w->form.Check3.get();
    box->setValue(start);
    ClickCount count(box->Click);
    for (int v : values) box->setValue(v);
    QCOMPARE(count.count(), clicks);
    QCOMPARE(box->value(), end);
    QCOMPARE(Shown(*w, box), end != 0);
}

void TestToolkit::checkBoxPupilClick() {
    auto w = MakeForm();
    CheckBox* box = w->form.Check2(0);  // "angle"
    QWidget* shown = w->widget(box);
    int valueSeen = -1;
    bool shownSeen = false;
    ClickCount count(box->Click, [&] {
        valueSeen = box->value();
        shownSeen = Shown(*w, box);
    });
    QTest::mouseClick(shown, Qt::LeftButton);
    QCOMPARE(count.count(), 1);
    QCOMPARE(valueSeen, 1);  // the handler sees the new tick
    QVERIFY(shownSeen);      // and the widget shows it by then
    QTest::mouseClick(shown, Qt::LeftButton);
    QCOMPARE(count.count(), 2);
    QCOMPARE(valueSeen, 0);
    QVERIFY(!shownSeen);
}

void TestToolkit::optionSelectFromCode() {
    TwoLineColors c;
    OptionButton* a = c.red;
    OptionButton* b = c.black;
    QVERIFY(!b->isChecked());
    bool checkedInHandler = false;
    ClickCount clicksB(b->Click, [&] { checkedInHandler = b->isChecked() && !a->isChecked(); });
    b->Select();
    QCOMPARE(clicksB.count(), 1);
    QVERIFY(checkedInHandler);
    QCOMPARE(SelectionOf(c), (Selection{"black", false, true}));
    // Selecting from code runs the handler even for a disabled button.
    b->setEnabled(false);
    a->Select();
    QVERIFY(Shown(*c.w, a));
    b->Select();
    QCOMPARE(clicksB.count(), 2);
    QCOMPARE(SelectionOf(c), (Selection{"black", false, true}));
}

void TestToolkit::optionPupilClick() {
    TwoLineColors c;
    OptionButton* a = c.red;
    OptionButton* b = c.black;
    ClickCount clicksB(b->Click);
    QTest::mouseClick(c.w->widget(b), Qt::LeftButton);
    QCOMPARE(clicksB.count(), 1);
    QCOMPARE(SelectionOf(c), (Selection{"black", false, true}));
    // A disabled button takes no click.
    a->setChecked(true);
    b->setEnabled(false);
    QVERIFY(!c.w->widget(b)->isEnabled());
    QTest::mouseClick(c.w->widget(b), Qt::LeftButton);
    QCOMPARE(clicksB.count(), 1);
    QCOMPARE(SelectionOf(c), (Selection{"red", true, false}));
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
    auto w = MakeForm();
    Form1& f = w->form;
    OptionButton* chosen = array == 1 ? f.Option1(index) : f.Option2(index);
    chosen->Select();
    int checked = 0, shown = 0;
    for (OptionButton* o : f.Option1) checked += o->isChecked(), shown += Shown(*w, o);
    for (OptionButton* o : f.Option2) checked += o->isChecked(), shown += Shown(*w, o);
    QCOMPARE(checked, 1);
    QCOMPARE(shown, 1);
    QVERIFY(chosen->isChecked());
    QVERIFY(Shown(*w, chosen));
}

void TestToolkit::loadGivesHiddenCopyOfMemberZero() {
    SurfaceImage image;
    Gamen g(&image);
    ControlArray<OverlayLine> lines;
    lines.Add(&g, MakeRgb(10, 20, 30), 3);
    lines(0)->setEnds(1, 2, 3, 4);
    lines(0)->setColor(MakeRgb(40, 50, 60));
    OverlayLine* added = lines.Load();
    QCOMPARE(lines.count(), 2);
    QCOMPARE(added, lines(1));
    QVERIFY(!added->isVisible());
    QVERIFY(lines(0)->isVisible());
    QCOMPARE(added->color(), MakeRgb(40, 50, 60));
    QCOMPARE(added->width(), 3);
    QCOMPARE(added->x1(), 1.0);
    QCOMPARE(added->y2(), 4.0);
    // Members keep their place while more are loaded.
    OverlayLine* first = lines(0);
    for (int i = 0; i < 40; ++i) lines.Load();
    QCOMPARE(lines(0), first);
    QCOMPARE(lines(1), added);
}

// The name label: markup in a name is shown as the characters typed.
void TestToolkit::labelShowsTextLiterally() {
    auto w = MakeForm();
    Label* l = w->form.Label7.get();
    l->setAutoSize(true);
    const QString markup = QStringLiteral("名前：<b>太郎</b>&amp;");
    l->setCaption(markup.toStdString());
    QCOMPARE(QString::fromStdString(l->caption()), markup);
    auto* shown = w->widgetAs<QLabel>(l);
    QCOMPARE(shown->textFormat(), Qt::PlainText);
    QCOMPARE(shown->text(), markup);
    const int advance = QFontMetrics(shown->font()).horizontalAdvance(markup);
    QCOMPARE(l->width(), advance);
    QCOMPARE(shown->width(), advance);
}

void TestToolkit::labelAutoSizeKeepsItsEdge_data() {
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("text");
    QTest::newRow("left-aligned, longer") << false << QStringLiteral(" 180");
    QTest::newRow("left-aligned, shorter") << false << QStringLiteral(" 0");
    QTest::newRow("right-aligned, longer") << true << QStringLiteral(" 180");
    QTest::newRow("right-aligned, shorter") << true << QStringLiteral(" 0");
}

// A readout value (right-aligned) and a readout caption (left-aligned),
// each first made a 48-pixel box at (960, 152) in the 36-point Gothic.
void TestToolkit::labelAutoSizeKeepsItsEdge() {
    QFETCH(bool, right);
    QFETCH(QString, text);
    auto w = MakeForm();
    Label* l = right ? w->form.Label5(0) : w->form.Label3(0);
    QCOMPARE(l->rightAligned(), right);
    l->setAutoSize(false);
    l->setCaption("33");
    l->setFont(Gothic36());
    l->setLeftTop(960, 152);
    l->resize(48, 48);
    l->setAutoSize(true);
    const int rightEdge = l->geometry().endX();
    const int leftEdge = l->geometry().left;
    l->setCaption(text.toStdString());
    auto* shown = w->widgetAs<QLabel>(l);
    QCOMPARE(shown->geometry(), ToQRect(l->geometry()));
    QCOMPARE(bool(shown->alignment() & Qt::AlignRight), right);
    const QFontMetrics fm(shown->font());
    QVERIFY(l->width() >= fm.horizontalAdvance(text));
    QCOMPARE(l->height(), fm.height());
    if (right)
        QCOMPARE(l->geometry().endX(), rightEdge);
    else
        QCOMPARE(l->geometry().left, leftEdge);
    QCOMPARE(l->x(), int(std::lround(l->left())));
}

// A tip letter, which follows its tip by fractions of a pixel.
void TestToolkit::labelKeepsFractionalPlace() {
    auto w = MakeForm();
    Label* l = w->form.Label2(0);
    QWidget* shown = w->widget(l);
    l->setLeftTop(390.25, 40.75);
    QCOMPARE(l->left(), 390.25);
    QCOMPARE(l->top(), 40.75);
    QCOMPARE(QPoint(l->x(), l->y()), QPoint(390, 41));
    QCOMPARE(shown->pos(), QPoint(390, 41));
    // Four moves by a quarter pixel add up to one pixel.
    for (int i = 0; i < 4; ++i) l->setLeftTop(l->left() + 0.25, l->top());
    QCOMPARE(l->left(), 391.25);
    QCOMPARE(l->x(), 391);
    QCOMPARE(shown->x(), 391);
}

// 方眼, in the 12-point Gothic.
void TestToolkit::commandButtonBold() {
    auto w = MakeForm();
    CommandButton* b = w->form.Command4.get();
    QWidget* shown = w->widget(b);
    QCOMPARE(b->font().pixelSize, 16);
    QVERIFY(!b->bold());
    QVERIFY(!shown->font().bold());
    b->setBold(true);
    QVERIFY(b->bold());
    QVERIFY(shown->font().bold());
    // Only the weight changes.
    QCOMPARE(b->font().pixelSize, 16);
    QCOMPARE(shown->font().pixelSize(), 16);
    b->setBold(false);
    QVERIFY(!b->bold());
    QVERIFY(!shown->font().bold());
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
    Gamen gamen(&image);
    GamenWidget g(&gamen, nullptr);
    g.resize(image.width(), image.height());
    std::vector<PointerCall> calls;
    g.MouseDown = [&](int, int b, int, double x, double y) { calls.push_back({'d', b, x, y}); };
    g.MouseUp = [&](int, int b, double x, double y) { calls.push_back({'u', b, x, y}); };
    const QPointF at(120.5, 33.25);
    SendMouseEvent(&g, QEvent::MouseButtonPress, qtButton, qtButton, at);
    SendMouseEvent(&g, QEvent::MouseButtonRelease, qtButton, Qt::NoButton, at);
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
    Gamen gamen(&image);
    QWidget top;
    top.resize(900, 700);
    GamenWidget g(&gamen, &top);
    g.setGeometry(8, 48, image.width(), image.height());
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    QVERIFY(g.hasMouseTracking());
    std::vector<PointerCall> calls;
    g.MouseMove = [&](int, int held, double x, double y) { calls.push_back({'m', held, x, y}); };
    // A move with no button held reaches the surface.
    QTest::mouseMove(&g, QPoint(100, 100));
    QTRY_VERIFY(!calls.empty());
    QCOMPARE(calls.back().x, 100.0);
    QCOMPARE(calls.back().y, 100.0);
    // While the left button is held, moves beyond the surface still arrive,
    // in surface pixels.
    QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    calls.clear();
    SendMouseEvent(&g, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPointF(-20, 700));
    QCOMPARE(int(calls.size()), 1);
    QCOMPARE(calls[0].button, 1);
    QCOMPARE(calls[0].x, -20.0);
    QCOMPARE(calls[0].y, 700.0);
    QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
}

// A straight line of the window, from its parking place onto the surface.
void TestToolkit::overlayChangeRepaintsOnlyItsPlace() {
    auto w = MakeForm();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    PaintRecorder g(w->gamenWidget());
    QCoreApplication::processEvents();
    g.painted = QRegion();
    OverlayLine* l = w->form.gamen->Line4(0);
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

// A stroke on the window's image, clear of the star's outline.
void TestToolkit::imageChangeRepaintsAfterTheHandler() {
    auto w = MakeForm();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    PaintRecorder g(w->gamenWidget());
    QCoreApplication::processEvents();
    g.painted = QRegion();
    SurfaceImage& image = w->form.surface;
    image.setPenWidth(1);
    image.DrawLine(300, 300, 320, 300, PaletteColor(12));
    QVERIFY(image.HasChanged());
    QTRY_VERIFY(g.painted.contains(QRect(300, 300, 21, 1)));
    QVERIFY(!image.HasChanged());
    QVERIFY(!g.painted.contains(QRect(10, 10, 1, 1)));
    const QImage shown = w->gamenWidget()->grab().toImage();
    QCOMPARE(shown.pixel(310, 300) | 0xFF000000u, QRgb(PaletteColor(12)));
}

void TestToolkit::overlaysStayOutOfTheImage() {
    SurfaceImage image;
    Gamen gamen(&image);
    GamenWidget g(&gamen, nullptr);
    g.resize(image.width(), image.height());
    const std::vector<Rgb> before = image.Pixels();
    gamen.Line1(0)->setEnds(10, 10, 200, 10);
    gamen.Shape1.setBox(100, 100, 49, 33);
    gamen.Shape1.setVisible(true);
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
    Gamen gamen(&image);
    GamenWidget g(&gamen, nullptr);
    g.resize(image.width(), image.height());
    gamen.Line1(0)->setEnds(line.x1(), line.y1(), line.x2(), line.y2());
    QCOMPARE(gamen.Line1(0)->x1(), line.x1());
    const Rect b = gamen.Line1(0)->bounds();
    if (!b.isEmpty()) QVERIFY(b.width > 0 && b.height > 0);  // no overflow
    const QImage shot = g.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.x() >= 0) QCOMPARE(shot.pixel(shown) | 0xFF000000u, qRgb(0, 0, 0));
    int black = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) black += (shot.pixel(x, y) & 0xFFFFFF) == 0;
    QCOMPARE(black > 0, shown.x() >= 0);

    // A tip letter placed far away stays far away, with its place kept
    // exactly, and its widget lies beyond the surface.
    auto w = MakeForm();
    Label* l = w->form.Label2(0);
    l->setLeftTop(line.x1(), 3e10);
    const QRect surface = w->gamenWidget()->rect();
    QVERIFY(!surface.intersects(ToQRect(l->geometry())));
    QVERIFY(!surface.intersects(w->widget(l)->geometry()));
    if (!qIsNaN(line.x1())) QCOMPARE(l->left(), line.x1());
    QCOMPARE(l->top(), 3e10);
}

QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"

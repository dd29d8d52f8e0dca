// SPDX-License-Identifier: GPL-3.0-or-later
// The first screen as the pupil sees it, read from a grab of the whole
// window: the panel and surface colors, each tip's sector color at its
// seed, the black outline, and captions that render as real glyphs.
#include <QtTest>
#include <map>

#include "qt/form_window.h"
#include "qt/widgets.h"
#include "support/readout_check.h"
#include "support/window_support.h"
#include "tests/support/pixels.h"
#include "tests/support/star_fixtures.h"
#include "window/main_window.h"

using namespace window_support;

namespace {

constexpr QRgb kPanel = qRgb(192, 255, 192);

int ChannelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Pixels of `area` that stand out from the area's most common color: the
// ink of its text.
int InkPixels(const QImage& grab, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[WindowPixel(grab, x, y)];
    QRgb background = 0;
    int most = -1;
    for (const auto& [color, n] : counts)
        if (n > most) {
            background = color;
            most = n;
        }
    int ink = 0;
    for (const auto& [color, n] : counts)
        if (ChannelDistance(color, background) > 60) ink += n;
    return ink;
}

// Where the widget that shows `control` lies in the window.
QRect InWindow(const FormWindow& window, const Control* control) {
    const QWidget* w = window.widget(control);
    return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

class TestFirstScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void panelAndSurface_data();
    void panelAndSurface();
    void tipColors_data();
    void tipColors();
    void outline_data();
    void outline();
    void captionsShowInk_data();
    void captionsShowInk();
    void captionsHaveGlyphs_data();
    void captionsHaveGlyphs();
    void optionCaptionsShowTheirState_data();
    void optionCaptionsShowTheirState();
    void halfWidthDIsNarrower_data();
    void halfWidthDIsNarrower();
    void readoutsShowWhole_data();
    void readoutsShowWhole();

private:
    std::unique_ptr<FormWindow> form_;
    QImage first_;
};

void TestFirstScreen::initTestCase() {
    form_ = MakeForm();
    first_ = GrabWindow(*form_);
    SaveIfAsked(first_, QStringLiteral("first_screen"));
    QCOMPARE(first_.size(), QSize(1024, 687));
}

void TestFirstScreen::panelAndSurface_data() {
    QTest::addColumn<QPoint>("at");  // window pixels
    QTest::addColumn<QRgb>("color");
    QTest::newRow("panel, top-left corner") << QPoint(2, 2) << kPanel;
    QTest::newRow("panel, between title and 直線") << QPoint(232, 30) << kPanel;
    QTest::newRow("panel, left of the surface") << QPoint(3, 400) << kPanel;
    QTest::newRow("panel, below the surface") << QPoint(400, 682) << kPanel;
    QTest::newRow("panel, where the hidden readouts are") << QPoint(900, 300) << kPanel;
    QTest::newRow("panel, bottom-right corner") << QPoint(1021, 684) << kPanel;
    QTest::newRow("surface, top-left") << QPoint(8 + 2, 48 + 40) << kWhite;
    QTest::newRow("surface, right edge") << QPoint(8 + 845, 48 + 300) << kWhite;
    QTest::newRow("surface, bottom edge") << QPoint(8 + 400, 48 + 629) << kWhite;
    QTest::newRow("surface, inside the star") << QPoint(8 + 450, 48 + 360) << kWhite;
}

void TestFirstScreen::panelAndSurface() {
    QFETCH(QPoint, at);
    QFETCH(QRgb, color);
    const QRgb seen = WindowPixel(first_, at.x(), at.y());
    QVERIFY2(seen == color, qPrintable(Describe(seen)));
}

void TestFirstScreen::tipColors_data() {
    QTest::addColumn<bool>("regular");
    QTest::addColumn<QPointF>("tip");
    QTest::addColumn<QPoint>("seed");  // surface pixels
    QTest::addColumn<QRgb>("color");
    for (const PresetFixture* preset : kPresetFixtures)
        for (std::size_t i = 0; i < 5; ++i) {
            const Vertex& tip = preset->tips[i];
            const TipMarkFixture& mark = preset->marks[i];
            QTest::addRow("%s %c", preset->name, char('A' + i))
                << (preset == &kRegularFixture) << QPointF(tip.x, tip.y)
                << QPoint(int(mark.seedX), int(mark.seedY)) << QRgb(kTipColors[i]);
        }
}

// The sector fills from its seed on the image. On the screen the star's
// 4-pixel outline lies over the image, and at the narrow tips (B and C of
// the initial star, about 2 pixels from both edges) it covers the seed
// itself; the sector shows just beyond it along the same bisector.
void TestFirstScreen::tipColors() {
    QFETCH(bool, regular);
    QFETCH(QPointF, tip);
    QFETCH(QPoint, seed);
    QFETCH(QRgb, color);
    const Form1* form = &form_->form;
    QImage grab = first_;
    std::unique_ptr<FormWindow> other;
    if (regular) {
        other = MakeForm();
        QTest::mouseClick(other->widget(other->form.Command7.get()), Qt::LeftButton);
        form = &other->form;
        grab = GrabWindow(*other);
        SaveIfAsked(grab, QStringLiteral("regular_star"));
    }
    QCOMPARE(QRgb(form->surface.pixel(seed.x(), seed.y())), color);

    const QRgb atSeed = SurfacePixel(grab, seed.x(), seed.y());
    QVERIFY2(atSeed == color || atSeed == kBlack, qPrintable(Describe(atSeed)));
    const QPointF along = QPointF(seed) - tip;
    const QPointF unit = along / std::hypot(along.x(), along.y());
    QRgb shown = kBlack;
    for (int d = 10; d <= 20 && shown == kBlack; ++d) {
        const QPoint p = (tip + unit * d).toPoint();
        shown = SurfacePixel(grab, p.x(), p.y());
    }
    QVERIFY2(shown == color, qPrintable(Describe(shown)));
}

void TestFirstScreen::outline_data() {
    QTest::addColumn<QPoint>("at");  // surface pixels, halfway along an edge
    QTest::newRow("A-B") << QPoint(275, 300);
    QTest::newRow("B-C") << QPoint(375, 350);
    QTest::newRow("C-D") << QPoint(350, 225);
    QTest::newRow("D-E") << QPoint(375, 400);
    QTest::newRow("E-A") << QPoint(525, 325);
}

void TestFirstScreen::outline() {
    QFETCH(QPoint, at);
    QCOMPARE(SurfacePixel(first_, at.x(), at.y()), kBlack);
    // The outline is an overlay: the image under it is white.
    QCOMPARE(form_->form.surface.pixel(at.x(), at.y()), PaletteColor(15));
}

void TestFirstScreen::captionsShowInk_data() {
    QTest::addColumn<QWidget*>("control");
    QTest::addColumn<int>("textLeft");  // where the caption starts inside it
    const FormWindow& w = *form_;
    const Form1& f = w.form;
    auto add = [&w](const QString& name, const Control* c, int textLeft) {
        QTest::newRow(qPrintable(name)) << w.widget(c) << textLeft;
    };
    add("Label1", f.Label1.get(), 0);
    add("Label4(0)", f.Label4(0), 0);
    add("Label4(1)", f.Label4(1), 0);
    for (const CommandButton* b : {f.Command1.get(), f.Command2.get(), f.Command3.get(), f.Command4.get(),
                                   f.Command5.get(), f.Command6.get(), f.Command7.get(),
                                   f.HelpButton.get()})
        add(w.widgetAs<CommandButtonWidget>(b)->text(), b, 6);
    // (← and → are greyed on the first screen: nothing to undo or redo yet.)
    // Check boxes and option buttons: the caption right of the indicator.
    for (int i = 0; i < 12; ++i) add(QStringLiteral("Option1(%1)").arg(i), f.Option1(i), 17);
    for (int i = 0; i < 5; ++i) add(QStringLiteral("Option2(%1)").arg(i), f.Option2(i), 17);
    for (int i = 0; i < 6; ++i) add(QStringLiteral("Check1(%1)").arg(i), f.Check1(i), 17);
    add("Check2(0)", f.Check2(0), 17);
    add("Check2(1)", f.Check2(1), 17);
    add("Check3", f.Check3.get(), 17);
    for (int i = 0; i < 5; ++i) add(QStringLiteral("Label2(%1)").arg(i), f.Label2(i), 0);
}

void TestFirstScreen::captionsShowInk() {
    QFETCH(QWidget*, control);
    QFETCH(int, textLeft);
    const QRect inWindow(control->mapTo(form_.get(), QPoint(0, 0)), control->size());
    const QRect text = inWindow.adjusted(textLeft, 2, -2, -2);
    const int ink = InkPixels(first_, text);
    QVERIFY2(ink >= 10, qPrintable(QStringLiteral("%1 ink pixels").arg(ink)));
}

void TestFirstScreen::captionsHaveGlyphs_data() {
    QTest::addColumn<QWidget*>("control");
    QTest::addColumn<QString>("caption");
    const FormWindow& w = *form_;
    const Form1& f = w.form;
    auto add = [&w](const Control* c, const QString& caption) {
        QTest::newRow(qPrintable(caption)) << w.widget(c) << caption;
    };
    // What the buttons show is their widgets' text.
    const auto shown = [&w](const Control* c) { return static_cast<QAbstractButton*>(w.widget(c))->text(); };
    add(f.Label1.get(), Q(f.Label1->caption()));
    for (const CommandButton* b : {f.Command1.get(), f.Command2.get(), f.Command3.get(), f.Command4.get(),
                                   f.Command5.get(), f.Command6.get(), f.Command7.get(),
                                   f.UndoButton.get(), f.RedoButton.get(), f.HelpButton.get()})
        add(b, shown(b));
    add(f.Option1(3), shown(f.Option1(3)));
    for (int i = 0; i < 12; ++i)
        if (i != 3 && i != 7) add(f.Option1(i), shown(f.Option1(i)) + QStringLiteral(" (pen)"));
    for (int i = 0; i < 6; ++i) add(f.Label3(i), Q(f.Label3(i)->caption()));
    add(f.Label4(0), Q(f.Label4(0)->caption()));
    add(f.Label4(1), Q(f.Label4(1)->caption()));
    add(f.Label6(0), Q(f.Label6(0)->caption()));
    for (int i = 0; i < 5; ++i) add(f.Label2(i), Q(f.Label2(i)->caption()) + QStringLiteral(" (letter)"));
}

void TestFirstScreen::captionsHaveGlyphs() {
    QFETCH(QWidget*, control);
    QFETCH(QString, caption);
    const QString text = caption.section(QLatin1Char(' '), 0, 0);
    const QFontMetrics fm(control->font());
    for (const uint ch : text.toUcs4())
        QVERIFY2(fm.inFontUcs4(ch),
                 qPrintable(QStringLiteral("U+%1 is not in %2")
                                .arg(ch, 4, 16, QLatin1Char('0'))
                                .arg(QFontInfo(control->font()).family())));
}

void TestFirstScreen::optionCaptionsShowTheirState_data() {
    QTest::addColumn<QString>("mode");  // the button pressed after start-up, if any
    QTest::addColumn<int>("array");     // Option1 or Option2
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("enabled");
    for (const char* mode : {"start-up", "メモ", "直線"}) {
        const QString m = QString::fromUtf8(mode);
        for (int i = 0; i < 12; ++i)
            QTest::addRow("%s: Option1(%d)", mode, i) << m << 1 << i << (m == QStringLiteral("メモ"));
        for (int i = 0; i < 5; ++i)
            QTest::addRow("%s: Option2(%d)", mode, i) << m << 2 << i << (m == QStringLiteral("直線"));
    }
}

// A disabled option button's caption is grey, as on any desktop; an enabled
// one is in the layout's black. Read from the caption's pixels right of the
// indicator, up to where the right-hand neighbour begins.
void TestFirstScreen::optionCaptionsShowTheirState() {
    QFETCH(QString, mode);
    QFETCH(int, array);
    QFETCH(int, index);
    QFETCH(bool, enabled);
    auto form = MakeForm();
    const Form1& f = form->form;
    if (mode == QStringLiteral("メモ")) QTest::mouseClick(form->widget(f.Command3.get()), Qt::LeftButton);
    if (mode == QStringLiteral("直線")) QTest::mouseClick(form->widget(f.Command5.get()), Qt::LeftButton);
    const OptionButton* o = array == 1 ? f.Option1(index) : f.Option2(index);
    QCOMPARE(o->isEnabled(), enabled);
    QCOMPARE(form->widget(o)->isEnabled(), enabled);
    const QImage grab = GrabWindow(*form);
    const QRect box = InWindow(*form, o);
    const QRect caption(box.left() + 17, box.top() + 2, std::min(box.width(), 40) - 19, box.height() - 4);
    int ink = 0, darkest = 255;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
        for (int x = caption.left(); x <= caption.right(); ++x) {
            const QRgb c = WindowPixel(grab, x, y);
            if (ChannelDistance(c, kPanel) <= 30) continue;
            ++ink;
            darkest = std::min(darkest, std::max({qRed(c), qGreen(c), qBlue(c)}));
        }
    QVERIFY2(ink >= 10, qPrintable(QStringLiteral("%1 ink pixels").arg(ink)));
    const QString seen = QStringLiteral("darkest caption pixel %1").arg(darkest);
    if (enabled)
        QVERIFY2(darkest <= 64, qPrintable(seen));
    else
        QVERIFY2(darkest >= 100 && darkest <= 170, qPrintable(seen));
}

void TestFirstScreen::halfWidthDIsNarrower_data() {
    QTest::addColumn<int>("other");  // a full-width letter
    for (int i : {0, 1, 2, 4}) QTest::addRow("D and %s", form_->form.Label2(i)->caption().c_str()) << i;
}

// The half-width "D" of Label2(3) shows visibly narrower than each
// full-width letter: its ink by a fifth at least, and its box too.
void TestFirstScreen::halfWidthDIsNarrower() {
    QFETCH(int, other);
    const auto inkWidth = [this](const Label* l) {
        const QRect box = InWindow(*form_, l);
        int left = box.right() + 1, right = box.left() - 1;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (ChannelDistance(WindowPixel(first_, x, y), kWhite) > 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::max(0, right - left + 1);
    };
    const Label* d = form_->form.Label2(3);
    const Label* full = form_->form.Label2(other);
    const int dInk = inkWidth(d), fullInk = inkWidth(full);
    const int dBox = form_->widget(d)->width(), fullBox = form_->widget(full)->width();
    const QString seen = QStringLiteral("D: ink %1, box %2; %3: ink %4, box %5")
                             .arg(dInk).arg(dBox).arg(Q(full->caption())).arg(fullInk).arg(fullBox);
    QVERIFY2(dInk >= 8, qPrintable(seen));
    QVERIFY2(dInk * 5 <= fullInk * 4, qPrintable(seen));
    QVERIFY2(dBox < fullBox, qPrintable(seen));
}

void TestFirstScreen::readoutsShowWhole_data() {
    readout_check::AddRows();
}

// Every value a readout can show, up to a mirrored star's total of 1620,
// shows whole between its caption and its degree sign; first the values
// of the initial star seen in a mirror, as dragging gets there.
void TestFirstScreen::readoutsShowWhole() {
    QFETCH(int, row);
    QFETCH(int, largest);
    auto form = MakeForm();
    Form1& f = form->form;
    f.Check2(0)->setValue(1);
    f.Check2(1)->setValue(1);
    for (int i = 0; i < 5; ++i) f.star.Tip(i).x = 800 - InitialStar[std::size_t(i)].x;
    f.CalcAngles();
    QCOMPARE(f.Label5(5)->caption(), std::string(" 1620"));
    QCOMPARE(form->widgetAs<LabelWidget>(f.Label5(5))->text(), QStringLiteral(" 1620"));
    const QString mirrored = readout_check::Problem(*form, row);
    QVERIFY2(mirrored.isEmpty(), qPrintable(mirrored));
    for (int v = 0; v <= largest; ++v) {
        f.Label5(row)->setCaption(" " + std::to_string(v));
        const QString problem = readout_check::Problem(*form, row);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
}

QTEST_MAIN(TestFirstScreen)
#include "tst_first_screen.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The window right after start-up: every control at its place with its
// caption and font, what is hidden, disabled and selected,
// and the grid lines that start-up creates.
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "support/window_support.h"
#include "window/main_window.h"

using window_support::MakeForm;

namespace {

// QRect counts its right edge as the last pixel inside, left + width - 1, so a box at x = 960 that
// is 48 wide has right() = 1007. The corner checks below depend on that.
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.width, r.height); }

}  // namespace

// One window serves the whole run. Qt Test calls initTestCase first, then each test slot in the
// order declared, with its _data slot just before it, and cleanupTestCase last. The data rows hold
// pointers to controls of that live window, and the tests only read it. A test that changed the
// form would alter what the later ones find, so tests that act on controls need a window of their
// own.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void window();
    void controlPlaces_data();
    void controlPlaces();
    void sizedToText_data();
    void sizedToText();
    void fonts_data();
    void fonts();
    void hiddenAtStart();
    void enabledAndSelected();
    void gridLines();
    void surfaceObjects();

private:
    // The widget that shows `c`.
    QWidget* widget(const Control* c) const { return window_->widget(c); }
    // Owns the window, and with it the form that form_ points into.
    std::unique_ptr<FormWindow> window_;
    // Borrowed from window_; valid only between initTestCase and cleanupTestCase.
    Form1* form_ = nullptr;
};

// The _data slots dereference form_ to build their rows. That works because Qt Test runs this slot
// before any of them.
void TestStartup::initTestCase() {
    window_ = MakeForm();
    form_ = &window_->form;
}
// The borrowed pointer is cleared before its owner is destroyed, so it never dangles.
void TestStartup::cleanupTestCase() {
    form_ = nullptr;
    window_.reset();
}

// The caption is checked twice, once as the form holds it and once as the Qt window shows it, so a
// title that is set but not passed on fails here.
void TestStartup::window() {
    const QString title = QStringLiteral("多角形と角 (by Velmora)");
    QCOMPARE(QString::fromStdString(form_->caption()), title);
    QCOMPARE(window_->windowTitle(), title);
    QCOMPARE(window_->size(), QSize(1024, 687));
    // Made at the layout's size, and free to be resized, maximised or shown
    // full screen (the layout is then shown scaled).
    QVERIFY(window_->minimumSize().width() < 1024 && window_->minimumSize().height() < 687);
    // QWIDGETSIZE_MAX is Qt's default limit, so this holds as long as no maximum size has been set
    // on the window.
    QCOMPARE(window_->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QCOMPARE(window_->palette().color(QPalette::Window), QColor(192, 255, 192));
}

// A value streamed into a row must have exactly its column's type. That is why the pointers to
// option buttons, check boxes and labels are cast to const Control* wherever they are streamed
// directly.
void TestStartup::controlPlaces_data() {
    QTest::addColumn<const Control*>("control");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("place");
    Form1& f = *form_;
    // The parameter type does the conversion to const Control* here, so calls through this helper
    // need no cast.
    auto row = [](const char* name, const Control* c, const QString& caption, QRect r) {
        QTest::newRow(name) << c << caption << r;
    };
    row("Command5", f.Command5.get(), "直線", {248, 8, 57, 33});
    const char* lineCaptions[5] = {"赤", "緑", "青", "黒", "黄"};
    // Listed by index, not by position: from left to right the buttons are 0, 4, 2, 1, 3, each 40
    // pixels after the last.
    const int lineLefts[5] = {312, 432, 392, 472, 352};
    for (int i = 0; i < 5; ++i)
        QTest::addRow("Option2(%d)", i)
            << static_cast<const Control*>(f.Option2(i)) << QString::fromUtf8(lineCaptions[i])
            << QRect(lineLefts[i], 8, 33, 17);
    // Captions count from 1 while indices count from 0: Check1(5) reads "6" and stands at x = 312
    // + 160 = 472.
    for (int i = 0; i < 6; ++i)
        QTest::addRow("Check1(%d)", i) << static_cast<const Control*>(f.Check1(i))
                                       << QString::number(i + 1) << QRect(312 + 32 * i, 24, 25, 17);
    row("Command3", f.Command3.get(), "メモ", {544, 8, 57, 33});
    // Each pen row runs 赤 黄 青 緑 紫 消しゴム from x = 640.
    const int thick[6] = {4, 5, 6, 10, 11, 7}, thin[6] = {0, 1, 2, 8, 9, 3};
    const char* penCaptions[6] = {"赤", "黄", "青", "緑", "紫", "消しゴム"};
    const int penWidths[6] = {57, 57, 57, 57, 41, 65};
    // k is the position in the row, and the two tables turn it into an index. For k = 3, 緑 is
    // Option1(10) in the upper row and Option1(8) in the lower, both at x = 760.
    for (int k = 0; k < 6; ++k) {
        QTest::addRow("Option1(%d)", thick[k])
            << static_cast<const Control*>(f.Option1(thick[k])) << QString::fromUtf8(penCaptions[k])
            << QRect(640 + 40 * k, 8, penWidths[k], 17);
        QTest::addRow("Option1(%d)", thin[k])
            << static_cast<const Control*>(f.Option1(thin[k])) << QString::fromUtf8(penCaptions[k])
            << QRect(640 + 40 * k, 24, penWidths[k], 17);
    }
    row("Command1", f.Command1.get(), "初期画面", {936, 8, 81, 41});
    row("Command4", f.Command4.get(), "方眼", {864, 56, 57, 41});
    row("Command7", f.Command7.get(), "星型正五角形", {936, 56, 81, 41});
    row("Check2(0)", f.Check2(0), "angle", {880, 120, 57, 25});
    row("Check2(1)", f.Check2(1), "ANGLE", {944, 120, 65, 25});
    const int tops[6] = {160, 224, 288, 352, 416, 496};
    for (int i = 0; i < 6; ++i)
        QTest::addRow("Label6(%d)", i) << static_cast<const Control*>(f.Label6(i))
                                       << QStringLiteral("°") << QRect(1008, tops[i], 9, 25);
    row("Check3", f.Check3.get(), "nonClear", {880, 552, 73, 25});
    row("Command6", f.Command6.get(), "印刷", {936, 592, 65, 33});
    row("Command2", f.Command2.get(), "終了", {912, 640, 89, 33});
    row("gamen", f.gamen.get(), QString(), {8, 48, 846, 630});
    row("UndoButton", f.UndoButton.get(), "←", {858, 592, 36, 33});
    row("RedoButton", f.RedoButton.get(), "→", {897, 592, 36, 33});
    row("HelpButton", f.HelpButton.get(), "？", {858, 640, 50, 33});
}

// Each place is checked on the control and again on its widget. A widget's geometry is relative to
// its parent, so the parent has to be checked as well for the numbers to mean a place in the
// window.
void TestStartup::controlPlaces() {
    QFETCH(const Control*, control);
    QFETCH(QString, caption);
    QFETCH(QRect, place);
    // The control lies in the window itself, and its widget shows it there.
    QCOMPARE(control->parent(), nullptr);
    QCOMPARE(ToQRect(control->geometry()), place);
    QWidget* w = widget(control);
    QVERIFY(w);
    QCOMPARE(w->parentWidget(), static_cast<QWidget*>(window_.get()));
    QCOMPARE(w->geometry(), place);
    // The caption is compared only for widgets that are buttons or labels; for another kind the
    // caption column has no effect.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) QCOMPARE(b->text(), caption);
    if (auto* l = qobject_cast<QLabel*>(w)) QCOMPARE(l->text(), caption);
}

// These labels take their size from their text, so a row fixes one corner and leaves the width and
// height to be checked against the font's metrics.
void TestStartup::sizedToText_data() {
    QTest::addColumn<const Control*>("parent");  // null for the window itself
    QTest::addColumn<const Label*>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("anchor");  // top-left, or top-right for the values
    QTest::addColumn<bool>("rightAligned");
    Form1& f = *form_;
    // A typed null, because a bare nullptr would not match the column's type.
    const Control* window = nullptr;
    const Control* gamen = f.gamen.get();
    QTest::newRow("Label1") << window << static_cast<const Label*>(f.Label1.get())
                            << QStringLiteral("星形の先端の角") << QPoint(8, 10) << false;
    QTest::newRow("Label4(0)") << window << static_cast<const Label*>(f.Label4(0))
                               << QStringLiteral("太字") << QPoint(608, 10) << false;
    QTest::newRow("Label4(1)") << window << static_cast<const Label*>(f.Label4(1))
                               << QStringLiteral("細字") << QPoint(608, 27) << false;
    const char* captions[6] = {"∠Ａ", "∠Ｂ", "∠Ｃ", "∠Ｄ", "∠Ｅ", "合計"};
    const int tops[6] = {160, 224, 288, 352, 416, 496};
    // 1007 is the last pixel inside the value's box, directly left of the degree sign that
    // controlPlaces expects at x = 1008. The value's top is 8 pixels above its caption's: 152 for
    // the first row, where the caption is at 160.
    for (int i = 0; i < 6; ++i) {
        QTest::addRow("Label3(%d)", i) << window << static_cast<const Label*>(f.Label3(i))
                                       << QString::fromUtf8(captions[i]) << QPoint(864, tops[i])
                                       << false;
        // The value's right edge stays where the 48-pixel design box ends.
        QTest::addRow("Label5(%d)", i) << window << static_cast<const Label*>(f.Label5(i))
                                       << QString::fromStdString(f.readouts[std::size_t(i)])
                                       << QPoint(1007, tops[i] - 8) << true;
    }
    QTest::newRow("Label7") << gamen << static_cast<const Label*>(f.Label7.get()) << QString()
                            << QPoint(8, 8) << false;
    // The tip letters, wherever the reset placed them.
    const char* letters[5] = {"Ａ", "Ｂ", "Ｃ", "D", "Ｅ"};
    // The anchor is read from the control itself, so for these rows the corner check shows that
    // the widget agrees with the control, not that the letter is at a fixed place.
    for (int i = 0; i < 5; ++i)
        QTest::addRow("Label2(%d)", i) << gamen << static_cast<const Label*>(f.Label2(i))
                                       << QString::fromUtf8(letters[i])
                                       << QPoint(f.Label2(i)->x(), f.Label2(i)->y()) << false;
}

void TestStartup::sizedToText() {
    QFETCH(const Control*, parent);
    QFETCH(const Label*, label);
    QFETCH(QString, caption);
    QFETCH(QPoint, anchor);
    QFETCH(bool, rightAligned);
    QCOMPARE(label->parent(), parent);
    QCOMPARE(QString::fromStdString(label->caption()), caption);
    // What the screen shows: the widget, in the widget of the parent.
    auto* w = qobject_cast<QLabel*>(widget(label));
    QVERIFY(w);
    // A null parent stands for the window, which is not a Control and so cannot be looked up with
    // widget().
    QCOMPARE(w->parentWidget(), parent ? widget(parent) : static_cast<QWidget*>(window_.get()));
    QCOMPARE(w->text(), caption);
    QCOMPARE(w->geometry(), ToQRect(label->geometry()));
    // Only the corner that must stay put is compared; the opposite one moves with the width of the
    // text.
    QCOMPARE(rightAligned ? w->geometry().topRight() : w->geometry().topLeft(), anchor);
    // Measured with the widget's own font, so the limits follow what is really drawn.
    const QFontMetrics fm(w->font());
    if (caption.isEmpty()) {
        QCOMPARE(w->width(), 0);
    } else {
        QVERIFY2(w->width() >= fm.horizontalAdvance(caption), "the text does not fit");
        // Up to 3 pixels of slack are allowed: a text with an advance of 60 may have a label 60 to
        // 63 wide.
        QVERIFY2(w->width() <= fm.horizontalAdvance(caption) + 3, "wider than its text");
    }
    // One line of text high, even when the caption is empty and the width is 0.
    QCOMPARE(w->height(), fm.height());
}

void TestStartup::fonts_data() {
    QTest::addColumn<const Control*>("control");
    QTest::addColumn<QString>("family");  // the installed font it resolves to
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    Form1& f = *form_;
    // The letters' Mincho is the fixed-pitch one, where the half-width "D"
    // is narrower than the full-width letters.
    const QString gothic = QStringLiteral("IPAPGothic"), mincho = QStringLiteral("IPAMincho");
    // The row names give points and the column gives pixels, at 96 pixels to 72 points: 21.75 pt ×
    // 4 / 3 = 29, and 8.25 pt gives 11.
    auto row = [](const char* name, const Control* c, const QString& family, int px, bool bold) {
        QTest::newRow(name) << c << family << px << bold;
    };
    row("Label1 21.75 pt bold", f.Label1.get(), gothic, 29, true);
    row("Command5 12 pt", f.Command5.get(), gothic, 16, false);
    row("Command3 12 pt", f.Command3.get(), gothic, 16, false);
    row("Command1 12 pt", f.Command1.get(), gothic, 16, false);
    row("Command4 12 pt", f.Command4.get(), gothic, 16, false);
    row("Command7 8.25 pt", f.Command7.get(), gothic, 11, false);
    row("Command6 12 pt", f.Command6.get(), gothic, 16, false);
    row("Command2 12 pt", f.Command2.get(), gothic, 16, false);
    row("UndoButton 12 pt", f.UndoButton.get(), gothic, 16, false);
    row("RedoButton 12 pt", f.RedoButton.get(), gothic, 16, false);
    row("HelpButton 12 pt", f.HelpButton.get(), gothic, 16, false);
    row("Label3(0) 21.75 pt", f.Label3(0), gothic, 29, false);
    row("Label3(5) 21.75 pt", f.Label3(5), gothic, 29, false);
    row("Label5(0) 36 pt", f.Label5(0), gothic, 48, false);
    row("Label5(5) 36 pt", f.Label5(5), gothic, 48, false);
    row("Label6(0) 18 pt bold", f.Label6(0), gothic, 24, true);
    row("Label2(0) Mincho 21.75 pt bold", f.Label2(0), mincho, 29, true);
    row("Label2(3) Mincho 21.75 pt bold", f.Label2(3), mincho, 29, true);
    // Controls without a font of their own: a Japanese Gothic at 12 pixels.
    row("Option1(7) default", f.Option1(7), gothic, 12, false);
    row("Check1(0) default", f.Check1(0), gothic, 12, false);
    row("Label4(0) default", f.Label4(0), gothic, 12, false);
    row("Label7 default", f.Label7.get(), gothic, 12, false);
}

void TestStartup::fonts() {
    QFETCH(const Control*, control);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QCOMPARE(control->font().pixelSize, pixels);
    QCOMPARE(control->font().bold, bold);
    // The widget shows the control in that font.
    const QFont font = widget(control)->font();
    // QFont reports -1 here when its size was set in points, so the widget's font must have been
    // set in pixels.
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(font.bold(), bold);
    // QFont::family() would return only the name asked for. QFontInfo gives the font actually
    // matched, so this fails on a machine where the two IPA fonts are not installed.
    QCOMPARE(QFontInfo(font).family(), family);
}

// Hidden or shown as the control says, and so on the screen.
void TestStartup::hiddenAtStart() {
    Form1& f = *form_;
    std::vector<const Control*> hidden, shown;
    for (int i = 0; i < 6; ++i) {
        hidden.push_back(f.Label3(i));
        hidden.push_back(f.Label5(i));
        hidden.push_back(f.Label6(i));
    }
    shown.push_back(f.Label7.get());
    for (int i = 0; i < 5; ++i) shown.push_back(f.Label2(i));
    shown.push_back(f.Label1.get());
    // A widget counts as visible only while its window is shown too, so the second loop needs a
    // window that is already on the screen. In this loop the control's own flag is the stronger
    // check, since an unshown window would hide every widget.
    for (const Control* c : hidden) {
        QVERIFY(!c->isVisible());
        QVERIFY(!widget(c)->isVisible());
    }
    for (const Control* c : shown) {
        QVERIFY(c->isVisible());
        QVERIFY(widget(c)->isVisible());
    }
    QVERIFY(!f.gamen->Shape1.isVisible());
    // The straight lines are parked beyond the surface's right edge.
    for (int i = 0; i < 6; ++i) {
        // Both ends share x = 1000, while the surface is 846 pixels wide, so nothing of the line
        // can be seen although it is not hidden by a flag here.
        QCOMPARE(f.gamen->Line4(i)->x1(), 1000.0);
        QCOMPARE(f.gamen->Line4(i)->x2(), 1000.0);
    }
    // Label7 counts as shown above, yet it displays nothing, because its caption is empty.
    QVERIFY(f.Label7->caption().empty());
    QVERIFY(qobject_cast<QLabel*>(widget(f.Label7.get()))->text().isEmpty());
}

void TestStartup::enabledAndSelected() {
    Form1& f = *form_;
    for (const OptionButton* o : f.Option1) {
        QVERIFY(!o->isEnabled());
        QVERIFY(!o->isChecked());
        QVERIFY(!widget(o)->isEnabled());
        QVERIFY(!qobject_cast<QAbstractButton*>(widget(o))->isChecked());
    }
    for (int i = 0; i < 5; ++i) {
        QVERIFY(!f.Option2(i)->isEnabled());
        // 黒 is the selected color even though the whole row is disabled; being selected does not
        // depend on being enabled.
        QCOMPARE(f.Option2(i)->isChecked(), i == 3);
        QVERIFY(!widget(f.Option2(i))->isEnabled());
        QCOMPARE(qobject_cast<QAbstractButton*>(widget(f.Option2(i)))->isChecked(), i == 3);
    }
    // This list is kept by hand, so a new command button is checked only once it is added here.
    for (const CommandButton* b : {f.Command1.get(), f.Command2.get(), f.Command3.get(),
                                   f.Command4.get(), f.Command5.get(), f.Command6.get(),
                                   f.Command7.get(), f.HelpButton.get()}) {
        QVERIFY(b->isEnabled());
        QVERIFY(b->isVisible());
        QVERIFY(!b->bold());
        QVERIFY(widget(b)->isEnabled());
        QVERIFY(widget(b)->isVisible());
        QVERIFY(!widget(b)->font().bold());
    }
    // Gathers both arrays and the single box so that one loop covers them all.
    std::vector<const CheckBox*> boxes;
    for (const CheckBox* c : f.Check1) boxes.push_back(c);
    for (const CheckBox* c : f.Check2) boxes.push_back(c);
    boxes.push_back(f.Check3.get());
    for (const CheckBox* c : boxes) {
        QVERIFY(c->isEnabled());
        QCOMPARE(c->value(), 0);
        QVERIFY(widget(c)->isEnabled());
        QCOMPARE(qobject_cast<QCheckBox*>(widget(c))->checkState(), Qt::Unchecked);
    }
}

void TestStartup::gridLines() {
    const Gamen& g = *form_->gamen;
    QCOMPARE(g.Line2.count(), 26);
    QCOMPARE(g.Line3.count(), 36);
    for (int i = 0; i < 26; ++i) {
        const OverlayLine* l = g.Line2(i);
        QVERIFY(!l->isVisible());
        // Line2 holds the horizontal lines, 25 pixels apart: Line2(25) lies at y = 625, exactly
        // where the vertical lines of Line3 end.
        QCOMPARE(QLineF(l->x1(), l->y1(), l->x2(), l->y2()), QLineF(0, 25 * i, 840, 25 * i));
        // QColor::fromRgb ignores the alpha bits, so only red, green and blue are compared.
        QCOMPARE(QColor::fromRgb(l->color()), QColor(192, 192, 192));
        QCOMPARE(l->width(), 1);
    }
    for (int i = 0; i < 36; ++i) {
        const OverlayLine* l = g.Line3(i);
        QVERIFY(!l->isVisible());
        QCOMPARE(QLineF(l->x1(), l->y1(), l->x2(), l->y2()), QLineF(25 * i, 0, 25 * i, 625));
        QCOMPARE(QColor::fromRgb(l->color()), QColor(192, 192, 192));
        QCOMPARE(l->width(), 1);
    }
}

void TestStartup::surfaceObjects() {
    const Form1& f = *form_;
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(QColor::fromRgb(f.gamen->Line1(i)->color()), QColor(0, 0, 0));
        QCOMPARE(f.gamen->Line1(i)->width(), 4);
        QVERIFY(f.gamen->Line1(i)->isVisible());
        QCOMPARE(f.Label2(i)->parent(), static_cast<const Control*>(f.gamen.get()));
        // The letters must be children of the surface's widget, since their coordinates are
        // counted from its corner and not from the window's.
        QCOMPARE(widget(f.Label2(i))->parentWidget(), static_cast<QWidget*>(window_->gamenWidget()));
    }
    for (int i = 0; i < 6; ++i) QCOMPARE(f.gamen->Line4(i)->width(), 4);
    const char* letters[5] = {"Ａ", "Ｂ", "Ｃ", "D", "Ｅ"};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(QString::fromStdString(f.Label2(i)->caption()), QString::fromUtf8(letters[i]));
    // The eraser cursor keeps its laid-out box, hidden.
    QCOMPARE(f.gamen->Shape1.left(), 456.0);
    QCOMPARE(f.gamen->Shape1.top(), 440.0);
    QCOMPARE(f.gamen->Shape1.width(), 49.0);
    QCOMPARE(f.gamen->Shape1.height(), 33.0);
    // contentsRect leaves out any frame, so it is the inner area that must match the image pixel
    // for pixel, while controlPlaces checks the outer size of 846 by 630.
    QCOMPARE(window_->gamenWidget()->contentsRect().size(),
             QSize(SurfaceImage::kWidth, SurfaceImage::kHeight));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader reads from the window, through QAccessible: every
// control by its caption, option buttons of the same caption told apart,
// the readout rows as sentences with their current values (also while they
// are hidden), the surface as a canvas described by the readouts and its
// five tip positions, and the mode buttons checked while their mode is on.
#include <QAccessible>
#include <QtTest>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "figure/calc_angles.h"
#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "qt/widgets.h"
#include "support/window_support.h"
#include "tests/support/mouse_event.h"

namespace {

QString Name(QObject* o) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(o);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

QString Description(QObject* o) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(o);
    return iface ? iface->text(QAccessible::Description) : QStringLiteral("(no interface)");
}

QStringList Sentences(FormWindow& w) {
    QStringList s;
    for (int i = 0; i < 6; ++i) s << Name(w.widget(w.form.Label5(i)));
    return s;
}

// The sentences a window with `star`'s tips should read.
QStringList SentencesFor(StarFigure star) {
    ReadoutTexts texts;
    ::CalcAngles(star, texts);
    const char* captions[6] = {"∠Ａ", "∠Ｂ", "∠Ｃ", "∠Ｄ", "∠Ｅ", "合計"};
    QStringList s;
    for (int i = 0; i < 6; ++i)
        s << QStringLiteral("%1 %2 度")
                 .arg(QString::fromUtf8(captions[i]),
                      QString::fromStdString(texts[std::size_t(i)]).trimmed());
    return s;
}

// A left-button press or release, or a move, with `held` held after it.
void SendMouse(QWidget* surface, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    SendMouseEvent(surface, type, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, at);
}

void MouseDrag(FormWindow& w, QPointF from, QPointF to) {
    QWidget* surface = w.gamenWidget();
    SendMouse(surface, QEvent::MouseButtonPress, from, Qt::LeftButton);
    SendMouse(surface, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    SendMouse(surface, QEvent::MouseMove, to, Qt::LeftButton);
    SendMouse(surface, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void Key(FormWindow& w, Qt::Key key, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(w.gamenWidget(), key);
}

}  // namespace

// Every test, and every row of it, starts from a window after start-up.
class TestAccessibility : public QObject {
    Q_OBJECT
    std::unique_ptr<FormWindow> window_;

private slots:
    void init() { window_ = window_support::MakeForm(); }
    void cleanup() { window_.reset(); }
    void controlsAreNamedByTheirCaptions();
    void captionsOfTheLayout_data();
    void captionsOfTheLayout();
    void optionButtonsOfOneCaptionAreToldApart();
    void readoutSentences_data();
    void readoutSentences();
    void surfaceDescriptionListsTheTips_data();
    void surfaceDescriptionListsTheTips();
    void modeButtonsAreCheckedWhileTheirModeIsOn_data();
    void modeButtonsAreCheckedWhileTheirModeIsOn();
};

// ？, ← and → are named by what they do, the line boxes 1 to 6 by the
// lines they stand for.
void TestAccessibility::controlsAreNamedByTheirCaptions() {
    const QList<QAbstractButton*> buttons = window_->findChildren<QAbstractButton*>();
    QCOMPARE(buttons.size(), 10 + 6 + 2 + 1 + 12 + 5);
    const Form1& f = window_->form;
    std::map<const QWidget*, QString> named = {
        {window_->widget(f.HelpButton.get()), QStringLiteral("使い方")},
        {window_->widget(f.UndoButton.get()), QStringLiteral("元に戻す")},
        {window_->widget(f.RedoButton.get()), QStringLiteral("やり直す")},
    };
    for (int i = 0; i < 6; ++i) named[window_->widget(f.Check1(i))] = QStringLiteral("直線 %1").arg(i + 1);
    for (QAbstractButton* b : buttons) {
        QVERIFY(!b->text().isEmpty());
        QCOMPARE(Name(b), named.count(b) ? named.at(b) : b->text());
    }
}

// Each row is named after its control; the test finds the control by it.
void TestAccessibility::captionsOfTheLayout_data() {
    QTest::addColumn<QString>("name");
    const std::pair<const char*, const char*> captions[] = {
        {"Command1", "初期画面"}, {"Command7", "星型正五角形"}, {"Check2(0)", "angle"},
        {"Check3", "nonClear"},   {"Check1(5)", "直線 6"},      {"Option1(7)", "消しゴム"},
        {"Option2(3)", "黒"},     {"Label1", "星形の先端の角"}, {"Label3(5)", "合計"},
        {"Label2(3)", "D"},       {"HelpButton", "使い方"},       {"UndoButton", "元に戻す"},
        {"RedoButton", "やり直す"},
    };
    for (const auto& [control, name] : captions) QTest::newRow(control) << QString::fromUtf8(name);
}

void TestAccessibility::captionsOfTheLayout() {
    QFETCH(QString, name);
    const QString control = QString::fromUtf8(QTest::currentDataTag());
    FormWindow& w = *window_;
    Form1& f = w.form;
    const std::map<QString, const Control*> controls = {
        {QStringLiteral("Command1"), f.Command1.get()},
        {QStringLiteral("Command7"), f.Command7.get()},
        {QStringLiteral("Check2(0)"), f.Check2(0)},
        {QStringLiteral("Check3"), f.Check3.get()},
        {QStringLiteral("Check1(5)"), f.Check1(5)},
        {QStringLiteral("Option1(7)"), f.Option1(7)},
        {QStringLiteral("Option2(3)"), f.Option2(3)},
        {QStringLiteral("Label1"), f.Label1.get()},
        {QStringLiteral("Label3(5)"), f.Label3(5)},
        {QStringLiteral("Label2(3)"), f.Label2(3)},
        {QStringLiteral("HelpButton"), f.HelpButton.get()},
        {QStringLiteral("UndoButton"), f.UndoButton.get()},
        {QStringLiteral("RedoButton"), f.RedoButton.get()},
    };
    QCOMPARE(Name(w.widget(controls.at(control))), name);
}

// "赤" stands on three buttons, "黄", "青", "緑" likewise, "紫" and "消しゴム"
// on two: the description says which tool and row each belongs to.
void TestAccessibility::optionButtonsOfOneCaptionAreToldApart() {
    FormWindow& w = *window_;
    Form1& f = w.form;
    std::set<QString> seen;
    for (const ControlArray<OptionButton>* options : {&f.Option1, &f.Option2})
        for (const OptionButton* o : *options) {
            const QString spoken =
                Name(w.widget(o)) + QStringLiteral(" / ") + Description(w.widget(o));
            QVERIFY2(seen.insert(spoken).second, qPrintable(spoken));
        }
    QCOMPARE(Description(w.widget(f.Option2(0))), QStringLiteral("直線の色"));
    QCOMPARE(Description(w.widget(f.Option1(4))), QStringLiteral("メモ 太字"));  // upper 赤
    QCOMPARE(Description(w.widget(f.Option1(0))), QStringLiteral("メモ 細字"));  // lower 赤
}

void TestAccessibility::readoutSentences_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("expected");
    StarFigure moved;
    moved.Apply(InitialStar);
    moved.C.x += 40;
    moved.C.y -= 30;
    QTest::newRow("start-up")
        << QStringLiteral("none")
        << QStringList{QStringLiteral("∠Ａ 61 度"), QStringLiteral("∠Ｂ 24 度"),
                       QStringLiteral("∠Ｃ 28 度"), QStringLiteral("∠Ｄ 34 度"),
                       QStringLiteral("∠Ｅ 32 度"), QStringLiteral("合計 180 度")};
    QTest::newRow("星型正五角形")
        << QStringLiteral("regular")
        << QStringList{QStringLiteral("∠Ａ 36 度"), QStringLiteral("∠Ｂ 36 度"),
                       QStringLiteral("∠Ｃ 36 度"), QStringLiteral("∠Ｄ 36 度"),
                       QStringLiteral("∠Ｅ 36 度"), QStringLiteral("合計 180 度")};
    QTest::newRow("a mouse drag of C by (+40, -30)")
        << QStringLiteral("mouse") << SentencesFor(moved);
    QTest::newRow("C, Right x40, Up x30") << QStringLiteral("keys") << SentencesFor(moved);
}

// The readouts stay hidden throughout: their sentences follow the figure
// all the same.
void TestAccessibility::readoutSentences() {
    QFETCH(QString, action);
    QFETCH(QStringList, expected);
    FormWindow& w = *window_;
    Form1& f = w.form;
    if (action == QLatin1String("regular"))
        QTest::mouseClick(w.widget(f.Command7.get()), Qt::LeftButton);
    if (action == QLatin1String("mouse")) MouseDrag(w, QPointF(600, 200), QPointF(640, 170));
    if (action == QLatin1String("keys")) {
        Key(w, Qt::Key_C);
        Key(w, Qt::Key_Right, 40);
        Key(w, Qt::Key_Up, 30);
    }
    QCOMPARE(Sentences(w), expected);
    for (int i = 0; i < 6; ++i) QVERIFY(!w.widget(f.Label5(i))->isVisible());

    // Shown, the rows read the same.
    QTest::mouseClick(w.widget(f.Check2(0)), Qt::LeftButton);
    QTest::mouseClick(w.widget(f.Check2(1)), Qt::LeftButton);
    for (int i = 0; i < 6; ++i) QVERIFY(w.widget(f.Label5(i))->isVisible());
    QCOMPARE(Sentences(w), expected);
}

void TestAccessibility::surfaceDescriptionListsTheTips_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected");
    // The description of `star`, whose tip C is written `c`, the others
    // standing where they start.
    const auto described = [](const StarFigure& star, const char* c) {
        return SentencesFor(star).join(u'、') +
               QStringLiteral("。頂点 Ａ (400, 100)、Ｂ (150, 500)、") + QString::fromUtf8(c) +
               QStringLiteral("、D (100, 250)、Ｅ (650, 550)");
    };
    StarFigure star;
    star.Apply(InitialStar);
    QTest::newRow("start-up") << QStringLiteral("none") << described(star, "Ｃ (600, 200)");
    star.C.x += 3;
    QTest::newRow("keys C, Right x3")
        << QStringLiteral("keys")
        << described(star, "Ｃ (603, 200)") + QStringLiteral("。矢印キーで動かす頂点 Ｃ");
    // Pointer positions may have fractions; the description rounds half up.
    star.C = {610.5, 199.6};
    QTest::newRow("mouse drag of C to (610.5, 199.6)")
        << QStringLiteral("mouse") << described(star, "Ｃ (611, 200)");
    // 直線 ends the drag that is held; its release never reaches the surface.
    QTest::newRow("drag of C to (610.5, 199.6) held, then 直線")
        << QStringLiteral("held") << described(star, "Ｃ (611, 200)");
}

void TestAccessibility::surfaceDescriptionListsTheTips() {
    QFETCH(QString, action);
    QFETCH(QString, expected);
    FormWindow& w = *window_;
    Form1& f = w.form;
    GamenWidget* gamen = w.gamenWidget();
    if (action == QLatin1String("keys")) {
        Key(w, Qt::Key_C);
        Key(w, Qt::Key_Right, 3);
    }
    if (action == QLatin1String("mouse")) MouseDrag(w, QPointF(600, 200), QPointF(610.5, 199.6));
    if (action == QLatin1String("held")) {
        SendMouse(gamen, QEvent::MouseButtonPress, QPointF(600, 200), Qt::LeftButton);
        SendMouse(gamen, QEvent::MouseMove, QPointF(610.5, 199.6), Qt::LeftButton);
        QTest::mouseClick(w.widget(f.Command5.get()), Qt::LeftButton);
    }
    QCOMPARE(Name(gamen), QStringLiteral("星形の図"));
    QCOMPARE(Description(gamen), expected);
    QAccessibleInterface* surface = QAccessible::queryAccessibleInterface(gamen);
    QCOMPARE(surface->role(), QAccessible::Canvas);
    QVERIFY(surface->state().focusable);
}

void TestAccessibility::modeButtonsAreCheckedWhileTheirModeIsOn_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<bool>>("checked");  // 直線, メモ, 方眼
    QTest::newRow("start-up") << QStringList{} << QList<bool>{false, false, false};
    QTest::newRow("直線") << QStringList{"直線"} << QList<bool>{true, false, false};
    QTest::newRow("直線 twice") << QStringList{"直線", "直線"} << QList<bool>{false, false, false};
    QTest::newRow("直線, メモ") << QStringList{"直線", "メモ"} << QList<bool>{false, true, false};
    QTest::newRow("メモ, 直線") << QStringList{"メモ", "直線"} << QList<bool>{true, false, false};
    QTest::newRow("メモ, 方眼") << QStringList{"メモ", "方眼"} << QList<bool>{false, true, true};
    QTest::newRow("方眼 twice") << QStringList{"方眼", "方眼"} << QList<bool>{false, false, false};
    QTest::newRow("直線, 方眼, 初期画面")
        << QStringList{"直線", "方眼", "初期画面"} << QList<bool>{false, false, false};
}

// The buttons stay plain push buttons, drawn and clicked as ever: only what
// assistive technology reads of them says whether the mode is on.
void TestAccessibility::modeButtonsAreCheckedWhileTheirModeIsOn() {
    QFETCH(QStringList, clicks);
    QFETCH(QList<bool>, checked);
    FormWindow& w = *window_;
    Form1& f = w.form;
    const auto button = [&w](const std::unique_ptr<CommandButton>& b) {
        return w.widgetAs<CommandButtonWidget>(b.get());
    };
    const std::map<QString, CommandButtonWidget*> buttons = {
        {QStringLiteral("直線"), button(f.Command5)}, {QStringLiteral("メモ"), button(f.Command3)},
        {QStringLiteral("方眼"), button(f.Command4)}, {QStringLiteral("初期画面"), button(f.Command1)}};
    for (const QString& c : clicks) QTest::mouseClick(buttons.at(c), Qt::LeftButton);
    CommandButtonWidget* modes[3] = {button(f.Command5), button(f.Command3), button(f.Command4)};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(modes[i]);
        QCOMPARE(iface->role(), QAccessible::Button);
        QVERIFY(iface->state().checkable);
        QCOMPARE(bool(iface->state().checked), checked[i]);
        QCOMPARE(modes[i]->font().bold(), checked[i]);
        QVERIFY(!modes[i]->isCheckable());
        QVERIFY(!modes[i]->isChecked());
    }
    // The other buttons are not checkable.
    for (CommandButtonWidget* b :
         {button(f.Command1), button(f.Command2), button(f.Command6), button(f.Command7),
          button(f.HelpButton), button(f.UndoButton), button(f.RedoButton)})
        QVERIFY(!QAccessible::queryAccessibleInterface(b)->state().checkable);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

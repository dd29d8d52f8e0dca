// SPDX-License-Identifier: GPL-3.0-or-later
// Accessible names and descriptions, the readout sentences and the Tab
// order; the interfaces of the surface (a canvas) and of the push buttons
// (the mode buttons with their mode as a checked state), and what
// assistive technology is told when the readouts change.
#include "qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "qt/widgets.h"

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

// Every widget named by its control's caption.
template <class C>
void NameByCaption(FormWindow& w, C* c) {
    w.widget(c)->setAccessibleName(Text(c->caption()));
}

template <class C>
void NameAllByCaption(FormWindow& w, ControlArray<C>& controls) {
    for (C* c : controls) NameByCaption(w, c);
}

void NameControls(FormWindow& w) {
    Form1& f = w.form;
    for (CommandButton* b : {f.Command1.get(), f.Command2.get(), f.Command3.get(), f.Command4.get(),
                             f.Command5.get(), f.Command6.get(), f.Command7.get()})
        NameByCaption(w, b);
    // The line boxes "1" to "6" are 直線 1 to 直線 6, ？ is 使い方.
    for (CheckBox* c : f.Check1) w.widget(c)->setAccessibleName(Text(AccessibleName(f, *c)));
    NameAllByCaption(w, f.Check2);
    NameByCaption(w, f.Check3.get());
    NameAllByCaption(w, f.Option1);
    NameAllByCaption(w, f.Option2);
    for (Label* l : {f.Label1.get(), f.Label4(0), f.Label4(1)}) NameByCaption(w, l);
    NameAllByCaption(w, f.Label2);
    NameAllByCaption(w, f.Label3);
    NameAllByCaption(w, f.Label6);
    for (const CommandButton* b : {f.UndoButton.get(), f.RedoButton.get(), f.HelpButton.get()})
        w.widget(b)->setAccessibleName(Text(AccessibleName(f, *b)));
    // Label5 carries the readout sentences; Label7 is read by its text,
    // which printing changes.
    w.gamenWidget()->setAccessibleName(QStringLiteral("星形の図"));
}

// The same caption stands on several buttons ("赤" three times), so the
// description says which group a button belongs to: 直線の色, or メモ with
// its row 太字 or 細字.
void DescribeControls(FormWindow& w) {
    Form1& f = w.form;
    for (const OptionGroupName& group : OptionGroupNames(f)) {
        bool memo = false;
        for (const OptionButton* pen : f.Option1) memo = memo || pen == group.buttons.front();
        for (const OptionButton* o : group.buttons)
            w.widget(o)->setAccessibleDescription((memo ? QStringLiteral("メモ ") : QString()) + Text(group.name));
    }
    for (CheckBox* c : f.Check1)
        w.widget(c)->setAccessibleDescription(QStringLiteral("チェックを外すとその直線を消します"));
    w.widget(f.Check2(0))->setAccessibleDescription(QStringLiteral("∠Ａ～∠Ｅ を表示"));
    w.widget(f.Check2(1))->setAccessibleDescription(QStringLiteral("合計を表示"));
    w.widget(f.Check3.get())->setAccessibleDescription(QStringLiteral("ドラッグの跡を残す"));
}

// Widgets by their place on the window: top to bottom, then left to right.
template <class C>
std::vector<QWidget*> InReadingOrder(FormWindow& w, ControlArray<C>& controls) {
    std::vector<QWidget*> v;
    for (C* c : controls) v.push_back(w.widget(c));
    std::stable_sort(v.begin(), v.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return v;
}

// The top row from left to right, each block of options and boxes row by
// row; then the right-hand column from top to bottom; then the surface.
void SetTabOrder(FormWindow& w) {
    Form1& f = w.form;
    std::vector<QWidget*> order;
    auto add = [&order](const std::vector<QWidget*>& ws) {
        order.insert(order.end(), ws.begin(), ws.end());
    };
    order.push_back(w.widget(f.Command5.get()));  // 直線
    add(InReadingOrder(w, f.Option2));            // line colors
    add(InReadingOrder(w, f.Check1));             // slot boxes
    order.push_back(w.widget(f.Command3.get()));  // メモ
    add(InReadingOrder(w, f.Option1));            // memo pens, 太字 row then 細字 row
    order.push_back(w.widget(f.Command1.get()));  // 初期画面
    order.push_back(w.widget(f.Command4.get()));  // 方眼
    order.push_back(w.widget(f.Command7.get()));  // 星型正五角形
    add(InReadingOrder(w, f.Check2));             // angle, ANGLE
    order.push_back(w.widget(f.Check3.get()));    // nonClear
    order.push_back(w.widget(f.Command6.get()));  // 印刷
    order.push_back(w.widget(f.Command2.get()));  // 終了
    order.push_back(w.gamenWidget());
    order.push_back(w.widget(f.UndoButton.get()));  // ←, beyond the layout
    order.push_back(w.widget(f.RedoButton.get()));  // →
    order.push_back(w.widget(f.HelpButton.get()));  // ？
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// The push buttons of the window. A mode button (直線, メモ, 方眼) is
// checkable, and checked while its caption is bold: the bold face is how
// the window shows that the mode is on. For assistive technology only; the
// button itself stays a plain push button, drawn and clicked as ever.
class CommandButtonAccessible : public QAccessibleWidget {
public:
    explicit CommandButtonAccessible(CommandButtonWidget* b) : QAccessibleWidget(b, QAccessible::Button) {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty()) s = button()->text();
        return s;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        if (button()->control()->showsMode()) {
            s.checkable = true;
            s.checked = button()->control()->bold();
        }
        return s;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action != pressAction()) return QAccessibleWidget::doAction(action);
        if (button()->isEnabled()) button()->click();
    }

private:
    CommandButtonWidget* button() const { return static_cast<CommandButtonWidget*>(widget()); }
};

// Every object is asked for by its class, from the most derived one up; the
// interfaces go by class alone, as Qt keeps the first interface it made for
// an object, which may be while the window is still being built.
QAccessibleInterface* WindowInterface(const QString& className, QObject* object) {
    // The drawing surface is a canvas: a focusable place for pictures, not a
    // filler that only lays out its children.
    if (className == QLatin1String("GamenWidget"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Canvas);
    if (className == QLatin1String("CommandButtonWidget"))
        return new CommandButtonAccessible(static_cast<CommandButtonWidget*>(object));
    return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
    QAccessible::removeFactory(WindowInterface);
    QAccessible::installFactory(WindowInterface);
}

void InstallAccessibility(FormWindow& window) {
    NameControls(window);
    DescribeControls(window);
    SetTabOrder(window);
}

void TellAccessibleValues(FormWindow& window, const std::array<bool, 6>& rows) {
    Form1& form = window.form;
    for (int i = 0; i <= 5; ++i)
        if (rows[std::size_t(i)])
            window.widget(form.Label5(i))->setAccessibleName(Text(ReadoutSentence(form, i)));
    window.gamenWidget()->setAccessibleDescription(Text(SurfaceDescription(form)));
}

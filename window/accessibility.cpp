// SPDX-License-Identifier: GPL-3.0-or-later
// Accessible names and descriptions, the readout sentences, the Tab order
// and the hooks of the surface's keys and focus frame; the interfaces of the
// surface (a canvas) and of the push buttons (the mode buttons with their
// mode as a checked state), and what assistive technology is told when the
// readouts change.
#include "window/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QMoveEvent>
#include <QObject>
#include <QStringBuilder>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "window/main_window.h"

namespace {

const QString kDegrees = QStringLiteral("度");

// Whole pixels as the readouts round: half up. Built on every drag step,
// so a place in the range of whole numbers is written as one.
QString WholePixels(double v) {
    const double r = std::floor(v + 0.5);
    if (std::fabs(r) < 1e15) return QString::number(static_cast<qint64>(r));
    return QString::number(r, 'f', 0);
}

template <class Control>
void NameByCaption(Control* c) {
    c->setAccessibleName(c->text());
}

void NameControls(Form1& f) {
    for (CommandButton* b : {f.Command1, f.Command2, f.Command3, f.Command4, f.Command5,
                             f.Command6, f.Command7})
        NameByCaption(b);
    for (CheckBox* c : f.Check1) NameByCaption(c);
    for (CheckBox* c : f.Check2) NameByCaption(c);
    NameByCaption(f.Check3);
    for (OptionButton* o : f.Option1) NameByCaption(o);
    for (OptionButton* o : f.Option2) NameByCaption(o);
    for (Label* l : {f.Label1, f.Label4(0), f.Label4(1)}) NameByCaption(l);
    for (Label* l : f.Label2) NameByCaption(l);
    for (Label* l : f.Label3) NameByCaption(l);
    for (Label* l : f.Label6) NameByCaption(l);
    // Label5 carries the readout sentences; Label7 is read by its text,
    // which printing changes.
    f.gamen->setAccessibleName(QStringLiteral("星形の図"));
}

// The same caption stands on several buttons ("赤" three times), so the
// description says which tool and row a button belongs to.
void DescribeControls(Form1& f) {
    for (OptionButton* o : f.Option2) o->setAccessibleDescription(QStringLiteral("直線の色"));
    // The memo pens' rows are labelled by Label4 "太字" (upper) and "細字".
    for (OptionButton* o : f.Option1) {
        const auto distance = [o](const Label* l) { return std::abs(o->y() - l->y()); };
        const Label* row =
            distance(f.Label4(0)) <= distance(f.Label4(1)) ? f.Label4(0) : f.Label4(1);
        o->setAccessibleDescription(QStringLiteral("メモ ") + row->caption());
    }
    for (int i = 0; i < f.Check1.count(); ++i)
        f.Check1(i)->setAccessibleDescription(
            QStringLiteral("直線 %1。チェックを外すとその直線を消します").arg(i + 1));
    f.Check2(0)->setAccessibleDescription(QStringLiteral("∠Ａ～∠Ｅ を表示"));
    f.Check2(1)->setAccessibleDescription(QStringLiteral("合計を表示"));
    f.Check3->setAccessibleDescription(QStringLiteral("ドラッグの跡を残す"));
}

// Widgets by their place on the window: top to bottom, then left to right.
template <class Control>
std::vector<QWidget*> InReadingOrder(const ControlArray<Control>& controls) {
    std::vector<QWidget*> v(controls.begin(), controls.end());
    std::stable_sort(v.begin(), v.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return v;
}

// The top row from left to right, each block of options and boxes row by
// row; then the right-hand column from top to bottom; then the surface.
void SetTabOrder(Form1& f) {
    std::vector<QWidget*> order;
    auto add = [&order](const std::vector<QWidget*>& ws) {
        order.insert(order.end(), ws.begin(), ws.end());
    };
    order.push_back(f.Command5);          // 直線
    add(InReadingOrder(f.Option2));       // line colours
    add(InReadingOrder(f.Check1));        // slot boxes
    order.push_back(f.Command3);          // メモ
    add(InReadingOrder(f.Option1));       // memo pens, 太字 row then 細字 row
    order.push_back(f.Command1);          // 初期画面
    order.push_back(f.Command4);          // 方眼
    order.push_back(f.Command7);          // 星型正五角形
    add(InReadingOrder(f.Check2));        // angle, ANGLE
    order.push_back(f.Check3);            // nonClear
    order.push_back(f.Command6);          // 印刷
    order.push_back(f.Command2);          // 終了
    order.push_back(f.gamen);
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// Qt keeps only the focused member of an exclusive group of option buttons
// in the Tab chain. The window's seventeen option buttons are one group that
// spans two tools, so a visit to a line colour would take every memo pen out
// of the chain. Here every option button stays a Tab stop of its own;
// disabled ones are skipped by Tab as always. The group's own list is used,
// as it only ever holds live buttons.
void KeepOptionsInTabChain(Form1& f) {
    QObject::connect(qApp, &QApplication::focusChanged, &f, [](QWidget*, QWidget* now) {
        auto* option = qobject_cast<OptionButton*>(now);
        if (!option || !option->group()) return;
        for (QAbstractButton* b : option->group()->buttons()) b->setFocusPolicy(Qt::StrongFocus);
    });
}

// The push buttons of the window. A mode button (直線, メモ, 方眼) is
// checkable, and checked while its caption is bold: the bold face is how
// the window shows that the mode is on. For assistive technology only; the
// button itself stays a plain push button, drawn and clicked as ever.
class CommandButtonAccessible : public QAccessibleWidget {
public:
    explicit CommandButtonAccessible(CommandButton* b) : QAccessibleWidget(b, QAccessible::Button) {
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
        if (button()->showsMode()) {
            s.checkable = true;
            s.checked = button()->bold();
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
    CommandButton* button() const { return static_cast<CommandButton*>(widget()); }
};

// Every object is asked for by its class, from the most derived one up; the
// interfaces go by class alone, as Qt keeps the first interface it made for
// an object, which may be while the window is still being built.
QAccessibleInterface* WindowInterface(const QString& className, QObject* object) {
    // The drawing surface is a canvas: a focusable place for pictures, not a
    // filler that only lays out its children.
    if (className == QLatin1String("Gamen"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Canvas);
    if (className == QLatin1String("CommandButton"))
        return new CommandButtonAccessible(static_cast<CommandButton*>(object));
    return nullptr;
}

// Tells assistive technology the new readout sentences and surface
// description: the sentences that changed, and the description.
void Tell(Form1& form) {
    const std::array<bool, 6> changed = form.notices.Tell(form.readouts);
    for (int i = 0; i <= 5; ++i)
        if (changed[std::size_t(i)]) form.Label5(i)->setAccessibleName(ReadoutSentence(form, i));
    form.gamen->setAccessibleDescription(SurfaceDescription(form));
}

// Keeps the focus frame with the chosen tip's letter: whenever a letter
// moves (a drag by keys or by the pointer, a reset), the frame's old and
// new places are repainted.
class LetterWatch : public QObject {
public:
    explicit LetterWatch(Form1& form) : QObject(&form), form_(form) {
        for (Label* l : form.Label2) l->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Move || form_.keyboard.keyTip == 0) return false;
        const Label* chosen = form_.Label2(form_.keyboard.keyTip - 1);
        if (watched != chosen) return false;
        const QRect now = form_.KeyTipFrame();
        const QPoint shift = static_cast<QMoveEvent*>(e)->oldPos() - chosen->pos();
        form_.gamen->RepaintRect(now.translated(shift));
        form_.gamen->RepaintRect(now);
        return false;
    }

private:
    Form1& form_;
};

}  // namespace

void InstallAccessibleInterfaces() {
    QAccessible::removeFactory(WindowInterface);
    QAccessible::installFactory(WindowInterface);
}

void InstallAccessibility(Form1& form) {
    for (CommandButton* b : {form.Command3, form.Command4, form.Command5}) b->setShowsMode(true);
    NameControls(form);
    DescribeControls(form);
    SetTabOrder(form);
    KeepOptionsInTabChain(form);
    form.gamen->KeyDown = [&form](int key, Qt::KeyboardModifiers m) { form.gamen_KeyDown(key, m); };
    form.gamen->FocusFrame = [&form] { return form.KeyTipFrame(); };
    new LetterWatch(form);
}

QString ReadoutSentence(const Form1& form, int i) {
    return form.Label3(i)->caption() % u' ' % form.Label5(i)->caption().trimmed() % u' ' % kDegrees;
}

QString SurfaceDescription(const Form1& form) {
    QString text;
    text.reserve(160);
    for (int i = 0; i <= 5; ++i) {
        if (i > 0) text += u'、';
        text += ReadoutSentence(form, i);
    }
    text += QStringLiteral("。頂点 ");
    for (int i = 0; i < 5; ++i) {
        const Vertex& tip = form.star.Tip(i);
        if (i > 0) text += u'、';
        text += form.Label2(i)->caption() % u" (" % WholePixels(tip.x) % u", " % WholePixels(tip.y) %
                u')';
    }
    if (form.keyboard.keyTip != 0)
        text += QStringLiteral("。矢印キーで動かす頂点 ") % form.Label2(form.keyboard.keyTip - 1)->caption();
    return text;
}

void UpdateAccessibleValues(Form1& form) {
    if (form.notices.Changed(form.pointer.dragVertex != 0)) Tell(form);
}

void TellDragEnd(Form1& form) {
    if (form.notices.Released()) Tell(form);
}

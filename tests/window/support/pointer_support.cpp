// SPDX-License-Identifier: GPL-3.0-or-later
#include "pointer_support.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "qt/form_window.h"
#include "tests/support/mouse_event.h"
#include "window_support.h"

namespace pointer_support {

// The surface widget's pixels are surface pixels.
void Mouse::Send(int type, Qt::MouseButton button, QPointF at) {
    SendMouseEvent(surface_, QEvent::Type(type), button, held_, at);
}

void Mouse::Press(Qt::MouseButton button, QPointF at) {
    // The held mask changes before the event goes out, since Qt counts the pressed button among
    // the held ones in a press event, and no longer does in a release event.
    held_ |= button;
    Send(QEvent::MouseButtonPress, button, at);
}

void Mouse::Release(Qt::MouseButton button, QPointF at) {
    held_ &= ~Qt::MouseButtons(button);
    Send(QEvent::MouseButtonRelease, button, at);
}

void Mouse::Move(QPointF to) { Send(QEvent::MouseMove, Qt::NoButton, to); }

// The moves start one step along, as the press already covers `from`: (0, 0) to (8, 0) in 4 steps
// moves to x = 2, 4, 6 and 8. With no steps the path is empty and the release falls on `from`.
void Mouse::Drag(QPointF from, QPointF to, int steps) {
    std::vector<QPointF> path;
    for (int s = 1; s <= steps; ++s) path.push_back(from + (to - from) * (double(s) / steps));
    DragPath(from, path);
}

void Mouse::DragPath(QPointF from, const std::vector<QPointF>& path) {
    Press(Qt::LeftButton, from);
    for (const QPointF& p : path) Move(p);
    Release(Qt::LeftButton, path.empty() ? from : path.back());
}

// Boxes count from 1 here and from 0 in Check1, so k = 1 is Check1(0).
void ClickBox(FormWindow& window, int k) { Click(window, window.form.Check1(k - 1)); }

void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

void Click(FormWindow& window, const Control* control) { Click(window.widget(control)); }

// Asks each open FormWindow in turn and gives the first widget found, or null when no window shows
// the control.
QWidget* WidgetOf(const Control* control) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<FormWindow*>(top))
            if (QWidget* w = window->widget(control)) return w;
    return nullptr;
}

void Click(const Control* control) {
    QWidget* w = WidgetOf(control);
    // QVERIFY2 marks the test as failed and returns from this function only; the calling test goes
    // on.
    QVERIFY2(w, "no open window shows the control");
    Click(w);
}

std::vector<Rgb> Pixels(const Form1& form) { return form.surface.Pixels(); }

QImage Screen(FormWindow& window) { return window_support::GrabWindow(window); }

// The form is matched by address, so `form` must be the very object a window holds. Without a
// match qFatal ends the program, which is why no return follows.
FormWindow& WindowOf(Form1& form) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<FormWindow*>(top))
            if (&window->form == &form) return *window;
    qFatal("no open window shows the form");
}

QImage Screen(Form1& form) { return Screen(WindowOf(form)); }

void ClickBox(Form1& form, int k) { ClickBox(WindowOf(form), k); }

Rgb ScreenPixel(const QImage& screen, int x, int y) { return window_support::SurfacePixel(screen, x, y); }

}  // namespace pointer_support

// SPDX-License-Identifier: GPL-3.0-or-later
// Real mouse events on the drawing surface, in surface pixels, for the tool
// tests. Each event is a QMouseEvent delivered through the application to
// the surface widget, with the button that changed and the buttons held, so
// that drags (moves with a button held), moves with no button, and presses
// of the right or middle button during a left drag can all be sent.
#pragma once

#include <QImage>
#include <QPointF>
#include <Qt>
#include <memory>
#include <vector>

#include "canvas/surface_image.h"
#include "window/toolkit.h"

class QWidget;
class Form1;
class FormWindow;

namespace pointer_support {


// The pointer as the tests drive it: the buttons currently held.
class Mouse {
public:
    explicit Mouse(QWidget* surface) : surface_(surface) {}

    void Press(Qt::MouseButton button, QPointF at);
    void Release(Qt::MouseButton button, QPointF at);
    void Move(QPointF to);
    // The button comes up where the surface does not see it (a dialog took
    // the pointer): nothing is sent, and the next events carry it no more.
    void Lose(Qt::MouseButton button) { held_ &= ~Qt::MouseButtons(button); }
    // Left press at `from`, `steps` moves in equal parts to `to`, release.
    void Drag(QPointF from, QPointF to, int steps = 4);
    // Left press at `from`, moves through every point of `path`, release at
    // the last one.
    void DragPath(QPointF from, const std::vector<QPointF>& path);

    Qt::MouseButtons held() const { return held_; }

private:
    void Send(int type, Qt::MouseButton button, QPointF at);
    QWidget* surface_;
    Qt::MouseButtons held_ = Qt::NoButton;
};

// Ticks or unticks slot box k (1..6) as a pupil's click does.
void ClickBox(FormWindow& window, int k);
void ClickBox(Form1& form, int k);

// A pupil's click on a push button, option button or check box.
void Click(QWidget* control);
// A pupil's click on the widget that shows `control` in `window`.
void Click(FormWindow& window, const Control* control);
// The same, in whichever open window shows `control`.
void Click(const Control* control);
template <class T>
void Click(const std::unique_ptr<T>& control) {
    Click(static_cast<const Control*>(control.get()));
}
// The widget that shows `control`, in whichever open window has it.
QWidget* WidgetOf(const Control* control);
template <class T>
QWidget* WidgetOf(const std::unique_ptr<T>& control) {
    return WidgetOf(static_cast<const Control*>(control.get()));
}

// Every pixel of the surface image.
std::vector<Rgb> Pixels(const Form1& form);

// The surface as the pupil sees it, image and overlays: a grab of the window
// and the color of surface pixel (x, y) in it.
QImage Screen(FormWindow& window);
// The same for the open window that shows `form`.
QImage Screen(Form1& form);
FormWindow& WindowOf(Form1& form);
Rgb ScreenPixel(const QImage& screen, int x, int y);

}  // namespace pointer_support

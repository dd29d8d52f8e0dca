// SPDX-License-Identifier: GPL-3.0-or-later
// One mouse event delivered to a widget through the application, as the
// window system's would be: for the window tests and the benchmarks that
// drive the drawing surface with the pointer.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QPointingDevice>
#include <QWidget>

// Sends a mouse event of `type` at `at`, in `widget`'s own pixels, from the
// primary pointing device: `button` is the one that changed (Qt::NoButton
// for a move) and `held` the buttons held after the event.
inline void SendMouseEvent(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                           QPointF at) {
    QMouseEvent e(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier,
                  QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(widget, &e);
}

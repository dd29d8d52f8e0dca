// SPDX-License-Identifier: GPL-3.0-or-later
// The window at any size. The controls keep their places in the layout's
// pixels; when the window is not the layout's size, this view lies above
// them, draws the whole layout scaled to fit and centred (the window's own
// background around it), and takes every pointer position that reaches
// the window back to the layout pixel under it before the toolkit looks for
// the control there. The controls stay the real ones: they keep the
// keyboard focus and the accessible names, and get the pointer events.
// At the layout's own size the view is hidden and nothing of it runs.
#pragma once

#include <QPointer>
#include <QWidget>

#include "window/view_fit.h"

class QPainter;

// Draws the layout of `window`, the `layout` pixels from its corner, with
// `painter`: the window's background, then every shown control in the
// order they lie on each other; the view below is left out.
void RenderLayout(QWidget& window, QPainter& painter, QSize layout);

// The size of the layout of `window`: the layout of its view when it has
// one, else the window's own size.
QSize LayoutSize(const QWidget& window);

class ScaledView : public QWidget {
public:
    // A child of `window`, whose layout is `layout` pixels from its corner.
    ScaledView(QWidget* window, QSize layout);

    // Follows the window's size: called whenever it changes or the window
    // is shown.
    void Refit();
    const ViewFit& fit() const { return fit_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    // Pointer events on the window's platform window, and on the window
    // itself, while scaled.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool PaintingOnScreen() const;
    void MapPointer(QEvent* event);
    bool PassOn(QMouseEvent* e);
    void ShowChangesBeyond();
    QWidget* ControlAt(QPoint at) const;

    QWidget* window_;
    ViewFit fit_;
    QPointer<QObject> watched_;  // the platform window being watched
    // The control that gets the pointer while a button pressed beyond the
    // window's own rectangle is held.
    QPointer<QWidget> passTo_;
    bool passing_ = false;
};

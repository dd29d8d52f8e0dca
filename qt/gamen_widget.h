// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface on Qt: paints the persistent image and the overlays
// of `gamen` above it, and hands pointer events on as (button, x, y) in
// surface pixels and key presses as (key, modifiers). What to repaint comes
// from gamen's own record, taken once the event that changed it returns.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

#include "window/gamen.h"

class QPainter;

class GamenWidget : public QWidget {
    Q_OBJECT
public:
    GamenWidget(Gamen* gamen, QWidget* parent);

    Gamen* gamen() const { return gamen_; }

    // gamen has something to repaint: its record is taken when the event
    // that changed it has returned.
    void ScheduleFlush();
    // Takes gamen's record now and repaints what it holds.
    void FlushImageChanges();

    // While set, the surface is shown scaled by another view
    // (qt/scaled_view.h): what to repaint is handed to it instead, the
    // image's own changes apart from the overlays', and a paint on the
    // screen leaves the image out, as that view draws it below.
    std::function<void(const std::vector<Rect>& image, const std::vector<Rect>& overlays)> ShowScaled;
    // The image's pixels, without a copy.
    const QImage& imageView() const { return view_; }

    // Pointer events in surface pixels, from `pointer` (the kind of device:
    // the mouse, a touch screen, a pen), with the button that changed (1
    // left, and a finger; 2 right; 4 middle; 8 any further one) and the
    // buttons that device holds after the event, as a mask of the same
    // numbers (tools/press_tracker.h takes them as they come).
    std::function<void(int pointer, int button, int held, double x, double y)> MouseDown;
    std::function<void(int pointer, int held, double x, double y)> MouseMove;
    std::function<void(int pointer, int button, double x, double y)> MouseUp;

    // Keys pressed while the surface has the keyboard focus (window/keys.h).
    std::function<void(int key, int modifiers)> KeyDown;
    // The rectangle, in surface pixels, that a thin frame outlines while the
    // surface has the keyboard focus; empty for none. It is drawn above
    // everything else on the screen only: never on the image, and never in a
    // render of the window (a grab or the printed page).
    std::function<Rect()> FocusFrame;
    // The surface got or lost the keyboard focus.
    std::function<void()> FocusChanged;

    // Set while the printed page is drawn: renders then leave the eraser
    // circle out, as it marks the pointer and is no part of the pupil's
    // work. The screen shows it all the same.
    void setDrawingPage(bool on) { drawingPage_ = on; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool PaintingOnScreen() const;
    void PaintLine(QPainter& p, const OverlayLine& line, const QRegion& exposed);

    Gamen* gamen_;
    bool drawingPage_ = false;
    bool flushPending_ = false;
    QImage view_;  // wraps the image's pixels without a copy
    std::vector<QRect> runs_;  // scratch of FlushImageChanges
};

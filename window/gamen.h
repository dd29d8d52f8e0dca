// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface widget: shows the persistent SurfaceImage and the
// overlay objects above it, and forwards pointer events as (button, x, y)
// and key presses as (key, modifiers).
// Clearing, drawing and filling work on the image only; overlays are never
// touched by them.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "window/canvas/surface_image.h"

class QPainter;

class Gamen;

// An overlay line from its first end (x1, y1) to its second end (x2, y2).
class OverlayLine {
public:
    OverlayLine(Gamen* owner, QColor color, int width);
    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    void setEnds(double x1, double y1, double x2, double y2);
    void setFirstEnd(double x, double y);
    void setSecondEnd(double x, double y);
    void setX1(double x);
    void setX2(double x);
    QColor color() const { return color_; }
    void setColor(QColor c);
    int width() const { return width_; }
    bool isVisible() const { return visible_; }
    void setVisible(bool v);
    // Rectangle in surface pixels that the line covers when visible.
    QRect bounds() const;

private:
    friend class Gamen;
    friend class OverlayLineArray;  // Load copies member 0
    void Repaint() const;
    Gamen* owner_;
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    QColor color_;
    int width_;
    bool visible_ = true;
};

// An overlay circle outline of diameter min(width, height), centred in its
// box.
class OverlayCircle {
public:
    explicit OverlayCircle(Gamen* owner);
    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setBox(double left, double top, double width, double height);
    void setLeftTop(double left, double top);
    void setWidth(double width);
    bool isVisible() const { return visible_; }
    void setVisible(bool v);
    QRect bounds() const;
    // The square of whole pixels the outline spans edge to edge:
    // min(width, height) pixels on each side, rounded, centred on the box's
    // centre; empty when the box is not finite.
    QRect outlinePixels() const;

private:
    void Changed(const QRect& before);
    Gamen* owner_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
};

// A control array of overlay lines; Load gives a hidden copy of member 0.
class OverlayLineArray {
public:
    OverlayLineArray(Gamen* owner, QColor color, int width, int count);
    OverlayLine* operator()(int i) { return &lines_.at(std::size_t(i)); }
    const OverlayLine* operator()(int i) const { return &lines_.at(std::size_t(i)); }
    int count() const { return int(lines_.size()); }
    OverlayLine* Load();

private:
    std::deque<OverlayLine> lines_;
};

class Gamen : public QWidget {
    Q_OBJECT
public:
    Gamen(SurfaceImage* image, QWidget* parent);

    SurfaceImage* image() const { return image_; }

    OverlayLineArray Line1;  // the star's edges, black, width 4
    OverlayLineArray Line2;  // horizontal grid lines, grey, width 1
    OverlayLineArray Line3;  // vertical grid lines, grey, width 1
    OverlayLineArray Line4;  // the six straight lines, width 4
    OverlayCircle Shape1;    // the eraser cursor

    // Repaints the given surface rectangle (overlay changes call this).
    void RepaintRect(const QRect& r);
    // Repaints the band that the line covers when it shows.
    void RepaintLine(const OverlayLine& line);
    // Schedules the repaint of what the image changed since the last flush.
    void FlushImageChanges();

    // Pointer events in surface pixels; button 1 left, 2 right, other values
    // for other buttons.
    std::function<void(int button, double x, double y)> MouseDown;
    std::function<void(int button, double x, double y)> MouseMove;
    std::function<void(int button, double x, double y)> MouseUp;
    // In place of the releases of buttons pressed here whose release never
    // reached the surface, before the next pointer event.
    std::function<void()> ReleaseLost;

    // Keys pressed while the surface has the keyboard focus.
    std::function<void(int key, Qt::KeyboardModifiers modifiers)> KeyDown;
    // The rectangle, in surface pixels, that a thin frame outlines while the
    // surface has the keyboard focus; empty for none. It is drawn above
    // everything else on the screen only: never on the image, and never in a
    // render of the window (a grab or the printed page).
    std::function<QRect()> FocusFrame;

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
    void ReleaseLostButtons(const QMouseEvent* e);

    SurfaceImage* image_;
    bool drawingPage_ = false;
    Qt::MouseButtons pressed_ = Qt::NoButton;  // pressed here, release not yet seen
    void ScheduleFlush();
    void MarkDirty(const QRect& r);
    void MarkDirtyBox(int left, int top, int right, int bottom);

    QImage view_;  // wraps image_'s pixels without a copy
    bool flushPending_ = false;
    // Tiles of the image's grid that overlay changes want repainted.
    std::vector<std::uint8_t> dirty_;
    bool dirtyAny_ = false;
    std::vector<QRect> runs_;  // scratch of FlushImageChanges
};

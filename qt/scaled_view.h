// SPDX-License-Identifier: GPL-3.0-or-later
// The window at any size. The controls keep their places in the layout's
// pixels; when the window is not the layout's size, this view lies above
// them, draws the whole layout scaled to fit and centred (the window's own
// background around it), and takes every pointer position that reaches
// the window back to the layout pixel under it before the toolkit looks for
// the control there. The controls stay the real ones: they keep the
// keyboard focus and the accessible names, and get the pointer events.
// At the layout's own size the view is hidden and nothing of it runs.
//
// A change repaints only the part of the view it touched. The view keeps a
// scaled copy of the surface's image, drawn again only where the image
// reports changed tiles; the surface's overlay changes and the controls'
// own repaints are taken through the fit to the window pixels that show
// them. Every pixel a repaint of a part draws is the pixel a repaint of the
// whole view draws there: a control is always drawn whole (the scaled
// picture of a button is smoothed across its whole width), and the copy of
// the image is drawn in fixed columns.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "canvas/damage_records.h"
#include "window/toolkit.h"
#include "window/view_fit.h"

class GamenWidget;
class QPainter;
class QPaintEvent;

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

    // The window's drawing surface, whose image the view keeps a scaled
    // copy of; set before the first Refit.
    void setSurface(GamenWidget* surface) { surface_ = surface; }

    // Follows the window's size: called whenever it changes or the window
    // is shown.
    void Refit();
    const ViewFit& fit() const { return fit_; }

    // One repaint of the scaled window. `sync` paints what the toolkit
    // holds to repaint (called once or twice): first the controls' own
    // repaints, which the view takes to the window pixels that show them,
    // then those pixels with every other change since the last frame.
    void PaintFrame(const std::function<void()>& sync);
    // The window calls this after bringing `control`'s widget up to its
    // control; `before` is where it lay (in its parent). The toolkit does
    // not repaint a control beyond the window's own rectangle, so the view
    // repaints such a control itself.
    void ControlChanged(QWidget* control, QRect before);
    // Drops the scaled copy of the image and draws the whole view again
    // from nothing.
    void RepaintWhole();

protected:
    void paintEvent(QPaintEvent* e) override;
    // Pointer events on the window's platform window, and on the window
    // itself, while scaled; the paints of the window and its controls.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool PaintingOnScreen() const;
    void Watch(bool on);
    void MapPointer(QEvent* event);
    bool PassOn(QMouseEvent* e);
    void ShowChangesBeyond();
    QWidget* ControlAt(QPoint at) const;
    bool TakePaint(QWidget* widget, const QPaintEvent* e);
    void AskFrame();

    // Drawing.
    void Draw(QPainter& p, const QRegion& region);
    void DrawCopy(QPainter& p, const QRegion& region) const;
    QRect CoveredRect() const;
    std::vector<QWidget*> Controls() const;
    QRect ShownRect(const QWidget* w) const;
    QRegion WithWholeControls(QRegion region) const;
    QRegion ControlsPartlyIn(const QRegion& region) const;
    QRegion SurfacePart(const QRegion& window);
    QRect WindowRect(const QRect& layout) const;
    bool Smooth() const;

    // The scaled copy of the surface's image.
    void SurfaceChanged(const std::vector<Rect>& image, const std::vector<Rect>& overlays);
    void UpdateCopy();
    void MakeCopy();
    void DrawCopyColumns(const QRect& device);
    QRect DevicePixels(const QRect& layout) const;

    QWidget* window_;
    GamenWidget* surface_ = nullptr;
    ViewFit fit_;
    QPointer<QObject> watched_;  // the platform window being watched
    // The control that gets the pointer while a button pressed beyond the
    // window's own rectangle is held.
    QPointer<QWidget> passTo_;
    bool passing_ = false;

    // The surface's image as the view shows it, in device pixels: opaque
    // where the image's picture covers them, transparent elsewhere.
    QImage copy_;
    QPoint copyOrigin_;  // the device pixel of the copy's corner in the view
    QRect covered_;      // the copy's opaque pixels, in the view's device pixels
    QRegion copyStale_;  // surface pixels changed since the copy was drawn

    // Pixels marked by square tiles (canvas/damage_records.h).
    struct TileMarks {
        TileGrid grid{0, 0, 1};
        std::vector<std::uint8_t> flags;
        bool any = false;
        void Reset(int width, int height, int tile);
        void Mark(const QRect& r);
        // The runs of marked tiles, which are then unmarked.
        QRegion Take();
    };
    TileMarks toShow_;    // window pixels to repaint
    TileMarks partMarks_; // scratch of SurfacePart
    QRegion changed_;     // layout pixels whose controls repainted themselves
    QRegion partly_;      // window pixels of controls painted only in part
    bool rendering_ = false;    // while the view renders the controls
    bool inFrame_ = false;      // within PaintFrame
    bool secondPass_ = false;   // within the repaint of the taken changes
    bool framePosted_ = false;  // a frame is asked for
};

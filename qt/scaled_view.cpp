// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/scaled_view.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "qt/gamen_widget.h"

namespace {

// The copy of the surface's image is drawn in columns of this many device
// pixels, each on its own: the painter's smoothing steps along a row from
// where its clip starts, so a column drawn again is the column drawn with
// all the others.
constexpr int kCopyColumn = 64;

// What waits to be repainted is marked by tiles of this many window pixels.
constexpr int kShowTile = 8;

// The shown widgets the layout is drawn from: the window's children, less
// windows and the view.
template <class Visit>
void ForEachShownChild(QWidget& window, Visit visit) {
    for (QObject* child : window.children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || !w->isVisible() || dynamic_cast<ScaledView*>(w)) continue;
        visit(w);
    }
}

}  // namespace

ScaledView::ScaledView(QWidget* window, QSize layout) : QWidget(window), window_(window) {
    fit_.layout = {layout.width(), layout.height()};
    // The controls below get the pointer, at the positions taken back into
    // the layout.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Never a stop of Tab: the keyboard stays with the controls.
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void ScaledView::Refit() {
    const QSize size = window_->size();
    fit_ = FitLayout(fit_.layout, {size.width(), size.height()}, window_->devicePixelRatioF());
    QObject* platform = fit_.natural ? nullptr : window_->windowHandle();
    if (platform != watched_) {
        if (watched_) watched_->removeEventFilter(this);
        watched_ = platform;
        if (watched_) watched_->installEventFilter(this);
    }
    passTo_ = nullptr;
    // A new fit draws everything afresh.
    copy_ = QImage();
    copyStale_ = changed_ = partly_ = QRegion();
    toShow_.Reset(size.width(), size.height(), kShowTile);
    Watch(!fit_.natural);
    if (fit_.natural) {
        hide();
        return;
    }
    setGeometry(window_->rect());
    raise();
    show();
    update();
}

// While scaled, the view watches the window and every control below it
// (their pointer events and their paints) and takes the surface's changes.
void ScaledView::Watch(bool on) {
    QList<QWidget*> watched = window_->findChildren<QWidget*>();
    watched.append(window_);
    for (QWidget* w : watched) {
        if (w == this || (w != window_ && w->isWindow())) continue;
        w->removeEventFilter(this);
        if (on) w->installEventFilter(this);
    }
    if (!surface_) return;
    if (on)
        surface_->ShowScaled = [this](const std::vector<Rect>& image, const std::vector<Rect>& overlays) {
            SurfaceChanged(image, overlays);
        };
    else
        surface_->ShowScaled = nullptr;
}

void ScaledView::RepaintWhole() {
    copy_ = QImage();
    update();
}

// True while the paint goes into the window's backing store, that is onto
// the screen; false while the window is rendered into an image or onto a
// printer's page, which show the layout at its own size.
bool ScaledView::PaintingOnScreen() const {
    QBackingStore* store = backingStore();
    return store && redirected(nullptr) == store->paintDevice();
}

void RenderLayout(QWidget& window, QPainter& painter, QSize layout) {
    painter.fillRect(QRect(QPoint(), layout), window.palette().color(QPalette::Window));
    ForEachShownChild(window, [&painter](QWidget* w) {
        w->render(&painter, w->pos(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    });
}

QSize LayoutSize(const QWidget& window) {
    for (const QObject* child : window.children())
        if (const auto* view = dynamic_cast<const ScaledView*>(child))
            return QSize(view->fit().layout.width, view->fit().layout.height);
    return window.size();
}

// ---- What changed ----

// The view covers the controls, so they never show on the screen
// themselves: a control's paint on the screen, which the toolkit makes at
// the control's place in the layout, is taken instead as the layout pixels
// that changed, and the window's paint below them too (a label that moved
// off the panel). The view's own renders of the controls go through.
bool ScaledView::TakePaint(QWidget* widget, const QPaintEvent* e) {
    if (rendering_) return false;
    // Where `widget` paints to: redirected() is protected in QWidget, and a
    // class derived from it may name it for any widget.
    QPaintDevice* (QWidget::*target)(QPoint*) const = &ScaledView::redirected;
    QBackingStore* store = widget->backingStore();
    if (!store || (widget->*target)(nullptr) != store->paintDevice()) return false;
    if (!secondPass_) {
        changed_ += widget == window_ ? e->region() : e->region().translated(widget->mapTo(window_, QPoint()));
        AskFrame();
    }
    return widget != window_;
}

void ScaledView::ControlChanged(QWidget* control, QRect before) {
    if (isHidden() || fit_.scale >= 1) return;
    const QRect inside = window_->rect();
    const QPoint parent = control->parentWidget()->mapTo(window_, QPoint());
    const QRect was = before.translated(parent), now = control->geometry().translated(parent);
    if (inside.contains(was) && inside.contains(now)) return;
    changed_ += was;
    changed_ += now;
    AskFrame();
}

void ScaledView::SurfaceChanged(const std::vector<Rect>& image, const std::vector<Rect>& overlays) {
    const QPoint at = surface_->pos();
    for (const Rect& r : image) {
        const QRect pixels(r.left, r.top, r.width, r.height);
        copyStale_ += pixels;
        // A smoothed pixel blends the image's pixels on either side of it.
        toShow_.Mark(WindowRect(pixels.adjusted(-1, -1, 1, 1).translated(at)));
    }
    // Scaled, the focus frame's one-pixel pen reaches half a pixel beyond
    // the rectangle the record has of it.
    for (const Rect& r : overlays)
        toShow_.Mark(WindowRect(QRect(r.left, r.top, r.width, r.height).adjusted(-1, -1, 1, 1).translated(at)));
    AskFrame();
}

// A frame, once the event that asked for it has been handled: the window's
// repaint (PaintFrame) runs when the window handles it.
void ScaledView::AskFrame() {
    if (framePosted_ || inFrame_) return;
    framePosted_ = true;
    QCoreApplication::postEvent(window_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

// The toolkit paints the controls' own changes at their places in the
// layout, which the view above takes as the layout pixels that changed (and
// paints over, at those window pixels, as they are). With the view opaque,
// the window pixels that show every change are then painted by the view
// alone.
void ScaledView::PaintFrame(const std::function<void()>& sync) {
    framePosted_ = false;
    inFrame_ = true;
    UpdateCopy();
    sync();
    QRegion second = toShow_.Take() + partly_;
    for (const QRect& r : changed_) second += WindowRect(r);
    second = WithWholeControls(second) & rect();
    partly_ = QRegion();
    changed_ = QRegion();
    if (!second.isEmpty()) {
        secondPass_ = true;
        setAttribute(Qt::WA_OpaquePaintEvent, true);
        update(second);
        sync();
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        secondPass_ = false;
    }
    inFrame_ = false;
}

// The toolkit repaints a control only inside the window's own rectangle. In
// a window smaller than the layout, a change of a control beyond it asks for
// no paint at all: every control that reaches beyond the window is drawn
// again after every press, release, key and change of focus, whatever they
// change (the window's own changes of a control come through
// ControlChanged). It is asked for once the event has been handled: a
// clicked button paints itself before it tells of the click, and what the
// click changes comes after that paint.
void ScaledView::ShowChangesBeyond() {
    if (fit_.scale >= 1) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QRect inside = window_->rect();
            for (const QWidget* w : Controls()) {
                const QRect r(w->mapTo(window_, QPoint()), w->size());
                if (!inside.contains(r)) changed_ += r;
            }
            AskFrame();
        },
        Qt::QueuedConnection);
}

// ---- Drawing ----

// Paints `region` of the view, each pixel as a paint of the whole view
// paints it. What is painted there is then shown; a control only partly in
// it is drawn whole by the next frame.
void ScaledView::paintEvent(QPaintEvent* e) {
    if (!PaintingOnScreen()) return;
    const QRegion& region = e->region();
    QPainter p(this);
    Draw(p, region);
    p.end();
    if ((QRegion(rect()) - region).isEmpty()) {
        // All of it is new.
        toShow_.Take();
        changed_ = partly_ = QRegion();
    } else if (!secondPass_) {
        partly_ += ControlsPartlyIn(region);
    }
    if (!inFrame_ && (toShow_.any || !changed_.isEmpty() || !partly_.isEmpty())) AskFrame();
}

void ScaledView::Draw(QPainter& p, const QRegion& region) {
    // What shows is the image as it is.
    if (copy_.isNull() || !copyStale_.isEmpty()) UpdateCopy();
    // The window's background (the layout's is the same colour), but where
    // the surface's image covers it.
    const QColor background = window_->palette().color(QPalette::Window);
    for (const QRect& r : region - CoveredRect()) p.fillRect(r, background);
    p.translate(fit_.left, fit_.top);
    p.scale(fit_.scale, fit_.scale);
    p.setRenderHint(QPainter::SmoothPixmapTransform, Smooth());
    rendering_ = true;
    ForEachShownChild(*window_, [&](QWidget* w) {
        const QRect at = w->geometry();
        if (!region.intersects(WindowRect(at))) return;
        QRegion part;  // the whole control
        if (w == surface_) {
            DrawCopy(p, region);
            // Its overlays only where the region is, as the lines there
            // are few.
            part = SurfacePart(region);
        }
        // The corner of the part rendered lands on the offset given.
        w->render(&p, at.topLeft() + part.boundingRect().topLeft(), part,
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
    });
    rendering_ = false;
}

// The copy of the image, pixel for pixel, on the window pixels of `region`:
// only its opaque pixels, which replace what lies below.
void ScaledView::DrawCopy(QPainter& p, const QRegion& region) const {
    const double ratio = devicePixelRatioF();
    p.save();
    p.resetTransform();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : region) {
        const QRect pixels = QRect(QPoint(int(std::floor(r.left() * ratio)), int(std::floor(r.top() * ratio))),
                                   QPoint(int(std::ceil((r.right() + 1) * ratio)) - 1,
                                          int(std::ceil((r.bottom() + 1) * ratio)) - 1)) &
                             covered_;
        if (pixels.isEmpty()) continue;
        p.drawImage(QRectF(pixels.x() / ratio, pixels.y() / ratio, pixels.width() / ratio, pixels.height() / ratio),
                    copy_, QRectF(pixels.translated(-copyOrigin_)));
    }
    p.restore();
}

// The window pixels wholly within the copy's opaque pixels.
QRect ScaledView::CoveredRect() const {
    const double ratio = devicePixelRatioF();
    const int left = int(std::ceil(covered_.left() / ratio)), top = int(std::ceil(covered_.top() / ratio));
    const int right = int(std::floor((covered_.right() + 1) / ratio));
    const int bottom = int(std::floor((covered_.bottom() + 1) / ratio));
    return QRect(left, top, right - left, bottom - top);
}

bool ScaledView::Smooth() const {
    // Enlarged by a whole number of device pixels the surface's pixels stay
    // sharp squares; at any other scale they are blended.
    const double devicePixels = fit_.scale * devicePixelRatioF();
    return devicePixels != std::floor(devicePixels);
}

// The window pixels that show the layout rectangle `layout`.
QRect ScaledView::WindowRect(const QRect& layout) const {
    const Rect r = ToWindow(fit_, {layout.x(), layout.y(), layout.width(), layout.height()});
    return QRect(r.left, r.top, r.width, r.height);
}

// The surface's tiles that show in any window pixel of `window`, with the
// layout pixel around each.
QRegion ScaledView::SurfacePart(const QRegion& window) {
    const QPoint at = surface_->pos();
    partMarks_.Reset(surface_->width(), surface_->height(), SurfaceImage::kTile);
    for (const QRect& r : window) {
        const int left = int(std::floor((r.left() - fit_.left) / fit_.scale)) - 1;
        const int top = int(std::floor((r.top() - fit_.top) / fit_.scale)) - 1;
        const int right = int(std::ceil((r.right() + 1 - fit_.left) / fit_.scale)) + 1;
        const int bottom = int(std::ceil((r.bottom() + 1 - fit_.top) / fit_.scale)) + 1;
        partMarks_.Mark(QRect(left - at.x(), top - at.y(), right - left, bottom - top));
    }
    return partMarks_.Take();
}

// Every shown control below the view, at any depth, but the surface (drawn
// in parts, from the copy of its image).
std::vector<QWidget*> ScaledView::Controls() const {
    std::vector<QWidget*> controls;
    for (QWidget* w : window_->findChildren<QWidget*>()) {
        if (w == this || w == surface_ || w->isWindow() || !w->isVisibleTo(window_)) continue;
        controls.push_back(w);
    }
    return controls;
}

QRect ScaledView::ShownRect(const QWidget* w) const {
    return WindowRect(QRect(w->mapTo(window_, QPoint()), w->size()));
}

// `region` with every control it meets whole.
QRegion ScaledView::WithWholeControls(QRegion region) const {
    if (region.isEmpty()) return region;
    const std::vector<QWidget*> controls = Controls();
    for (bool grown = true; grown;) {
        grown = false;
        for (const QWidget* w : controls) {
            const QRect shown = ShownRect(w);
            if (!region.intersects(shown) || (QRegion(shown) - region).isEmpty()) continue;
            region += shown;
            grown = true;
        }
    }
    return region;
}

// The controls that `region` meets but does not hold whole.
QRegion ScaledView::ControlsPartlyIn(const QRegion& region) const {
    QRegion partly;
    for (const QWidget* w : Controls()) {
        const QRect shown = ShownRect(w);
        if (region.intersects(shown) && !(QRegion(shown) - region).isEmpty()) partly += shown;
    }
    return partly;
}

// ---- Tile marks ----

void ScaledView::TileMarks::Reset(int width, int height, int tile) {
    if (grid.width != width || grid.height != height || grid.tile != tile) {
        grid = TileGrid(width, height, tile);
        flags.assign(std::size_t(grid.count()), 0);
    } else if (any) {
        std::fill(flags.begin(), flags.end(), 0);
    }
    any = false;
}

void ScaledView::TileMarks::Mark(const QRect& r) {
    const QRect on = r & QRect(0, 0, grid.width, grid.height);
    if (on.isEmpty()) return;
    const int t = grid.tile, x0 = on.left() / t, x1 = on.right() / t;
    for (int ty = on.top() / t; ty <= on.bottom() / t; ++ty)
        std::memset(&flags[std::size_t(ty) * std::size_t(grid.tilesX) + std::size_t(x0)], 1, std::size_t(x1 - x0 + 1));
    any = true;
}

QRegion ScaledView::TileMarks::Take() {
    QRegion region;
    if (!any) return region;
    any = false;
    std::vector<QRect> runs;
    TakeTileRuns(
        flags.data(), grid, [](int) { return true; },
        [&runs](const Rect& r) { runs.emplace_back(r.left, r.top, r.width, r.height); });
    // Sorted by row, then by column, one height per row and never touching
    // sideways: the form QRegion keeps its rectangles in.
    region.setRects(runs.data(), int(runs.size()));
    return region;
}

// ---- The copy of the image ----

// Takes what the image has not yet reported, then draws again where it
// changed: so the copy is the image as it was when last taken, as the
// image's record of changes expects of what is shown.
void ScaledView::UpdateCopy() {
    if (!surface_) return;
    surface_->FlushImageChanges();
    if (copy_.isNull()) {
        MakeCopy();
        return;
    }
    const QPoint at = surface_->pos();
    QRegion columns;
    for (const QRect& r : copyStale_) {
        // The device pixels whose smoothing reaches the changed pixels,
        // widened to whole columns.
        const QRect pixels = DevicePixels(r.adjusted(-1, -1, 1, 1).translated(at)).translated(-copyOrigin_);
        const int left = std::max(0, pixels.left()) / kCopyColumn * kCopyColumn;
        const int right = std::min(copy_.width(), (pixels.right() / kCopyColumn + 1) * kCopyColumn);
        columns += QRect(left, pixels.top(), right - left, pixels.height()) & copy_.rect();
    }
    copyStale_ = QRegion();
    for (const QRect& r : columns) DrawCopyColumns(r);
}

void ScaledView::MakeCopy() {
    const QRect pixels = DevicePixels(surface_->geometry());
    copyOrigin_ = pixels.topLeft();
    copy_ = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    copy_.fill(Qt::transparent);
    copyStale_ = QRegion();
    DrawCopyColumns(copy_.rect());
    // The image's picture covers a rectangle of whole device pixels, the
    // rest of the copy stays transparent: found along its middle row and
    // column.
    const auto opaque = [this](int x, int y) { return qAlpha(copy_.pixel(x, y)) == 255; };
    const int midX = copy_.width() / 2, midY = copy_.height() / 2;
    int left = 0, right = copy_.width() - 1, top = 0, bottom = copy_.height() - 1;
    while (left < right && !opaque(left, midY)) ++left;
    while (right > left && !opaque(right, midY)) --right;
    while (top < bottom && !opaque(midX, top)) ++top;
    while (bottom > top && !opaque(midX, bottom)) --bottom;
    covered_ = QRect(QPoint(left, top), QPoint(right, bottom)).translated(copyOrigin_);
}

// The device pixels of the view that any part of the layout rectangle
// `layout` reaches.
QRect ScaledView::DevicePixels(const QRect& layout) const {
    const double ratio = devicePixelRatioF();
    const auto x = [&](int v) { return ratio * (fit_.left + fit_.scale * v); };
    const auto y = [&](int v) { return ratio * (fit_.top + fit_.scale * v); };
    const int left = int(std::floor(x(layout.left()))), top = int(std::floor(y(layout.top())));
    const int right = int(std::ceil(x(layout.right() + 1))), bottom = int(std::ceil(y(layout.bottom() + 1)));
    return QRect(left, top, right - left, bottom - top);
}

// Draws the image's picture into the device pixels `device` of the copy,
// column by column.
void ScaledView::DrawCopyColumns(const QRect& device) {
    if (device.isEmpty()) return;
    const double ratio = devicePixelRatioF();
    const QPoint at = surface_->pos();
    const double scale = ratio * fit_.scale;
    // Surface pixels to the copy's device pixels.
    const QTransform toCopy(scale, 0, 0, scale, ratio * (fit_.left + fit_.scale * at.x()) - copyOrigin_.x(),
                            ratio * (fit_.top + fit_.scale * at.y()) - copyOrigin_.y());
    QPainter p(&copy_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setRenderHint(QPainter::SmoothPixmapTransform, Smooth());
    for (int x = device.left() / kCopyColumn * kCopyColumn; x <= device.right(); x += kCopyColumn) {
        p.resetTransform();
        p.setClipRect(QRect(x, device.top(), kCopyColumn, device.height()) & copy_.rect());
        p.setTransform(toCopy);
        p.drawImage(QPointF(0, 0), surface_->imageView());
    }
}

bool ScaledView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched->isWidgetType())
        return TakePaint(static_cast<QWidget*>(watched), static_cast<QPaintEvent*>(event));
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return PassOn(static_cast<QMouseEvent*>(event));
        default:
            return QWidget::eventFilter(watched, event);
        }
    }
    if (watched == watched_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            MapPointer(event);
            ShowChangesBeyond();
            break;
        case QEvent::MouseMove:
        case QEvent::Enter:
            MapPointer(event);
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchEnd:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            ShowChangesBeyond();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Moves the event's point to the layout pixel under it, keeping everything
// else of the event (its device, buttons and time, and that it came from the
// window system). Its position on the screen moves by the same amount, so
// that the window's and the screen's coordinates still agree.
void ScaledView::MapPointer(QEvent* event) {
    auto* e = static_cast<QSinglePointEvent*>(event);
    const QPointF from = e->position();
    const FitPoint at = ToLayout(fit_, from.x(), from.y());
    const QPointF local(at.x, at.y);
    const QPointF global = e->globalPosition() - from + local;
    if (event->type() == QEvent::Enter) {
        QEnterEvent mapped(local, local, global, e->pointingDevice());
        e->point(0) = mapped.point(0);
        return;
    }
    auto* m = static_cast<QMouseEvent*>(event);
    QMouseEvent mapped(m->type(), local, local, global, m->button(), m->buttons(), m->modifiers(),
                       m->pointingDevice());
    e->point(0) = mapped.point(0);
}

// The toolkit looks for the control under the pointer only inside the
// window's own rectangle. In a window smaller than the layout, a layout
// pixel beyond it reaches the window itself: the event goes on from here to
// the control there, as the toolkit would send it, and so do the events
// that follow while a button pressed there is held. A press gives the
// control the keyboard focus as a click does.
bool ScaledView::PassOn(QMouseEvent* e) {
    if (passing_) return false;
    const QPoint at = e->position().toPoint();
    QWidget* to = passTo_;
    if (!to) {
        if (window_->rect().contains(at)) return false;
        to = ControlAt(at);
        if (!to) return false;
    }
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        passTo_ = to;
        for (QWidget* w = to; w && w != window_; w = w->parentWidget()) {
            if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
                w->setFocus(Qt::MouseFocusReason);
                break;
            }
        }
    }
    if (e->buttons() == Qt::NoButton) passTo_ = nullptr;
    QMouseEvent passed(e->type(), to->mapFrom(window_, e->position()), e->scenePosition(),
                       e->globalPosition(), e->button(), e->buttons(), e->modifiers(),
                       e->pointingDevice());
    passing_ = true;
    QCoreApplication::sendEvent(to, &passed);
    passing_ = false;
    return true;
}

// The control under layout pixel `at`, the topmost one, at any depth.
QWidget* ScaledView::ControlAt(QPoint at) const {
    const QObjectList& children = window_->children();
    for (auto i = children.rbegin(); i != children.rend(); ++i) {
        auto* w = qobject_cast<QWidget*>(*i);
        if (!w || w == this || w->isWindow() || !w->isVisible() ||
            w->testAttribute(Qt::WA_TransparentForMouseEvents) || !w->geometry().contains(at))
            continue;
        QWidget* inner = w->childAt(at - w->pos());
        return inner ? inner : w;
    }
    return nullptr;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/scaled_view.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <cmath>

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
    window_->removeEventFilter(this);
    passTo_ = nullptr;
    if (fit_.natural) {
        hide();
        return;
    }
    window_->installEventFilter(this);
    setGeometry(window_->rect());
    raise();
    show();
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
    for (QObject* child : window.children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || !w->isVisible() || dynamic_cast<ScaledView*>(w)) continue;
        w->render(&painter, w->pos(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
}

QSize LayoutSize(const QWidget& window) {
    for (const QObject* child : window.children())
        if (const auto* view = dynamic_cast<const ScaledView*>(child))
            return QSize(view->fit().layout.width, view->fit().layout.height);
    return window.size();
}

// The view covers the controls, so they never paint on the screen
// themselves; a change of theirs shows as a paint of the part of the view
// above it. Where that part of the layout shows in the view is elsewhere,
// so such a paint asks for the whole view and leaves the screen as it was
// until then. The paint of the whole view draws the whole layout.
void ScaledView::paintEvent(QPaintEvent* e) {
    if (!PaintingOnScreen()) return;
    if (!(QRegion(rect()) - e->region()).isEmpty()) {
        update();
        return;
    }
    QPainter p(this);
    p.fillRect(rect(), window_->palette().color(QPalette::Window));
    p.translate(fit_.left, fit_.top);
    p.scale(fit_.scale, fit_.scale);
    // Enlarged by a whole number of device pixels the surface's pixels stay
    // sharp squares; at any other scale they are blended.
    const double devicePixels = fit_.scale * devicePixelRatioF();
    p.setRenderHint(QPainter::SmoothPixmapTransform, devicePixels != std::floor(devicePixels));
    RenderLayout(*window_, p, QSize(fit_.layout.width, fit_.layout.height));
}

bool ScaledView::eventFilter(QObject* watched, QEvent* event) {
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

// The toolkit repaints a control only inside the window's own rectangle. In
// a window smaller than the layout, a change of a control beyond it asks for
// no paint at all: the whole view is drawn again after every press, release,
// key and change of focus, whatever they change: the controls change only
// by what the pupil does. It is asked for once the event has been handled:
// a clicked button paints itself before it tells of the click, and what the
// click changes comes after that paint.
void ScaledView::ShowChangesBeyond() {
    if (fit_.scale < 1) QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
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

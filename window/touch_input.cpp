// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/touch_input.h"

#include <QCoreApplication>
#include <QInputDevice>
#include <QMouseEvent>
#include <QObject>
#include <QPointingDevice>
#include <optional>

#include "window/gamen.h"

namespace {

// Watches the mouse events of the surface. Before a press that comes from a
// touch screen at a place where the pointer was not, it sends the surface a
// move there with no button held, as the hovering mouse would have.
class TouchHover : public QObject {
public:
    explicit TouchHover(Gamen* surface) : QObject(surface), surface_(surface) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != surface_) return false;
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        const auto* e = static_cast<QMouseEvent*>(event);
        const QPointF at = e->position();
        const bool fromTouch = e->pointingDevice() != nullptr &&
                               e->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
        if (type != QEvent::MouseMove && fromTouch && last_ != at) {
            last_ = at;
            // The buttons held before the press, or still held before the release.
            QMouseEvent hover(QEvent::MouseMove, at, e->scenePosition(), e->globalPosition(),
                              Qt::NoButton, e->buttons() ^ e->button(), e->modifiers(),
                              e->pointingDevice());
            QCoreApplication::sendEvent(surface_, &hover);
        }
        last_ = at;
        return false;
    }

private:
    Gamen* surface_;
    std::optional<QPointF> last_;  // where the surface last saw the pointer
};

}  // namespace

void InstallTouchInput(Gamen* surface) { surface->installEventFilter(new TouchHover(surface)); }
